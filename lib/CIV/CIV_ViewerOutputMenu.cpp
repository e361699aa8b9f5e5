/*
 * Looks the node up from its address at every call, so a change in its inputs or outputs shows in
 * the next count or label.
 */
#include "CIV_ViewerOutputMenu.h"

#include "CIV_State.h"
#include "OP_Node.h"

CIV_ViewerOutputMenu::CIV_ViewerOutputMenu(IV_State *) {}

CIV_ViewerOutputMenu::~CIV_ViewerOutputMenu() = default;

int
CIV_ViewerOutputMenu::getNumItems()
{
    const int count = CIV_State::sourceCount(OP_Node::lookup(myNode));
    return count > 0 ? count : 1;
}

const char *
CIV_ViewerOutputMenu::getItemLabel(int index)
{
    OP_Node *node = OP_Node::lookup(myNode);
    if (!node || CIV_State::sourceCount(node) == 0)
        return "<No Node>";
    const int inputs = int(node->getNumInputs());
    const int outputs = int(node->getNumOutputs());
    if (index < 0 || index >= CIV_State::sourceCount(node))
        return nullptr;
    // With 2 inputs and 1 output, index 1 is the second input, 2 is output 0 and 3 is extra viewer
    // output 0.
    if (index < inputs)
        myLabel = node->getInputLabel(unsigned(index));
    else if (index < inputs + outputs)
        myLabel = node->getOutputLabel(unsigned(index - inputs));
    else
    {
        // Cleared first so that the label of an earlier item cannot remain.
        myLabel = "";
        node->getViewerOutputLabel(index - inputs - outputs, myLabel);
    }
    return myLabel.buffer() ? myLabel.buffer() : "";
}
