// WS_Dock: the network view's own actions, one member each.

#include "WS_Dock.h"

#include "OP_Node.h"
#include "WS_Action.h"
#include "WS_ActionNode.h"
#include "WS_DockOperations.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_ScrollInfinite.h"

bool
WS_Dock::showsNetwork() const
{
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
    for (OP_Node *node : selectedNodes())
        if (WS_Node *tile = getNetwork()->findTile(node))
            tile->selectAllOutputs();
}

void
WS_Dock::onCreateUnderlay(const WS_Action &)
{
    if (!showsNetwork())
        return;
    if (WS_ScrollInfinite *canvas = getNetwork()->getCanvas())
        canvas->armNewUnderlay();
}
