#ifndef WS_NodeCreate_h
#define WS_NodeCreate_h

#include "MSG_Address.h"

class COPUI_Environment;
class OP_Node;
class WS_Network;

// The ways a worksheet dock makes a node picked in a node menu, each a
// query to the displayed network handed to the environment, which selects
// the new node: at a point, fed from an output, feeding an input (inserted
// into its wire when it is connected), between two nodes, and in place of
// a node. All but the replacement are one undo block "create node".
// Nothing happens without a type name, a node argument or the network.
class WS_NodeCreate
{
public:
    // With a network, the node made (the one then selected) is settled in
    // its view within the same undo block (WS_Network::settleNewNode).
    WS_NodeCreate(COPUI_Environment *environment, const MSG_Address &sender,
                  WS_Network *network = nullptr)
        : myEnvironment(environment), mySender(sender), myNetwork(network)
    {
    }

    // x and y in node units.
    void createNodeAt(OP_Node *network, const char *type, float x, float y) const;
    void createNodeFromOutput(OP_Node *network, const char *type, OP_Node *node, int output,
                              bool branch) const;
    void createNodeIntoInput(OP_Node *network, const char *type, OP_Node *node,
                             int input) const;
    void createNodeBetween(OP_Node *network, const char *type, OP_Node *source, int output,
                           OP_Node *target, int input) const;
    void replaceNode(OP_Node *network, const char *type, OP_Node *node) const;

    // The point a menu not opened by the space bar places its node at: the
    // pointer less half a node, in whole pixels.
    static void pointerPlacement(int pointerX, int pointerY, int nodeWidth, int nodeHeight,
                                 int &x, int &y);

    // The one node selected in the environment's project, or null.
    static OP_Node *selectedNode(COPUI_Environment *environment);

private:
    template <class Fill>
    void create(OP_Node *network, const char *type, Fill fill) const;

    COPUI_Environment *myEnvironment;
    MSG_Address mySender;
    WS_Network *myNetwork;
};

#endif
