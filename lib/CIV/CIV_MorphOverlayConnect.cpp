// The morph overlay's connect mode (picking two shapes to connect them),
// the new connection it makes, and the overlay's drawing in every mode.

#include "CIV_MorphOverlay.h"

#include "CIV_MorphBezierObject.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "COP_Morph.h"
#include "IV_OverlayObject.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionKeyShape.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int theConnectMode = 7;
const int theEditMode = 8;

} // namespace

// --- Picking shapes ----------------------------------------------------------

int
CIV_MorphOverlay::pickedShape(const RE_Event &event)
{
    const uint32_t pick = IV_OverlayObject::pickValue(event);
    // Undoes shapePick(): a pick value of 0x8003 with handle index 0 has the 0x8000 bit set and
    // gives shape 3. A value without that bit, or one that names a handle, gives -1, so callers
    // must test for a negative index before using it.
    if (IV_OverlayObject::handleIndex(pick) != 0 || !(pick & 0x8000u))
        return -1;
    return int(pick & 0x7fffu);
}

// With no first pick yet, any editable shape in the list passes. While the second is awaited, the
// first shape itself still passes, since it is of its own kind; that is what lets the same shape
// be picked twice to become a boundary.
bool
CIV_MorphOverlay::canPickShape(int index) const
{
    const CIV_BezierObject::List &shapes = getShapes();
    if (index < 0 || index >= int(shapes.size()))
        return false;
    const CIV_BezierObject *shape = shapes[size_t(index)];
    if (!shape->isEditable())
        return false;
    // After the first pick only shapes of its kind (both closed or both
    // open) can be connected to it.
    const CIV_MorphBezierObject *first = morphShape(getFirstShape());
    const auto *morph = dynamic_cast<const CIV_MorphBezierObject *>(shape);
    return !(first && morph && morph->isClosed() != first->isClosed());
}

// Only sets the hover shape, and never clears it when the event names none; mouseMove() and
// leave() do that.
void
CIV_MorphOverlay::enter(RE_Event &event)
{
    CIV_FigureOverlay::enter(event);
    if (getFigureMode() != theConnectMode)
        return;
    const int i = pickedShape(event);
    if (i >= 0 && i != myHoverShape)
    {
        myHoverShape = i;
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_MorphOverlay::mouseMove(RE_Event &event)
{
    CIV_FigureOverlay::mouseMove(event);
    if (getFigureMode() != theConnectMode)
        return;
    const int i = pickedShape(event);
    // Here -1 counts as a change too, so moving off a shape onto the background removes its
    // highlight. Moves within one shape compare equal and cause no redraw.
    if (i != myHoverShape)
    {
        myHoverShape = i;
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_MorphOverlay::leave(RE_Event &event)
{
    CIV_FigureOverlay::leave(event);
    // Not limited to connect mode, so a highlight left from it is dropped even if the mode has
    // changed since.
    if (myHoverShape != -1)
    {
        myHoverShape = -1;
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_MorphOverlay::leftPress(RE_Event &event)
{
    if (getFigureMode() != theConnectMode)
    {
        CIV_FigureOverlay::leftPress(event);
        // The box starts only if the base's press left the grab with this overlay itself. The test
        // must therefore come after the base call, not before it.
        if (getFigureMode() == theEditMode && getGrabFeel() == this)
        {
            myBanding = true;
            myPressPx = myBandX = event.getX();
            myPressPy = myBandY = event.getY();
            myBandW = myBandH = 1;
        }
        return;
    }
    const int i = pickedShape(event);
    if (i >= 0 && canPickShape(i))
    {
        // The index is turned into the shape's address at once, because the list may change before
        // the drag or release arrives. leftDrag() compares against this address to know whether
        // the pointer is still on the pressed shape.
        myPressedShape = shapeAt(i);
        (myPickingFirst ? myFirstShape : mySecondShape) = myPressedShape;
        refresh(UI_REFRESH_POSTED);
        // leftDrag() and leftRelease() run their connect code only while this overlay holds the
        // grab; without it the press would never be completed. leftRelease() gives it back.
        setGrab(true);
        return;
    }
    if (myPickingFirst)
        return;
    // A press beside the shapes while the second is awaited cancels.
    myPickingFirst = true;
    // Reached as well by a press on a shape that canPickShape() refuses, so that also drops the
    // first pick and starts over.
    myPressedShape = myFirstShape = mySecondShape = 0;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphOverlay::leftDrag(RE_Event &event)
{
    if (getFigureMode() != theConnectMode || getGrabFeel() != this)
    {
        CIV_FigureOverlay::leftDrag(event);
        if (myBanding)
        {
            // The box is kept as its lower corner and a positive size whichever way the pointer
            // goes: pressed at x 100 and dragged to 80 gives x 80 and width 20. Sizes are at least
            // 1, so the box is never empty.
            myBandX = std::min(myPressPx, event.getX());
            myBandY = std::min(myPressPy, event.getY());
            myBandW = std::max(std::abs(event.getX() - myPressPx), 1);
            myBandH = std::max(std::abs(event.getY() - myPressPy), 1);
        }
        return;
    }
    // An event that names no shape leaves the pick as it last was; only one that names a shape can
    // withdraw or restore it.
    const int i = pickedShape(event);
    if (i < 0)
        return;
    // Off the pressed shape the pick is withdrawn; back on it, restored.
    uint32_t &pick = myPickingFirst ? myFirstShape : mySecondShape;
    // With shape A pressed, dragging onto B sets the current pick to 0, and returning to A sets it
    // to A again. B itself is never taken, so a connection needs a press on each shape.
    const uint32_t now = shapeAt(i) == myPressedShape ? myPressedShape : 0;
    if (now != pick)
    {
        pick = now;
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_MorphOverlay::leftRelease(RE_Event &event)
{
    if (getFigureMode() != theConnectMode || getGrabFeel() != this)
    {
        myBanding = false;
        CIV_FigureOverlay::leftRelease(event);
        return;
    }
    // The press only proposes a shape; the release settles it. A first pick that was withdrawn, or
    // whose shape is gone, leaves the mode waiting for a first shape. Otherwise the next press
    // chooses the second.
    if (myPickingFirst)
    {
        if (getFirstShape() < 0)
            myFirstShape = mySecondShape = 0;
        else
            myPickingFirst = false;
    }
    else
    {
        // Both shapes must still be there: one may have gone meanwhile.
        if (getFirstShape() >= 0 && getSecondShape() >= 0)
            createConnection();
        // Cleared only after createConnection(), which reads both picks through getFirstShape()
        // and getSecondShape(). The mode returns to the first pick whether or not a connection was
        // made.
        myFirstShape = mySecondShape = 0;
        myPickingFirst = true;
    }
    refresh(UI_REFRESH_POSTED);
    setGrab(false);
}

// --- A new connection --------------------------------------------------------

void
CIV_MorphOverlay::createConnection()
{
    auto *morph = dynamic_cast<COP_Morph *>(getNode());
    if (!morph)
        return;
    // The new entry and the values written to it are grouped in one bloc. No path returns between
    // here and endBloc(); an early return added there would leave the bloc open.
    beginBloc(OP_BlocType::PARM, true, "new morph connection");
    const int before = getNumConnections();
    morph->addConnection(nullptr);
    PRM_List *entry = nullptr;
    PRM_Shape *points = nullptr;
    // The count shows whether an entry was really added, and the new one is taken to be the last:
    // going from 2 to 3 connections means index 2.
    if (getNumConnections() > before && getConnectionEntry(getNumConnections() - 1, entry, points))
    {
        fillNewConnection(entry);
        // The entry's handles may have been made as it was added, before
        // its shapes and points were written: they read them again, and the
        // two shapes are connected now.
        for (CIV_MorphConObject *object : myConnections)
            if (object->getPointsParm() == points->getId())
                object->loadFromNode();
        if (getFigureMode() == theConnectMode)
            updateConnectPickable();
    }
    endBloc(OP_BlocType::PARM, true);
}

void
CIV_MorphOverlay::fillNewConnection(PRM_List *entry)
{
    const CIV_MorphBezierObject *source = morphShape(getFirstShape());
    const CIV_MorphBezierObject *target = morphShape(getSecondShape());
    OP_Node *node = getNode();
    const CIV_State *state = getCivState();
    const PRM_Base *points = entry->findChild("connection_points");
    const PRM_Base *sourceRef = entry->findChild("connection_spline_references.source");
    const PRM_Base *destRef = entry->findChild("connection_spline_references.destination");
    // Everything needed, including both spline names below, is looked up before the first
    // setParm(), so a missing piece leaves none of these values written rather than some of them.
    if (!source || !target || !node || !state || !points || !sourceRef || !destRef)
        return;
    const std::string sourceName = getSplineName(source->getShapeParm());
    const std::string targetName = getSplineName(target->getShapeParm());
    if (sourceName.empty() || targetName.empty())
        return;
    const UT_Frame &time = state->getCurrentTime();
    const UT_CharString path = node->getFullPath();
    setParm(sourceRef->getId(), UT_Value(CIVmorphReference(path.buffer(), sourceName.c_str()).c_str()),
            time, true);
    setParm(destRef->getId(), UT_Value(CIVmorphReference(path.buffer(), targetName.c_str()).c_str()),
            time, true);
    CIV_MorphValues values;
    bool sourceReversed = false, targetReversed = false;
    // Fills the point values and reports for each shape whether its direction has to be reversed.
    // The two flags are used at the end, when the shapes' own entries are written.
    CIVmorphInitialPoints(source->getPoints(), source->isClosed(), target->getPoints(), values,
                          sourceReversed, targetReversed);
    std::vector<UT_Frame> keys;
    // The same points are keyed at time 1 in every case, and first at the current time when auto
    // key is on: at time 25 the keys are 25 and 1, otherwise just 1.
    if (state->getAutoKey(-1))
        keys.push_back(time);
    keys.push_back(UT_Frame(1.0f));
    for (const UT_Frame &key : keys)
        CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                              new OP_ActionKeyShape(getAddress(), OP_ACTION_ADD_KEY_SHAPE,
                                                    points->getId(), key, values, 0, false),
                              true);
    // The same shape picked twice gets type 2, boundary, and as it has a single direction only the
    // source flag is used. Two different shapes get type 0, source, and type 1, target, in the
    // order they were picked.
    if (myFirstShape == mySecondShape)
        setSplineTypeAndDirection(*source, 2, sourceReversed);
    else
    {
        setSplineTypeAndDirection(*source, 0, sourceReversed);
        setSplineTypeAndDirection(*target, 1, targetReversed);
    }
}

// Writes a value only where the current one can be evaluated and differs, so a shape that already
// has the right type and direction gets no new parameter change. An entry without one of the two
// members still has the other set.
void
CIV_MorphOverlay::setSplineTypeAndDirection(const CIV_MorphBezierObject &shape, int type,
                                            bool reversed)
{
    PRM_List *entry = nullptr;
    PRM_Shape *spline = nullptr;
    bool visible = false;
    OP_Node *node = getNode();
    const CIV_State *state = getCivState();
    if (!node || !state || !findShape(shape.getShapeParm(), entry, spline, visible))
        return;
    const UT_Frame &time = state->getCurrentTime();
    const PRM_Base *typeParm = entry->findChild("spline_type");
    const PRM_Base *direction = entry->findChild("spline_direction");
    int value = 0;
    if (typeParm && node->evalInt(typeParm->getId(), value, time) && value != type)
        setParm(typeParm->getId(), UT_Value(type), time, true);
    if (direction && node->evalInt(direction->getId(), value, time) &&
        value != (reversed ? 1 : 0))
        setParm(direction->getId(), UT_Value(reversed ? 1 : 0), time, true);
}

// --- Drawing -----------------------------------------------------------------

void
CIV_MorphOverlay::drawConnectMode(RE_Render &r)
{
    const bool picking = r.isPicking();
    const CIV_BezierObject::List &shapes = getShapes();
    for (int i = 0; i < int(shapes.size()); ++i)
    {
        CIV_BezierObject *shape = shapes[size_t(i)];
        // In a pick pass each curve is drawn under the value that pickedShape() turns back into i.
        // Both sides must therefore index the same getShapes() list.
        if (picking)
            r.pushPickId(getAddress(), int(shapePick(i)));
        auto *morph = dynamic_cast<CIV_MorphBezierObject *>(shape);
        const CIV_MorphBezierObject *first = morphShape(getFirstShape());
        if (morph && first && morph->isClosed() != first->isClosed())
        {
            // The other kind than the first pick: dashed, not pickable.
            const bool pickable = morph->getConnectPickable();
            // Both settings outlast this call, so they are saved and put back after the curve is
            // drawn. Otherwise the shape would stay marked as unpickable once the first pick was
            // cancelled.
            const bool override = morph->getConnectOverride();
            morph->setConnectOverride(true);
            morph->setConnectPickable(false);
            morph->drawCurve(r, false, i == myHoverShape);
            morph->setConnectPickable(pickable);
            morph->setConnectOverride(override);
        }
        else
            shape->drawCurve(r, false, i == myHoverShape);
    }
    // Only curves answer picks in this mode; the points of the picked shapes and the connection
    // lines are for display.
    if (picking)
        return;
    for (int index : {getFirstShape(), getSecondShape()})
        if (index >= 0 && index < int(shapes.size()))
            shapes[size_t(index)]->drawPoints(r, true);
    for (CIV_MorphConObject *object : myConnections)
        object->drawLines(r);
}

void
CIV_MorphOverlay::drawEditMode(RE_Render &r)
{
    // The value 0 lacks the 0x8000 bit that marks a shape, so these curves do not read as shape
    // picks.
    if (r.isPicking())
        r.pushPickId(getAddress(), 0);
    for (CIV_BezierObject *shape : getShapes())
        shape->drawCurve(r, false, false);
    for (CIV_MorphConObject *object : myConnections)
    {
        object->drawLines(r);
        object->drawEnds(r);
        object->drawSelectedEnds(r);
    }
}

void
CIV_MorphOverlay::drawMorphMode(RE_Render &r)
{
    const IV_ViewInfo &view = getView();
    // draw() and pickDraw() share this path, so both passes use the same view frame. The early
    // return of drawConnectMode() in a pick pass still comes back here, which keeps endDraw()
    // paired with beginDraw().
    view.beginDraw(r);
    if (getFigureMode() == theConnectMode)
        drawConnectMode(r);
    else
        drawEditMode(r);
    view.endDraw(r);
}

void
CIV_MorphOverlay::draw(RE_Render &r)
{
    const int mode = getFigureMode();
    if (mode == theConnectMode || mode == theEditMode)
    {
        drawMorphMode(r);
        // Drawn after the view's frame has been ended, because the box is held in viewer pixels.
        if (mode == theEditMode && myBanding)
        {
            r.beginXor();
            r.drawRectI(myBandX, myBandY, myBandW, myBandH);
            r.endXor();
        }
        return;
    }
    // The figure overlay's shapes, with the connections' lines over them.
    CIV_FigureOverlay::draw(r);
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    for (CIV_MorphConObject *object : myConnections)
        object->drawLines(r);
    view.endDraw(r);
}

void
CIV_MorphOverlay::pickDraw(RE_Render &r)
{
    const int mode = getFigureMode();
    // In the other modes the connection lines that draw() adds are not drawn here, so they take no
    // picks.
    if (mode == theConnectMode || mode == theEditMode)
        drawMorphMode(r);
    else
        CIV_FigureOverlay::pickDraw(r);
}
