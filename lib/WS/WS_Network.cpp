/*
 * Shows one network of the project as tiles and underlays on a zoomable canvas, and sends the
 * user's edits to that network as messages. setNode switches the network, publishes its path in
 * the state and rebuilds the tiles; showFramed adds framing, which stays pending until reading is
 * over and the canvas has a size. Scale and scroll values belong to the canvas and are lent to the
 * state. Redraws go through redrawCanvas, which drops them while drawing is suspended. Edits
 * change nothing here directly: the view follows the notices routed by theHandlers.
 */
#include "WS_Network.h"

#include "COPUI_Action.h"
#include "COPUI_Notify.h"
#include "COP_Network.h"
#include "MSG_Handlers.h"
#include "MSG_TimerNotify.h"
#include "MSG_Timer.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionXY.h"
#include "OP_BlocType.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifyTarget.h"
#include "OP_ActionTarget.h"
#include "OP_Query.h"
#include "OP_QueryClone.h"
#include "COPUI_Environment.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "OS_Stream.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_Notify.h"
#include "SI_ScrollInfinite.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "WS_Geometry.h"
#include "WS_Looks.h"
#include "WS_NewConnection.h"
#include "WS_Node.h"
#include "WS_NodeDragWindow.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The scroll area: both offsets with sliders, one zoom for both axes.
const int theScrollFlags = 4867;

// A tile at the home view's edge may reach a few pixels past it (a
// thumbnail tile in the top row starts above it): that does not make the
// view frame the tiles.
const int theEdgeSlack = 4;
// The room framing leaves around the tiles, in node units.
const float theFrameMargin = 16.0f;

typedef WS_Preferences::Sizes Sizes;

// The node's rectangle on the canvas (unzoomed pixels).
WS_Geometry::Rect
nodeRect(const OP_Node &node, const Sizes &s)
{
    // Node places and sizes are counted in tile sizes, so a node at x 1.5 with a nodeW of 100
    // starts at pixel 150.
    return {WS_Geometry::round(node.getX() * float(s.nodeW)),
            WS_Geometry::round(node.getY() * float(s.nodeH)),
            WS_Geometry::round(node.getWidth() * float(s.nodeW)),
            WS_Geometry::round(node.getHeight() * float(s.nodeH))};
}

} // namespace

// Notices of several families arrive here, so each entry names the table its code belongs to as
// well as the code. The added, removed, lowered and raised underlay codes share one handler, while
// a changed underlay has its own.
const MSG_Handlers<WS_Network> WS_Network::theHandlers = {
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onStateChanged>(SI_Notify::getTable(),
                                                                     SI_Notify::STATE_CHANGED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onStateDeleted>(SI_Notify::getTable(),
                                                                     SI_Notify::STATE_DELETED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onBlocEnd>(OP_Notify::getTable(),
                                                                OP_NOTIFY_BLOC_END),
    MSG_Handlers<WS_Network>::on<&WS_Network::onDeleted>(OP_Notify::getTable(),
                                                        OP_NOTIFY_DELETED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onSelectionChanged>(
        PJ_Notify::getTable(), PJ_Notify::SELECTION_CHANGED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onCurrentSample>(
        PJ_Notify::getTable(), PJ_Notify::CURRENT_SAMPLE_CHANGED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onChildAdded>(OP_Notify::getTable(),
                                                                   OP_NOTIFY_ADDED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onChildRemoved>(OP_Notify::getTable(),
                                                                     OP_NOTIFY_REMOVED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onEnvironmentChange>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE),
    MSG_Handlers<WS_Network>::on<&WS_Network::onPushIn>(COPUI_Action::getTable(),
                                                       COPUI_Action::NETWORK_PUSH_IN),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onUnderlayListChanged>(
        OP_Notify::getTable(), OP_NOTIFY_UNDERLAY_ADDED, OP_NOTIFY_UNDERLAY_REMOVED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onUnderlayChanged>(
        OP_Notify::getTable(), OP_NOTIFY_UNDERLAY_CHANGED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onUnderlayListChanged>(
        OP_Notify::getTable(), OP_NOTIFY_UNDERLAY_LOWERED, OP_NOTIFY_UNDERLAY_RAISED),
    MSG_Handlers<WS_Network>::onThenBase<&WS_Network::onLevelTimer>(MSG_TimerNotify::getTable(), 0),
};

bool
WS_Network::start()
{
    // The looks come first, and the tiles are started only if that succeeded; stop takes the two
    // down in the opposite order.
    return WS_Looks::start() && WS_Node::start();
}

void
WS_Network::stop()
{
    WS_Node::stop();
    WS_Looks::stop();
}

WS_Network::WS_Network(COPUI_Environment *environment, WS_State *state)
    : COPUI_Network(environment, new UI_LayoutVertical(0, 0, 0, 0, false), nullptr, 0, 0),
      myState(state)
{
    if (myState)
        myState->addListener(getAddress());
    const Sizes s;
    // The canvas is made before the scroll area that wraps it, and before the interests and state
    // values below, which all use its scale and scroll values.
    myCanvas = new WS_ScrollInfinite(this);
    myScrollArea = new SI_ScrollInfinite(myCanvas, theScrollFlags);
    myScrollArea->setTicksMajorX(s.nodeW);
    myScrollArea->setTicksMinorX(s.nodeW / 2);
    myScrollArea->setTicksMajorY(4 * s.nodeH);
    myScrollArea->setTicksMinorY(2 * s.nodeH);
    // The canvas with its scroll bars fills the view.
    myScrollArea->setStretchHorizontal(true);
    myScrollArea->setStretchVertical(true);
    addChild(myScrollArea);
    // Only the X scale is watched. That is enough because framing and centring write the same zoom
    // to both axes.
    if (UI_Value *zoom = myCanvas->getScaleX())
        zoom->addInterest(this, static_cast<UI_EventMethod>(&WS_Network::zoomChanged));
    for (UI_Value *scroll : {myCanvas->getScrollX(), myCanvas->getScrollY()})
        if (scroll)
            scroll->addInterest(this, static_cast<UI_EventMethod>(&WS_Network::viewMoved));
    // Lends the canvas's own values to the state, where a navigator finds them: setting an offset
    // there sets this canvas's scroll value.
    if (myState)
        myState->setViewValues(myCanvas->getScrollX(), myCanvas->getScrollY(),
                               myCanvas->getScaleX());
    // zoomChanged runs only on a change, so the metrics need a first computation for the starting
    // zoom.
    computeMetrics(1.0f);
    // The project's network (read from the command line, or the one open
    // when this view was added) is framed as soon as the canvas has its
    // size, as an opened one is.
    if (PJ_Project *project = getProject())
        showFramed(project->getNetwork());
}

void
WS_Network::getNaturalSize(int &width, int &height)
{
    COPUI_Network::getNaturalSize(width, height);
    width = std::max(width, theMinimumCanvas);
    height = std::max(height, theMinimumCanvas);
}

WS_Network::~WS_Network()
{
    // The pending timer refers to this view and has to go with it, unless the timer service itself
    // is already gone.
    if (myLevelTimer)
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myLevelTimer);
    if (myCanvas && myCanvas->getScaleX())
        myCanvas->getScaleX()->removeInterest(this);
    if (myCanvas)
        for (UI_Value *scroll : {myCanvas->getScrollX(), myCanvas->getScrollY()})
            if (scroll)
                scroll->removeInterest(this);
    // Runs while myState is still set, so a view that was showing a network leaves "none" as the
    // state's path and its listeners hear of it.
    setNode(nullptr);
    // The remembered project is used only if it is still the current one. Otherwise it may no
    // longer exist, and its pointer is just dropped.
    if (myListenedProject && myListenedProject == getProject())
        myListenedProject->removeListener(getAddress());
    myListenedProject = nullptr;
    if (myState)
    {
        // The lent values go away with the canvas, so the state must not keep pointers to them.
        myState->setViewValues(nullptr, nullptr, nullptr);
        myState->removeListener(getAddress());
        myState = nullptr;
    }
    if (myGrabbed)
        setGrab(false);
    delete myNewConnection;
}

MSG_Message *
WS_Network::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COPUI_Network::handleMessage(msg); });
}

void
WS_Network::interestDeleted(UI_Object *deleted)
{
    COPUI_Network::interestDeleted(deleted);
}

void
WS_Network::onStateDeleted(const SI_Notify &note)
{
    // Forgetting the state here keeps the destructor and later calls from using a deleted object.
    if (myState && note.getSender() == myState->getAddress())
        myState = nullptr;
}

void
WS_Network::onStateChanged(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return;
    // A switch changed: the tiles' heights, wires and links follow it.
    bool changed = false;
    // updateLinks stands to the left of the || so that it runs for every tile. With the operands
    // swapped, the first changed tile would keep the rest from being updated.
    for (WS_Node *tile : myTiles)
        changed = tile->updateLinks() || changed;
    if (changed)
        redrawCanvas();
}

void
WS_Network::onBlocEnd(const OP_NotifyBloc &note)
{
    // Redraws asked for during a location bloc were dropped by redrawCanvas, so its end asks for
    // one that covers them all.
    if (note.getBlocType() == OP_BlocType::LOCATION)
        redrawCanvas();
}

void
WS_Network::onDeleted(const OP_Notify &note)
{
    OP_Node *shown = getNode();
    if (!shown || note.getSender() != shown->getAddress())
        return;
    // The view falls back to the project's top network. If that is the deleted node, or there is
    // no project, it shows nothing.
    OP_Node *top = topNetwork();
    setNode(top && top != shown ? top : nullptr);
}

void
WS_Network::onEnvironmentChange(const COPUI_Notify &)
{
    // Another project was opened or made: the view shows its top network.
    OP_Node *top = topNetwork();
    // With no top network to go to, the present one stays shown.
    if (!top)
        return;
    showFramed(top);
}

void
WS_Network::showFramed(OP_Node *node)
{
    // Another network shown (a project opened, a group entered or left) is
    // framed at once, or as soon as the canvas has its size.
    if (!node)
        return;
    // The result is ignored on purpose: asking for the network already shown rebuilds nothing but
    // still frames it again.
    setNode(node);
    myFitPending = true;
    fitIfPending();
}

void
WS_Network::onPushIn(const COPUI_Action &action)
{
    // The group's network is shown (and framed); the worksheet's title
    // follows the state's network path.
    auto *tile = dynamic_cast<WS_Node *>(UI_Feel::castFromAddress(action.getSender()));
    // The sender is expected to be a tile. Any other sender, a tile without a node, or a node that
    // is not a network leaves the view where it is.
    OP_Node *node = tile ? tile->getNode() : nullptr;
    if (node && node->isNetwork())
        showFramed(node);
}

void
WS_Network::fitIfPending()
{
    float visibleW = 0, visibleH = 0;
    // Every early return in this method leaves myFitPending as it was, so a framing that has to
    // wait is done by a later call.
    if (!myFitPending || !myState || !myCanvas)
        return;
    // A project's windows are made while its text is read, before its
    // nodes without a saved place get theirs: the framing waits for the
    // places, and the tiles take them before it (their own notices of the
    // moves come later).
    if (COP_Network::isReading())
    {
        // One callback is enough however often this is called during the reading.
        if (!myFitAfterReading)
        {
            myFitAfterReading = true;
            // The callback holds the address instead of this, because the view may be deleted
            // before the reading ends. The cast then yields no network and nothing is called.
            const MSG_Address self = getAddress();
            COP_Network::afterReading([self] {
                if (auto *network = dynamic_cast<WS_Network *>(UI_Feel::castFromAddress(self)))
                    network->fitAfterReading();
            });
        }
        return;
    }
    myState->getVisibleSize(visibleW, visibleH);
    if (visibleW < 1 || visibleH < 1)
        return;
    myFitPending = false;
    frameShownNetwork(visibleW, visibleH);
    // Set after the framing, together with the size it was made for. viewResized compares later
    // sizes with this one to decide whether to frame again.
    myKeepFramed = true;
    myFramedW = visibleW;
    myFramedH = visibleH;
}

void
WS_Network::fitAfterReading()
{
    // Lowered before fitIfPending runs, so that it can register a new callback if another reading
    // is under way by then. The tiles are updated in between because tileRect takes its numbers
    // from them.
    myFitAfterReading = false;
    if (const OP_Node *shown = getNode())
        for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
            if (WS_Node *tile = *it ? findTile(*it) : nullptr)
                tile->updateGeometry();
    fitIfPending();
}

WS_Geometry::Rect
WS_Network::tileRect(const OP_Node &node) const
{
    // The tile's own rectangle where it has one: it is taller than the
    // node's height in units when it shows its name or inputs.
    if (const WS_Node *tile = findTile(&node))
        return {tile->getRequestedX(), tile->getRequestedY(), tile->getRequestedWidth(),
                tile->getRequestedHeight()};
    // A child that has no tile is measured by its node units alone.
    return nodeRect(node, Sizes());
}

void
WS_Network::frameShownNetwork(float visibleW, float visibleH)
{
    // The view goes home, whatever the previous network's view was; when
    // some tile lies outside it there, every tile is framed. The network
    // sets the values itself, so that only the user's moves of the view
    // reach viewMoved.
    setViewValue(myCanvas->getScaleX(), 1.0f);
    // Both axes have to carry the same zoom, as the metrics and the state follow the X value only.
    setViewValue(myCanvas->getScaleY(), 1.0f);
    setViewValue(myCanvas->getScrollX(), 0.0f);
    setViewValue(myCanvas->getScrollY(), 0.0f);
    myCanvas->invalidatePlacement();
    redrawCanvas();
    const OP_Node *shown = getNode();
    if (!shown)
        return;
    // At zoom 1 and offset 0 canvas coordinates equal visible pixels, so the rectangles compare
    // directly with the visible size. A tile from 300 to 400 counts as inside a canvas 398 wide,
    // since 400 - 4 is 396, but as outside one 390 wide.
    bool outside = false;
    for (auto it = shown->beginChildren(); it != shown->endChildren() && !outside; ++it)
        if (const OP_Node *node = *it)
        {
            const WS_Geometry::Rect r = tileRect(*node);
            outside = r.x < -theEdgeSlack || r.y < -theEdgeSlack ||
                      float(r.x + r.width - theEdgeSlack) > visibleW ||
                      float(r.y + r.height - theEdgeSlack) > visibleH;
        }
    // The selection is not consulted here: a newly shown network is framed with all its tiles.
    if (outside)
        frameTiles(false);
}

bool
WS_Network::setNode(OP_Node *node)
{
    // Returning early for the same node spares the rebuild, and tells the caller that nothing
    // changed.
    if (node == getNode())
        return false;
    // The base class switches first, since the path and the rebuild below both read the new node
    // through getNode.
    COPUI_Network::setNode(node);
    if (myState)
    {
        UT_CharString path;
        if (getNode())
            getNode()->getFullPath(path);
        else
            path = "none";
        // The path is stored before the notice goes out, so that a listener reading it on the
        // notice finds the new one.
        myState->setNetworkPath(path.buffer());
        myState->sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
    }
    rebuild();
    redrawCanvas();
    return true;
}

void
WS_Network::rebuild()
{
    if (!myCanvas)
        return;
    // The tiles are replaced before the layers are laid out, so that the layout works on the new
    // ones.
    rebuildTiles();
    myCanvas->relayoutLayers();
}

OP_Node *
WS_Network::topNetwork() const
{
    PJ_Project *project = getProject();
    return project ? project->getNetwork() : nullptr;
}

bool
WS_Network::isDrawingSuspended() const
{
    // Drawing stops for two independent reasons: the view's own flag, which placePastedNodes
    // lowers, and a location bloc still open on the shown network.
    if (myDrawingSuspended)
        return true;
    const OP_Node *shown = getNode();
    return shown && shown->getBlocCount(OP_BlocType::LOCATION) > 0;
}

void
WS_Network::redrawCanvas()
{
    // A request made while drawing is suspended is dropped, not kept for later, so whatever ends
    // the suspension has to cause a redraw itself. The count covers only the requests that pass.
    if (isDrawingSuspended() || !myCanvas)
        return;
    ++myRedrawCount;
    myCanvas->refresh(UI_REFRESH_POSTED);
}

void
WS_Network::viewMoved(UI_Event *)
{
    // The user moved the view (the network's own framing is not told
    // here): a later change of the canvas's size keeps it.
    myKeepFramed = false;
}

void
WS_Network::viewResized()
{
    // Until the user moves the view, a network just shown stays framed as
    // the canvas grows to its final size. A canvas made smaller (a pane
    // narrowed) keeps the view as it is: framing the tiles again would
    // zoom out, and the tiles would lose their pictures, which show at
    // zoom 1 only.
    if (!myKeepFramed || !myState)
        return;
    float visibleW = 0, visibleH = 0;
    myState->getVisibleSize(visibleW, visibleH);
    // Framed at 800 x 600, a canvas of 1000 x 600 asks for another framing, while 1000 x 500 ends
    // the following for good because one side shrank. The framing is only marked here and is
    // carried out by the next fitIfPending.
    if (visibleW >= myFramedW && visibleH >= myFramedH)
        myFitPending = true;
    else
        myKeepFramed = false;
}

void
WS_Network::zoomChanged(UI_Event *)
{
    // A change of zoom counts as a move of the view too, so it also ends the automatic framing.
    viewMoved(nullptr);
    if (myCanvas && myCanvas->getScaleX())
        computeMetrics(myCanvas->getScaleX()->getFloat());
}

void
WS_Network::computeMetrics(float zoom)
{
    const Sizes s;
    // These are sizes in screen pixels, so all of them scale with the zoom: a state mark is 6
    // pixels at zoom 1 and 3 at zoom 0.5. An output is an eighth of the tile's width.
    myInputWidth = WS_Geometry::round(zoom * float(s.inputW));
    myOutputWidth = WS_Geometry::round(zoom * float(s.nodeW) * 0.125f);
    myStateMarkSize = WS_Geometry::round(zoom * 6.0f);
    myNameFontSize = WS_Geometry::round(zoom * float(s.nodeH));
}

std::vector<MSG_Address>
WS_Network::itemsInBand(int x0, int y0, int x1, int y1) const
{
    std::vector<MSG_Address> hits;
    const OP_Node *shown = getNode();
    if (!shown || !shown->isNetwork())
        return hits;
    const Sizes s;
    // The band is compared in unzoomed canvas pixels, and with the node's size in units, not with
    // the possibly taller tile that tileRect reports.
    for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
        if (*it && WS_Geometry::bandHits(nodeRect(**it, s), x0, y0, x1, y1))
            hits.push_back((*it)->getAddress());
    // Underlays follow the nodes in the result, so a caller gets both kinds of address in one
    // list.
    if (const COP_Network *net = getNetwork())
        for (int k = 0; k < net->getNumUnderlays(); ++k)
            if (const OP_Underlay *u = net->getUnderlay(k))
            {
                const WS_Geometry::Rect r{WS_Geometry::round(u->getX() * float(s.nodeW)),
                                          WS_Geometry::round(u->getY() * float(s.nodeH)),
                                          WS_Geometry::round(u->getWidth() * float(s.nodeW)),
                                          WS_Geometry::round(u->getHeight() * float(s.nodeH))};
                if (WS_Geometry::bandHits(r, x0, y0, x1, y1))
                    hits.push_back(u->getAddress());
            }
    return hits;
}

void
WS_Network::fitView()
{
    // The selected tiles are preferred, and all tiles are framed when none is selected.
    frameTiles(true);
}

bool
WS_Network::frameTiles(bool selectedFirst, bool clear)
{
    PJ_Project *project = getProject();
    const OP_Node *shown = getNode();
    if (!project || !shown || !shown->isNetwork() || !myCanvas || !myState)
        return false;
    // A null selection makes the first pass below find nothing, which is how framing everything is
    // asked for.
    const OP_Selection *selection = selectedFirst ? project->getSelection() : nullptr;
    bool any = false, anySelected = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    std::vector<WS_Geometry::Rect> framed;
    // The first pass takes only selected nodes. The second takes every node and runs only if the
    // first found none, so a selection lying wholly in another network does not leave the view
    // unframed.
    for (int pass = 0; pass < 2 && !any; ++pass)
    {
        for (auto it = shown->beginChildren(); it != shown->endChildren(); ++it)
        {
            const OP_Node *node = *it;
            if (!node)
                continue;
            const bool selected = selection && selection->contains(node->getAddress());
            anySelected = anySelected || selected;
            if (pass == 0 && !selected)
                continue;
            const WS_Geometry::Rect r = tileRect(*node);
            framed.push_back(r);
            const float l = float(r.x), t = float(r.y);
            const float rr = float(r.x + r.width), b = float(r.y + r.height);
            // The first rectangle sets the bounds outright. Taking the minimum with the initial 0
            // would stretch a lone tile at 300 back to the canvas origin.
            left = any ? std::min(left, l) : l;
            top = any ? std::min(top, t) : t;
            right = any ? std::max(right, rr) : rr;
            bottom = any ? std::max(bottom, b) : b;
            any = true;
        }
    }
    // An empty network leaves zoom and offsets untouched.
    if (!any)
        return false;
    // A margin keeps the outer tiles off the canvas's edges.
    const float margin = clear ? theFrameMargin : 0.0f;
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;
    float visibleW = 0, visibleH = 0;
    myState->getVisibleSize(visibleW, visibleH);
    UI_Value *scale = myCanvas->getScaleX();
    // Kept because fitView replaces the zoom it is given, and a second fitting has to begin from
    // the same value as the first.
    const float zoomBefore = scale ? scale->getFloat() : 1.0f;
    float zoom = zoomBefore;
    float offsetX = 0, offsetY = 0;
    WS_Geometry::fitView(left, top, right, bottom, visibleW, visibleH, zoom, offsetX, offsetY);
    // The navigator covers the canvas's lower right corner: tiles framed
    // under it are framed again in the width left of it.
    UI_Feel *navigator = clear ? myState->getNavigator() : nullptr;
    // A closed navigator covers nothing and counts as 0 x 0. One as wide as the canvas is ignored
    // below, since no width would be left beside it.
    const int navW = navigator && navigator->isOpen() ? navigator->getPlacedWidth() : 0;
    const int navH = navigator && navigator->isOpen() ? navigator->getPlacedHeight() : 0;
    if (navW > 0 && navH > 0 && float(navW) < visibleW)
    {
        bool covered = false;
        // The tile's lower right corner is brought into visible pixels. On a canvas of 800 x 600
        // with a navigator of 200 x 150, a corner at (650, 500) lies past 600 and past 450, so
        // that tile is partly hidden. Testing this corner is enough, as the navigator reaches to
        // the canvas's own lower right corner.
        for (const WS_Geometry::Rect &r : framed)
            covered = covered || (float(r.x + r.width) * zoom - offsetX > visibleW - float(navW) &&
                                  float(r.y + r.height) * zoom - offsetY > visibleH - float(navH));
        if (covered)
        {
            zoom = zoomBefore;
            // Only the width is reduced. The tiles then end left of the navigator and may still
            // use the full height.
            WS_Geometry::fitView(left, top, right, bottom, visibleW - float(navW), visibleH, zoom,
                                 offsetX, offsetY);
        }
    }
    // The offsets were computed for this zoom, so zoom and offsets have to be set as one group.
    setViewValue(myCanvas->getScaleX(), zoom);
    setViewValue(myCanvas->getScaleY(), zoom);
    setViewValue(myCanvas->getScrollX(), offsetX);
    setViewValue(myCanvas->getScrollY(), offsetY);
    myCanvas->invalidatePlacement();
    myCanvas->setLayoutValidUp(false);
    redrawCanvas();
    return true;
}

void
WS_Network::centerOnNode(const char *name)
{
    const OP_Node *shown = getNode();
    if (!name || !shown || !shown->isNetwork() || !myCanvas || !myState)
        return;
    const OP_Node *node = shown->findChild(name);
    // An unknown name leaves the view where it was.
    if (!node)
        return;
    const Sizes s;
    const WS_Geometry::Rect r = nodeRect(*node, s);
    float visibleW = 0, visibleH = 0;
    myState->getVisibleSize(visibleW, visibleH);
    setViewValue(myCanvas->getScaleX(), 1.0f);
    setViewValue(myCanvas->getScaleY(), 1.0f);
    // At zoom 1 the offset is a plain difference in pixels: a node at x 500 on a canvas 800 wide
    // gives 100.
    setViewValue(myCanvas->getScrollX(), float(r.x) - visibleW / 2);
    setViewValue(myCanvas->getScrollY(), float(r.y) - visibleH / 2);
    myCanvas->invalidatePlacement();
    myCanvas->setLayoutValidUp(false);
    redrawCanvas();
}

// A view value changes (and tells its listeners) only when it differs by
// 0.00001 or more.
bool
WS_Network::setViewValue(UI_Value *value, float v)
{
    // The tolerance also keeps interests quiet when framing sets a value to what it already is.
    // The result says whether listeners were told.
    if (!value || std::fabs(value->getFloat() - v) < 0.00001f)
        return false;
    value->setFloat(v);
    value->changed(this, 1);
    return true;
}

void
WS_Network::createUnderlay(float x, float y, float width, float height, int color)
{
    OP_Node *shown = getNode();
    if (!shown)
        return;
    OP_QueryAddUnderlay query(getAddress(), OP_QUERY_ADD_UNDERLAY);
    query.setOffset(x, y);
    query.setSize(width, height);
    // A negative index is made 0 before the cast, since -1 would turn into a huge unsigned number.
    query.setColorIndex(unsigned(color < 0 ? 0 : color));
    query.addTarget(shown->getAddress());
    // The query is answered before this returns, so it can live on the stack. The reply is held
    // only so that it gets deleted; its content is not read.
    std::unique_ptr<MSG_Message> reply(MSG_Queue::queryFirstTarget(&query));
}

OP_Underlay *
WS_Network::findUnderlay(const MSG_Address &address) const
{
    const COP_Network *shown = getNetwork();
    // A null address names no underlay, so it is turned away before the search.
    if (!shown || address.isNull())
        return nullptr;
    for (int k = 0; k < shown->getNumUnderlays(); ++k)
        if (OP_Underlay *underlay = shown->getUnderlay(k))
            if (underlay->getAddress() == address)
                return underlay;
    return nullptr;
}

void
WS_Network::setUnderlay(const MSG_Address &underlay, const char *text, float x, float y,
                        float width, float height, int color)
{
    OP_Node *shown = getNode();
    if (!shown)
        return;
    // Posted actions are made with new and handed over to the queue. A local object, as used for
    // queries and sent actions, would be gone when this method returns.
    auto *action = new OP_ActionSetUnderlay(getAddress(), OP_ACTION_SET_UNDERLAY, underlay);
    // A null text is sent as an empty one.
    action->setText(text ? text : "");
    action->setOffset(x, y);
    action->setSize(width, height);
    action->setColorIndex(unsigned(color < 0 ? 0 : color));
    action->addTarget(shown->getAddress());
    MSG_Queue::postToTargets(action);
}

void
WS_Network::postUnderlayAction(int code, const MSG_Address &underlay)
{
    OP_Node *shown = getNode();
    if (!shown)
        return;
    // The underlay travels as the action's argument while the shown network is the target, because
    // the network owns the list to be changed. Removing, lowering and raising differ only in the
    // code.
    auto *action = new OP_ActionTarget(getAddress(), code, underlay);
    action->addTarget(shown->getAddress());
    MSG_Queue::postToTargets(action);
}

void
WS_Network::removeUnderlay(const MSG_Address &underlay)
{
    postUnderlayAction(OP_ACTION_REMOVE_UNDERLAY, underlay);
}

void
WS_Network::lowerUnderlay(const MSG_Address &underlay)
{
    postUnderlayAction(OP_ACTION_LOWER_UNDERLAY, underlay);
}

void
WS_Network::raiseUnderlay(const MSG_Address &underlay)
{
    postUnderlayAction(OP_ACTION_RAISE_UNDERLAY, underlay);
}

void
WS_Network::cloneNode(const MSG_Address &node)
{
    OP_Node *shown = getNode();
    COPUI_Environment *env = getEnvironment();
    // The node may have been deleted since its address was taken, so it is looked up before the
    // query is built.
    if (!shown || !env || !OP_Node::lookup(node))
        return;
    OP_QueryClone query(getAddress(), OP_QUERY_CLONE);
    query.setNode(node);
    env->sendAndSelect(query, shown->getAddress());
}

void
WS_Network::placePastedNodes(const std::vector<MSG_Address> &nodes)
{
    // Lowered before any early return. Otherwise a paste without a project or selection would
    // leave the canvas without redraws.
    myDrawingSuspended = false;
    PJ_Project *project = getProject();
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection || !myCanvas)
        return;
    selection->clear();
    std::vector<OP_Node *> pasted;
    std::vector<WS_Geometry::Point> positions;
    // Addresses that no longer lead to a node are skipped. The nodes and their positions are added
    // together, so that one index fits both lists and the placed points.
    for (const MSG_Address &address : nodes)
        if (OP_Node *node = OP_Node::lookup(address))
        {
            selection->add(address);
            pasted.push_back(node);
            positions.push_back({node->getX(), node->getY()});
        }
    WS_Geometry::Point pointer{0, 0};
    myCanvas->lastPointerUnits(pointer.x, pointer.y);
    const std::vector<WS_Geometry::Point> placed = WS_Geometry::placePasted(positions, pointer);
    MSG_Undo *undo = MSG_Undo::get();
    // All moves share one undo step, so undoing the paste's placement takes one step for five
    // nodes as for one. The moves are sent, not posted, and are thus made before endUndo.
    if (undo)
        undo->beginUndo("node paste");
    for (size_t i = 0; i < pasted.size(); ++i)
    {
        OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, placed[i].x, placed[i].y);
        move.addTarget(pasted[i]->getAddress());
        MSG_Queue::sendToTargets(&move);
    }
    if (undo)
        undo->endUndo();
    // Told once after the whole selection is built, not for each node added. The project cannot be
    // null here, since the selection came from it.
    project->notifySelectionChanged();
}

bool
WS_Network::saveState(int level, OS_Stream &os) const
{
    UT_CharString path;
    const OP_Node *shown = getNode();
    // The path stays empty for the top network, which has no parent, and for no network at all;
    // the "network" entry is then left out.
    if (shown && shown->getParentNode())
    {
        const OP_Node *top = shown;
        // Climbs to the root so that the saved path is relative to it and does not include the
        // root's own place.
        while (top->getParentNode())
            top = top->getParentNode();
        shown->getRelativePath(top, path);
    }
    const UI_Value *ox = myCanvas ? myCanvas->getScrollX() : nullptr;
    const UI_Value *oy = myCanvas ? myCanvas->getScrollY() : nullptr;
    const UI_Value *zoom = myCanvas ? myCanvas->getScaleX() : nullptr;
    // The && chain stops at the first entry that fails to save and passes that failure on. Without
    // a canvas the home view is saved: offsets 0 and scale 1.
    return (path.isEmpty() || SI_State::saveString(level, os, "network", path.buffer(), "")) &&
           SI_State::saveFloat2(level, os, "view_offset", ox ? ox->getFloat() : 0.0f,
                                oy ? oy->getFloat() : 0.0f, 0.0f, 0.0f) &&
           SI_State::saveFloat(level, os, "view_scale", zoom ? zoom->getFloat() : 1.0f, 1.0f);
}
