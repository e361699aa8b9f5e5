#ifndef WS_Node_h
#define WS_Node_h

#include "MSG_Address.h"
#include "SI_Thumbnail.h"
#include "UT_Color.h"
#include "WS_TileGeometry.h"

#include <string>
#include <utility>
#include <vector>

class COPUI_Action;
class LO_Icon;
class OP_Action;
class OP_Node;
class OP_NotifyInputOutput;
class SI_MenuStrip;
class UI_Action;
class UI_ActionSelectMenu;
struct WS_NodeWindowPlacement;
class UI_ActionToggleValue;
class UI_MenuPopper;
class WS_Action;
class WS_CloneLink;
class WS_ExprLink;
class WS_ExportOutput;
class WS_Input;
class OP_Notify;
class OP_NotifyBloc;
template <class Owner>
class MSG_Handlers;
class WS_Network;

// The drawn box of one node on the worksheet canvas: its name, one box
// per output, the state marks, the bands for errors and viewers, the
// cross of a passed-through node, and a body colour that follows the
// selection and cooking. Its rectangle follows the node's place and size
// in node units.
//
// The tile owns its input stubs (one per input slot, each with its wire)
// and the markers of its exported outputs, and keeps them on the canvas's
// input and connection layers. A click selects its node, a drag moves it
// or, from an output, drags a new wire; an input stub dropped on it
// connects one of its outputs; its menu opens editors and switches the
// node's display.
class WS_Node : public SI_Thumbnail
{
public:
    explicit WS_Node(WS_Network *network);
    // Stops listening to the node.
    ~WS_Node() override;

    // The node's notices: cooking changes the body colour, a change of its
    // place or size moves the tile, its deletion leaves the tile empty.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Listens to the node while it holds it.
    void setNode(OP_Node *node);
    OP_Node *getNode() const { return myNode; }
    WS_Network *getNetwork() const { return myNetwork; }

    // Stores the selection, updates the geometry and colours; true when it
    // changed.
    bool setSelected(bool on);
    bool isSelected() const { return mySelected; }

    // The cook state from the node's execution notices. The tile hears
    // them while it is in view: an open one that finds itself out of view
    // when told stops hearing them (a cook pass of a long chain would tell
    // every tile four times per node), and catches up when it is drawn or
    // its state is asked for.
    void execBegin();
    void execExecuting();
    void execCaching();
    void execEnd();
    void catchUpCookState();
    int getCookCount()
    {
        catchUpCookState();
        return myCookCount;
    }

    // The rectangle from the node's place and size; true when it changed.
    bool updateGeometry();
    // Whether one of the node's inputs is fed by that node.
    bool isFedBy(const OP_Node *node) const;
    // The number of input slots the tile shows.
    int getInputSlots() const;
    // The connection point of an output (unzoomed geometry) and the point
    // where the wire of an input ends, in canvas pixels.
    WS_TileGeometry::Pixel getOutputPoint(int output) const;
    WS_TileGeometry::Pixel getInputPoint(int input) const;
    // The output under a point relative to the tile's corner, -1 for none.
    int hitOutput(int x, int y) const;
    // Starts a new wire from the output, pressed at the point of the
    // network's coordinates; false for an output the node lacks.
    bool beginWire(int output, int x, int y);
    // The tile rectangle from the node, without setting it.
    WS_TileGeometry::Rect computeRect() const;

    const UT_Color &getBodyColor() const { return myBodyColor; }
    const UT_Color &getTextColor() const { return myTextColor; }
    // Recomputes the colours; true when one changed (and the tile redraws,
    // refreshed in the mode given: a cooking state that only passes lets the
    // redraw yield to other messages).
    bool computeColors(UI_RefreshMode mode = UI_REFRESH_POSTED);

    void draw(RE_Render &r) override;

    const char *getHelpText() const override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    // The space bar makes the tile's node the node menu's context.
    bool handleKey(RE_Event *event) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;

    // The input stubs, one per slot, and the exported-output markers, one
    // entry per output (null where the output is not exported).
    const std::vector<WS_Input *> &getInputs() const { return myInputs; }
    const std::vector<WS_ExportOutput *> &getExports() const { return myExports; }
    // Makes and removes stubs to match the slots, and markers to match the
    // exported outputs.
    void rebuildInputs();
    void rebuildExports();
    // The centre of an input's stub in canvas pixels: left of the tile for
    // an unconnected input, twice as far for an exported one, at the
    // source's right edge for a connected one.
    WS_TileGeometry::Pixel getStubPoint(int input) const;
    // Geometry of the tile, its stubs and wires, and its colours; true
    // when anything changed.
    bool updateLinks();
    // The wires of the node's inputs take their ends, level and colour
    // again; true when one changed.
    bool updateWires();
    // The links of every tile that one of the node's outputs feeds, found
    // through the node's output connections; true when one changed.
    bool updateFedTiles();

    // Joins the canvas's clone link of the node's parameter group while
    // clones are shown and the group is shared, else leaves it; true when
    // that changed.
    bool updateCloneLink();
    WS_CloneLink *getCloneLink() const { return myCloneLink; }
    // While expressions are shown: one link per node that the node's
    // parameter expressions refer to (paths resolved from the topmost
    // network), none to itself; true when the set changed.
    bool updateExprLinks();
    // Looks up the levels of the wires into the tile that went out of date.
    void updateStaleWireLevels();
    // A wire into the tile took its level: not all of them are stale now.
    void wireLevelTaken() { myWireLevelsStale = false; }
    const std::vector<std::pair<std::string, WS_ExprLink *>> &getExprLinks() const
    {
        return myExprLinks;
    }

    // The output under the pointer, and the output a new wire is dragged
    // from (-1 when none).
    int getHoveredOutput() const { return myHoveredOutput; }
    int getPressedOutput() const { return myPressedOutput; }

    // The tile menu built for the node: null for a tile without one.
    SI_MenuStrip *buildMenu();
    // The one tile menu that exists at a time; deleted at module stop.
    static SI_MenuStrip *getMenu();
    static void deleteMenu();
    // Registers the three window commands, bound in the hot-key context
    // "Worksheet/Node"; false when one cannot be registered.
    static bool start();
    static void stop();

    // Every node upstream (or downstream) of this one becomes the
    // selection, without the node itself; a change notifies the project.
    void selectAllInputs();
    void selectAllOutputs();
    // "disable" or "enable" posted to the node, as the toggle asks; a node
    // without inputs is never passed through.
    void togglePassThru(int toggle);
    // Hands the node to the view as if it had been dropped on it.
    void pinTo(const MSG_Address &view);

    // The thumbnail's room: the size of the type's icon (its largest
    // picture), within the unzoomed interior below the name, left of the
    // outputs and above the state marks; that whole area for a type whose
    // icon has no pictures (0 by 0 without a node).
    void getThumbnailRoom(int &width, int &height) const;
    // With the node's thumbnail switch on and room for it, a generator
    // over the node's image, sized to the room and set to the project's
    // current sample; otherwise none.
    void updateThumbnail();
    // A new current sample: the thumbnail is made again when one is shown,
    // and the tile redraws.
    void refreshThumbnail();

    // The node display switches as the tile menu sets them.
    void setDisplay(bool thumbnail, bool icon);

    // The borders of the tile's bevel.
    static const int BORDER = 2;
    // The bevel kinds of the body and of the output boxes.
    static const int BEVEL = 2;
    static const int OUTPUT_BEVEL = 1;
    // The pointer is over the tile and not over an output: the body is
    // drawn lit.
    bool isLocated() const;

private:
    static const MSG_Handlers<WS_Node> theHandlers;
    // True for a notice of the tile's node.
    bool fromNode(const OP_Notify &note) const;
    void onExecBegin(const OP_Notify &note);
    void onExecExecuting(const OP_Notify &note);
    void onExecCaching(const OP_Notify &note);
    void onExecEnd(const OP_Notify &note);
    // After a cook-state notice: a tile out of view leaves the node's
    // cook-state listeners.
    void stopHearingUnseen();
    void onBlocBegin(const OP_NotifyBloc &note);
    void onBlocEnd(const OP_NotifyBloc &note);
    void onDeleted(const OP_Notify &note);
    void onShown(const OP_Notify &note);
    void onOutOfDate(const OP_Notify &note);
    void onDisplayChanged(const OP_Notify &note);
    void onGroupReplaced(const OP_Notify &note);
    // Redraws the open tile when it did not move.
    void redrawUnlessMoved(bool moved);
    void drawBody(RE_Render &r, const WS_TileGeometry::Rect &tile);
    // Where the picture goes inside the interior.
    WS_TileGeometry::Rect pictureArea(const WS_TileGeometry::Rect &interior) const;
    // The thumbnail centred in the area; false without one.
    bool drawThumbnailIn(RE_Render &r, const WS_TileGeometry::Rect &area);
    void onInputs(const OP_Notify &note);
    void onOutputs(const OP_Notify &note);
    void onSelectAllInputs(const WS_Action &action);
    void onSelectAllOutputs(const WS_Action &action);
    void onOpAction(const OP_Action &action);
    void onDelete(const UI_Action &action);
    void onUngroup(const UI_Action &action);
    // The tile menu's toggles: pass-through and the display kinds, a row
    // each of theValues; a name no row holds is taken and does nothing.
    void onToggleValue(const UI_ActionToggleValue &toggle);
    void onNodePassThru(const UI_ActionToggleValue &toggle);
    void onThumbnailDisplay(const UI_ActionToggleValue &toggle);
    void onIconDisplay(const UI_ActionToggleValue &toggle);
    void onNoneDisplay(const UI_ActionToggleValue &toggle);
    static const MSG_Handlers<WS_Node> theValues;
    // The tile menu's view windows: each view's name a row of
    // theViewChoices; a name no row holds opens nothing.
    void onSelectMenu(const UI_ActionSelectMenu &select);
    void onNodeView(const UI_ActionSelectMenu &select);
    void onCurveView(const UI_ActionSelectMenu &select);
    void onImageViewer(const UI_ActionSelectMenu &select);
    static const MSG_Handlers<WS_Node> theViewChoices;
    // The width and height of the tile's screen; 0 when unknown.
    void getScreenSize(int &width, int &height) const;
    // Opens a new main window placed so, with its view of the node, and
    // hands the node to the view as a drop.
    void openViewWindow(const WS_NodeWindowPlacement &place);
    void onNetworkPushIn(const COPUI_Action &action);
    // Enters the group the tile stands for (nothing for other nodes).
    void pushIn();
    void onExport(const COPUI_Action &action);
    void onUnexport(const COPUI_Action &action);
    void exportOutput(bool on);
    void onDeclone(const COPUI_Action &action);
    void forgetParts();
    void hoverAt(RE_Event &event);
    // A point in the tile's own coordinates (those of its pointer events)
    // in the network's, where drags and drops are followed.
    void toNetwork(int &x, int &y);
    void selectOnly(const std::vector<OP_Node *> &nodes);
    void postToNode(int code);
    void postToNetwork(MSG_Message *msg);

    std::vector<WS_Input *> myInputs;
    std::vector<WS_ExportOutput *> myExports;
    UI_MenuPopper *myPopper = nullptr;
    WS_CloneLink *myCloneLink = nullptr;
    LO_Icon *myIcon = nullptr;
    std::vector<std::pair<std::string, WS_ExprLink *>> myExprLinks;
    void removeExprLink(WS_ExprLink *link);
    bool myUpdatingClone = false;
    void leaveCloneLink();
    int myHoveredOutput = -1;
    int myPressedOutput = -1;
    bool myGrabbed = false;
    bool myPointerIn = false;
    mutable UT_CharString myHelp;

    OP_Node *myNode = nullptr;
    // The node's address, kept here so that telling the node's notices
    // from others' does not read the node: a cook of a long chain tells
    // every tile its node's state.
    MSG_Address myNodeAddress;
    WS_Network *myNetwork;
    UT_Color myBodyColor;
    UT_Color myTextColor;
    int myCookCount = 0;
    // Whether the tile is among the node's cook-state listeners.
    bool myHearsCookState = false;
    bool mySelected = false;
    bool myExecuting = false;
    bool myCaching = false;
    bool myParmBloc = false;
    // Every wire into the tile is marked stale: a change from upstream has
    // nothing to mark until one of them takes its level.
    bool myWireLevelsStale = false;
    // The node's change count when the links were last brought up to date
    // (-1: never).
    int myLinksChangeCount = -1;
};

#endif
