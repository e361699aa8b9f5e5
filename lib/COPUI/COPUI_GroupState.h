#ifndef COPUI_GroupState_h
#define COPUI_GroupState_h

#include "SI_State.h"

class OP_Node;

// The view state of an editor of one group: the group it edits. It saves
// nothing.
class COPUI_GroupState : public SI_State
{
public:
    COPUI_GroupState();
    ~COPUI_GroupState() override;

    void setNode(OP_Node *node) { myNode = node; }
    OP_Node *getNode() const { return myNode; }

private:
    OP_Node *myNode = nullptr;
};

#endif
