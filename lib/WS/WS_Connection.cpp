/*
 * Shows the wire that runs into one input and turns mouse, key and message events on it into
 * requests. update gathers ends, level and selection into myWire, myLevel and mySelected, which
 * draw then uses. The level can also go stale on its own: levelOutOfDate marks it, and update,
 * updateLevel or getLevel works it out again. A press grabs the pointer, a drag hands over to a
 * new wire or an input drag, and a release with Ctrl cuts the wire.
 */
#include "WS_Connection.h"

#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "IM_Context.h"
#include "MSG_Handlers.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "WS_NodeMenuContext.h"
#include "RE_Render.h"
#include "UI_Value.h"
#include "WS_FeelHelp.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <algorithm>

typedef WS_WireRoute::Pixel Pixel;

namespace {
// The cursor of a wire that Ctrl would cut.
const int CUT_CURSOR = 25;
}

typedef MSG_Handlers<WS_Connection> H;
// Only these two sub types are taken here; handleMessage passes other messages to the base class.
const MSG_Handlers<WS_Connection> WS_Connection::theHandlers = {
    H::on<&WS_Connection::onExport>(COPUI_Action::getTable(), COPUI_Action::EXPORT),
    H::on<&WS_Connection::onUnexport>(COPUI_Action::getTable(), COPUI_Action::UNEXPORT),
};

WS_Connection::WS_Connection(WS_Input *input) : myInput(input)
{
    setHelpTag("worksheet.connection");
}

WS_Connection::~WS_Connection()
{
    // A wire can go away while it is pressed or pointed at, so the grab and the cut cursor are
    // given up here.
    WS_FeelHelp::release(*this, myGrabbed);
    WS_FeelHelp::showCursor(*this, myCursor, -1);
}

MSG_Message *
WS_Connection::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return WS_BaseConnection::handleMessage(msg); });
}

void
WS_Connection::onExport(const COPUI_Action &)
{
    exportInput(true);
}

void
WS_Connection::onUnexport(const COPUI_Action &)
{
    exportInput(false);
}

// Exports the input from the group its node lies in, or withdraws that.
void
WS_Connection::exportInput(bool on)
{
    OP_Node *node = myInput ? myInput->getNode() : nullptr;
    OP_Node *parent = node ? node->getParentNode() : nullptr;
    if (!parent)
        return;
    // The request goes to the parent group and names the input by its node's address and index.
    COPUI_Request(getAddress())
        .post(new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT, node->getAddress(),
                                  myInput->getIndex(), on),
              parent->getAddress());
}

OP_Node *
WS_Connection::getSource(int &output) const
{
    output = 0;
    OP_Node *node = myInput ? myInput->getNode() : nullptr;
    // The cast turns a negative index into a huge one, so this single test refuses both ends of
    // the range.
    if (!node || unsigned(myInput->getIndex()) >= node->getNumInputs())
        return nullptr;
    unsigned out = 0;
    OP_Node *source = node->getInputNode(unsigned(myInput->getIndex()), out);
    output = int(out);
    return source;
}

WS_Node *
WS_Connection::getSourceTile() const
{
    int output = 0;
    OP_Node *source = getSource(output);
    WS_Network *network = myInput ? myInput->getNetwork() : nullptr;
    // Null also when the source exists but the network has no tile for it.
    return source && network ? network->findTile(source) : nullptr;
}

bool
WS_Connection::update()
{
    if (!myInput)
        return false;
    const WS_Preferences::Sizes s;
    WS_Node *tile = myInput->getTile();
    int output = 0;
    getSource(output);
    WS_Node *sourceTile = getSourceTile();
    WS_WireRoute::Wire w;
    w.stub = s.inputW;
    w.exported = myInput->isExported();
    // From the source's output, or from the stub itself.
    if (sourceTile && !w.exported)
        w.from = sourceTile->getOutputPoint(output);
    else
        w.from = Pixel{myInput->getRequestedX() + myInput->getRequestedWidth(),
                       myInput->getRequestedY() + myInput->getRequestedHeight() / 2};
    // Without a placed tile the wire shrinks to a point at its start.
    w.to = tile && tile->getNode() ? tile->getInputPoint(myInput->getIndex()) : w.from;
    w.straight = s.straightLines;
    // Only straight wires need to know how the two tiles lie; other wires keep the defaults of
    // Wire.
    if (w.straight && tile && sourceTile)
    {
        const WS_TileGeometry::Rect a = tile->computeRect(), b = sourceTile->computeRect();
        // Tiles that merely touch do not overlap: rows 0 to 39 against a tile starting at 40 give
        // 40 < 40, false.
        w.overlapping = a.y < b.y + b.height && b.y < a.y + a.height;
        w.bottom = std::max(a.y + a.height, b.y + b.height);
        w.backward = WS_WireRoute::isBackward(w.from, w.to, w.stub, w.overlapping);
    }
    const int level = computeLevel();
    const bool selected = (tile && tile->isSelected()) || (sourceTile && sourceTile->isSelected());
    // Compared before myWire, myLevel and mySelected are overwritten below, or no change would
    // ever show.
    const bool changed = !(w.from == myWire.from) || !(w.to == myWire.to) ||
                         w.bottom != myWire.bottom || w.exported != myWire.exported ||
                         w.backward != myWire.backward || w.overlapping != myWire.overlapping ||
                         w.straight != myWire.straight || level != myLevel ||
                         selected != mySelected;
    myWire = w;
    myLevel = level;
    levelTaken();
    mySelected = selected;
    const bool moved = WS_FeelHelp::setRect(*this, WS_WireRoute::bounds(w, s.inputW, s.inputH));
    // Asks for a redraw here only when the look changed but the rectangle did not.
    if (changed && !moved && isOpen())
        refresh(UI_REFRESH_POSTED);
    return changed || moved;
}

int
WS_Connection::computeLevel() const
{
    WS_Network *network = myInput ? myInput->getNetwork() : nullptr;
    WS_State *state = network ? network->getState() : nullptr;
    PJ_Project *project = network ? network->getProject() : nullptr;
    int output = 0;
    OP_Node *source = getSource(output);
    // Without a source the channel count is 0 and no node is asked.
    return WS_WireRoute::level(project != nullptr, source != nullptr,
                               state && state->getShowChannels(),
                               source ? outputChannels(project, source, output) : 0);
}

void
WS_Connection::levelOutOfDate()
{
    // The network hears of a stale level once; further calls stay silent until levelTaken clears
    // the mark.
    if (myLevelStale)
        return;
    myLevelStale = true;
    if (WS_Network *network = myInput ? myInput->getNetwork() : nullptr)
        network->wireLevelsOutOfDate(myInput->getTile());
}

void
WS_Connection::updateLevel()
{
    if (!myLevelStale)
        return;
    // The mark is cleared even when the level proves unchanged, but only a new level costs a
    // redraw.
    const int level = computeLevel();
    levelTaken();
    if (level == myLevel)
        return;
    myLevel = level;
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

int
WS_Connection::getLevel() const
{
    // Works the level out on demand, so a caller gets a current one even before updateLevel has
    // run. It asks for no redraw.
    if (myLevelStale)
    {
        myLevel = computeLevel();
        levelTaken();
    }
    return myLevel;
}

void
WS_Connection::levelTaken() const
{
    // From here on levelOutOfDate reports again, and the tile learns that this wire's level is
    // settled.
    myLevelStale = false;
    if (WS_Node *tile = myInput ? myInput->getTile() : nullptr)
        tile->wireLevelTaken();
}

bool
WS_Connection::updateSelection()
{
    if (!myInput)
        return false;
    const WS_Node *tile = myInput->getTile();
    const WS_Node *sourceTile = getSourceTile();
    // A wire counts as selected when the tile at either end is. This is the cheap path for
    // selection changes: neither route nor level is worked out.
    const bool selected = (tile && tile->isSelected()) || (sourceTile && sourceTile->isSelected());
    if (selected == mySelected)
        return false;
    mySelected = selected;
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    return true;
}

void
WS_Connection::layout()
{
    update();
    setLayoutValid(true);
}

void
WS_Connection::getNaturalSize(int &width, int &height)
{
    // A wire has no size of its own to propose, so it repeats the one already requested.
    width = getRequestedWidth();
    height = getRequestedHeight();
}

const char *
WS_Connection::getHelpText() const
{
    // A text from the base class wins over the description built below.
    if (const char *text = WS_BaseConnection::getHelpText())
        return text;
    int output = 0;
    OP_Node *source = getSource(output);
    WS_Network *network = myInput ? myInput->getNetwork() : nullptr;
    COPUI_Environment *env = network ? network->getEnvironment() : nullptr;
    PJ_Project *project = network ? network->getProject() : nullptr;
    // Emptied first, so an earlier description does not linger when a part is missing. The text
    // returned lives in this member and changes with the next call.
    myHelp = "";
    if (env && project && source)
        env->describeConnection(IM_Context(project->getCurrentSample()), source, output,
                                myInput->getNode(), myInput->getIndex(), myHelp);
    return myHelp.buffer();
}

void
WS_Connection::setCursorFor(bool ctrl)
{
    WS_FeelHelp::showCursor(*this, myCursor, ctrl ? CUT_CURSOR : -1);
}

void
WS_Connection::enter(RE_Event &event)
{
    WS_BaseConnection::enter(event);
    setCursorFor(event.isCtrlDown());
}

void
WS_Connection::leave(RE_Event &event)
{
    setCursorFor(false);
    WS_BaseConnection::leave(event);
}

void
WS_Connection::leftPress(RE_Event &event)
{
    // Kept in the wire's own coordinates for leftDrag and beginWireFromSource.
    myPressX = event.getX();
    myPressY = event.getY();
    WS_FeelHelp::grab(*this, myGrabbed);
}

void
WS_Connection::leftDrag(RE_Event &event)
{
    // With Ctrl held the gesture is a cut, which waits for the release, so no drag starts.
    if (event.isCtrlDown() || !myInput || !WS_FeelHelp::beyondSensitivity(myPressX, myPressY, event))
        return;
    WS_Network *network = myInput->getNetwork();
    // Another drag in progress keeps the network; only an idle one accepts a new drag.
    if (!network || network->getDragMode() != WS_Network::IDLE)
        return;
    // The grab ends before either kind of drag begins.
    WS_FeelHelp::release(*this, myGrabbed);
    if (beginWireFromSource())
        return;
    // The stub follows the pointer from where the wire was taken: the drag
    // offset starts at the distance from the stub's centre to the press.
    const Pixel centre = toPlaced(Pixel{myInput->getRequestedX() + myInput->getRequestedWidth() / 2,
                                        myInput->getRequestedY() + myInput->getRequestedHeight() / 2});
    network->beginInputDrag(myPressX, myPressY, myInput);
    // With the stub's centre at (40, 60) and the press at (100, 90) the offset starts at (60, 30).
    if (WS_State *state = network->getState())
        state->addDragOffset(myPressX - centre.x, myPressY - centre.y);
}

// A drag that starts where the wire leaves its source (within a stub's
// width of the source tile's right edge) makes a new wire from the source's
// output, as a drag from the stub there does; elsewhere it takes the wire
// by its input end.
bool
WS_Connection::beginWireFromSource()
{
    WS_Node *source = getSourceTile();
    WS_Network *network = myInput->getNetwork();
    if (!source || !network)
        return false;
    int x = myPressX, y = myPressY;
    // The press goes to window pixels first and from there into the source tile's own. x and y
    // stay in window pixels for the call at the end.
    toWindow(x, y);
    int lx = x, ly = y;
    source->toLocal(lx, ly);
    const int width = source->getRawPlacedWidth(), stub = std::max(1, network->getInputWidth());
    // For width 100 and stub 10, lx from 90 to 109 starts a new wire and 110 does not; ly must lie
    // within the tile's height.
    if (lx < width - stub || lx >= width + stub || ly < 0 || ly >= source->getRawPlacedHeight())
        return false;
    return myInput->beginWireFromSource(x, y);
}

void
WS_Connection::leftRelease(RE_Event &event)
{
    WS_FeelHelp::release(*this, myGrabbed);
    if (event.isCtrlDown())
    {
        cut();
        setCursorFor(false);
    }
    WS_BaseConnection::leftRelease(event);
}

void
WS_Connection::cut()
{
    OP_Node *node = myInput ? myInput->getNode() : nullptr;
    WS_Network *network = myInput ? myInput->getNetwork() : nullptr;
    OP_Node *shown = network ? network->getNode() : nullptr;
    if (!node || !shown)
        return;
    // Connecting the input to an empty address is what removes the wire. Unlike an export, the
    // request goes to the node the network shows.
    COPUI_Request(getAddress())
        .post(new OP_ActionInputSet(getAddress(), OP_ACTION_CONNECT, node->getAddress(),
                                    myInput->getIndex(), MSG_Address(), 0),
              shown->getAddress());
}

bool
WS_Connection::handleKey(RE_Event *event)
{
    // The key is noted with the input's address, not the wire's.
    if (myInput)
        WS_NodeMenuContext::noteKey(event, WS_NodeMenuContext::WIRE, myInput->getAddress());
    // Pressing Ctrl over the wire shows the cut cursor without a mouse move, and a key release
    // takes it away.
    if (event)
        setCursorFor(event->isCtrlDown() && event->getType() == RE_Event::KEY_PRESS);
    return WS_BaseConnection::handleKey(event);
}

void
WS_Connection::draw(RE_Render &r)
{
    if (!isOpen() || !myInput)
        return;
    WS_Network *network = myInput->getNetwork();
    // A copy, so neither the current stub width nor the drag offsets below reach the stored wire.
    WS_WireRoute::Wire w = myWire;
    w.stub = network ? network->getInputWidth() : w.stub;
    WS_State *state = network ? network->getState() : nullptr;
    // A wire left stale by the last look-up (it lay outside the view then)
    // takes its level now; while a look-up is pending, the one it had.
    const int level =
        myLevelStale && !(network && network->isLevelLookUpPending()) ? getLevel() : myLevel;
    drawWire(r, w, level, mySelected);
    // While nodes are moved, the moving ends follow the drag offset.
    if (!state || !state->isDragging() || r.isPicking())
        return;
    WS_Node *tile = myInput->getTile();
    WS_Node *sourceTile = getSourceTile();
    int dx = 0, dy = 0;
    // Only the yes or no counts; the offsets written to dx and dy are replaced by getDragOffset
    // below.
    auto dragged = [&](const MSG_Address &a) { return state->dragOffsetOf(a, dx, dy); };
    const bool destination = tile && tile->getNode() && dragged(tile->getNode()->getAddress());
    const bool sourceMoves =
        sourceTile && sourceTile->getNode() && dragged(sourceTile->getNode()->getAddress());
    // The input or the wire itself can be what is dragged, with both tiles at rest.
    const bool self = dragged(myInput->getAddress()) || dragged(getAddress());
    if (!destination && !sourceMoves && !self)
        return;
    state->getDragOffset(dx, dy);
    // The offset is in window pixels; the wire in canvas pixels.
    UI_Value *zoomValue = network->getState()->getViewZoom();
    // An offset of 30 is 15 canvas pixels at zoom 2 and 60 at zoom 0.5. A missing or non-positive
    // zoom counts as 1, which also avoids dividing by zero.
    const float zoom = zoomValue && zoomValue->getFloat() > 0 ? zoomValue->getFloat() : 1.0f;
    const int ox = int(float(dx) / zoom), oy = int(float(dy) / zoom);
    if (destination)
    {
        w.to.x += ox;
        w.to.y += oy;
        w.bottom += oy;
        // An exported wire starts at the stub of the same tile, so both its ends move; so do they
        // when both tiles are dragged. Otherwise the start stays and the wire stretches.
        if (w.exported || sourceMoves)
        {
            w.from.x += ox;
            w.from.y += oy;
        }
    }
    else
    {
        w.from.x += ox;
        w.from.y += oy;
        w.bottom += oy;
    }
    // This second wire is drawn over the first, which stays at the old place during the drag.
    drawWire(r, w, level, mySelected);
}
