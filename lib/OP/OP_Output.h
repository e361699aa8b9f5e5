#ifndef OP_Output_h
#define OP_Output_h

#include <vector>

class OP_Connections;

// Nodes in connection order; not owned.
typedef std::vector<OP_Connections *> OP_NodeList;

// One output slot of a node: the nodes it feeds, each once, in the order
// they were connected. An exported output also feeds nodes outside the
// node's group, which resolves them.
struct OP_Output
{
    OP_NodeList consumers;
    bool exported = false;
};

#endif
