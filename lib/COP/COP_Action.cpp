#include "COP_Action.h"

#include "COP_ActionNode.h"
#include "MSG_MessageFactory.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"explodesubnet", COP_Action::EXPLODE_SUBNET, &COP_ActionNode::make},
};
const MSG_SubTypeTable theTable("cop_action", "COP Action", COP_Action::UNKNOWN, theSubTypes);

} // namespace

COP_Action::COP_Action(int code) : COP_Message(theTable, code)
{
}

COP_Action::COP_Action(const MSG_Address &sender, int code)
    : COP_Message(sender, theTable, code)
{
}

COP_Action::~COP_Action() = default;

const MSG_SubTypeTable &
COP_Action::getTable()
{
    return theTable;
}

MSG_Message *
COP_Action::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
COP_Action::registerType()
{
    return MSG_MessageFactory::addType("cop_action", &COP_Action::create);
}

void
COP_Action::unregisterType()
{
    MSG_MessageFactory::removeType("cop_action");
}
