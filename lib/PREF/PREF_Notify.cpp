#include "PREF_Notify.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"

#include <cstring>

static const char *const theTypeName = "pref_notify";

// The sub-type table: (name, code). "unknown" names the code that no
// notification carries; it is never accepted from text.
static const struct
{
    const char *name;
    int code;
} theSubTypes[] = {
    {"bloc_begin", PREF_Notify::BLOC_BEGIN},
    {"bloc_end", PREF_Notify::BLOC_END},
    {"groupchange", PREF_Notify::GROUP_CHANGE},
    {"itemremoved", PREF_Notify::ITEM_REMOVED},
    {"unknown", PREF_Notify::UNKNOWN},
};

static const char *
prefNotifyName(int code)
{
    for (const auto &s : theSubTypes)
        if (s.code == code)
            return s.name;
    return nullptr;
}

// The code of a sub-type word that a notification may carry, or -1.
static int
prefNotifyCode(const char *word)
{
    for (const auto &s : theSubTypes)
        if (s.code != PREF_Notify::UNKNOWN && std::strcmp(s.name, word) == 0)
            return s.code;
    return -1;
}

PREF_Notify::~PREF_Notify() = default;

const char *
PREF_Notify::getTypeName() const
{
    return theTypeName;
}

const char *
PREF_Notify::getSubTypeName() const
{
    const char *name = prefNotifyName(mySubType);
    return name ? name : "";
}

void
PREF_Notify::saveToString(UT_CharString &out) const
{
    if (mySubType == UNKNOWN)
        OS_NOT_REACHED("Attempting to save uninitialized PREF Notify");
    const char *name = prefNotifyName(mySubType);
    if (!name)
        OS_NOT_REACHED_PLAIN("Don't have %d in type table\n", mySubType);
    out.append(name);
    out.append(" {");
    out.append(myPath);
    out.append('}');
}

bool
PREF_Notify::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 2);
        return false;
    }
    myPath = words[1];
    return true;
}

MSG_Message *
PREF_Notify::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        MSG_Message::addError(1, theTypeName);
        return nullptr;
    }
    int code = prefNotifyCode(words[0]);
    if (code < 0)
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return nullptr;
    }
    PREF_Notify *notify = new PREF_Notify(code);
    if (!notify)
        return nullptr;
    if (!notify->loadFromString(words))
    {
        delete notify;
        return nullptr;
    }
    return notify;
}

bool
PREF_Notify::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &PREF_Notify::create);
}

void
PREF_Notify::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
