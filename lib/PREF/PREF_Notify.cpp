/*
 * Ties the "pref_notify" message to its text form. One table links sub-type names and codes, and
 * the constructors, the name lookup and the writer all go through it, so a new sub type needs a
 * row there.
 */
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

const MSG_SubTypeTable PREF_Notify::theTable(theTypeName, "PREF Notify", PREF_Notify::UNKNOWN,
                                             theSubTypes);

PREF_Notify::PREF_Notify(int subType)
{
    setSubType(theTable, subType);
}

PREF_Notify::PREF_Notify(const MSG_Address &sender, int subType, const char *path)
    : MSG_Family(sender), myPath(path)
{
    setSubType(theTable, subType);
}

PREF_Notify::~PREF_Notify() = default;

const char *
PREF_Notify::getSubTypeName() const
{
    return theTable.getName(getSubType());
}

void
PREF_Notify::saveToString(UT_CharString &out) const
{
    // A removed item at "User Interface/Timeline" gives "itemremoved {User Interface/Timeline}";
    // the braces keep a path with blanks together.
    theTable.appendName(getSubType(), out);
    out.append(" {");
    out.append(myPath);
    out.append('}');
}

bool
PREF_Notify::loadFromString(const MSG_WordList &words)
{
    // words[0] is the sub-type name, so the path needs a second word; with fewer, the error is
    // reported and myPath stays unchanged.
    if (words.size() < 2)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 2);
        return false;
    }
    myPath = words[1];
    return true;
}
