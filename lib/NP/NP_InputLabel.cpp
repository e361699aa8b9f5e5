/*
 * Shows the name of the node wired to one input as a caption. The constructor fills the text once;
 * later changes of the wiring or of the name show only when updateText is called again.
 */
#include "NP_InputLabel.h"

#include "OP_Node.h"
#include "PRM_List.h"

#include <cstring>

NP_InputLabel::NP_InputLabel(OP_Node *node, PRM_Base *entry)
    : NP_Label(""), myNode(node), myEntry(entry)
{
    updateText();
}

NP_InputLabel::~NP_InputLabel() = default;

void
NP_InputLabel::updateText()
{
    const char *name = "";
    auto *list = myEntry ? dynamic_cast<PRM_List *>(myEntry->getParent()) : nullptr;
    if (myNode && list)
    {
        // The entry's position in its list is the input's index, so it is searched for by pointer.
        // The entry at index 2 shows input 2; an index past the node's inputs leaves the name
        // empty.
        for (unsigned i = 0; i < list->getNumParms(); ++i)
        {
            if (list->getParm(i) != myEntry)
                continue;
            if (i < myNode->getNumInputs())
                if (OP_Node *input = myNode->getInputNode(i))
                    name = input->getName().buffer() ? input->getName().buffer() : "";
            break;
        }
    }
    // An unchanged name stops here, which spares the panel a needless layout.
    const char *shown = getText() ? getText() : "";
    if (std::strcmp(shown, name) == 0)
        return;
    setText(name);
    requestLayout();
}
