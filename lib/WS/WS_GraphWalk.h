#ifndef WS_GraphWalk_h
#define WS_GraphWalk_h

#include <vector>

class OP_Node;

// The walks over the node graph that the tiles make: everything upstream
// or downstream of a node, each node once however many paths lead to it
// (graphs with diamonds), and the test of whether an input stub may be
// dropped on a tile.
class WS_GraphWalk
{
public:
    // Every node feeding the node through its inputs, directly or through
    // others, nearest first; never the node itself.
    static std::vector<OP_Node *> upstream(OP_Node *node);
    // Every node fed by the node through its output connections, nearest
    // first; never the node itself.
    static std::vector<OP_Node *> downstream(OP_Node *node);
    // Whether a stub of stubNode may be connected to an output of
    // tileNode: the tile's node has an output, is not the stub's node, and
    // is not fed (directly or through others) by it, which would close a
    // cycle.
    static bool acceptsDrop(const OP_Node *tileNode, const OP_Node *stubNode);
};

#endif
