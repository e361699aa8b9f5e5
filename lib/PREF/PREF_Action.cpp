#include "PREF_Action.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "PREF_ActionValue.h"

#include <cstring>

static const char *const theTypeName = "pref_action";

// The sub-type table: (name, code).
static const struct
{
    const char *name;
    int code;
} theSubTypes[] = {
    {"beginbloc", PREF_Action::BEGIN_BLOC},
    {"endbloc", PREF_Action::END_BLOC},
    {"setvalue", PREF_Action::SET_VALUE},
    {"unknown", PREF_Action::UNKNOWN},
};

static const char *
prefActionName(int code)
{
    for (const auto &s : theSubTypes)
        if (s.code == code)
            return s.name;
    return nullptr;
}

PREF_Action::PREF_Action(int subType)
    : mySubType(subType)
{
}

PREF_Action::PREF_Action(const MSG_Address &sender, int subType, const char *path)
    : MSG_Message(sender), mySubType(subType), myPath(path)
{
}

PREF_Action::~PREF_Action() = default;

const char *
PREF_Action::typeName()
{
    return theTypeName;
}

const char *
PREF_Action::getTypeName() const
{
    return theTypeName;
}

bool
PREF_Action::isRequest() const
{
    return true;
}

const char *
PREF_Action::getSubTypeName() const
{
    const char *name = prefActionName(mySubType);
    return name ? name : "";
}

void
PREF_Action::saveToString(UT_CharString &out) const
{
    if (mySubType == UNKNOWN)
        OS_NOT_REACHED("Attempting to save uninitialized PREF Action");
    const char *name = prefActionName(mySubType);
    if (!name)
        OS_NOT_REACHED_PLAIN("Don't have %d in type table\n", mySubType);
    out.append(name);
    out.append(" {");
    out.append(myPath);
    out.append('}');
}

bool
PREF_Action::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 1);
        return false;
    }
    myPath = words[1];
    return true;
}

MSG_Message *
PREF_Action::createFromWords(const MSG_WordList &words)
{
    if (words.empty())
    {
        MSG_Message::addError(1, theTypeName);
        return nullptr;
    }
    // "unknown" names the uninitialised code, which no action may carry.
    int code = -1;
    for (const auto &s : theSubTypes)
        if (s.code != UNKNOWN && std::strcmp(s.name, words[0]) == 0)
            code = s.code;
    if (code < 0)
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return nullptr;
    }
    PREF_Action *action;
    if (code == SET_VALUE)
        action = new PREF_ActionValue(code);
    else
        action = new PREF_Action(code);
    if (!action)
        return nullptr;
    if (!action->loadFromString(words))
    {
        delete action;
        return nullptr;
    }
    return action;
}

bool
PREF_Action::start()
{
    return MSG_MessageFactory::addType(theTypeName, &PREF_Action::createFromWords);
}

void
PREF_Action::stop()
{
    MSG_MessageFactory::removeType(theTypeName);
}
