/*
 * Defines a small notice message whose sub-type table links each text name to a code and a maker
 * function. The constructors set the code through that same table, and getSubTypeName uses it to
 * turn the code back into text.
 */
#include "SI_Notify.h"

#include "MSG_MessageFactory.h"

namespace {

const char *const theTypeName = "si_notify";

MSG_Message *
makeNotify(int code)
{
    return new SI_Notify(code);
}

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"state_changed", SI_Notify::STATE_CHANGED, makeNotify},
    {"state_deleted", SI_Notify::STATE_DELETED, makeNotify},
};

} // namespace

const MSG_SubTypeTable SI_Notify::theTable(theTypeName, "SI Notify", SI_Notify::UNKNOWN,
                                           theSubTypes);

SI_Notify::SI_Notify(int subType)
{
    setSubType(theTable, subType);
}

SI_Notify::SI_Notify(const MSG_Address &sender, int subType) : MSG_Family(sender)
{
    setSubType(theTable, subType);
}

SI_Notify::~SI_Notify() = default;

const char *
SI_Notify::getSubTypeName() const
{
    return theTable.getName(getSubType());
}

bool
SI_Notify::loadFromString(const MSG_WordList &words)
{
    // The single word is the name; any further word is reported as an error and the load fails.
    if (words.size() != 1)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 1);
        return false;
    }
    return true;
}
