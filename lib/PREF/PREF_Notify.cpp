#include "PREF_Notify.h"

#include "MSG_MessageFactory.h"

static const char *const theTypeName = "pref_notify";

static MSG_Message *
makeNotify(int code)
{
    return new PREF_Notify(code);
}

// The sub-type table: name, code and the class that text makes. "unknown"
// names the code that no notification carries; it is never accepted from
// text.
static const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"bloc_begin", PREF_Notify::BLOC_BEGIN, makeNotify},
    {"bloc_end", PREF_Notify::BLOC_END, makeNotify},
    {"groupchange", PREF_Notify::GROUP_CHANGE, makeNotify},
    {"itemremoved", PREF_Notify::ITEM_REMOVED, makeNotify},
    {"unknown", PREF_Notify::UNKNOWN, nullptr},
};

static const MSG_SubTypeTable theTable(theTypeName, "PREF Notify", PREF_Notify::UNKNOWN,
                                       theSubTypes);

PREF_Notify::PREF_Notify(int subType)
{
    setSubType(theTable, subType);
}

PREF_Notify::PREF_Notify(const MSG_Address &sender, int subType, const char *path)
    : MSG_Message(sender), myPath(path)
{
    setSubType(theTable, subType);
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
    return theTable.getName(getSubType());
}

const MSG_SubTypeTable &
PREF_Notify::getTable()
{
    return theTable;
}

void
PREF_Notify::saveToString(UT_CharString &out) const
{
    theTable.appendName(getSubType(), out);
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
    return theTable.createFromWords(words);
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
