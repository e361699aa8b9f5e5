/*
 * Adds to the node container a view of its node as a group network, leaving binding and listening
 * to the base class.
 */
#include "COPUI_Network.h"

#include "COP_Network.h"

COPUI_Network::COPUI_Network(COPUI_Environment *environment, UI_Layout *layout, LO_Look *look,
                             int width, int height)
    : COPUI_Node(environment, layout, look, width, height)
{
}

COPUI_Network::~COPUI_Network() = default;

bool
COPUI_Network::setNode(OP_Node *node)
{
    return COPUI_Node::setNode(node);
}

COP_Network *
COPUI_Network::getNetwork() const
{
    return dynamic_cast<COP_Network *>(getNode());
}
