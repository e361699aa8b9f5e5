/*
 * Runs the pointer gestures, scrolling and layering of the worksheet canvas. A left press picks a
 * mode, drags move the current point or the dragged underlay, and the release applies the result
 * according to the mode and returns to idle. Start and current points are kept in canvas pixels,
 * so they hold while the view scrolls; toCanvas() and toWindow() convert with the scale and scroll
 * of the moment. Tiles, underlays and links are children of stacking layers as large as the view.
 * Changes to underlays go through the network, and the selection through the project.
 */
#include "WS_ScrollInfinite.h"

#include "LO_PickBox.h"
#include "MSG_Handlers.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "WS_NodeMenuContext.h"
#include "WS_Underlay.h"
#include "RE_Render.h"
#include "CMD_Manager.h"
#include "COP_Network.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "SI_Button.h"
#include "UI_MenuPopper.h"
#include "SI_Notify.h"
#include "UI_ActionDirection.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "WS_CloneLink.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_StackingLayer.h"
#include "WS_State.h"
#include "WS_Underlay.h"

#include <algorithm>

namespace {

typedef WS_Preferences::Sizes Sizes;

float
valueOf(const UI_Value *value, float fallback)
{
    // A missing scale or scroll value counts as the given fallback, so the conversions work
    // without one.
    return value ? value->getFloat() : fallback;
}

LO_Look *
canvasLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(1) : nullptr;
}

} // namespace

const MSG_Handlers<WS_ScrollInfinite> WS_ScrollInfinite::theHandlers = {
    MSG_Handlers<WS_ScrollInfinite>::on<&WS_ScrollInfinite::onNudge>(UI_Action::getTable(),
                                                                    UI_Action::NUDGE),
    MSG_Handlers<WS_ScrollInfinite>::on<&WS_ScrollInfinite::onGoHome>(UI_Action::getTable(),
                                                                     UI_Action::GO_HOME),
};

WS_ScrollInfinite::WS_ScrollInfinite(WS_Network *network)
    : UI_ScrollInfinite(nullptr, canvasLook(), 0, 0), myNetwork(network)
{
    // The position in myLayers is the layer number used by getLayer(), and the layers become
    // children in that same order.
    for (WS_StackingLayer *&layer : myLayers)
    {
        layer = new WS_StackingLayer();
        addChild(layer);
    }
    setHelpTag("worksheet.scrollinfinite");
}

WS_ScrollInfinite::~WS_ScrollInfinite()
{
    // The grab and the pushed cursor outlive a gesture that was cut short, so both are given back
    // before the object goes.
    if (myGrabbed)
        setGrab(false);
    if (myCursor >= 0)
        popCursor();
    delete myPopper;
    delete myMenu;
    // A look flagged as shared is not this object's to delete; only an unshared one is.
    if (myBandLook && !myBandLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete myBandLook;
}

WS_State *
WS_ScrollInfinite::state() const
{
    return myNetwork ? myNetwork->getState() : nullptr;
}

MSG_Message *
WS_ScrollInfinite::handleMessage(MSG_Message *msg)
{
    // Messages without an entry in the table above go on to the base class.
    return theHandlers.handle(*this, msg, [&] { return UI_ScrollInfinite::handleMessage(msg); });
}

void
WS_ScrollInfinite::onNudge(const UI_ActionDirection &action)
{
    const UI_Settings *settings = UI_Settings::get();
    // Without settings a large step is 40 and a small one 10.
    float step = action.getLarge() ? (settings ? settings->getPanSizeLarge() : 40.0f)
                                   : (settings ? settings->getPanSizeSmall() : 10.0f);
    UI_Value *value = nullptr;
    switch (action.getDirection())
    {
    // Up and left lower the scroll value: from 100, a small default step up gives 90. As
    // toWindow() subtracts the scroll, the contents then move down.
    case UI_Action::UP: value = getScrollY(); step = -step; break;
    case UI_Action::DOWN: value = getScrollY(); break;
    case UI_Action::LEFT: value = getScrollX(); step = -step; break;
    case UI_Action::RIGHT: value = getScrollX(); break;
    default: return;
    }
    if (!value)
        return;
    value->setFloat(value->getFloat() + step);
    value->changed(this, 1);
    invalidatePlacement();
    setLayoutValidUp(false);
    refresh(UI_REFRESH_POSTED);
}

void
WS_ScrollInfinite::setSize(int width, int height)
{
    // Compared before the base call, after which the requested size may already be the new one and
    // the change would go unnoticed.
    const bool resized = width != getRequestedWidth() || height != getRequestedHeight();
    UI_ScrollInfinite::setSize(width, height);
    // The state hears of the size on every call, the network only when it really changed.
    if (WS_State *s = state())
        s->setVisibleSize(float(width), float(height));
    if (resized && myNetwork)
        myNetwork->viewResized();
}

bool
WS_ScrollInfinite::setGeometry(int x, int y, int width, int height)
{
    // Same order as in setSize(): compare, let the base class act, then pass the size on.
    const bool resized = width != getRequestedWidth() || height != getRequestedHeight();
    const bool changed = UI_ScrollInfinite::setGeometry(x, y, width, height);
    if (WS_State *s = state())
        s->setVisibleSize(float(width), float(height));
    if (resized && myNetwork)
        myNetwork->viewResized();
    return changed;
}

void
WS_ScrollInfinite::layout()
{
    const int w = getRequestedWidth(), h = getRequestedHeight();
    for (WS_StackingLayer *layer : myLayers)
    {
        layer->setGeometry(0, 0, w, h);
        layer->layout();
    }
    setLayoutValid(true);
    // A network just shown is framed as soon as the view has its size.
    if (myNetwork && w > 0 && h > 0)
        myNetwork->fitIfPending();
}

void
WS_ScrollInfinite::draw(RE_Render &r)
{
    if (myNetwork && myNetwork->isDrawingSuspended())
        return;
    UI_ScrollInfinite::draw(r);
    // The band is left out of a picking pass, so it cannot be hit in place of what lies under it.
    if (myMode != BAND_SELECT || r.isPicking())
        return;
    // The rubber band over what the layers drew, from the start point to
    // the current one.
    if (!myBandLook)
        if (SI_Looks *looks = SI_Looks::get())
            myBandLook = dynamic_cast<LO_PickBox *>(looks->getLook(52));
    if (!myBandLook)
        return;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The corners are converted afresh at each draw, which keeps the press point on the same spot
    // of the canvas when the view scrolls during the drag.
    toWindow(float(myStartX), float(myStartY), x0, y0);
    toWindow(float(myCurrentX), float(myCurrentY), x1, y1);
    // With a window of its own the view draws from 0, 0; otherwise its placed position has to be
    // added.
    const int ox = getOwnWindow() ? 0 : getRawPlacedX();
    const int oy = getOwnWindow() ? 0 : getRawPlacedY();
    // Sorting the corners keeps the size from going negative when the band is pulled up or left: a
    // press at 300 with the pointer at 120 gives left 120 and width 180.
    const int left = WS_Geometry::round(std::min(x0, x1)), right = WS_Geometry::round(std::max(x0, x1));
    const int top = WS_Geometry::round(std::min(y0, y1)), bottom = WS_Geometry::round(std::max(y0, y1));
    // The layers painted over the last band: it is drawn afresh, its
    // edges on the press point and the pointer (the outline covers one
    // pixel more than its width).
    myBandLook->resetPick();
    myBandLook->setState(true, false, true, false, false, false);
    myBandLook->setForegroundColor(&r);
    myBandLook->draw(&r, ox + left, oy + top, right - left, bottom - top, nullptr);
}

bool
WS_ScrollInfinite::canScrollByCopy() const
{
    // A running gesture rules out copying. A rubber band, for one, has a corner fixed to the
    // canvas and another following the pointer, so its pixels cannot just be shifted.
    return myMode == IDLE && !(myNetwork && myNetwork->isDrawingSuspended());
}

void
WS_ScrollInfinite::autoScrolled(int dx, int dy)
{
    UI_ScrollInfinite::autoScrolled(dx, dy);
    float cx, cy;
    switch (myMode)
    {
    case BAND_SELECT:
    case NEW_UNDERLAY:
    {
        // The pointer may rest while the canvas moves beneath it, so its canvas point changes
        // without a mouse event and has to be worked out again here.
        int x = 0, y = 0;
        getLastPointer(x, y);
        if (myMode == NEW_UNDERLAY)
            snapToGrid(x, y);
        toCanvas(float(x), float(y), cx, cy);
        myCurrentX = WS_Geometry::round(cx);
        myCurrentY = WS_Geometry::round(cy);
        if (myMode == NEW_UNDERLAY)
            updateNewUnderlay();
        break;
    }
    default:
        // In the other modes, an underlay drag included, the scrolled distance is added to the
        // drag offset in the state.
        if (WS_State *s = state())
            s->addDragOffset(dx, dy);
        break;
    }
}

int
WS_ScrollInfinite::underlayColors() const
{
    // The result is a divisor for colour indices in leftPress() and createUnderlay(), so an empty
    // palette's count is replaced by the stored size.
    const int colors = WS_Underlay::getNumPaletteColors();
    return colors > 0 ? colors : myPaletteSize;
}

// Home (the "Go Home" command) frames every tile, the selection or not,
// clear of the edges and the navigator; a network without tiles goes to
// the canvas's own home.
void
WS_ScrollInfinite::onGoHome(const UI_Action &)
{
    if (!myNetwork || !myNetwork->frameTiles(false, true))
        goHome(true);
}

void
WS_ScrollInfinite::goCenter()
{
    if (myNetwork)
        myNetwork->fitView();
}

WS_StackingLayer *
WS_ScrollInfinite::getLayer(int layer) const
{
    // A number out of range gives null, which addToLayer() and removeFromLayer() take as nothing
    // to do.
    return layer >= 0 && layer < NUM_LAYERS ? myLayers[layer] : nullptr;
}

void
WS_ScrollInfinite::addToLayer(int layer, UI_Feel *feel)
{
    WS_StackingLayer *l = getLayer(layer);
    if (!l || !feel)
        return;
    l->addChild(feel);
    if (isOpen())
        l->refresh(UI_REFRESH_POSTED);
}

void
WS_ScrollInfinite::removeFromLayer(int layer, UI_Feel *feel)
{
    WS_StackingLayer *l = getLayer(layer);
    if (!l || !feel)
        return;
    // Only the link to the layer is cut; deleting the feel is left to the caller, as
    // releaseCloneLink() does.
    l->removeChild(feel);
    if (isOpen())
        l->refresh(UI_REFRESH_POSTED);
}

void
WS_ScrollInfinite::setLayoutValidUp(bool on)
{
    // During a bulk change an invalidation is only noted, and endBulk() passes it up once. Marking
    // the layout valid still goes straight through.
    if (myBulk > 0 && !on)
    {
        myBulkInvalid = true;
        return;
    }
    UI_ScrollInfinite::setLayoutValidUp(on);
}

void
WS_ScrollInfinite::beginBulk()
{
    // Calls nest; only the outermost one switches the layers.
    if (myBulk++ == 0)
        for (WS_StackingLayer *layer : myLayers)
            if (layer)
                layer->setBulk(true);
}

void
WS_ScrollInfinite::endBulk()
{
    // An end without a begin is ignored and leaves the count at 0. After two begins the first end
    // lowers it from 2 to 1 and returns, and the second goes on.
    if (myBulk <= 0 || --myBulk > 0)
        return;
    for (WS_StackingLayer *layer : myLayers)
        if (layer)
            layer->setBulk(false);
    if (myBulkInvalid)
    {
        // The count is 0 by now, so the noted invalidation can go to the base class, and one call
        // stands for however many were held back.
        myBulkInvalid = false;
        UI_ScrollInfinite::setLayoutValidUp(false);
    }
}

WS_CloneLink *
WS_ScrollInfinite::getCloneLink(const OP_ParmGroup *group)
{
    if (!group)
        return nullptr;
    // There is one link for each group, made on first request. The group's address serves as the
    // key, so an entry must not outlive its group, or a new group at the same address would get
    // the old link.
    auto it = myCloneLinks.find(group);
    if (it != myCloneLinks.end())
        return it->second;
    WS_CloneLink *link = new WS_CloneLink();
    myCloneLinks[group] = link;
    addToLayer(CLONE_LINK_LAYER, link);
    return link;
}

void
WS_ScrollInfinite::releaseCloneLink(WS_CloneLink *link)
{
    // A link that still has something in it is kept; callers can offer it for release after each
    // removal.
    if (!link || !link->isEmpty())
        return;
    for (auto it = myCloneLinks.begin(); it != myCloneLinks.end(); ++it)
        if (it->second == link)
        {
            // The map entry and the layer's child go before the link is deleted, so neither is
            // left with a dangling pointer. The loop must end here, because the erased iterator
            // can't be advanced.
            myCloneLinks.erase(it);
            removeFromLayer(CLONE_LINK_LAYER, link);
            delete link;
            return;
        }
}

void
WS_ScrollInfinite::relayoutLayers()
{
    // Clone links are not laid out again by this call.
    for (int layer : {UNDERLAY_LAYER, TILE_LAYER, CONNECTION_LAYER, INPUT_LAYER})
    {
        myLayers[layer]->setLayoutValid(false);
        myLayers[layer]->layout();
    }
}

void
WS_ScrollInfinite::toCanvas(float wx, float wy, float &cx, float &cy) const
{
    const float zx = valueOf(getScaleX(), 1.0f), zy = valueOf(getScaleY(), 1.0f);
    // The scroll is in scaled pixels, so it is added before dividing: window x 150 with scroll 50
    // and scale 2 is canvas x 100. A zero scale counts as 1 to avoid a division by zero.
    cx = (wx + valueOf(getScrollX(), 0.0f)) / (zx != 0 ? zx : 1.0f);
    cy = (wy + valueOf(getScrollY(), 0.0f)) / (zy != 0 ? zy : 1.0f);
}

void
WS_ScrollInfinite::toWindow(float cx, float cy, float &wx, float &wy) const
{
    // The inverse of toCanvas(): canvas x 100 at scale 2 and scroll 50 is window x 150. The two
    // have to change together.
    wx = cx * valueOf(getScaleX(), 1.0f) - valueOf(getScrollX(), 0.0f);
    wy = cy * valueOf(getScaleY(), 1.0f) - valueOf(getScrollY(), 0.0f);
}

void
WS_ScrollInfinite::toUnits(float wx, float wy, float &ux, float &uy) const
{
    const Sizes s;
    float cx, cy;
    toCanvas(wx, wy, cx, cy);
    // One unit is the size of a node, so canvas x 160 with nodes 80 wide is 2 units.
    ux = cx / float(s.nodeW);
    uy = cy / float(s.nodeH);
}

void
WS_ScrollInfinite::toSnappedUnits(float wx, float wy, float &ux, float &uy) const
{
    const Sizes s;
    float cx, cy;
    toCanvas(wx, wy, cx, cy);
    // The snapping is done in canvas pixels, before the division, because the grid is independent
    // of the node size. A snapped x of 120 with nodes 80 wide is 1.5 units, so snapped places need
    // not be whole units.
    ux = float(WS_Geometry::snap(cx, s.gridW)) / float(s.nodeW);
    uy = float(WS_Geometry::snap(cy, s.gridH)) / float(s.nodeH);
}

void
WS_ScrollInfinite::snapToGrid(int &wx, int &wy) const
{
    const Sizes s;
    float cx, cy, x, y;
    toCanvas(float(wx), float(wy), cx, cy);
    // The point is snapped on the canvas and then taken back to the window, so the grid moves and
    // grows with the view instead of being fixed to the window.
    toWindow(float(WS_Geometry::snap(cx, s.gridW)), float(WS_Geometry::snap(cy, s.gridH)), x, y);
    wx = WS_Geometry::round(x);
    wy = WS_Geometry::round(y);
}

void
WS_ScrollInfinite::lastPointerUnits(float &ux, float &uy) const
{
    // The pointer is stored in window pixels and converted only now, so scrolling since the last
    // event is taken into account.
    toSnappedUnits(float(myPointerX), float(myPointerY), ux, uy);
}

bool
WS_ScrollInfinite::handleKey(RE_Event *event)
{
    // The key is noted with this view as its origin before the base class handles it, so a command
    // the key sets off can already find it.
    WS_NodeMenuContext::noteKey(event, WS_NodeMenuContext::CANVAS, getAddress());
    return UI_ScrollInfinite::handleKey(event);
}

void
WS_ScrollInfinite::enter(RE_Event &event)
{
    UI_ScrollInfinite::enter(event);
    // Taken on entry too, so lastPointerUnits() has a current position before the first move.
    myPointerX = event.getX();
    myPointerY = event.getY();
}

void
WS_ScrollInfinite::mouseMove(RE_Event &event)
{
    UI_ScrollInfinite::mouseMove(event);
    myPointerX = event.getX();
    myPointerY = event.getY();
}

void
WS_ScrollInfinite::leftPress(RE_Event &event)
{
    myPointerX = event.getX();
    myPointerY = event.getY();
    float cx, cy;
    // The mode may have been set before the press; control starts a new underlay without that.
    if (myMode == NEW_UNDERLAY || event.isCtrlDown())
    {
        int x = event.getX(), y = event.getY();
        // The start corner goes to the grid here, as the moving corner does in leftDrag().
        snapToGrid(x, y);
        toCanvas(float(x), float(y), cx, cy);
        myStartX = myCurrentX = WS_Geometry::round(cx);
        myStartY = myCurrentY = WS_Geometry::round(cy);
        WS_State *s = state();
        const int index = s ? s->getUnderlayColorIndex() : 0;
        const int colors = underlayColors();
        // The remainder of a negative index is negative in C++, hence the second step: index -1
        // with 8 colours gives -1, then 7.
        myNewUnderlayColor = ((index % colors) + colors) % colors;
        // Gives the new underlay a rectangle for this press, in place of the last gesture's.
        updateNewUnderlay();
        myMode = NEW_UNDERLAY;
        refresh(UI_REFRESH_POSTED);
    }
    else
    {
        toCanvas(float(event.getX()), float(event.getY()), cx, cy);
        myStartX = myCurrentX = WS_Geometry::round(cx);
        myStartY = myCurrentY = WS_Geometry::round(cy);
        myKept.clear();
        PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
        // Without a project there is no selection to change, so no grab is taken and the release
        // applies nothing.
        if (!project)
            return;
        // With shift the present selection is remembered now, because applySelection() clears it
        // before adding what the band covers.
        if (event.isShiftDown() && project->getSelection())
            myKept = project->getSelection()->getAddresses();
        myMode = BAND_SELECT;
    }
    setGrab(true);
    // Noted so that the release and the destructor give the grab back exactly when one was taken.
    myGrabbed = true;
    updateCursor();
}

void
WS_ScrollInfinite::leftDrag(RE_Event &event)
{
    myPointerX = event.getX();
    myPointerY = event.getY();
    float cx, cy;
    switch (myMode)
    {
    case BAND_SELECT:
        // The band's corners are not snapped, unlike those of a new underlay.
        toCanvas(float(event.getX()), float(event.getY()), cx, cy);
        myCurrentX = WS_Geometry::round(cx);
        myCurrentY = WS_Geometry::round(cy);
        refresh(UI_REFRESH_POSTED);
        break;
    case NEW_UNDERLAY:
    {
        int x = event.getX(), y = event.getY();
        snapToGrid(x, y);
        toCanvas(float(x), float(y), cx, cy);
        myCurrentX = WS_Geometry::round(cx);
        myCurrentY = WS_Geometry::round(cy);
        updateNewUnderlay();
        refresh(UI_REFRESH_POSTED);
        break;
    }
    case UNDERLAY_DRAG:
        dragUnderlay(event);
        refresh(UI_REFRESH_POSTED);
        break;
    default:
        break;
    }
    // The cursor depends on the direction from the start point, so it can change with each move.
    updateCursor();
}

void
WS_ScrollInfinite::leftRelease(RE_Event &event)
{
    // Stopped before the last point is taken, so the view does not go on scrolling once the
    // gesture is applied.
    stopAutoScroll();
    // A release without a grab, as after a press that found no project, changes nothing but the
    // mode.
    if (myGrabbed)
    {
        // The release counts as a last drag, so the result ends where the button went up even if
        // no move was reported there.
        leftDrag(event);
        setGrab(false);
        myGrabbed = false;
        switch (myMode)
        {
        case BAND_SELECT: applySelection(); break;
        case NEW_UNDERLAY: createUnderlay(); break;
        case UNDERLAY_DRAG: commitUnderlay(); break;
        default: break;
        }
        refresh(UI_REFRESH_POSTED);
    }
    // Reset only after the switch above has used the mode. In idle, updateCursor() then removes
    // the gesture's cursor.
    myMode = IDLE;
    updateCursor();
}

void
WS_ScrollInfinite::leave(RE_Event &event)
{
    if (myCursor >= 0)
        popCursor();
    // Recorded as none, so the next updateCursor() during a gesture pushes the cursor again.
    myCursor = -1;
    UI_ScrollInfinite::leave(event);
}

namespace {

// A menu entry: the text shown and the name its command is looked up by.
struct MenuRow
{
    const char *label;
    const char *command;
};

// The order is tied to the enabled array in updateContextMenu(), which matches by position: a row
// added or moved here needs the same there.
const MenuRow theMenu[] = {
    {"Cut Selected Nodes", "Cut"},
    {"Copy Selected Nodes", "Copy"},
    {"Paste Selected Nodes", "Paste"},
    {"Delete Selected Nodes", "Delete"},
    {"Save Selected As Custom", "Save As Custom Network"},
    {"Manage Custom...", "Manage Custom Network"},
    {"Find Nodes...", "Find Nodes"},
    {"Create Group", "Group"},
    {"Pull Out", "Pull Out Of Network"},
};

} // namespace

SI_MenuStrip *
WS_ScrollInfinite::updateContextMenu()
{
    // The items are made once and kept; only their enabling is worked out on each call.
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        // Without a command manager the items are still made, with no command behind them, so the
        // positions stay the same.
        for (const MenuRow &row : theMenu)
            myMenu->addItem(row.label, commands ? commands->findCommand("", row.command)
                                                : nullptr);
    }
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    const OP_Selection *selection = project ? project->getSelection() : nullptr;
    const bool selected = selection && !selection->getAddresses().empty();
    const OP_Node *shown = myNetwork ? myNetwork->getNode() : nullptr;
    // Paste and the custom manager are always on. Finding needs a shown network with children,
    // pulling out needs a shown node with a parent, and the rest need a selection.
    const bool enabled[] = {
        selected, selected, true, selected, selected, true,
        shown && shown->isNetwork() && shown->getNumChildren() > 0,
        selected,
        shown && shown->getParentNode() != nullptr,
    };
    for (int i = 0; i < int(sizeof(enabled) / sizeof(enabled[0])); ++i)
        if (SI_Button *item = myMenu->getItem(i))
            item->setEnabled(enabled[i]);
    return myMenu;
}

void
WS_ScrollInfinite::rightPress(RE_Event &event)
{
    UI_ScrollInfinite::rightPress(event);
    if (!isEnabled())
        return;
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, 7);
    // A further press while the menu is open does not pop it up a second time.
    if (!myPopper->isOpen())
        myPopper->popup(updateContextMenu(), event);
}

void
WS_ScrollInfinite::rightRelease(RE_Event &event)
{
    UI_ScrollInfinite::rightRelease(event);
    if (myPopper)
        myPopper->release(event);
}

// Depends on its arguments alone. The result -1 means that the mode has no cursor of its own.
int
WS_ScrollInfinite::cursorFor(int mode, int startX, int startY, int currentX, int currentY,
                             int edgeCode)
{
    enum
    {
        ARROW_ALL = 0,
        CROP = 4,
        EDGE_TOP = 11,
        EDGE_TOP_LEFT = 12,
        EDGE_LEFT = 13,
        EDGE_BOTTOM_LEFT = 14,
        EDGE_BOTTOM = 15,
        EDGE_BOTTOM_RIGHT = 16,
        EDGE_RIGHT = 17,
        EDGE_TOP_RIGHT = 18
    };
    switch (mode)
    {
    case BAND_SELECT:
    case NEW_UNDERLAY:
    {
        // Before any movement there is no direction to show.
        if (startX == currentX && startY == currentY)
            return CROP;
        // Window y grows downwards, so a smaller y is up. From 100, 100 to 60, 140 is left and not
        // up, which gives EDGE_BOTTOM_LEFT.
        const bool left = currentX < startX, up = currentY < startY;
        if (left)
            return up ? EDGE_TOP_LEFT : EDGE_BOTTOM_LEFT;
        return up ? EDGE_TOP_RIGHT : EDGE_BOTTOM_RIGHT;
    }
    case UNDERLAY_DRAG:
        // The code adds up the edges being dragged: 1 left, 2 right, 4 top, 8 bottom. So 5 is top
        // and left, and 10 bottom and right; a code that is no edge or corner gets ARROW_ALL.
        switch (edgeCode)
        {
        case 1: return EDGE_LEFT;
        case 2: return EDGE_RIGHT;
        case 4: return EDGE_TOP;
        case 5: return EDGE_TOP_LEFT;
        case 6: return EDGE_TOP_RIGHT;
        case 8: return EDGE_BOTTOM;
        case 9: return EDGE_BOTTOM_LEFT;
        case 10: return EDGE_BOTTOM_RIGHT;
        default: return ARROW_ALL;
        }
    default:
        return -1;
    }
}

void
WS_ScrollInfinite::updateCursor()
{
    const int cursor = cursorFor(myMode, myStartX, myStartY, myCurrentX, myCurrentY, myEdgeCode);
    // Leaving early on an unchanged cursor, and popping before pushing, keeps at most one cursor
    // of this view pushed.
    if (cursor == myCursor)
        return;
    if (myCursor >= 0)
        popCursor();
    myCursor = cursor;
    if (myCursor >= 0)
        pushCursor(myCursor, getAddress());
}

void
WS_ScrollInfinite::beginUnderlayDrag(RE_Event &event, const MSG_Address &underlay,
                                     int edgeCode)
{
    const OP_Underlay *record = myNetwork ? myNetwork->findUnderlay(underlay) : nullptr;
    // An underlay the network doesn't know starts no drag: mode, grab and cursor stay as they
    // were.
    if (!record)
        return;
    const Sizes s;
    myDraggedUnderlay = underlay;
    myEdgeCode = edgeCode;
    // The record is in node units and the drag works in canvas pixels: x 1.5 with nodes 80 wide
    // starts at 120.
    myDragStart = {WS_Geometry::round(record->getX() * float(s.nodeW)),
                   WS_Geometry::round(record->getY() * float(s.nodeH)),
                   WS_Geometry::round(record->getWidth() * float(s.nodeW)),
                   WS_Geometry::round(record->getHeight() * float(s.nodeH))};
    myDragPointerX = event.getX();
    myDragPointerY = event.getY();
    // The corners start as the record's own rectangle in node units, so they are valid before the
    // first move.
    myDragCorner0 = {record->getX(), record->getY()};
    myDragCorner1 = {record->getX() + record->getWidth(), record->getY() + record->getHeight()};
    myMode = UNDERLAY_DRAG;
    setGrab(true);
    myGrabbed = true;
    updateCursor();
}

void
WS_ScrollInfinite::dragUnderlay(RE_Event &event)
{
    const Sizes s;
    // Each move is worked out from the rectangle and pointer at the press, not from the previous
    // move, so rounding and snapping errors do not add up.
    WS_Geometry::dragUnderlay(myDragStart, myEdgeCode, myDragPointerX, myDragPointerY,
                              event.getX(), event.getY(), valueOf(getScaleX(), 1.0f),
                              valueOf(getScaleY(), 1.0f), s.nodeW, s.nodeH, s.gridW, s.gridH,
                              myDragCorner0, myDragCorner1);
    // The underlay follows the pointer until the release sends it.
    if (WS_Underlay *feel = myNetwork ? myNetwork->findUnderlayFeel(myDraggedUnderlay) : nullptr)
    {
        // Only the shown feel is moved here; the record keeps its old rectangle until
        // commitUnderlay().
        const WS_Geometry::Rect r =
            WS_Geometry::underlayRect(myDragCorner0, myDragCorner1, s.nodeW, s.nodeH);
        feel->setGeometry(r.x, r.y, r.width, r.height);
        if (isOpen())
            refresh(UI_REFRESH_POSTED);
    }
}

// The underlay, still there, takes the dragged rectangle, keeping its text
// and colour.
void
WS_ScrollInfinite::commitUnderlay()
{
    // Looked up again, as the underlay may have been deleted since the press.
    const OP_Underlay *record = myNetwork ? myNetwork->findUnderlay(myDraggedUnderlay) : nullptr;
    // The network takes a corner and a size, so the second corner is turned into differences:
    // corners 1, 2 and 4, 3 give a size of 3 x 1.
    if (record)
        myNetwork->setUnderlay(myDraggedUnderlay, record->getText().buffer(), myDragCorner0.x,
                               myDragCorner0.y, myDragCorner1.x - myDragCorner0.x,
                               myDragCorner1.y - myDragCorner0.y, record->getColorIndex());
    myDraggedUnderlay = MSG_Address();
}

void
WS_ScrollInfinite::updateNewUnderlay()
{
    const Sizes s;
    // Computed from both corners each time, so the drag may cross the start point in either
    // direction.
    myNewUnderlay = WS_Geometry::newUnderlayRect(myStartX, myStartY, myCurrentX, myCurrentY,
                                                 s.nodeW, s.nodeH, s.gridW, s.gridH);
}

// The band's rectangle in node units goes to the network as an
// "addunderlay"; the next underlay takes the next palette colour.
void
WS_ScrollInfinite::createUnderlay()
{
    const Sizes s;
    const WS_Geometry::Rect &r = myNewUnderlay;
    // From canvas pixels to node units: a width of 160 with nodes 80 wide is sent as 2.
    if (myNetwork)
        myNetwork->createUnderlay(float(r.x) / float(s.nodeW), float(r.y) / float(s.nodeH),
                                  float(r.width) / float(s.nodeW),
                                  float(r.height) / float(s.nodeH), myNewUnderlayColor);
    if (WS_State *st = state())
    {
        // Wraps at the end of the palette: with 8 colours, 7 is followed by 0.
        st->setUnderlayColorIndex((myNewUnderlayColor + 1) % underlayColors());
        // Sent after the index is set, so whoever reacts reads the new colour.
        st->sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
    }
}

// The selection becomes the kept nodes and the nodes of the tiles under
// the band; no undo block.
void
WS_ScrollInfinite::applySelection()
{
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    // A selection is only found through a network and its project, so both pointers can be used
    // unchecked below.
    if (!selection)
        return;
    // Cleared even when the band covers nothing, so a plain click on empty canvas deselects
    // everything, while with shift the kept nodes come back.
    selection->clear();
    for (const MSG_Address &kept : myKept)
        selection->add(kept);
    for (const MSG_Address &hit :
         myNetwork->itemsInBand(myStartX, myStartY, myCurrentX, myCurrentY))
        selection->add(hit);
    myKept.clear();
    // One notification after all changes, so listeners see the finished selection and not the
    // cleared one in between.
    project->notifySelectionChanged();
}
