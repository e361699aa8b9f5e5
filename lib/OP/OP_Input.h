#ifndef OP_Input_h
#define OP_Input_h

class OP_Connections;

// One input slot of a node: the output of another node that feeds it. An
// exported input is fed from outside the node's group, which resolves it;
// its source stays null.
struct OP_Input
{
    OP_Connections *source = nullptr;   // not owned
    unsigned output = 0;                // 0 when nothing is connected
    bool exported = false;
};

#endif
