/*
 * Defines the message type a value list uses to report changes, and registers its creator under
 * the type name. The sub-type table ties each code to its text name and maker; both constructors
 * set their code through it, and start and stop must use the same type name.
 */
#include "PREFUI_Notify.h"

#include "MSG_MessageFactory.h"

static const char *const theTypeName = "prefui_notify";

static MSG_Message *
makeNotify(int code)
{
    return new PREFUI_Notify(code);
}

static const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"curvalue_changed", PREFUI_Notify::CURVALUE_CHANGED, makeNotify},
    {"unknown", PREFUI_Notify::UNKNOWN, nullptr},
};

const MSG_SubTypeTable PREFUI_Notify::theTable(theTypeName, "PREFUI Notify", PREFUI_Notify::UNKNOWN,
                                               theSubTypes);

PREFUI_Notify::PREFUI_Notify(int subType)
{
    setSubType(theTable, subType);
}

PREFUI_Notify::PREFUI_Notify(const MSG_Address &sender, int subType) : MSG_Family(sender)
{
    setSubType(theTable, subType);
}

PREFUI_Notify::~PREFUI_Notify() = default;

bool
PREFUI_Notify::loadFromString(const MSG_WordList &words)
{
    // The first word is the sub-type name itself, so a size above 1 means an argument was given.
    if (words.size() > 1)
    {
        MSG_Message::addError(0, theTypeName, theTable.getName(getSubType()), 1);
        return false;
    }
    return true;
}

bool
PREFUI_Notify::start()
{
    return MSG_MessageFactory::addType(theTypeName, &PREFUI_Notify::create);
}

void
PREFUI_Notify::stop()
{
    MSG_MessageFactory::removeType(theTypeName);
}
