#ifndef COPUI_ParmNode_h
#define COPUI_ParmNode_h

#include "SI_Container.h"

class OP_Node;

// The title of one node in a parameter browser: the node's name.
class COPUI_ParmNode : public SI_Container
{
public:
    explicit COPUI_ParmNode(OP_Node *node);
    ~COPUI_ParmNode() override;

    OP_Node *getNode() const { return myNode; }

private:
    OP_Node *myNode;
};

#endif
