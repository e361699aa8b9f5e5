// The network's underlays: one feel per underlay of the displayed network
// on the canvas's underlay layer, in the node graph's order, kept up to
// date from its underlay notices.

#include "WS_Network.h"

#include "COP_Network.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "PJ_Project.h"
#include "WS_ScrollInfinite.h"
#include "WS_Underlay.h"

void
WS_Network::clearUnderlays()
{
    for (WS_Underlay *underlay : myUnderlays)
    {
        if (myCanvas)
            myCanvas->removeFromLayer(WS_ScrollInfinite::UNDERLAY_LAYER, underlay);
        delete underlay;
    }
    myUnderlays.clear();
}

void
WS_Network::rebuildUnderlays()
{
    if (myCanvas)
        myCanvas->beginBulk();
    clearUnderlays();
    const COP_Network *net = getNetwork();
    if (net && myCanvas)
        for (int k = 0; k < net->getNumUnderlays(); ++k)
            if (const OP_Underlay *u = net->getUnderlay(k))
            {
                auto *feel = new WS_Underlay(u->getAddress(), this);
                myUnderlays.push_back(feel);
                myCanvas->addToLayer(WS_ScrollInfinite::UNDERLAY_LAYER, feel);
            }
    if (myCanvas)
        myCanvas->endBulk();
}

WS_Underlay *
WS_Network::findUnderlayFeel(const MSG_Address &underlay) const
{
    for (WS_Underlay *feel : myUnderlays)
        if (feel->getUnderlayAddress() == underlay)
            return feel;
    return nullptr;
}

bool
WS_Network::syncUnderlaySelection(const OP_Selection *selection)
{
    bool changed = false;
    for (WS_Underlay *feel : myUnderlays)
    {
        const bool on = selection && selection->contains(feel->getUnderlayAddress());
        changed |= on != feel->isSelected();
        feel->setSelected(on);
    }
    return changed;
}

// The underlay notices of the shown network count, once it has a canvas.
bool
WS_Network::showsUnderlaysOf(const OP_NotifyTarget &note) const
{
    const OP_Node *shown = getNode();
    return shown && myCanvas && note.getSender() == shown->getAddress();
}

// A changed underlay reloads; one that has no feel yet rebuilds the layer.
void
WS_Network::onUnderlayChanged(const OP_NotifyTarget &note)
{
    if (!showsUnderlaysOf(note))
        return;
    if (WS_Underlay *feel = findUnderlayFeel(note.getTarget()))
    {
        feel->reload();
        myCanvas->relayoutLayers();
        redrawCanvas();
        return;
    }
    rebuildUnderlayLayer();
}

// An added, removed or reordered underlay rebuilds the layer, which keeps
// the node graph's order.
void
WS_Network::onUnderlayListChanged(const OP_NotifyTarget &note)
{
    if (showsUnderlaysOf(note))
        rebuildUnderlayLayer();
}

void
WS_Network::rebuildUnderlayLayer()
{
    rebuildUnderlays();
    PJ_Project *project = getProject();
    syncUnderlaySelection(project ? project->getSelection() : nullptr);
    myCanvas->relayoutLayers();
    redrawCanvas();
}
