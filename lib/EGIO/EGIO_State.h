#ifndef EGIO_State_h
#define EGIO_State_h

#include "SI_State.h"

class OP_Node;

// The view state of the group input/output editor: the group it edits.
// It saves nothing.
class EGIO_State : public SI_State
{
public:
    EGIO_State();
    ~EGIO_State() override;

    void setNode(OP_Node *node) { myNode = node; }
    OP_Node *getNode() const { return myNode; }

private:
    OP_Node *myNode = nullptr;
};

#endif
