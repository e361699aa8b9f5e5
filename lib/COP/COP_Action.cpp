/*
 * Defines the "cop_action" message family: the table ties the word "explodesubnet" to its code and
 * to the factory for its message class, and both constructors pass that table to the base.
 */
#include "COP_Action.h"

#include "COP_ActionNode.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"explodesubnet", COP_Action::EXPLODE_SUBNET, &COP_ActionNode::make},
};

} // namespace

const MSG_SubTypeTable COP_Action::theTable("cop_action", "COP Action", COP_Action::UNKNOWN,
                                            theSubTypes);

COP_Action::COP_Action(int code) : MSG_Family(theTable, code)
{
}

COP_Action::COP_Action(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

COP_Action::~COP_Action() = default;

