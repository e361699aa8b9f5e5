/*
 * Ties the "civ_notify" kinds to one static table, whose rows pair a text name with a type number
 * and a shared factory function. The constructors and setType all set the sub-type through that
 * table, so getKindName finds its name in the same rows.
 */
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

} // namespace

const MSG_SubTypeTable CIV_Notify::theTable("civ_notify", "CIV Action", CIV_Notify::NO_TYPE,
                                            theTypes);

CIV_Notify::CIV_Notify(int type)
{
    setSubType(theTable, type);
}

CIV_Notify::CIV_Notify(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

// The sub-type is set again from the table, and the buffer number is carried over with it.
CIV_Notify::CIV_Notify(const CIV_Notify &other)
    : MSG_Family(other), myValue(other.myValue)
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
CIV_Notify::getKindName() const
{
    return theTable.getName(getType());
}
