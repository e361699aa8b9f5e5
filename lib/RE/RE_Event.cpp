/*
 * One class carries window, pointer and key events, told apart by a subtype from a single table.
 * The two full constructors fill the same position, time and state; one adds a size, the other a
 * key and a character. Copying follows that split by looking at the subtype. Events live only as
 * objects: the type is registered without a maker, and text cannot be turned back into an event.
 */
#include "RE_Event.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

namespace {

// No text makes an event: no row has a maker.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"quit", RE_Event::QUIT, nullptr},
    {"close", RE_Event::CLOSE, nullptr},
    {"redraw", RE_Event::REDRAW, nullptr},
    {"enter", RE_Event::ENTER, nullptr},
    {"leave", RE_Event::LEAVE, nullptr},
    {"move", RE_Event::MOVE, nullptr},
    {"configure", RE_Event::CONFIGURE, nullptr},
    {"unmap", RE_Event::UNMAP, nullptr},
    {"map", RE_Event::MAP, nullptr},
    {"refresh", RE_Event::REFRESH, nullptr},
    {"left_press", RE_Event::LEFT_PRESS, nullptr},
    {"middle_press", RE_Event::MIDDLE_PRESS, nullptr},
    {"right_press", RE_Event::RIGHT_PRESS, nullptr},
    {"left_release", RE_Event::LEFT_RELEASE, nullptr},
    {"middle_release", RE_Event::MIDDLE_RELEASE, nullptr},
    {"right_release", RE_Event::RIGHT_RELEASE, nullptr},
    {"motion", RE_Event::MOTION, nullptr},
    {"wheel_down", RE_Event::WHEEL_DOWN, nullptr},
    {"wheel_up", RE_Event::WHEEL_UP, nullptr},
    {"key_press", RE_Event::KEY_PRESS, nullptr},
    {"key_release", RE_Event::KEY_RELEASE, nullptr},
    {"none", RE_Event::NONE, nullptr},
};
} // namespace

const MSG_SubTypeTable RE_Event::theTable("re_event", "RE Event", RE_Event::NONE, theTypes);

RE_Event::RE_Event(const MSG_Address &sender)
    : MSG_Family(sender)
{
    setSubType(theTable, NONE);
}

// The state is cut to 16 bits, so 0x10001 is kept as 1.
RE_Event::RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state,
                   int x, int y, int width, int height, int time)
    : MSG_Family(sender), myWindow(window), myRect{x, y, width, height}, myTime(time),
      myState(uint16_t(state))
{
    setSubType(theTable, type);
}

// The unnamed KeyForm argument only selects this constructor over the other one, which also takes
// a run of integers. The size is set to 0. The key keeps its low 8 bits, so 300 becomes 44, and
// the character is held signed, so 200 becomes -56.
RE_Event::RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state,
                   KeyForm, int key, int character, int x, int y, int time)
    : MSG_Family(sender), myWindow(window), myRect{x, y, 0, 0}, myTime(time),
      myState(uint16_t(state)), myKey(uint8_t(key)), myChar(int8_t(character))
{
    setSubType(theTable, type);
}

RE_Event::RE_Event(const RE_Event &other)
    : MSG_Family(other), myWindow(other.myWindow), myData(other.myData),
      myTime(other.myTime), myState(other.myState)
{
    myRect[0] = other.myRect[0];
    myRect[1] = other.myRect[1];
    // The test reads this object's own type, so it relies on the base copy having already brought
    // the subtype over. For other types the key and character are not taken from the source.
    if (getType() == KEY_PRESS || getType() == KEY_RELEASE)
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

void
RE_Event::saveToString(UT_CharString &out) const
{
    // The same word is appended for every type, after whatever the string already holds.
    out.append("re_message");
}

bool
RE_Event::loadFromString(const MSG_WordList &)
{
    // No value is returned after this call, so it must not come back.
    OSnotReached("lib/RE/RE_Event", 193, "RE_Events cannot be converted to/from strings.");
}

bool
RE_Event::registerType()
{
    return MSG_MessageFactory::addType(theTable.getTypeName(), nullptr);
}
