/*
 * Ties the worksheet's request words to their numbers and to the class built for each, and
 * registers the family with the message factory. Both constructors and setSubType go through the
 * same table, so a new request needs an enum value and a row here.
 */
#include "WS_Action.h"

#include "MSG_MessageFactory.h"
#include "WS_ActionNode.h"

namespace {

// Gives the table one function signature for different classes; T must have a constructor taking
// just the sub type.
template <typename T>
MSG_Message *
make(int subType)
{
    return new T(subType);
}

// Only center_on_node builds a WS_ActionNode, the class that reads a name. UNSET has no row.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"center_on_node", WS_Action::CENTER_ON_NODE, make<WS_ActionNode>},
    {"set_all_thumbnail", WS_Action::SET_ALL_THUMBNAIL, make<WS_Action>},
    {"set_all_icon", WS_Action::SET_ALL_ICON, make<WS_Action>},
    {"set_all_node_only", WS_Action::SET_ALL_NODE_ONLY, make<WS_Action>},
    {"set_selected_thumbnail", WS_Action::SET_SELECTED_THUMBNAIL, make<WS_Action>},
    {"set_selected_icon", WS_Action::SET_SELECTED_ICON, make<WS_Action>},
    {"set_selected_node_only", WS_Action::SET_SELECTED_NODE_ONLY, make<WS_Action>},
    {"select_all_inputs", WS_Action::SELECT_ALL_INPUTS, make<WS_Action>},
    {"select_all_outputs", WS_Action::SELECT_ALL_OUTPUTS, make<WS_Action>},
    {"create_underlay", WS_Action::CREATE_UNDERLAY, make<WS_Action>},
};

} // namespace

const MSG_SubTypeTable WS_Action::theTable("ws_action", "WS_Action", WS_Action::UNSET, theTypes);

WS_Action::WS_Action(int subType)
{
    MSG_Message::setSubType(theTable, subType);
}

WS_Action::WS_Action(const MSG_Address &sender, int subType) : MSG_Family(sender)
{
    MSG_Message::setSubType(theTable, subType);
}

WS_Action::~WS_Action() = default;

bool
WS_Action::isRequest() const
{
    return true;
}

void
WS_Action::setSubType(int subType)
{
    MSG_Message::setSubType(theTable, subType);
}

const char *
WS_Action::getSubTypeName(int subType)
{
    return theTable.getName(subType);
}

bool
WS_Action::start()
{
    return MSG_MessageFactory::addType("ws_action", &WS_Action::create);
}

void
WS_Action::stop()
{
    // At shutdown the factory may already be gone, and then nothing is left to remove.
    if (MSG_MessageFactory::get())
        MSG_MessageFactory::removeType("ws_action");
}
