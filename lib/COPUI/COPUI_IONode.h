#ifndef COPUI_IONode_h
#define COPUI_IONode_h

#include "SI_Container.h"

class OP_Node;

// The title of one node in an input/output browser: the node's name.
class COPUI_IONode : public SI_Container
{
public:
    explicit COPUI_IONode(OP_Node *node);
    ~COPUI_IONode() override;

    OP_Node *getNode() const { return myNode; }

private:
    OP_Node *myNode;
};

#endif
