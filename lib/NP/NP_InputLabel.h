#ifndef NP_InputLabel_h
#define NP_InputLabel_h

#include "NP_Label.h"

class OP_Node;
class PRM_Base;

// The caption of an entry of a node's input list: the name of the node
// connected to the input whose index is the entry's position in its list
// (empty when none is connected).
class NP_InputLabel : public NP_Label
{
public:
    NP_InputLabel(OP_Node *node, PRM_Base *entry);
    ~NP_InputLabel() override;

    // Takes the name anew and asks for a layout when it changed.
    void updateText();

private:
    OP_Node *myNode;
    PRM_Base *myEntry;
};

#endif
