#ifndef WS_DockOperations_h
#define WS_DockOperations_h

#include "COPUI_Request.h"

#include <vector>

class OP_Node;
class PJ_Project;

// The node operations of a worksheet dock on the group network it shows,
// each sent to the nodes as node requests with the dock as sender.
class WS_DockOperations
{
public:
    explicit WS_DockOperations(const MSG_Address &dock) : myRequest(dock) {}

    // Sets the tile display of the nodes: inside one "Display Changes"
    // location bloc on the network, one request per node whose thumbnail
    // or icon flag differs from the one wanted, and none for the others.
    void setDisplay(OP_Node *network, const std::vector<OP_Node *> &nodes, bool thumbnail,
                    bool icon) const;
    // Every child of the network, in child order.
    void setAllDisplay(OP_Node *network, bool thumbnail, bool icon) const;

    // One "explodesubnet" to the network for each node that is a group
    // network; plain nodes are left alone. The number posted.
    int explodeGroups(OP_Node *network, const std::vector<OP_Node *> &nodes) const;

    // Makes a group of the project's selected nodes: a "createsubnet"
    // query to the network, whose reply becomes the only selected node.
    // A selection that would close a loop is refused with the message in
    // the error dialog (screen 0 when none is given), leaving everything
    // as it was; false then, or without a selection.
    bool createGroup(OP_Node *network, PJ_Project *project, int screen = 0) const;
    static const char *const theLoopMessage;

    // The network to show instead when leaving the displayed one: its
    // parent network; none at the top.
    static OP_Node *pullOutTarget(OP_Node *network);

private:
    COPUI_Request myRequest;
};

#endif
