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

const MSG_SubTypeTable theTable(theTypeName, "SI Notify", SI_Notify::UNKNOWN, theSubTypes);

} // namespace

SI_Notify::SI_Notify(int subType)
{
    setSubType(theTable, subType);
}

SI_Notify::SI_Notify(const MSG_Address &sender, int subType) : MSG_Message(sender)
{
    setSubType(theTable, subType);
}

SI_Notify::~SI_Notify() = default;

const char *
SI_Notify::getTypeName() const
{
    return theTypeName;
}

const char *
SI_Notify::getSubTypeName() const
{
    return theTable.getName(getSubType());
}

const MSG_SubTypeTable &
SI_Notify::getTable()
{
    return theTable;
}

void
SI_Notify::saveToString(UT_CharString &out) const
{
    theTable.appendName(getSubType(), out);
}

bool
SI_Notify::loadFromString(const MSG_WordList &words)
{
    if (words.size() != 1)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 1);
        return false;
    }
    return true;
}

MSG_Message *
SI_Notify::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
SI_Notify::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &SI_Notify::create);
}

void
SI_Notify::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
