#ifndef WS_State_h
#define WS_State_h

#include "MSG_Address.h"
#include "SI_State.h"
#include "UT_CharString.h"
#include "WS_Locations.h"

#include <vector>

class UI_Feel;
class UI_Value;

// The view state of one worksheet view. Saved: the switch of the underlay
// colour's advance and the four show switches (node state marks, clone
// links, expression links, wires by channel count), each written only when
// it is off. Live, not saved: the path of the displayed group network, the
// colour index of the next underlay, the record of a move of worksheet
// items (the items, the grabbed one first, and the pointer offset), the
// locations of the tiles and the underlays, the canvas's visible size and
// view values, and the navigator that shows the view.
//
// Listeners hear "state_changed" at every change of a switch, the colour
// index or the visible size.
class WS_State : public SI_State
{
public:
    WS_State();
    ~WS_State() override;

    bool saveState(int level, OS_Stream &os) override;
    // set_value of underlay_color_index; toggle_value of
    // underlay_color_autoincrement, show_states, show_clones,
    // show_expressions or show_channels.
    void addValueHolders(UI_ValueHolders &holders) override;

    // The open views that can follow the node, added to views; the base
    // worksheet state knows of none.
    virtual void getFollowingViews(const MSG_Address &node, std::vector<MSG_Address> &views);

    // The full path of the displayed network; "none" when there is none.
    const char *getNetworkPath() const { return myNetworkPath.buffer() ? myNetworkPath.buffer() : ""; }
    void setNetworkPath(const char *path) { myNetworkPath = path ? path : ""; }

    int getUnderlayColorIndex() const { return myUnderlayColorIndex; }
    void setUnderlayColorIndex(int index) { myUnderlayColorIndex = index; }
    bool getUnderlayColorAutoIncrement() const { return myUnderlayColorAutoIncrement; }
    void setUnderlayColorAutoIncrement(bool on) { myUnderlayColorAutoIncrement = on; }
    bool getShowStates() const { return myShowStates; }
    void setShowStates(bool on) { myShowStates = on; }
    bool getShowClones() const { return myShowClones; }
    void setShowClones(bool on) { myShowClones = on; }
    bool getShowExpressions() const { return myShowExpressions; }
    void setShowExpressions(bool on) { myShowExpressions = on; }
    bool getShowChannels() const { return myShowChannels; }
    void setShowChannels(bool on) { myShowChannels = on; }

    WS_Locations &nodeLocations() { return myNodeLocations; }
    WS_Locations &underlayLocations() { return myUnderlayLocations; }

    // The canvas's width and height in window pixels; a change notifies.
    void setVisibleSize(float width, float height);
    void getVisibleSize(float &width, float &height) const
    {
        width = myVisibleWidth;
        height = myVisibleHeight;
    }

    // The canvas's view values, not owned; null until the network sets
    // them.
    void setViewValues(UI_Value *offsetX, UI_Value *offsetY, UI_Value *zoom);
    UI_Value *getViewOffsetX() const { return myOffsetX; }
    UI_Value *getViewOffsetY() const { return myOffsetY; }
    UI_Value *getViewZoom() const { return myZoom; }

    // The navigator showing the view, not owned.
    void setNavigator(UI_Feel *navigator) { myNavigator = navigator; }
    void clearNavigator() { myNavigator = nullptr; }
    UI_Feel *getNavigator() const { return myNavigator; }
    // Asks the navigator, when there is one, to redraw.
    void refreshNavigator();

    // The record of a move. The network sets and clears the flag.
    bool isDragging() const { return myDragging; }
    void setDragging(bool on) { myDragging = on; }
    // Empties the list and zeroes the offset.
    void clearDragList();
    // Appends an address not yet in the list.
    void addToDragList(const MSG_Address &item);
    // The first entry becomes the address (appended to an empty list).
    void setFirstDragged(const MSG_Address &item);
    // The first address while dragging a list that is not empty, else null.
    MSG_Address firstDragged() const;
    const std::vector<MSG_Address> &getDragList() const { return myDragList; }
    void addDragOffset(int dx, int dy)
    {
        myDragDx += dx;
        myDragDy += dy;
    }
    void getDragOffset(int &dx, int &dy) const
    {
        dx = myDragDx;
        dy = myDragDy;
    }
    // While dragging: the offset, and whether the address is in the list.
    // Otherwise false, with dx and dy untouched.
    bool dragOffsetOf(const MSG_Address &item, int &dx, int &dy) const;

private:
    // The row of the name set_value sets (theValues).
    void onUnderlayColorIndex(const UI_ActionSetValue &action);
    // The toggle rows, each of its boolean.
    template <bool WS_State::*Member>
    void onToggle(const UI_ActionToggleValue &action);
    static const MSG_Handlers<WS_State> theValues;

private:
    UT_CharString myNetworkPath;
    int myUnderlayColorIndex = 0;
    bool myUnderlayColorAutoIncrement = true;
    bool myShowStates = true;
    bool myShowClones = true;
    bool myShowExpressions = true;
    bool myShowChannels = true;
    bool myDragging = false;
    std::vector<MSG_Address> myDragList;
    int myDragDx = 0;
    int myDragDy = 0;
    WS_Locations myNodeLocations;
    WS_Locations myUnderlayLocations;
    float myVisibleWidth = 0;
    float myVisibleHeight = 0;
    UI_Value *myOffsetX = nullptr;
    UI_Value *myOffsetY = nullptr;
    UI_Value *myZoom = nullptr;
    UI_Feel *myNavigator = nullptr;
};

#endif
