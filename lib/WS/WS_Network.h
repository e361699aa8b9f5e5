#ifndef WS_Network_h
#define WS_Network_h

#include "COPUI_Network.h"
#include "MSG_Address.h"
#include "WS_Geometry.h"

#include <unordered_map>
#include <vector>

class COPUI_Action;
class COPUI_Notify;
class OP_Notify;
class OP_Selection;
class OP_Underlay;
class OP_NotifyBloc;
class OP_NotifyTarget;
class PJ_Notify;
class PJ_Project;
class OS_Stream;
class SI_Notify;
class SI_ScrollInfinite;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_Event;
class UI_ValueHolders;
class WS_ScrollInfinite;
class WS_Input;
class WS_NewConnection;
class WS_Node;
class WS_State;
class WS_Underlay;

// The drawn image of one group network inside a worksheet view: the
// canvas in its scroll area, the view state it shares with the other feels
// of the view, and the node-graph requests that the worksheet's pointer
// interactions produce (moving nodes, new and changed underlays, placing
// pasted nodes). It follows the displayed network (its path goes into the
// state), redraws when a location bloc on it ends, shows the project's top
// network again when the displayed one is deleted, and saves and restores
// the view (offset, zoom and the displayed group) as state lines.
//
// Nodes and underlays are named by their message addresses throughout; an
// address whose node has gone is skipped.
class MSG_TimerNotify;

class WS_Network : public COPUI_Network
{
public:
    enum DragMode
    {
        MOVE_TILES = 0,
        DRAG_INPUT = 1,
        DRAG_WIRE = 2,
        IDLE = 3
    };

    // The module: the worksheet's shared looks and the tiles' window
    // commands; false when one of them fails.
    static bool start();
    // Deletes the tile menu, unregisters the commands, drops the looks.
    static void stop();

    // Shows the top network of the environment's project when one is open.
    WS_Network(COPUI_Environment *environment, WS_State *state);
    ~WS_Network() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // The end of a move that left the worksheet as a drag and drop.
    void buttonRelease(RE_Event &event) override;
    // A node that left during a move and comes back resumes the move.
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    // At least a canvas that shows a few tiles beside the navigator: the
    // worksheet's strips give up room before the canvas goes below it.
    void getNaturalSize(int &width, int &height) override;
    static constexpr int theMinimumCanvas = 120;
    // Shows another network: its full path ("none" for none) goes into the
    // state, the canvas is rebuilt and the selection shown again.
    bool setNode(OP_Node *node) override;

    WS_State *getState() const { return myState; }
    WS_ScrollInfinite *getCanvas() const { return myCanvas; }
    SI_ScrollInfinite *getScrollArea() const { return myScrollArea; }
    int getDragMode() const { return myDragMode; }

    // The zoom-dependent sizes: the input stub width, the output column
    // width, the state mark size and the pixel size of the name font.
    int getInputWidth() const { return myInputWidth; }
    int getOutputWidth() const { return myOutputWidth; }
    int getStateMarkSize() const { return myStateMarkSize; }
    int getNameFontSize() const { return myNameFontSize; }

    // While set, or while a location bloc is open on the displayed network,
    // nothing is drawn.
    bool isDrawingSuspended() const;
    void suspendDrawing() { myDrawingSuspended = true; }
    // How often the canvas was asked to redraw (suspended requests do not
    // count).
    int getRedrawCount() const { return myRedrawCount; }

    // Selects exactly the pasted nodes and moves them together so that their
    // smallest x and y land on the last pointer position (snapped node
    // units). The moves are "nodemove" requests delivered at once inside an
    // undo block "node paste", which joins the paste's own block when the
    // caller has it open: one undo takes the paste and its placement away.
    void placePastedNodes(const std::vector<MSG_Address> &nodes);
    // The nodes of every tile become the project's selection; no undo block.
    void selectAllTiles();
    // A node just made from a node menu: moved off the wires between other
    // tiles when it lies on one (its move joins the open undo block), and
    // the view scrolled to show it when it lies outside.
    void settleNewNode(OP_Node *node);

    // Frames the selected nodes (every node when none is selected).
    void fitView();
    // Shows the network (when another) and frames it at its next drawing:
    // at home when every tile is in view there, else every tile framed.
    void showFramed(OP_Node *node);
    // Frames the selected nodes first when asked, else every node; false
    // when there was no tile to frame. Clear of the edges, the framing
    // leaves a margin round the tiles and keeps them from under the
    // navigator in the canvas's lower right corner.
    bool frameTiles(bool selectedFirst, bool clear = false);
    // The canvas changed its size: a network shown and framed stays framed
    // until the user moves the view.
    void viewResized();
    // After another network was shown (a project opened or made, a group
    // entered or left): once the canvas has a size, goes home, and frames
    // every node when one lies outside the view there; once.
    void fitIfPending();
    // Centres the node of that name at zoom 1; an unknown name does nothing.
    void centerOnNode(const char *name);

    // "addunderlay" queried at the displayed network (node units).
    void createUnderlay(float x, float y, float width, float height, int color);
    // The underlay of the displayed network with that address; null when
    // there is none.
    OP_Underlay *findUnderlay(const MSG_Address &address) const;
    // "setunderlay" posted with everything marked as set.
    void setUnderlay(const MSG_Address &underlay, const char *text, float x, float y,
                     float width, float height, int color);

    // "removeunderlay", "lowerunderlay", "raiseunderlay" posted to the
    // displayed network.
    void removeUnderlay(const MSG_Address &underlay);
    void lowerUnderlay(const MSG_Address &underlay);
    void raiseUnderlay(const MSG_Address &underlay);
    // A clone of the node made by the displayed network becomes the
    // selection.
    void cloneNode(const MSG_Address &node);

    // The nodes, then the underlays, of the displayed network whose
    // rectangles (canvas coordinates) overlap the band.
    std::vector<MSG_Address> itemsInBand(int x0, int y0, int x1, int y1) const;

    // A move of the node, with the selection when the node is selected.
    void beginMoveDrag(RE_Event &event, const MSG_Address &node);
    // The end of a move: each node of the drag list that still exists gets
    // a "nodemove" by the drag offset in snapped node units, posted, even
    // when the offset snaps to zero; each underlay a "setunderlay" of its
    // position only.
    void finishMove();

    // An input drag of the stub from the press point: the stub alone in the
    // drag list, the pointer grabbed, auto-scroll on.
    void beginInputDrag(int x, int y, WS_Input *stub);
    // The same drag list and positions, without grab or mode change: a
    // click on a stub leaves it the only entry until the next release.
    void markInputDrag(int x, int y, WS_Input *stub);
    // A new wire out of the tile's output, following the pointer until the
    // release drops it on the feel below.
    void beginNewConnection(int x, int y, WS_Node *tile, int output);
    WS_NewConnection *getNewConnection() const { return myNewConnection; }
    // The feel that takes a drop at a window point: an input stub, else a
    // tile, whose rectangle holds the point; null when none.
    UI_Feel *findDropTarget(int x, int y) const;

    // The tile of a node of the displayed network; null when there is none.
    WS_Node *findTile(const OP_Node *node) const;
    WS_Node *findTile(const MSG_Address &node) const;
    const std::vector<WS_Node *> &getTiles() const { return myTiles; }
    // Shows the project's selection on the tiles and underlays; true when
    // one changed.
    bool syncSelection();

    // The underlay feels of the displayed network, bottom first, in the
    // node graph's order; the canvas's underlay layer owns them.
    const std::vector<WS_Underlay *> &getUnderlays() const { return myUnderlays; }
    WS_Underlay *findUnderlayFeel(const MSG_Address &underlay) const;

    // The view lines: "network" (the displayed group relative to the top
    // network, only inside a group), "view_offset", "view_scale".
    bool saveState(int level, OS_Stream &os) const;
    // Registers the rows of the view lines, each under its name, in the
    // holders a saved layout's lines reach (the worksheet dock's); a line
    // back sets the view, "network" resolved from the project's top
    // network.
    void addValueHolders(UI_ValueHolders &holders);

    // A wire into the tile went out of date with the node graph upstream of
    // it: the stale levels are looked up a moment later (each wire whose
    // level changed redraws), once whatever the change set off first (a
    // viewer showing the edited node) has had its turn. Only the wires the
    // view shows are looked at then, found through the wire layer's grid:
    // the others keep their stale mark and take their levels when they are
    // next drawn, so that an edit at the top of a long chain costs what
    // the view shows, not what the network holds.
    void wireLevelsOutOfDate(WS_Node *tile);
    // True while the stale levels wait for their look-up: until then the
    // wires are drawn with the levels they had.
    bool isLevelLookUpPending() const { return myLevelTimer != 0; }

private:
    void onLevelTimer(const MSG_TimerNotify &notice);
    void zoomChanged(UI_Event *event);
    void viewMoved(UI_Event *event);
    void frameShownNetwork(float visibleW, float visibleH);
    // The tiles take their nodes' places, then the pending framing is done.
    void fitAfterReading();
    // The node's rectangle on the canvas (unzoomed pixels): its tile's
    // where it has one.
    WS_Geometry::Rect tileRect(const OP_Node &node) const;
    void computeMetrics(float zoom);
    void rebuild();
    void clearTiles();
    void rebuildTiles();
    void redrawCanvas();
    OP_Node *topNetwork() const;
    bool setViewValue(UI_Value *value, float v);
    void postUnderlayAction(int code, const MSG_Address &underlay);

    // The rows of the view lines (theValues); each is false without a
    // canvas.
    bool onViewOffset(const UI_ActionSetValue &action);
    bool onViewOffsetX(const UI_ActionSetValue &action);
    bool onViewOffsetY(const UI_ActionSetValue &action);
    bool onViewScale(const UI_ActionSetValue &action);
    bool onNetwork(const UI_ActionSetValue &action);
    // Sets the value from the action's first number; true.
    bool setViewValueFrom(const UI_ActionSetValue &action, UI_Value *value);

    static const MSG_Handlers<WS_Network> theHandlers;
    static const MSG_Handlers<WS_Network> theValues;
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);
    void onBlocEnd(const OP_NotifyBloc &note);
    void onDeleted(const OP_Notify &note);
    void onChildAdded(const OP_NotifyTarget &note);
    void onSelectionChanged(const PJ_Notify &note);
    void onCurrentSample(const PJ_Notify &note);
    void onChildRemoved(const OP_NotifyTarget &note);
    void onEnvironmentChange(const COPUI_Notify &note);
    // A tile asks to show the group it stands for.
    void onPushIn(const COPUI_Action &action);
    bool showsUnderlaysOf(const OP_NotifyTarget &note) const;
    void onUnderlayChanged(const OP_NotifyTarget &note);
    void onUnderlayListChanged(const OP_NotifyTarget &note);
    // Makes the underlay feels again, with their selection.
    void rebuildUnderlayLayer();
    void clearUnderlays();
    void rebuildUnderlays();
    bool syncUnderlaySelection(const OP_Selection *selection);
    std::vector<WS_Underlay *> myUnderlays;

    SI_ScrollInfinite *myScrollArea = nullptr;
    WS_ScrollInfinite *myCanvas = nullptr;
    WS_State *myState;
    int myDragMode = IDLE;
    int myLastX = 0, myLastY = 0;
    int myPressX = 0, myPressY = 0;
    int myInputWidth = 16;
    int myOutputWidth = 10;
    int myStateMarkSize = 6;
    int myNameFontSize = 22;
    bool myDrawingSuspended = false;
    int myRedrawCount = 0;
    bool myFitPending = false;
    // A framing waits for the end of a read of project text.
    bool myFitAfterReading = false;
    bool myKeepFramed = false;
    // The canvas's visible size when the shown network was last framed.
    float myFramedW = 0, myFramedH = 0;
    bool myGrabbed = false;
    // The tiles of the displayed network's children, in child order; the
    // canvas's tile layer owns them.
    std::vector<WS_Node *> myTiles;
    std::unordered_map<const OP_Node *, WS_Node *> myTileOfNode;
    // The wires the view shows, found at the level look-up (kept for its
    // capacity).
    std::vector<UI_Feel *> myShownWires;
    WS_NewConnection *myNewConnection = nullptr;
    void startDrag(int x, int y, const MSG_Address &item, bool grab, int mode);
    // A move whose pointer left the network's area by more than ten times
    // the mouse sensitivity becomes a drag and drop of the first node.
    bool dragOutside(RE_Event &event);
    void addTile(OP_Node *node);
    // The project whose selection changes the tiles hear of; it is
    // forgotten when the environment's project is another one.
    PJ_Project *myListenedProject = nullptr;
    // The timer of the stale wires' redraw, 0 when none is pending.
    int myLevelTimer = 0;
};

#endif
