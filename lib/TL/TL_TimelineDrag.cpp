// The canvas's pointer work: scrubbing the current frame, dragging strips,
// the hand-over to drag-and-drop beyond the canvas and back.

#include "TL_Timeline.h"

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_SampleRemap.h"
#include "RE_Event.h"
#include "TL_DragStripWindow.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "TL_Strip.h"
#include "UI_Settings.h"

#include <vector>

int
TL_Timeline::getMouseSensitivity()
{
    const UI_Settings *settings = UI_Settings::get();
    return settings ? settings->getMouseSensitivity() : 3;
}

// A grab already held by the canvas or by one of its ancestors is left alone, so after this call
// the canvas need not be the holder itself.
void
TL_Timeline::grab()
{
    UI_Feel *holder = getGrabFeel();
    if (holder != this && !isDescendantOf(holder))
        setGrab(true);
}

void
TL_Timeline::ungrab()
{
    if (getGrabFeel() == this)
        setGrab(false);
}

void
TL_Timeline::leftPress(RE_Event &event)
{
    UI_ScrollFinite::leftPress(event);
    grab();
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    // The press scrubs only when the column under it is the current one: with a view offset of 250
    // and pointer x 55, the content x tested is 305. Any other press clears the mode, so leftDrag
    // goes to the base class.
    if (project && myState && getFrameAt(event.getX() + offsetX()) == currentColumn())
    {
        myPressX = event.getX();
        myPressY = event.getY();
        myDragMode = DRAG_SCRUB;
        myDragFrame = currentColumn();
        resetPointer(event);
    }
    else
        myDragMode = DRAG_NONE;
}

void
TL_Timeline::leftDrag(RE_Event &event)
{
    if (myDragMode == DRAG_SCRUB)
    {
        // Only the marked frame follows the pointer here; the project's current sample is not set
        // until leftRelease.
        myDragFrame = getFrameAt(event.getX() + offsetX());
        dragScroll(event);
        refresh(UI_REFRESH_POSTED);
    }
    else if (myDragMode == DRAG_STRIPS)
        dragStrips(event);
    else
        UI_ScrollFinite::leftDrag(event);
}

void
TL_Timeline::autoScrolled(int dx, int dy)
{
    UI_ScrollFinite::autoScrolled(dx, dy);
    if (myDragMode != DRAG_SCRUB)
        return;
    // The view has moved under a pointer that may be standing still, so the column is worked out
    // again from the last pointer position and the new offset.
    int x = 0, y = 0;
    getLastPointer(x, y);
    myDragFrame = getFrameAt(x + offsetX());
    refresh(UI_REFRESH_POSTED);
}

void
TL_Timeline::leftRelease(RE_Event &event)
{
    if (myDragMode == DRAG_SCRUB)
    {
        PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
        // The column comes from the release position, not from myDragFrame, and the project is
        // told only when it differs, so a plain click on the mark sets nothing.
        const int column = getFrameAt(event.getX() + offsetX());
        if (project && column != currentColumn())
            project->setCurrentSample(UT_Frame(float(column)));
    }
    else if (myDragMode == DRAG_STRIPS)
        releaseStrips();
    endDrag(event);
}

void
TL_Timeline::endDrag(RE_Event &event)
{
    stopAutoScroll();
    myDragMode = DRAG_NONE;
    ungrab();
    UI_ScrollFinite::leftRelease(event);
    refresh(UI_REFRESH_POSTED);
}

void
TL_Timeline::beginStripDrag(RE_Event &event, const MSG_Address &node)
{
    if (!myState)
        return;
    // Clearing first leaves just this node in the list, and dragOver later compares the list's
    // front with the returning data.
    myState->clearDragNodes();
    myState->setDragNode(node);
    myState->setDragActive(true);
    myPressX = event.getX();
    myPressY = event.getY();
    myDragMode = DRAG_STRIPS;
    grab();
    resetPointer(event);
}

void
TL_Timeline::dragStrips(RE_Event &event)
{
    if (!myState)
        return;
    // The delta counts from the press, so applyEdit gets the whole movement so far and not the
    // change since the last event.
    const float d = getFrameDelta(event.getX());
    for (const MSG_Address &node : myState->getDragNodes())
        if (TL_Strip *strip = findStrip(node))
        {
            strip->applyEdit(d);
            strip->refresh(UI_REFRESH_POSTED);
        }
    // With sensitivity 3 the margin is 30 pixels: on a canvas 400 wide, x from -30 to 430 keeps
    // the strip drag going, while 431 starts the drag-and-drop.
    const int m = 10 * getMouseSensitivity();
    const int x = event.getX(), y = event.getY();
    if (x >= -m && y >= -m && x <= getRequestedWidth() + m && y <= getRequestedHeight() + m)
    {
        dragScroll(event);
        return;
    }
    startDragAndDrop(event);
}

// The drag leaves the canvas: the node's address goes on as the dragged
// data under a window with its name. The mode stays, so that the drag can
// come back.
void
TL_Timeline::startDragAndDrop(RE_Event &event)
{
    MSG_Address node;
    if (!myState->getFirstDragNode(node))
        return;
    TL_Strip *strip = findStrip(node);
    OP_Node *shown = strip ? strip->getNode() : nullptr;
    if (!shown)
        return;
    auto *window = new TL_DragStripWindow(getScreen(), shown->getName().buffer());
    // The grab and the auto-scroll end before beginDrag takes over. The node list is kept, because
    // dragOver needs it to recognise the strip when it comes back.
    myState->setDragActive(false);
    ungrab();
    stopAutoScroll();
    beginDrag(event, node, nullptr, window);
}

// One "setparmcurve" per node whose edited timing differs from the stored
// one; a node that went or lost its timing, and an address without a
// strip, are passed over.
void
TL_Timeline::releaseStrips()
{
    if (!myState)
        return;
    const COPUI_Request request(getAddress());
    for (const MSG_Address &address : myState->getDragNodes())
    {
        OP_Node *node = OP_Node::lookup(address);
        PRM_SampleRemap *parm = node ? node->getSampleRemap() : nullptr;
        const FC_SampleRemap *stored = parm ? parm->getRemap() : nullptr;
        // Each lookup depends on the one before, so a strip found here proves that node, parm and
        // stored are not null, which the code below relies on.
        TL_Strip *strip = stored ? findStrip(address) : nullptr;
        if (!strip || strip->getEditedCurve() == *stored)
            continue;
        request.post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, parm->getId(),
                                           strip->getEditedCurve(), true),
                     address);
    }
    myState->clearDragNodes();
    myState->setDragActive(false);
}

void
TL_Timeline::buttonRelease(RE_Event &event)
{
    UI_ScrollFinite::buttonRelease(event);
    if (myState)
    {
        // The list is emptied without posting any timing, and an empty list sends dragOver to the
        // base class although myDragMode is not reset here.
        myState->clearDragNodes();
        myState->setDragActive(false);
    }
}

// The strip dragged out comes back: the drag-and-drop ends and the
// canvas's own drag goes on, still counting from the first press.
UI_Feel *
TL_Timeline::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    if (!isDragSource() || myDragMode != DRAG_STRIPS || !myState ||
        myState->getDragNodes().empty() || myState->getDragNodes().front() != data)
        return UI_ScrollFinite::dragOver(data, event, outline);
    // The work is done on a copy in canvas coordinates, the system myPressX is kept in, so the
    // caller's event stays as it was.
    RE_Event local(event);
    int x = event.getX(), y = event.getY();
    toLocal(x, y);
    local.setX(x);
    local.setY(y);
    cancelDrag(local);
    myState->setDragActive(true);
    enter(local);
    resetPointer(local);
    grab();
    return nullptr;
}
