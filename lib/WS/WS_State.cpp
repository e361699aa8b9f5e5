/*
 * Holds the view settings of a worksheet view and the record of a running move, and announces
 * changes to listeners. Value actions reach a handler through a static table, the handler writes
 * one field, and a notification goes out only if that field changed. The inline setters write the
 * same fields without notifying. The move record is filled through the list and offset methods,
 * but its queries answer only while the dragging flag is set.
 */
#include "WS_State.h"

#include "SI_Notify.h"
#include "UI_Feel.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"

#include <algorithm>

WS_State::WS_State() = default;

WS_State::~WS_State() = default;

bool
WS_State::saveState(int level, OS_Stream &os)
{
    // The && chain stops at the first write that fails, so later switches are not attempted and
    // the failure is returned.
    return saveBool(level, os, "underlay_color_autoincrement", myUnderlayColorAutoIncrement,
                    true) &&
           saveBool(level, os, "show_states", myShowStates, true) &&
           saveBool(level, os, "show_clones", myShowClones, true) &&
           saveBool(level, os, "show_expressions", myShowExpressions, true) &&
           saveBool(level, os, "show_channels", myShowChannels, true);
}

// The switch is a template argument, so one body serves all five toggle rows and each
// instantiation still has the plain handler signature the table takes.
template <bool WS_State::*Member>
void
WS_State::onToggle(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, this->*Member, changed);
    if (changed)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

using Values = MSG_Handlers<WS_State>;
// The rows name methods, not an object, so all states share one table; addValueHolders pairs it
// with an instance.
const Values WS_State::theValues = {
    Values::on<&WS_State::onUnderlayColorIndex>(UI_ValueName::getTable(),
                                                UI_ValueName::UNDERLAY_COLOR_INDEX),
    Values::on<&WS_State::onToggle<&WS_State::myUnderlayColorAutoIncrement>>(
        UI_ValueName::getTable(), UI_ValueName::UNDERLAY_COLOR_AUTOINCREMENT),
    Values::on<&WS_State::onToggle<&WS_State::myShowStates>>(UI_ValueName::getTable(),
                                                             UI_ValueName::SHOW_STATES),
    Values::on<&WS_State::onToggle<&WS_State::myShowClones>>(UI_ValueName::getTable(),
                                                             UI_ValueName::SHOW_CLONES),
    Values::on<&WS_State::onToggle<&WS_State::myShowExpressions>>(
        UI_ValueName::getTable(), UI_ValueName::SHOW_EXPRESSIONS),
    Values::on<&WS_State::onToggle<&WS_State::myShowChannels>>(UI_ValueName::getTable(),
                                                               UI_ValueName::SHOW_CHANNELS),
};

void
WS_State::addValueHolders(UI_ValueHolders &holders)
{
    holders.add(theValues, *this);
}

void
WS_State::onUnderlayColorIndex(const UI_ActionSetValue &action)
{
    bool changed = false;
    setInt(action, nullptr, myUnderlayColorIndex, changed);
    if (changed)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

void
WS_State::getFollowingViews(const MSG_Address &, std::vector<MSG_Address> &)
{
}

void
WS_State::setVisibleSize(float width, float height)
{
    // A repeated size returns here, so laying out again at the same size does not wake the
    // listeners.
    if (width == myVisibleWidth && height == myVisibleHeight)
        return;
    myVisibleWidth = width;
    myVisibleHeight = height;
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

void
WS_State::setViewValues(UI_Value *offsetX, UI_Value *offsetY, UI_Value *zoom)
{
    myOffsetX = offsetX;
    myOffsetY = offsetY;
    myZoom = zoom;
}

void
WS_State::refreshNavigator()
{
    if (myNavigator)
        myNavigator->refresh(UI_REFRESH_POSTED);
}

// Leaves the dragging flag alone; until items are added again, firstDragged returns a null address
// even while the flag is set.
void
WS_State::clearDragList()
{
    myDragList.clear();
    myDragDx = myDragDy = 0;
}

void
WS_State::addToDragList(const MSG_Address &item)
{
    if (std::find(myDragList.begin(), myDragList.end(), item) == myDragList.end())
        myDragList.push_back(item);
}

void
WS_State::setFirstDragged(const MSG_Address &item)
{
    // The old first entry is overwritten, not shifted down: {A, B} given C becomes {C, B}.
    if (myDragList.empty())
        myDragList.push_back(item);
    else
        myDragList.front() = item;
}

MSG_Address
WS_State::firstDragged() const
{
    if (myDragging && !myDragList.empty())
        return myDragList.front();
    return MSG_Address();
}

bool
WS_State::dragOffsetOf(const MSG_Address &item, int &dx, int &dy) const
{
    if (!myDragging)
        return false;
    // The offset is written even when the item turns out not to be in the list, so the result must
    // be tested before dx and dy are applied to it.
    dx = myDragDx;
    dy = myDragDy;
    return std::find(myDragList.begin(), myDragList.end(), item) != myDragList.end();
}
