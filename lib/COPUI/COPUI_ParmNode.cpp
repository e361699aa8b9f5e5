/*
 * Builds a one-label row from the node's name as it is at construction; a null node gives an empty
 * title.
 */
#include "COPUI_ParmNode.h"

#include "OP_Node.h"
#include "SI_Label.h"
#include "UI_LayoutHorizontal.h"

COPUI_ParmNode::COPUI_ParmNode(OP_Node *node)
    : SI_Container(true, 0, new UI_LayoutHorizontal(1, 0, 0, 0, false)), myNode(node)
{
    addChild(new SI_Label(node ? node->getName().buffer() : "", 17));
}

COPUI_ParmNode::~COPUI_ParmNode() = default;
