#include "CIV_Notify.h"

#include "MSG_MessageFactory.h"

namespace {

MSG_Message *
make(int type)
{
    return new CIV_Notify(type);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"follow_selection_changed", CIV_Notify::FOLLOW_SELECTION_CHANGED, make},
    {"auto_update_mode_changed", CIV_Notify::AUTO_UPDATE_MODE_CHANGED, make},
    {"auto_key_changed", CIV_Notify::AUTO_KEY_CHANGED, make},
    {"output_changed", CIV_Notify::OUTPUT_CHANGED, make},
    {"node_overlays_changed", CIV_Notify::NODE_OVERLAYS_CHANGED, make},
};

const MSG_SubTypeTable theTable("civ_notify", "CIV Action", CIV_Notify::NO_TYPE, theTypes);

} // namespace

CIV_Notify::CIV_Notify(int type)
{
    setSubType(theTable, type);
}

CIV_Notify::CIV_Notify(const MSG_Address &sender, int type) : MSG_Message(sender)
{
    setSubType(theTable, type);
}

CIV_Notify::CIV_Notify(const CIV_Notify &other)
    : MSG_Message(other), myValue(other.myValue)
{
    setSubType(theTable, other.getType());
}

CIV_Notify::~CIV_Notify() = default;

void
CIV_Notify::setType(int type)
{
    setSubType(theTable, type);
}

const char *
CIV_Notify::getTypeName() const
{
    return "civ_notify";
}

void
CIV_Notify::saveToString(UT_CharString &out) const
{
    theTable.appendName(getType(), out);
}

bool
CIV_Notify::loadFromString(const MSG_WordList &)
{
    return true;
}

const char *
CIV_Notify::getKindName() const
{
    return theTable.getName(getType());
}

const MSG_SubTypeTable &
CIV_Notify::getTable()
{
    return theTable;
}

MSG_Message *
CIV_Notify::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
CIV_Notify::registerType()
{
    return MSG_MessageFactory::addType("civ_notify", &CIV_Notify::create);
}

void
CIV_Notify::unregisterType()
{
    MSG_MessageFactory::removeType("civ_notify");
}
