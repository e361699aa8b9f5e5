#ifndef WS_ScrollInfinite_h
#define WS_ScrollInfinite_h

#include "MSG_Address.h"
#include "UI_ScrollInfinite.h"
#include "WS_Geometry.h"

#include <map>
#include <set>

class OP_ParmGroup;
class LO_PickBox;
class SI_MenuStrip;
class WS_CloneLink;
class UI_Action;
class UI_ActionDirection;
class UI_MenuPopper;
class WS_Network;
template <class Owner>
class MSG_Handlers;
class WS_StackingLayer;
class WS_State;

// The worksheet's infinite canvas: six stacked layers that carry every
// drawn item (from the bottom: underlays, wires, clone links, expression
// links, tiles, input stubs), the conversions between window pixels,
// canvas coordinates and node units with snapping to the worksheet grid,
// and the interactions of empty canvas: the rubber band that selects, a
// Ctrl press (or a press after armNewUnderlay) that draws a new underlay,
// and keyboard panning. Middle-button panning, zoom and auto-scroll are
// the base's; its centring and fitting frame the tiles through the
// network.
//
// Window x = canvas x * zoom - offset x, and so for y.
class WS_ScrollInfinite : public UI_ScrollInfinite
{
public:
    enum Layer
    {
        UNDERLAY_LAYER = 0,
        CONNECTION_LAYER,
        CLONE_LINK_LAYER,
        EXPRESSION_LINK_LAYER,
        TILE_LAYER,
        INPUT_LAYER,
        NUM_LAYERS
    };
    enum Mode
    {
        IDLE = 0,
        BAND_SELECT = 1,
        NEW_UNDERLAY = 2,
        UNDERLAY_DRAG = 3
    };

    explicit WS_ScrollInfinite(WS_Network *network);
    ~WS_ScrollInfinite() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void setSize(int width, int height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    void layout() override;
    // Both note the pointer position (for pasting).
    // The space bar over the empty canvas: the node menu's context is
    // the canvas.
    bool handleKey(RE_Event *event) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void leave(RE_Event &event) override;
    // The context menu, its items enabled for the current selection.
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    // Not while a rubber band or a new underlay is drawn over the plane.
    bool canScrollByCopy() const override;
    void draw(RE_Render &r) override;
    // While the base scrolls on its own, a band or a new underlay follows
    // the pointer, and dragged items follow the scrolling.
    void autoScrolled(int dx, int dy) override;
    // Both frame the tiles (the network's fitView).
    void goCenter() override;

    WS_StackingLayer *getLayer(int layer) const;
    // Puts the feel on top of the layer (taken, deleted with the layer),
    // or takes it off again (handed back); the layer redraws when shown.
    void addToLayer(int layer, UI_Feel *feel);
    void removeFromLayer(int layer, UI_Feel *feel);
    // The clone link of a shared parameter group, made on the clone-link
    // layer when first asked for; and the link handed back by a tile that
    // left it, deleted once no tile is left in it.
    WS_CloneLink *getCloneLink(const OP_ParmGroup *group);
    void releaseCloneLink(WS_CloneLink *link);
    int getNumCloneLinks() const { return int(myCloneLinks.size()); }

    // While a bulk change runs (the network filling or emptying the
    // layers), adding and removing items marks the layout invalid once,
    // at the end, instead of at every item.
    void beginBulk();
    void endBulk();
    void setLayoutValidUp(bool on) override;

    // The underlay, tile, connection and input layers lay out again.
    void relayoutLayers();

    // Window pixels to canvas coordinates and back.
    void toCanvas(float wx, float wy, float &cx, float &cy) const;
    void toWindow(float cx, float cy, float &wx, float &wy) const;
    // Window pixels to node units, plain and snapped to the grid.
    void toUnits(float wx, float wy, float &ux, float &uy) const;
    void toSnappedUnits(float wx, float wy, float &ux, float &uy) const;
    // A window point snapped to the grid (in canvas space), in window pixels.
    void snapToGrid(int &wx, int &wy) const;
    // The last pointer position on the canvas in snapped node units.
    void lastPointerUnits(float &ux, float &uy) const;

    // A move (edge code 0) or resize of the underlay from the event on: the
    // named edges follow the pointer, snapped to the grid; at the release
    // the network sets the underlay's new place and size.
    void beginUnderlayDrag(RE_Event &event, const MSG_Address &underlay, int edgeCode);
    // The corners (node units) of the underlay being dragged.
    void getDraggedUnderlay(WS_Geometry::Point &corner0, WS_Geometry::Point &corner1) const
    {
        corner0 = myDragCorner0;
        corner1 = myDragCorner1;
    }

    // The next left press draws a new underlay.
    void armNewUnderlay() { myMode = NEW_UNDERLAY; }
    int getMode() const { return myMode; }
    // The band of the new underlay being drawn (canvas coordinates).
    const WS_Geometry::Rect &getNewUnderlayRect() const { return myNewUnderlay; }

    // The number of colours that underlay colour indices wrap at.
    void setUnderlayPaletteSize(int n) { myPaletteSize = n > 0 ? n : 1; }
    int getUnderlayPaletteSize() const { return myPaletteSize; }
    // The underlay palette's colours, or the size set without a palette.
    int underlayColors() const;

    WS_Network *getNetwork() const { return myNetwork; }

    // The context menu (made on first use) with the enabled states
    // recomputed: cut, copy, delete, save as custom and group need a
    // selection, find a displayed network with children, pull out one with
    // a parent.
    SI_MenuStrip *updateContextMenu();
    // The cursor shown now (an index of the cursor table; -1 none).
    int getCursor() const { return myCursor; }
    // The cursor of the mode: none when idle; while drawing a band or an
    // underlay "Crop" until the pointer moved, then the corner it goes to;
    // while dragging an underlay the edge dragged, or "arrowAll" for the
    // whole underlay.
    static int cursorFor(int mode, int startX, int startY, int currentX, int currentY,
                         int edgeCode);

private:
    WS_State *state() const;
    void updateNewUnderlay();
    void createUnderlay();
    void applySelection();
    void onNudge(const UI_ActionDirection &action);
    void onGoHome(const UI_Action &action);
    static const MSG_Handlers<WS_ScrollInfinite> theHandlers;

    WS_Network *myNetwork;
    WS_StackingLayer *myLayers[NUM_LAYERS];
    int myMode = IDLE;
    int myStartX = 0, myStartY = 0;     // canvas coordinates
    int myCurrentX = 0, myCurrentY = 0;
    int myPointerX = 0, myPointerY = 0;  // window pixels
    std::set<MSG_Address> myKept;
    WS_Geometry::Rect myNewUnderlay{0, 0, 0, 0};
    int myNewUnderlayColor = 0;
    int myPaletteSize = 16;
    bool myGrabbed = false;
    int myCursor = -1;
    int myEdgeCode = 0;
    MSG_Address myDraggedUnderlay;
    WS_Geometry::Rect myDragStart{0, 0, 0, 0};
    int myDragPointerX = 0, myDragPointerY = 0;
    WS_Geometry::Point myDragCorner0{0, 0}, myDragCorner1{0, 0};
    void dragUnderlay(RE_Event &event);
    void commitUnderlay();
    SI_MenuStrip *myMenu = nullptr;
    LO_PickBox *myBandLook = nullptr;
    int myBulk = 0;
    bool myBulkInvalid = false;
    std::map<const OP_ParmGroup *, WS_CloneLink *> myCloneLinks;
    UI_MenuPopper *myPopper = nullptr;

    void updateCursor();
};

#endif
