/*
 * Draws and edits the connections between two morph shapes. A connection is a vector whose element
 * 0 is a position along the source curve and element 1 one along the target curve, both as
 * fractions of the whole curve. loadFromNode resolves the shape references into curves and reads
 * the points, and endPosition turns a fraction into a place for drawing and box selection. A press
 * saves the points of all siblings, a drag moves them from that saved copy, and the release
 * commits; commitToNode writes points only while MODIFIED is set.
 */
#include "CIV_MorphConObject.h"

#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionShapePoints.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_BezierUtil.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cmath>

namespace {

// Handle kinds, used both for the press and hover handlers and as pick names. They start at 1
// because 0 in myHoverKind means that nothing is hovered.
enum
{
    SOURCE_END = 1,
    TARGET_END = 2,
    LINES = 3
};

// A value with too few elements reads as 0, the start of the curve, instead of being indexed past
// its end.
float
element(const UT_Value &value, int i)
{
    return value.getVectorSize() > i ? value.getFloatElement(i) : 0.0f;
}

bool
shiftHeld(const RE_Event &event)
{
    return (event.getState() & RE_Event::SHIFT_KEY) != 0;
}

} // namespace

CIV_MorphConObject::CIV_MorphConObject(IV_State *state, List *siblings)
    : CIV_OverlayObject(state), mySiblings(siblings), mySelf{this}
{
    for (int kind : {SOURCE_END, TARGET_END})
        setPressHandlers(kind, &CIV_MorphConObject::endPress, &CIV_MorphConObject::endDrag,
                         &CIV_MorphConObject::endRelease);
    // The lines take a press only: it selects, and there is no drag or release to follow it.
    setPressHandlers<CIV_MorphConObject>(LINES, &CIV_MorphConObject::linesPress, nullptr,
                                         nullptr);
    for (int kind = SOURCE_END; kind <= LINES; ++kind)
        setHoverHandlers(kind, &CIV_MorphConObject::hoverEnter, &CIV_MorphConObject::hoverEnter,
                         &CIV_MorphConObject::hoverLeave);
    setPickRendered(true);
}

CIV_MorphConObject::~CIV_MorphConObject() = default;

// Falls back to a list holding just this object when there are no siblings, so the press, drag and
// release loops work the same for an object on its own.
const CIV_MorphConObject::List &
CIV_MorphConObject::all() const
{
    return mySiblings && !mySiblings->empty() ? *mySiblings : mySelf;
}

void
CIV_MorphConObject::setFlag(unsigned flag, bool on)
{
    myFlags = (unsigned char)(on ? (myFlags | flag) : (myFlags & ~flag));
}

// Locking also drops the selection, so no end stays selected on an object whose end squares are no
// longer drawn.
void
CIV_MorphConObject::setLocked(bool flag)
{
    setFlag(LOCKED, flag);
    if (flag)
        clearSelection();
    refresh(UI_REFRESH_POSTED);
}

// Both selections follow the number of points: earlier indices keep their state, added ones start
// unselected. MODIFIED is not set, so this alone gives commitToNode nothing to write.
void
CIV_MorphConObject::setPoints(const CIV_MorphValues &points)
{
    myPoints = points;
    mySourceSelection.resize(myPoints.size(), 0);
    myTargetSelection.resize(myPoints.size(), 0);
    refresh(UI_REFRESH_POSTED);
}

// Any kind other than SOURCE_END addresses the target ends, and an index outside the selection is
// ignored.
void
CIV_MorphConObject::selectEnd(int kind, int index, bool on)
{
    CIV_MorphSelection &selection = kind == SOURCE_END ? mySourceSelection : myTargetSelection;
    if (index >= 0 && index < int(selection.size()))
        selection[size_t(index)] = on ? 1 : 0;
    refresh(UI_REFRESH_POSTED);
}

// --- The node ----------------------------------------------------------------

PRM_Shape *
CIV_MorphConObject::findPointsParm() const
{
    OP_Node *node = getNode();
    return node && myPointsParm ? node->getParmShape(PRM_Id(myPointsParm)) : nullptr;
}

// Finds the shape entry that a reference parameter names and reads its curve. The name is
// evaluated at frame 1, the curve and its flags at the current time. On failure closed and
// reversed keep the caller's values, while name may already hold the reference that could not be
// resolved.
bool
CIV_MorphConObject::readShape(uint32_t refParm, CIV_MorphValues &curve, bool &closed,
                              bool &reversed, std::string &name)
{
    OP_Node *node = getNode();
    const CIV_State *state = getCivState();
    name.clear();
    UT_CharString text;
    if (!node || !state || !refParm || !node->findParm(PRM_Id(refParm)) ||
        !node->evalString(PRM_Id(refParm), text, UT_Frame(1.0f)))
        return false;
    name = CIVmorphReferenceName(text.buffer());
    // The reference names an entry of the shape list; a name that is not
    // there (any more) leaves this end without a curve, so that it is
    // neither drawn nor dragged.
    curve.clear();
    auto *list = dynamic_cast<PRM_NamedVarList *>(node->getParmList("splines"));
    PRM_List *entry = nullptr;
    // The search goes on past a matching group that is not a parameter list, since entry then
    // stays null.
    for (unsigned i = 0; list && !entry && i < list->getNumGroups(); ++i)
    {
        const char *group = list->getGroupName(i);
        if (group && name == group)
            entry = dynamic_cast<PRM_List *>(list->getParm(i));
    }
    auto *shape = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("spline")) : nullptr;
    const PRM_Base *closedParm = entry ? entry->findChild("spline_closed") : nullptr;
    const PRM_Base *direction = entry ? entry->findChild("spline_direction") : nullptr;
    if (!shape || !closedParm || !direction)
        return false;
    const UT_Frame &time = state->getCurrentTime();
    CIV_MorphValues values;
    if (!shape->getShape(values, time))
        return false;
    int isClosed = 0, dir = 0;
    node->evalInt(closedParm->getId(), isClosed, time);
    node->evalInt(direction->getId(), dir, time);
    closed = isClosed != 0;
    reversed = dir == 1;
    curve = values;
    // A closed curve gets its first point again at the end, so that the closing segment counts
    // like the others: 12 values become 13, which is (13 - 1) / 3 = 4 segments.
    if (closed && !curve.empty())
        curve.push_back(curve.front());
    return true;
}

void
CIV_MorphConObject::loadFromNode()
{
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    if (!state || !node)
        return;
    bool closed = false, reversed = false;
    std::string source, target;
    if (mySourceRefParm)
    {
        // Seeded from the present flags because readShape leaves both untouched when it fails;
        // storing them back then changes nothing.
        closed = hasFlag(SOURCE_CLOSED);
        reversed = hasFlag(SOURCE_REVERSED);
        readShape(mySourceRefParm, mySourceCurve, closed, reversed, source);
        setFlag(SOURCE_CLOSED, closed);
        setFlag(SOURCE_REVERSED, reversed);
    }
    if (myDestRefParm)
    {
        closed = hasFlag(TARGET_CLOSED);
        reversed = hasFlag(TARGET_REVERSED);
        readShape(myDestRefParm, myTargetCurve, closed, reversed, target);
        setFlag(TARGET_CLOSED, closed);
        setFlag(TARGET_REVERSED, reversed);
    }
    // The names are compared, not the curves, so two different entries with equal points still
    // count as two shapes.
    setFlag(SAME_SHAPE, source == target);
    bool read = false;
    if (const PRM_Shape *points = findPointsParm())
    {
        CIV_MorphValues values;
        if (points->getShape(values, state->getCurrentTime()))
        {
            myPoints = values;
            mySourceSelection.resize(myPoints.size(), 0);
            myTargetSelection.resize(myPoints.size(), 0);
            read = true;
        }
    }
    int subsamples = 0;
    if (mySubsamplesParm && node->findParm(PRM_Id(mySubsamplesParm)) &&
        node->evalInt(PRM_Id(mySubsamplesParm), subsamples, state->getCurrentTime()))
    {
        mySubsamples = subsamples;
        read = true;
    }
    if (read)
        refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::viewChanged()
{
    CIV_OverlayObject::viewChanged();
    loadFromNode();
}

bool
CIV_MorphConObject::isAnimated() const
{
    const PRM_Shape *points = findPointsParm();
    return points && points->getNumKeys() > 1;
}

// An animated points parameter can be changed only with auto key on or exactly on one of its keys.
// With one key or none, or without the parameter, the answer is yes at any time.
bool
CIV_MorphConObject::canChangeNow() const
{
    const CIV_State *state = getCivState();
    const PRM_Shape *points = findPointsParm();
    if (!state || !points || points->getNumKeys() <= 1)
        return true;
    return state->getAutoKey(-1) || points->isKeyAt(state->getCurrentTime());
}

void
CIV_MorphConObject::commitToNode(bool send)
{
    beginBloc(OP_BlocType::PARM, send, "morph connection change");
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    if (myPointsParm && hasFlag(MODIFIED) && state && node)
    {
        const bool animated = isAnimated();
        // Three outcomes: with auto key, or on a key of an animated shape, the key at the current
        // time is written; a shape that is not animated is written at frame 1; an animated one
        // between keys without auto key sends no action.
        const bool key = state->getAutoKey(-1) || (canChangeNow() && animated);
        if (key || !animated)
            CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                                  new OP_ActionKeyShape(getAddress(), OP_ACTION_ADD_KEY_SHAPE,
                                                        PRM_Id(myPointsParm),
                                                        key ? state->getCurrentTime()
                                                            : UT_Frame(1.0f),
                                                        myPoints, 0, false),
                                  send);
        setFlag(MODIFIED, false);
    }
    endBloc(OP_BlocType::PARM, send);
}

// --- Selection and deletion ----------------------------------------------------

void
CIV_MorphConObject::selectInBox(float xmin, float xmax, float ymin, float ymax)
{
    if (hasFlag(LOCKED))
        return;
    for (size_t i = 0; i < myPoints.size(); ++i)
    {
        float x, y;
        if (endPosition(SOURCE_END, int(i), x, y) && x >= xmin && x <= xmax && y >= ymin &&
            y <= ymax)
            mySourceSelection[i] = 1;
        if (endPosition(TARGET_END, int(i), x, y) && x >= xmin && x <= xmax && y >= ymin &&
            y <= ymax)
            myTargetSelection[i] = 1;
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::clearSelection()
{
    std::fill(mySourceSelection.begin(), mySourceSelection.end(), 0);
    std::fill(myTargetSelection.begin(), myTargetSelection.end(), 0);
    refresh(UI_REFRESH_POSTED);
}

// A connection goes when either of its ends is selected. Returns true when no connection is left,
// which includes having had none at the start. With three connections and only the target end of
// the second selected, removed is {1}, the first and third remain, and the result is false.
bool
CIV_MorphConObject::deleteSelected()
{
    std::vector<int> removed;
    CIV_MorphValues kept;
    CIV_MorphSelection keptSource, keptTarget;
    for (size_t i = 0; i < myPoints.size(); ++i)
    {
        const bool source = i < mySourceSelection.size() && mySourceSelection[i];
        const bool target = i < myTargetSelection.size() && myTargetSelection[i];
        if (source || target)
        {
            removed.push_back(int(i));
            continue;
        }
        kept.push_back(myPoints[i]);
        keptSource.push_back(0);
        keptTarget.push_back(0);
    }
    if (removed.empty())
        return myPoints.empty();
    myPoints = kept;
    mySourceSelection = keptSource;
    myTargetSelection = keptTarget;
    setFlag(MODIFIED, true);
    OP_Node *node = getNode();
    // The indices count in the list as it was before the deletion, so this action goes out ahead
    // of commitToNode, which sends the shortened list.
    if (myPointsParm && getCivState() && node)
        CIV_UndoBloc::deliver(getAddress(), node->getAddress(),
                              new OP_ActionShapePoints(getAddress(), OP_ACTION_SHAPE_POINTS,
                                                       PRM_Id(myPointsParm), removed),
                              false);
    if (!myPoints.empty())
    {
        commitToNode(false);
        refresh(UI_REFRESH_POSTED);
        return false;
    }
    refresh(UI_REFRESH_POSTED);
    return true;
}

// --- Pointer -----------------------------------------------------------------

bool
CIV_MorphConObject::endPosition(int kind, int index, float &x, float &y) const
{
    if (index < 0 || index >= int(myPoints.size()))
        return false;
    const bool source = kind == SOURCE_END;
    return CIVmorphPointOnCurve(source ? mySourceCurve : myTargetCurve,
                                hasFlag(source ? SOURCE_CLOSED : TARGET_CLOSED),
                                element(myPoints[size_t(index)], source ? 0 : 1), x, y);
}

void
CIV_MorphConObject::deselectAllSiblings()
{
    for (CIV_MorphConObject *object : all())
        if (object)
            object->clearSelection();
    // The sibling list need not contain this object; then the loop above has missed it and it is
    // cleared here.
    if (mySiblings && std::find(mySiblings->begin(), mySiblings->end(), this) == mySiblings->end())
        clearSelection();
}

void
CIV_MorphConObject::endPress(RE_Event &event)
{
    const int kind = handleIndex(event), i = pickSubId(event);
    if (i >= int(myPoints.size()) || hasFlag(LOCKED))
        return;
    const bool source = kind == SOURCE_END;
    const CIV_MorphValues &curve = source ? mySourceCurve : myTargetCurve;
    // An end whose shape is missing is not there to be pressed.
    if (curve.size() < 4)
        return;
    CIV_MorphSelection &selection = source ? mySourceSelection : myTargetSelection;
    // Converts the fraction into curve segments, the unit endDrag compares with the nearest point.
    // On a curve of 13 values, 0.25 becomes 0.25 * 12 / 3 = 1.0.
    myDragStart = element(myPoints[size_t(i)], source ? 0 : 1) * float(curve.size() - 1) / 3.0f;
    setFlag(GRABBED_SOURCE, source);
    // Shift toggles the end alone. Without it, an unselected end becomes the only selected one,
    // while an end already selected leaves the selection as it is, so a group can be dragged by
    // any of its members.
    if (shiftHeld(event))
        selection[size_t(i)] = selection[size_t(i)] ? 0 : 1;
    else if (!selection[size_t(i)])
    {
        deselectAllSiblings();
        selection[size_t(i)] = 1;
    }
    const CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "morph change");
    // Siblings save their points too, because the drag moves the selected ends of all of them.
    for (CIV_MorphConObject *object : all())
        object->saveConnectionPoints();
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::moveSelected(float travel)
{
    if (hasFlag(LOCKED))
        return;
    // Starts over from the points saved at the press, because travel is the total since then.
    // Moves of 0.1 and then 0.2 must end at 0.2, not add up to 0.3.
    if (!mySavedPoints.empty())
        myPoints = mySavedPoints;
    // Only a connection with a selected end has anything to write.
    const auto any = [](const CIV_MorphSelection &s) {
        return std::find(s.begin(), s.end(), 1) != s.end();
    };
    if (any(mySourceSelection) || any(myTargetSelection))
        setFlag(MODIFIED, true);
    // The 0 and 1 choose the vector element, source or target, as in endPosition.
    CIVmorphMoveEnds(myPoints, travel, mySourceSelection, hasFlag(SOURCE_REVERSED), 0,
                     hasFlag(SOURCE_CLOSED));
    CIVmorphMoveEnds(myPoints, travel, myTargetSelection, hasFlag(TARGET_REVERSED), 1,
                     hasFlag(TARGET_CLOSED));
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::endDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    const bool source = hasFlag(GRABBED_SOURCE);
    const CIV_MorphValues &curve = source ? mySourceCurve : myTargetCurve;
    const int n = int(curve.size());
    if (n < 4)
        return;
    float x, y;
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
    const float xy[2] = {x, y};
    UT_BezierUtil bezier;
    const float u = bezier.nearestPoint(curve, UT_Value(2, xy));
    // Turns the distance in segments back into a fraction of the curve: from 1.0 to 2.0 on 13
    // values is 1.0 * 3 / 12 = 0.25.
    float f = (u - myDragStart) * 3.0f / float(n - 1);
    // The sign is taken relative to the grabbed shape's direction, since moveSelected passes on
    // each end's own reversed flag with the same travel.
    if (hasFlag(source ? SOURCE_REVERSED : TARGET_REVERSED))
        f = -f;
    f = CIVmorphWrapTravel(f);
    for (CIV_MorphConObject *object : all())
        object->moveSelected(f);
    // Only a drag with an open bloc, begun at the press under continuous update, writes at every
    // step; otherwise the node first changes at the release.
    if (isDragging())
        for (CIV_MorphConObject *object : all())
            object->commitToNode(false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::endRelease(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    setGrab(false);
    for (CIV_MorphConObject *object : all())
    {
        // The last commits come before endDragBloc so that they still fall inside the drag's bloc.
        object->commitToNode(false);
        object->clearSavedPoints();
    }
    if (isDragging())
        endDragBloc(false);
    refresh(UI_REFRESH_POSTED);
}

// Selects both ends of every connection of this object, after clearing the selection of the
// siblings.
void
CIV_MorphConObject::linesPress(RE_Event &)
{
    if (hasFlag(LOCKED))
        return;
    deselectAllSiblings();
    std::fill(mySourceSelection.begin(), mySourceSelection.end(), 1);
    std::fill(myTargetSelection.begin(), myTargetSelection.end(), 1);
    refresh(UI_REFRESH_POSTED);
}

// Serves two of the three hover handlers, so it can come repeatedly for one handle; the comparison
// keeps that from causing a redraw each time.
void
CIV_MorphConObject::hoverEnter(RE_Event &event)
{
    const int kind = handleIndex(event), index = pickSubId(event);
    if (kind == myHoverKind && index == myHoverIndex)
        return;
    myHoverKind = kind;
    myHoverIndex = index;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_MorphConObject::hoverLeave(RE_Event &)
{
    if (myHoverKind == 0 && myHoverIndex == 0)
        return;
    myHoverKind = 0;
    myHoverIndex = 0;
    refresh(UI_REFRESH_POSTED);
}

// --- Drawing -----------------------------------------------------------------

UT_Color
CIV_MorphConObject::lineColor()
{
    return gadgetColor(12, false);
}

// The line colour with its hue turned by 90 degrees, wrapped at 360: a hue of 300 gives 30. The
// colour is put back into its first colour space before it is returned.
UT_Color
CIV_MorphConObject::hoverColor()
{
    UT_Color c = lineColor();
    const int space = c.getType();
    c.setType(UT_Color::HSV);
    float h, s, v;
    c.getValue(h, s, v);
    c.setValue(std::fmod(h + 90.0f, 360.0f), s, v);
    c.setType(space);
    return c;
}

// Converts the handle size from pixels to fractions of the display, separately for each axis so
// that the square stays square: 8 pixels on 800 by 400 give 0.01 and 0.02. A display size of zero
// counts as 1 to keep the division valid.
void
CIV_MorphConObject::handleSize(float &w, float &h) const
{
    int iw = 0, ih = 0;
    getViewer().getDisplaySize(iw, ih);
    const float size = getState() ? float(getState()->getHandleSize()) : 8.0f;
    w = size / float(std::max(iw, 1));
    h = size / float(std::max(ih, 1));
}

void
CIV_MorphConObject::drawLines(RE_Render &r)
{
    // A shape tied to itself (a boundary) shows no lines.
    if (hasFlag(SAME_SHAPE))
        return;
    const bool picking = r.isPicking();
    // Dashed lines show that the connections cannot be changed at this time. The pick pass keeps
    // them solid, so that the gaps can be hit as well.
    const bool dashed = !canChangeNow() && !picking;
    r.pushColor(myHoverKind == LINES ? hoverColor() : lineColor());
    if (dashed)
        r.pushLineStyle(2);
    // One pick name covers all lines, since a press on any of them selects the whole object.
    pushPickName(r, LINES, 0);
    for (int i = 0; i < int(myPoints.size()); ++i)
    {
        float sx, sy, tx, ty;
        if (endPosition(SOURCE_END, i, sx, sy) && endPosition(TARGET_END, i, tx, ty))
            r.drawLine(sx, sy, tx, ty);
    }
    if (dashed)
        r.popLineStyle();
    r.popColor();
}

// Draws one of the two groups, selected or unselected, so both passes are needed to show every
// end. Nothing is drawn while locked or unchangeable, and as the pick names are pushed here too,
// the ends cannot be picked then either.
void
CIV_MorphConObject::drawEndSquares(RE_Render &r, bool selected)
{
    if (hasFlag(LOCKED) || !canChangeNow())
        return;
    float hw, hh;
    handleSize(hw, hh);
    const bool picking = r.isPicking();
    // Selected ends are filled, the others outlined; in a pick pass every
    // end is filled under its own pick value.
    auto square = [&](float x, float y) {
        if (selected || picking)
            r.fillRect(x - hw / 2, y - hh / 2, hw, hh);
        else
            r.drawRect(x - hw / 2, y - hh / 2, hw, hh);
    };
    auto isSelected = [&](int kind, int i) {
        const CIV_MorphSelection &s = kind == SOURCE_END ? mySourceSelection : myTargetSelection;
        return i < int(s.size()) && s[size_t(i)] != 0;
    };
    r.pushColor(lineColor());
    for (int kind : {SOURCE_END, TARGET_END})
        for (int i = 0; i < int(myPoints.size()); ++i)
        {
            float x, y;
            if (isSelected(kind, i) != selected || !endPosition(kind, i, x, y))
                continue;
            pushPickName(r, kind, i);
            square(x, y);
        }
    r.popColor();
    // The end under the pointer once more, in the hover colour.
    float x, y;
    // The hovered end's own selection state must match this pass, so it is redrawn in just one of
    // the two and with the right fill. An outdated hover index is caught by the bounds tests in
    // isSelected and endPosition.
    if (!picking && (myHoverKind == SOURCE_END || myHoverKind == TARGET_END) &&
        isSelected(myHoverKind, myHoverIndex) == selected &&
        endPosition(myHoverKind, myHoverIndex, x, y))
    {
        r.pushColor(hoverColor());
        square(x, y);
        r.popColor();
    }
}

void
CIV_MorphConObject::drawEnds(RE_Render &r)
{
    drawEndSquares(r, false);
}

void
CIV_MorphConObject::drawSelectedEnds(RE_Render &r)
{
    drawEndSquares(r, true);
}
