/*
 * Runs one input handle of a tile: its placement, pointer gestures, wiring requests and drawing. A
 * press grabs the pointer; once the drag passes the threshold the grab is given up and the
 * network, or the source's tile, takes the drag over, while a release with the network idle just
 * marks the input. Changes to the graph are not made here but posted as actions, and whether the
 * input is connected or exported is read from the node when asked. updateGeometry() places the
 * stub and its wire together.
 */
#include "WS_Input.h"

#include "COPUI_Action.h"
#include "COPUI_Request.h"
#include "MSG_Handlers.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "WS_NodeMenuContext.h"
#include "RE_Render.h"
#include "UI_Value.h"
#include "WS_FeelHelp.h"
#include "WS_Connection.h"
#include "WS_InputText.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"
#include "WS_TileHelp.h"


typedef MSG_Handlers<WS_Input> H;
const MSG_Handlers<WS_Input> WS_Input::theHandlers = {
    H::onThenBase<&WS_Input::onExport>(COPUI_Action::getTable(), COPUI_Action::EXPORT),
    H::onThenBase<&WS_Input::onUnexport>(COPUI_Action::getTable(), COPUI_Action::UNEXPORT),
};

// The square size holds until updateGeometry() sets inputW by inputH. Without the shared looks a
// null look is passed on.
WS_Input::WS_Input(WS_Node *tile, int index)
    : UI_Feel(WS_Looks::get() ? WS_Looks::get()->getLook(WS_Looks::INPUT_STUB) : nullptr,
              WS_Preferences::Sizes().inputH, WS_Preferences::Sizes().inputH),
      myTile(tile), myIndex(index), myConnection(new WS_Connection(this))
{
    setHelpTag("worksheet.input");
}

WS_Input::~WS_Input()
{
    // The grab goes first, while the feel is still whole, so that the pointer isn't left held by a
    // deleted object.
    WS_FeelHelp::release(*this, myGrabbed);
    delete myConnection;
    myConnection = nullptr;
}

WS_Input *
WS_Input::lookup(const MSG_Address &address)
{
    return dynamic_cast<WS_Input *>(UI_Object::lookup(address));
}

MSG_Message *
WS_Input::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

void
WS_Input::onExport(const COPUI_Action &)
{
    exportInput(true);
}

void
WS_Input::onUnexport(const COPUI_Action &)
{
    exportInput(false);
}

// Exports the input from the group its node lies in, or withdraws that.
void
WS_Input::exportInput(bool on)
{
    OP_Node *node = getNode();
    OP_Node *parent = node ? node->getParentNode() : nullptr;
    // A node without a parent has no group to export from, so the request is dropped.
    if (!parent)
        return;
    COPUI_Request(getAddress())
        .post(new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT, node->getAddress(),
                                  myIndex, on),
              parent->getAddress());
}

OP_Node *
WS_Input::getNode() const
{
    return myTile ? myTile->getNode() : nullptr;
}

WS_Network *
WS_Input::getNetwork() const
{
    return myTile ? myTile->getNetwork() : nullptr;
}

bool
WS_Input::isConnected() const
{
    const OP_Node *node = getNode();
    // The range check comes before getInputNode(), so an index beyond the node's present inputs
    // reads as unconnected.
    return node && unsigned(myIndex) < node->getNumInputs() &&
           node->getInputNode(unsigned(myIndex)) != nullptr;
}

bool
WS_Input::isExported() const
{
    const OP_Node *node = getNode();
    return node && unsigned(myIndex) < node->getNumInputs() &&
           node->isInputExported(unsigned(myIndex));
}

char
WS_Input::getLetter() const
{
    const OP_Node *node = getNode();
    return WS_InputText::letterFor(node ? node->getInputLabel(unsigned(myIndex)) : nullptr);
}

const char *
WS_Input::getHelpText() const
{
    if (const char *text = UI_Feel::getHelpText())
        return text;
    // Reached when the base class has no text. The buffer is a member, so the returned pointer
    // stays valid after this call, until a later one rebuilds the text.
    myHelp = "";
    WS_TileHelp::inputHelp(getNode(), unsigned(myIndex), myHelp);
    return myHelp.buffer();
}

bool
WS_Input::updateGeometry()
{
    if (!myTile || !getNode())
        return false;
    const WS_Preferences::Sizes s;
    const WS_TileGeometry::Pixel centre = myTile->getStubPoint(myIndex);
    bool changed = WS_FeelHelp::setRect(*this, WS_TileGeometry::stubRect(centre, s.inputW, s.inputH));
    // update() stands left of || so that the wire is updated even when the rectangle has already
    // changed.
    if (myConnection)
        changed = myConnection->update() || changed;
    if (changed && getParent() && getParent()->isOpen())
        getParent()->refresh(UI_REFRESH_POSTED);
    return changed;
}

void
WS_Input::layout()
{
    updateGeometry();
    setLayoutValid(true);
}

bool
WS_Input::handleKey(RE_Event *event)
{
    WS_NodeMenuContext::noteKey(event, WS_NodeMenuContext::INPUT, getAddress());
    return UI_Feel::handleKey(event);
}

void
WS_Input::leftPress(RE_Event &event)
{
    myPressX = event.getX();
    myPressY = event.getY();
    WS_FeelHelp::grab(*this, myGrabbed);
}

void
WS_Input::leftDrag(RE_Event &event)
{
    WS_Network *network = getNetwork();
    // Another drag in progress, or travel still within the threshold, leaves the grab in place for
    // the next event.
    if (!network || network->getDragMode() != WS_Network::IDLE ||
        !WS_FeelHelp::beyondSensitivity(myPressX, myPressY, event))
        return;
    // Released before the hand-over, so that the stub doesn't hold the pointer while the network
    // or a tile runs the drag.
    WS_FeelHelp::release(*this, myGrabbed);
    // These are copies, as toWindow() converts in place and beginInputDrag() still takes the press
    // point in the stub's own coordinates.
    int x = myPressX, y = myPressY;
    toWindow(x, y);
    if (!beginWireFromSource(x, y))
        network->beginInputDrag(myPressX, myPressY, this);
}

bool
WS_Input::beginWireFromSource(int x, int y)
{
    OP_Node *node = getNode();
    WS_Network *network = getNetwork();
    // False sends leftDrag() on to an ordinary input drag, which is what an unconnected or
    // exported input gets.
    if (!node || !network || !isConnected() || isExported())
        return false;
    // Filled in by getInputNode() with the source's output that feeds this input; the new wire
    // starts from that output.
    unsigned output = 0;
    OP_Node *source = node->getInputNode(unsigned(myIndex), output);
    WS_Node *tile = source ? network->findTile(source) : nullptr;
    if (!tile)
        return false;
    network->toLocal(x, y);
    return tile->beginWire(int(output), x, y);
}

void
WS_Input::leftRelease(RE_Event &event)
{
    WS_FeelHelp::release(*this, myGrabbed);
    // With the network idle no drag is running, so the release counts as a click on the stub.
    if (WS_Network *network = getNetwork())
        if (network->getDragMode() == WS_Network::IDLE)
            network->markInputDrag(event.getX(), event.getY(), this);
    UI_Feel::leftRelease(event);
}

// A tile dragging a new wire out of one of its outputs.
UI_Feel *
WS_Input::dragOver(const MSG_Address &data, RE_Event &, UI_DNDDraw *)
{
    // A tile qualifies just while one of its outputs is pressed; an address that belongs to
    // something else gives null.
    WS_Node *tile = dynamic_cast<WS_Node *>(UI_Object::lookup(data));
    return tile && tile->getPressedOutput() >= 0 ? this : nullptr;
}

void
WS_Input::dropped(const MSG_Address &data, RE_Event &)
{
    // The drop repeats the test of dragOver() and adds its own: a tile's output isn't wired to an
    // input of the same node.
    WS_Node *tile = dynamic_cast<WS_Node *>(UI_Object::lookup(data));
    OP_Node *node = getNode();
    WS_Network *network = getNetwork();
    if (!tile || !node || !tile->getNode() || tile->getNode() == node || !network ||
        !network->getNode() || tile->getPressedOutput() < 0)
        return;
    // The node refuses a connection that would close a cycle.
    COPUI_Request(getAddress())
        .post(new OP_ActionInputSet(getAddress(), OP_ACTION_CONNECT, node->getAddress(), myIndex,
                                    tile->getNode()->getAddress(), tile->getPressedOutput()),
              network->getNode()->getAddress());
}

void
WS_Input::draw(RE_Render &r)
{
    if (!isOpen() || isExported())
        return;
    auto *look = dynamic_cast<WS_InputText *>(getLook());
    if (!look)
        return;
    WS_Network *network = getNetwork();
    WS_State *state = network ? network->getState() : nullptr;
    const int x = getRawPlacedX(), y = getRawPlacedY();
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    look->setState(isEnabled(), false, false, false, false, false);
    look->setCharacter(getLetter());
    const bool connected = isConnected();
    // A connected stub isn't painted at its resting place, not even into the pick image.
    if (!connected)
        look->draw(&r, x, y, w, h, nullptr);
    // The pick image gets no dragged copy, so picking refers to the resting place.
    if (!state || !state->isDragging() || r.isPicking())
        return;
    int dx = 0, dy = 0;
    OP_Node *node = getNode();
    // An unconnected stub follows its dragged node. A connected one sits at its source instead, so
    // it gets a shifted copy just when the stub itself is being dragged.
    if ((node && state->dragOffsetOf(node->getAddress(), dx, dy) && !connected) ||
        state->dragOffsetOf(getAddress(), dx, dy))
        look->draw(&r, x + dx, y + dy, w, h, nullptr);
}
