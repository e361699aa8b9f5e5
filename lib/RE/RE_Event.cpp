#include "RE_Event.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

static const char *const theTypeName = "re_event";

RE_Event::RE_Event(const MSG_Address &sender)
    : MSG_Message(sender)
{
}

RE_Event::RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state,
                   int x, int y, int width, int height, int time)
    : MSG_Message(sender), myType(type), myWindow(window), myRect{x, y, width, height},
      myTime(time), myState(uint16_t(state))
{
}

RE_Event::RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state,
                   KeyForm, int key, int character, int x, int y, int time)
    : MSG_Message(sender), myType(type), myWindow(window), myRect{x, y, 0, 0},
      myTime(time), myState(uint16_t(state)), myKey(uint8_t(key)), myChar(int8_t(character))
{
}

RE_Event::RE_Event(const RE_Event &other)
    : MSG_Message(other), myType(other.myType), myWindow(other.myWindow),
      myData(other.myData), myTime(other.myTime), myState(other.myState)
{
    myRect[0] = other.myRect[0];
    myRect[1] = other.myRect[1];
    if (myType == KEY_PRESS || myType == KEY_RELEASE)
    {
        myRect[2] = 0;
        myRect[3] = 0;
        myKey = other.myKey;
        myChar = other.myChar;
    }
    else
    {
        myRect[2] = other.myRect[2];
        myRect[3] = other.myRect[3];
    }
}

RE_Event::~RE_Event() = default;

const char *
RE_Event::getTypeName() const
{
    return theTypeName;
}

void
RE_Event::saveToString(UT_CharString &out) const
{
    out.append("re_message");
}

bool
RE_Event::loadFromString(const MSG_WordList &)
{
    OSnotReached("lib/RE/RE_Event", 193, "RE_Events cannot be converted to/from strings.");
}

bool
RE_Event::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, nullptr);
}

void
RE_Event::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
