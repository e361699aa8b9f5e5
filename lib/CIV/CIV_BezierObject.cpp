#include "CIV_BezierObject.h"

#include "CIV_CrossObject.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "FC_Shape.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionShapePoints.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

enum
{
    TANGENT = 1,
    POINT = 2,
    CURVE = 3
};

} // namespace

CIV_BezierObject::CIV_BezierObject(IV_State *state, List *siblings, CIV_CrossObject *pivot,
                                   bool closed)
    : CIV_OverlayObject(state), myCreating(false), myRotateMode(false), myScaleMode(false),
      myLocked(false), myModified(false), myBrokenTangents(false), myClosed(closed),
      mySiblings(siblings), myPivot(pivot)
{
    setPressHandlers(TANGENT, &CIV_BezierObject::tangentPress, &CIV_BezierObject::tangentDrag,
                     &CIV_BezierObject::tangentRelease);
    setPressHandlers(POINT, &CIV_BezierObject::pointPress, &CIV_BezierObject::pointDrag,
                     &CIV_BezierObject::pointRelease);
    setPressHandlers<CIV_BezierObject>(CURVE, &CIV_BezierObject::curvePress, nullptr, nullptr);
    for (int kind = TANGENT; kind <= CURVE; ++kind)
        setHoverHandlers(kind, &CIV_BezierObject::hoverEnter, &CIV_BezierObject::hoverEnter,
                         &CIV_BezierObject::hoverLeave);
    setPickRendered(true);
}

CIV_BezierObject::~CIV_BezierObject() = default;

// --- The node ----------------------------------------------------------------

PRM_Shape *
CIV_BezierObject::findShapeParm() const
{
    OP_Node *node = getNode();
    return node && myShapeParm ? node->getParmShape(PRM_Id(myShapeParm)) : nullptr;
}

bool
CIV_BezierObject::isAnimated() const
{
    const PRM_Shape *shape = findShapeParm();
    return shape && shape->getNumKeys() > 0;
}

bool
CIV_BezierObject::canChangeNow() const
{
    const CIV_State *state = getCivState();
    const PRM_Shape *shape = findShapeParm();
    if (!state || !shape || shape->getNumKeys() == 0)
        return true;
    return state->getAutoKey(-1) || shape->isKeyAt(state->getCurrentTime());
}

bool
CIV_BezierObject::isEditable() const
{
    return canChangeNow() && !myLocked;
}

void
CIV_BezierObject::viewChanged()
{
    CIV_OverlayObject::viewChanged();
    if (!isDragging())
        loadFromNode();
}

void
CIV_BezierObject::loadFromNode()
{
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    if (myCreating || !myShapeParm || !state || !node)
        return;
    if (myClosedParm)
    {
        int closed = 0;
        if (node->evalInt(PRM_Id(myClosedParm), closed, state->getCurrentTime()))
            myClosed = closed != 0;
    }
    if (const PRM_Shape *shape = findShapeParm())
    {
        CIV_ShapePoints points;
        if (shape->getShape(points, state->getCurrentTime()))
        {
            myPoints = points;
            mySelection.resize(size_t(getNumPoints()), 0);
        }
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::commitToNode(bool send, bool created)
{
    beginBloc(OP_BlocType::PARM, send, created ? "shape created" : "shape change");
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    if (myShapeParm && myModified && !myCreating && state && node)
    {
        const UT_Frame &time = state->getCurrentTime();
        const PRM_Shape *shape = findShapeParm();
        const CIV_ShapeCommit choice = CIVshapeCommitChoice(
            state->getAutoKey(-1), shape && shape->isKeyAt(time), isAnimated());
        const PRM_Id id(myShapeParm);
        if (choice == CIV_SHAPE_COMMIT_KEY)
            deliver(new OP_ActionKeyShape(getAddress(), OP_ACTION_ADD_KEY_SHAPE, id, time,
                                          myPoints, 0, false),
                    send);
        else if (choice == CIV_SHAPE_COMMIT_SET)
        {
            FC_Shape curve(UT_Value::FLOATVEC);
            curve.setValueAt(myPoints, time);
            deliver(new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE, id, &curve, true),
                    send);
        }
        if (myClosedParm)
            setParm(PRM_Id(myClosedParm), UT_Value(myClosed ? 1 : 0), time, send);
        myModified = false;
    }
    endBloc(OP_BlocType::PARM, send);
}

// --- Value edits -------------------------------------------------------------

void
CIV_BezierObject::setPoints(const CIV_ShapePoints &points, const CIV_ShapeSelection &selection)
{
    myPoints = points;
    mySelection = selection;
    mySelection.resize(size_t(getNumPoints()), 0);
    refresh(UI_REFRESH_POSTED);
}

bool
CIV_BezierObject::isSelected(int point) const
{
    return point >= 0 && point < int(mySelection.size()) && mySelection[point];
}

void
CIV_BezierObject::addPoint(float x, float y)
{
    CIVshapeAddPoint(myPoints, mySelection, x, y);
    myCreating = true;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::moveLastPoint(float x, float y)
{
    CIVshapeMoveLastPoint(myPoints, x, y);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::dragLastTangent(float x, float y)
{
    CIVshapeDragLastTangent(myPoints, x, y);
    refresh(UI_REFRESH_POSTED);
}

bool
CIV_BezierObject::removeLastPoint()
{
    const bool empty = CIVshapeRemoveLastPoint(myPoints, mySelection);
    refresh(UI_REFRESH_POSTED);
    return empty;
}

bool
CIV_BezierObject::finishShape(bool closed)
{
    myClosed = closed;
    const bool done = CIVshapeFinish(myPoints, mySelection, closed);
    myCreating = false;
    myModified = true;
    refresh(UI_REFRESH_POSTED);
    return done;
}

void
CIV_BezierObject::parkCreation(bool park)
{
    // A parked shape is one of the shapes: drawn whole, its closing segment
    // too, and edited like them; taking it back gives it a rubber point and
    // makes it the shape being drawn again.
    if (park)
    {
        CIVshapeRemoveLastPoint(myPoints, mySelection);
        myCreating = false;
    }
    else if (getNumValues() >= 3)
    {
        float x, y;
        getValue(getNumValues() - 3, x, y);
        addPoint(x, y);
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::moveSelected(float dx, float dy)
{
    if (myLocked)
        return;
    if (CIVshapeMoveSelected(myPoints, mySaved.empty() ? myPoints : mySaved, mySelection, myClosed,
                             dx, dy))
        myModified = true;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::transformSelected(const UT_Matrix3 &matrix)
{
    if (myLocked)
        return;
    if (CIVshapeTransformSelected(myPoints, mySaved.empty() ? myPoints : mySaved, mySelection,
                                  myClosed, matrix))
        myModified = true;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::selectAll(bool flag)
{
    std::fill(mySelection.begin(), mySelection.end(), flag ? 1 : 0);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::selectInBox(float xmin, float xmax, float ymin, float ymax)
{
    if (myLocked)
        return;
    for (int j = 0; j < getNumPoints() && j < int(mySelection.size()); ++j)
    {
        float x, y;
        getValue(3 * j, x, y);
        if (x >= xmin && x <= xmax && y >= ymin && y <= ymax)
            mySelection[j] = 1;
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::setLocked(bool flag)
{
    myLocked = flag;
    if (flag)
        std::fill(mySelection.begin(), mySelection.end(), 0);
    refresh(UI_REFRESH_POSTED);
}

bool
CIV_BezierObject::deleteSelected()
{
    std::vector<int> removed;
    const int before = getNumValues();
    const CIV_ShapeSelection chosen(mySelection);
    const bool empty = CIVshapeDeleteSelected(myPoints, mySelection, myClosed, removed);
    const bool changed = !removed.empty() || getNumValues() != before;
    if (changed)
        myModified = true;
    OP_Node *node = getNode();
    const PRM_Shape *shape = findShapeParm();
    if (myShapeParm && node && !removed.empty())
    {
        if (myClosed && !chosen.empty() && chosen[0] && shape && shape->getCurve() &&
            shape->getNumKeys() > 0)
        {
            // Without its first point a closed shape starts at the next one,
            // which removing values cannot do: every key is edited as the
            // shape here and the curve is written whole.
            FC_Shape curve(*shape->getCurve());
            for (unsigned i = 0; i < curve.getNumKeys(); ++i)
            {
                CIV_ShapePoints value = curve.getKey(i).getValue();
                CIV_ShapeSelection selection(chosen);
                std::vector<int> unused;
                if (int(value.size()) == before)
                {
                    CIVshapeDeleteSelected(value, selection, true, unused);
                    curve.getKey(i).setValue(value);
                }
            }
            CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                                  new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE,
                                                        PRM_Id(myShapeParm), &curve, true),
                                  false);
        }
        else
            CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                                  new OP_ActionShapePoints(getAddress(), OP_ACTION_SHAPE_POINTS,
                                                           PRM_Id(myShapeParm), removed),
                                  false);
    }
    if (!empty && changed)
        commitToNode(false, false);
    refresh(UI_REFRESH_POSTED);
    return empty;
}

void
CIV_BezierObject::insertPointAt(float x, float y)
{
    if (myLocked)
        return;
    deselectSiblings();
    const float t = CIVshapeNearest(myPoints, myClosed, x, y);
    if (!CIVshapeInsertAt(myPoints, myClosed, t))
        return;
    // Every key of the stored shape gains the point at the same place, so
    // that all keys keep one point count.
    OP_Node *node = getNode();
    if (const PRM_Shape *shape = findShapeParm())
        if (shape->getCurve() && node)
        {
            FC_Shape curve(*shape->getCurve());
            if (curve.getNumKeys() == 0)
            {
                CIV_ShapePoints value = curve.getDefaultValue();
                if (CIVshapeInsertAt(value, myClosed, t))
                    curve.setValueAt(value, UT_Frame(1.0f));
            }
            for (unsigned i = 0; i < curve.getNumKeys(); ++i)
            {
                CIV_ShapePoints value = curve.getKey(i).getValue();
                if (CIVshapeInsertAt(value, myClosed, t))
                    curve.getKey(i).setValue(value);
            }
            CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                                  new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE,
                                                        PRM_Id(myShapeParm), &curve, true),
                                  true);
        }
    const int at = std::min(int(std::floor(t)) + 1, int(mySelection.size()));
    mySelection.insert(mySelection.begin() + at, 1);
    myModified = true;
    commitToNode(false, false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::deselectSiblings()
{
    if (mySiblings)
        for (CIV_BezierObject *object : *mySiblings)
            if (object)
                object->selectAll(false);
    selectAll(false);
}

// --- Pointer -----------------------------------------------------------------

bool
CIV_BezierObject::shiftHeld(const RE_Event &event)
{
    return (event.getState() & RE_Event::SHIFT_KEY) != 0;
}

bool
CIV_BezierObject::ctrlHeld(const RE_Event &event)
{
    return (event.getState() & RE_Event::CTRL_KEY) != 0;
}

void
CIV_BezierObject::toImage(const RE_Event &event, float &x, float &y) const
{
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
}

void
CIV_BezierObject::displaySize(float &w, float &h) const
{
    int iw = 0, ih = 0;
    getViewer().getDisplaySize(iw, ih);
    w = float(std::max(iw, 1));
    h = float(std::max(ih, 1));
}

void
CIV_BezierObject::handleSize(float &w, float &h) const
{
    float dw, dh;
    displaySize(dw, dh);
    const float size = getState() ? float(getState()->getHandleSize()) : 8.0f;
    w = size / dw;
    h = size / dh;
}

void
CIV_BezierObject::pointPress(RE_Event &event)
{
    const int i = pickSubId(event);
    if (myLocked || i >= getNumPoints() || i >= int(mySelection.size()))
        return;
    if (ctrlHeld(event))
    {
        if (!mySelection[i])
            return;
        CIVshapeToggleSmooth(myPoints, mySelection, myClosed);
        myModified = true;
        commitToNode(false, false);
        refresh(UI_REFRESH_POSTED);
        return;
    }
    toImage(event, myPressX, myPressY);
    if (shiftHeld(event))
        mySelection[i] = mySelection[i] ? 0 : 1;
    else if (!mySelection[i])
    {
        deselectSiblings();
        mySelection[i] = 1;
    }
    const CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "shape change");
    if (mySiblings)
        for (CIV_BezierObject *object : *mySiblings)
            object->savePoints();
    savePoints();
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::pointDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    toImage(event, x, y);
    float px = 0.5f, py = 0.5f;
    if (myPivot)
        myPivot->getPosition(px, py);
    List self{this};
    const List &all = mySiblings && !mySiblings->empty() ? *mySiblings : self;
    if (myScaleMode)
    {
        float sx, sy;
        CIVshapeScaleFactors(px, py, myPressX, myPressY, x, y, shiftHeld(event), sx, sy);
        const UT_Matrix3 m = CIVshapeScaleMatrix(px, py, sx, sy);
        for (CIV_BezierObject *object : all)
            object->transformSelected(m);
    }
    else if (myRotateMode)
    {
        float w, h;
        displaySize(w, h);
        const float a = CIVshapeAngle(x - px, y - py) - CIVshapeAngle(myPressX - px, myPressY - py);
        const UT_Matrix3 m = CIVshapeRotateMatrix(px, py, a, w, h);
        for (CIV_BezierObject *object : all)
            object->transformSelected(m);
    }
    else
    {
        float dx = x - myPressX, dy = y - myPressY;
        if (shiftHeld(event))
        {
            float w, h;
            displaySize(w, h);
            if (std::fabs(dy * h) < std::fabs(dx * w))
                dy = 0.0f;
            else
                dx = 0.0f;
        }
        for (CIV_BezierObject *object : all)
            object->moveSelected(dx, dy);
    }
    if (isDragging())
        for (CIV_BezierObject *object : all)
            object->commitToNode(false, false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::pointRelease(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    setGrab(false);
    List self{this};
    const List &all = mySiblings && !mySiblings->empty() ? *mySiblings : self;
    for (CIV_BezierObject *object : all)
    {
        object->commitToNode(false, false);
        object->clearSavedPoints();
    }
    if (isDragging())
        endDragBloc(false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::tangentPress(RE_Event &event)
{
    if (myLocked)
        return;
    toImage(event, myPressX, myPressY);
    myPressedTangent = pickSubId(event);
    const CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "shape change");
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::tangentDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y, w, h;
    toImage(event, x, y);
    displaySize(w, h);
    CIVshapeDragTangent(myPoints, myClosed, myPressedTangent, x - myPressX, y - myPressY, w, h,
                        myBrokenTangents, ctrlHeld(event));
    myPressX = x;
    myPressY = y;
    myModified = true;
    if (isDragging())
        commitToNode(false, false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::tangentRelease(RE_Event &)
{
    commitToNode(false, false);
    if (isDragging())
        endDragBloc(false);
    if (getGrabFeel() == this)
        setGrab(false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::curvePress(RE_Event &event)
{
    if (myLocked)
        return;
    float x, y;
    toImage(event, x, y);
    if (ctrlHeld(event))
    {
        insertPointAt(x, y);
        refresh(UI_REFRESH_POSTED);
        return;
    }
    if (myCreating)
        return;
    myPressX = x;
    myPressY = y;
    if (!shiftHeld(event))
        deselectSiblings();
    selectAll(true);
}

void
CIV_BezierObject::hoverEnter(RE_Event &event)
{
    const int kind = handleIndex(event), index = pickSubId(event);
    if (kind == myHoverKind && index == myHoverIndex)
        return;
    myHoverKind = kind;
    myHoverIndex = index;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_BezierObject::hoverLeave(RE_Event &)
{
    if (myHoverKind == 0 && myHoverIndex == 0)
        return;
    myHoverKind = 0;
    myHoverIndex = 0;
    refresh(UI_REFRESH_POSTED);
}
