/*
 * Applies the view settings of a saved layout to the network view: scroll offsets, zoom and the
 * network shown. A static table ties value names to handlers, and addValueHolders offers that
 * table bound to this object. The offset and scale handlers start from the current value, let
 * SI_State read the action into it, and write it back through setViewValue only when a change is
 * reported.
 */
#include "WS_Network.h"

#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_CharString.h"
#include "WS_ScrollInfinite.h"

// The view lines of a saved layout, each name a row; without a canvas the
// worksheet takes none of them.
using Values = MSG_Handlers<WS_Network>;
const Values WS_Network::theValues = {
    Values::on<&WS_Network::onViewOffset>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET),
    Values::on<&WS_Network::onViewOffsetX>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET_X),
    Values::on<&WS_Network::onViewOffsetY>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET_Y),
    // The worksheet zooms alike both ways: each scale is the one zoom.
    Values::on<&WS_Network::onViewScale>(UI_ValueName::getTable(), UI_ValueName::VIEW_SCALE),
    Values::on<&WS_Network::onViewScale>(UI_ValueName::getTable(), UI_ValueName::VIEW_SCALE_X),
    Values::on<&WS_Network::onViewScale>(UI_ValueName::getTable(), UI_ValueName::VIEW_SCALE_Y),
    Values::on<&WS_Network::onNetwork>(UI_ValueName::getTable(), UI_ValueName::NETWORK),
};

void
WS_Network::addValueHolders(UI_ValueHolders &holders)
{
    holders.add(theValues, *this);
}

bool
WS_Network::onViewOffset(const UI_ActionSetValue &action)
{
    if (!myCanvas)
        return false;
    bool changed = false;
    float a = myCanvas->getScrollX() ? myCanvas->getScrollX()->getFloat() : 0.0f;
    float b = myCanvas->getScrollY() ? myCanvas->getScrollY()->getFloat() : 0.0f;
    SI_State::setFloat2(action, nullptr, a, b, changed);
    if (changed)
    {
        setViewValue(myCanvas->getScrollX(), a);
        setViewValue(myCanvas->getScrollY(), b);
    }
    // True means the value was taken, not that the view moved: an unchanged offset also ends here.
    return true;
}

bool
WS_Network::setViewValueFrom(const UI_ActionSetValue &action, UI_Value *value)
{
    // A missing value counts as 0. The callers have ruled out a missing canvas, as their && stops
    // before the getter is called.
    float v = value ? value->getFloat() : 0.0f;
    bool changed = false;
    SI_State::setFloat(action, nullptr, v, changed);
    if (changed)
        setViewValue(value, v);
    return true;
}

bool
WS_Network::onViewOffsetX(const UI_ActionSetValue &action)
{
    return myCanvas && setViewValueFrom(action, myCanvas->getScrollX());
}

bool
WS_Network::onViewOffsetY(const UI_ActionSetValue &action)
{
    return myCanvas && setViewValueFrom(action, myCanvas->getScrollY());
}

bool
WS_Network::onViewScale(const UI_ActionSetValue &action)
{
    return myCanvas && setViewValueFrom(action, myCanvas->getScaleX());
}

bool
WS_Network::onNetwork(const UI_ActionSetValue &action)
{
    if (!myCanvas)
        return false;
    UT_CharString path;
    bool changed = false;
    SI_State::setString(action, nullptr, path, changed);
    // Saved relative to the topmost network, so read from there.
    OP_Node *top = topNetwork();
    // The shown network stays as it is when no change is reported, there is no topmost network,
    // the path is empty or finds nothing, or the node found is not a network. The action still
    // counts as taken.
    if (changed && top && !path.isEmpty())
        if (OP_Node *node = top->findNodeByPath(path.buffer()))
            if (node->isNetwork())
                setNode(node);
    return true;
}
