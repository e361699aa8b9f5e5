// WS_Dock: the requests of the network view and its menus, one member each.

#include "WS_Dock.h"

#include "COPUI_Action.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_Environment.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "UI_Action.h"
#include "WS_Action.h"
#include "WS_ActionNode.h"
#include "WS_DockEditors.h"
#include "WS_DockOperations.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_ScrollInfinite.h"

#include <set>
#include <vector>

bool
WS_Dock::showsNetwork() const
{
    // Both are needed, because the handlers that ask this use the node and the network widget
    // without testing them again.
    return getNetworkNode() && getNetwork();
}

void
WS_Dock::onCenterOnNode(const WS_ActionNode &action)
{
    if (showsNetwork())
        getNetwork()->centerOnNode(action.getNodeName());
}

void
WS_Dock::onSetAllThumbnail(const WS_Action &)
{
    // The last two arguments choose the display: true, false here; false, true in onSetAllIcon();
    // false, false in onSetAllNodeOnly().
    if (showsNetwork())
        WS_DockOperations(getAddress()).setAllDisplay(getNetworkNode(), true, false);
}

void
WS_Dock::onSetAllIcon(const WS_Action &)
{
    if (showsNetwork())
        WS_DockOperations(getAddress()).setAllDisplay(getNetworkNode(), false, true);
}

void
WS_Dock::onSetAllNodeOnly(const WS_Action &)
{
    if (showsNetwork())
        WS_DockOperations(getAddress()).setAllDisplay(getNetworkNode(), false, false);
}

void
WS_Dock::onSetSelectedThumbnail(const WS_Action &)
{
    // Takes the same pairs of flags as the handlers for all nodes, but applies them just to the
    // nodes that selectedNodes() returns.
    if (showsNetwork())
        WS_DockOperations(getAddress()).setDisplay(getNetworkNode(), selectedNodes(), true,
                                                   false);
}

void
WS_Dock::onSetSelectedIcon(const WS_Action &)
{
    if (showsNetwork())
        WS_DockOperations(getAddress()).setDisplay(getNetworkNode(), selectedNodes(), false,
                                                   true);
}

void
WS_Dock::onSetSelectedNodeOnly(const WS_Action &)
{
    if (showsNetwork())
        WS_DockOperations(getAddress()).setDisplay(getNetworkNode(), selectedNodes(), false,
                                                   false);
}

// Each selected tile selects what feeds it.
void
WS_Dock::onSelectAllInputs(const WS_Action &)
{
    if (!showsNetwork())
        return;
    // A selected node for which the shown network has no tile is passed over.
    for (OP_Node *node : selectedNodes())
        if (WS_Node *tile = getNetwork()->findTile(node))
            tile->selectAllInputs();
}

// Each selected tile selects what it feeds.
void
WS_Dock::onSelectAllOutputs(const WS_Action &)
{
    if (!showsNetwork())
        return;
    // Works as onSelectAllInputs() does, in the other direction: the tile does the selecting and
    // nodes without a tile are passed over.
    for (OP_Node *node : selectedNodes())
        if (WS_Node *tile = getNetwork()->findTile(node))
            tile->selectAllOutputs();
}

void
WS_Dock::onCreateUnderlay(const WS_Action &)
{
    if (!showsNetwork())
        return;
    // This only arms the canvas; a network without a canvas ignores the request.
    if (WS_ScrollInfinite *canvas = getNetwork()->getCanvas())
        canvas->armNewUnderlay();
}

// Asked by a tile: its node, when it is a network, is shown.
void
WS_Dock::onNetworkPushIn(const COPUI_Action &action)
{
    if (!showsNetwork())
        return;
    // The action carries just the sender's address, so it is turned back into a widget and checked
    // to be a tile. A request from any other kind of sender, or from a tile without a node,
    // changes nothing.
    if (auto *tile = dynamic_cast<WS_Node *>(UI_Feel::castFromAddress(action.getSender())))
        if (OP_Node *node = tile->getNode())
            if (node->isNetwork())
                getNetwork()->setNode(node);
}

void
WS_Dock::onNetworkPullOut(const COPUI_Action &)
{
    if (!showsNetwork())
        return;
    // pullOutTarget() decides which network comes next; when it gives null the view stays where it
    // is.
    if (OP_Node *parent = WS_DockOperations::pullOutTarget(getNetworkNode()))
        getNetwork()->showFramed(parent);
}

void
WS_Dock::onSaveAsCustom(const COPUI_Action &)
{
    if (showsNetwork())
        promptCustomName();
}

void
WS_Dock::onManageCustom(const COPUI_Action &)
{
    // The editor gets the network on display, not the selected nodes; the other editor handlers
    // below do the same.
    if (showsNetwork())
        WS_DockEditors::openCustomNameEditor(*this, getNetworkNode());
}

void
WS_Dock::onNodeFind(const COPUI_Action &)
{
    if (showsNetwork())
        openFindWindow();
}

void
WS_Dock::onExtraParmsEdit(const COPUI_Action &)
{
    if (showsNetwork())
        WS_DockEditors::openExtraParmsEditor(*this, getNetworkNode());
}

void
WS_Dock::onGroupIOEdit(const COPUI_Action &)
{
    if (showsNetwork())
        WS_DockEditors::openGroupIOEditor(*this, getNetworkNode());
}

void
WS_Dock::onGroupNodePanel(const COPUI_Action &)
{
    if (showsNetwork())
        WS_DockEditors::openGroupNodePanel(*this, getNetworkNode());
}

void
WS_Dock::onOtherEnvironmentAction(const COPUI_Action &)
{
}

// The project the clipboard works on; null without an environment.
PJ_Project *
WS_Dock::clipboardProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

void
WS_Dock::onGroup(const UI_Action &)
{
    // Grouping needs the network node but not its widget, so this tests less than showsNetwork()
    // does.
    if (OP_Node *net = getNetworkNode())
        WS_DockOperations(getAddress()).createGroup(net, clipboardProject(), getScreen());
}

void
WS_Dock::onUngroup(const UI_Action &)
{
    // Gets the whole selection; which of the nodes are groups is not sorted out here.
    if (OP_Node *net = getNetworkNode())
        WS_DockOperations(getAddress()).explodeGroups(net, selectedNodes());
}

void
WS_Dock::onCut(const UI_Action &)
{
    OP_Node *net = getNetworkNode();
    PJ_Project *project = clipboardProject();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    // Cutting alters the network, so the network node goes along with the project; without any one
    // of the three nothing is cut.
    if (net && clipboard && project)
        clipboard->cutNodes(project, net);
}

void
WS_Dock::onCopy(const UI_Action &)
{
    PJ_Project *project = clipboardProject();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    // The network node is tested but not passed on: the copy is made from the project alone, and
    // the test just keeps a dock without a network from copying.
    if (getNetworkNode() && clipboard && project)
        clipboard->copyNodes(project);
}

void
WS_Dock::onDelete(const UI_Action &)
{
    OP_Node *net = getNetworkNode();
    PJ_Project *project = clipboardProject();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    // Deletion goes through the copy-paste module too, and so has the same three preconditions as
    // a cut.
    if (net && clipboard && project)
        clipboard->deleteNodes(project, net);
}

// Select All: every tile of the displayed network.
void
WS_Dock::onSelectAll(const UI_Action &)
{
    // Works on tiles, so the widget is enough and the network node is not asked for.
    if (WS_Network *network = getNetwork())
        network->selectAllTiles();
}

void
WS_Dock::onPaste(const UI_Action &)
{
    OP_Node *net = getNetworkNode();
    WS_Network *network = getNetwork();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    // Unlike cut and copy, a paste needs no project, but it does need the widget, which places the
    // new nodes afterwards.
    if (!net || !clipboard || !network)
        return;
    // The clipboard's text is untrusted; the copy-paste module reads only a
    // node fragment of the "Nodes" clipboard and runs nothing.
    network->suspendDrawing();
    // Collects the addresses of the nodes made by the paste, so that these can be placed without
    // touching the nodes already there.
    OP_Selection pasted;
    clipboard->pasteNodes(net, &pasted);
    // This refers to a set inside the selection, which must therefore live until the vector is
    // filled.
    const std::set<MSG_Address> &made = pasted.getAddresses();
    // The vector follows the set's sorted order, not the order of pasting. The call is made for an
    // empty paste too, since drawing was suspended before it was known whether anything would be
    // made.
    network->placePastedNodes(std::vector<MSG_Address>(made.begin(), made.end()));
}

void
WS_Dock::onFit(const UI_Action &)
{
    WS_Network *network = getNetwork();
    // Fitting needs a network node as well as the widget, the same condition as showsNetwork().
    if (getNetworkNode() && network)
        network->fitView();
}
