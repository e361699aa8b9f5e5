#include "TL_Strip.h"

#include "LO_Attributes.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_SampleRemap.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "TL_AttributesList.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "TL_Timeline.h"

#include <cstdlib>

namespace {

const FC_SampleRemap *
curveOf(OP_Node *node)
{
    PRM_SampleRemap *parm = node ? node->getSampleRemap() : nullptr;
    return parm ? parm->getRemap() : nullptr;
}

} // namespace

const MSG_Handlers<TL_Strip> TL_Strip::theHandlers = {
    MSG_Handlers<TL_Strip>::onThenBase<&TL_Strip::onNodeChanged>(OP_Notify::getTable(),
                                                                OP_NOTIFY_CHANGED),
};

TL_Strip::TL_Strip(TL_Timeline *canvas, OP_Node *node)
    : UI_Feel(nullptr, 1, HEIGHT), myCanvas(canvas), myNode(node ? node->getAddress() : MSG_Address())
{
    if (node)
        node->addListener(getAddress());
    updateFromNode();
    setSize(1, HEIGHT);
}

TL_Strip::~TL_Strip()
{
    if (OP_Node *node = getNode())
        node->removeListener(getAddress());
}

MSG_Message *
TL_Strip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

// The stored timing came back from the node (or changed there): the
// edited copy starts from it again.
void
TL_Strip::onNodeChanged(const OP_Notify &note)
{
    if (note.getSender() == myNode)
        updateFromNode();
}

OP_Node *
TL_Strip::getNode() const
{
    return OP_Node::lookup(myNode);
}

void
TL_Strip::getNaturalSize(int &width, int &height)
{
    width = 1;
    height = getStripHeight();
}

void
TL_Strip::updateFromNode()
{
    if (const FC_SampleRemap *curve = curveOf(getNode()))
        myStored = *curve;
    myEdited = myStored;
}

void
TL_Strip::applyEdit(float delta)
{
    myEdited = myStored;
    myEdited.shiftAll(delta);
}

void
TL_Strip::takeThumbnailSettings(int width, int height, bool display)
{
    bool full = false;
    if (myCanvas && myCanvas->getState())
    {
        int tx = 0, ty = 0;
        full = myCanvas->getState()->getProjectThumbnailSize(tx, ty) && width == tx &&
               height == ty && width > 0 && height > 0;
    }
    myThumbnails = display && full;
}

bool
TL_Strip::getColumns(int &first, int &last) const
{
    if (myEdited.getNumSpans() == 0)
        return false;
    first = TL_Geometry::round(float(myEdited.getSpanStartTime(0)) + 0.5f);
    last = TL_Geometry::round(float(myEdited.getSpanEndTime(myEdited.getLastSpan())) - 0.5f);
    return last >= first;
}

void
TL_Strip::leftPress(RE_Event &event)
{
    myPressed = true;
    myPressX = event.getX();
    myPressY = event.getY();
    UI_Feel::leftPress(event);
}

// Past the mouse sensitivity the press becomes the canvas's drag, which
// counts its columns from the press.
void
TL_Strip::leftDrag(RE_Event &event)
{
    if (!myPressed || !myCanvas)
        return UI_Feel::leftDrag(event);
    const int m = TL_Timeline::getMouseSensitivity();
    if (std::abs(event.getX() - myPressX) <= m && std::abs(event.getY() - myPressY) <= m)
        return;
    myPressed = false;
    RE_Event press(event);
    int px = myPressX, py = myPressY;
    toAncestor(myCanvas, px, py);
    press.setX(px);
    press.setY(py);
    RE_Event now(event);
    int nx = event.getX(), ny = event.getY();
    toAncestor(myCanvas, nx, ny);
    now.setX(nx);
    now.setY(ny);
    TL_Timeline *canvas = myCanvas;
    canvas->beginStripDrag(press, myNode);
    canvas->leftDrag(now);
}

void
TL_Strip::draw(RE_Render &r)
{
    TL_State *state = myCanvas ? myCanvas->getState() : nullptr;
    TL_AttributesList *list = TL_AttributesList::get();
    LO_Attributes *set = list ? list->getAttributes(TL_AttributesList::STRIP) : nullptr;
    int first = 0, last = 0;
    if (!state || !set || !getColumns(first, last))
        return;
    int w = 0, h = 0;
    state->getCellSize(w, h);
    const int P = state->getPitch();
    const int x = getRawPlacedX() + TL_Geometry::columnLeft(first, P, state->getViewOffsetX());
    r.pushColor(set->getBackground());
    r.fillRectI(x, getRawPlacedY(), (last - first) * P + w, getRawPlacedHeight());
    r.popColor();
}
