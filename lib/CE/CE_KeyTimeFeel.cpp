/*
 * Edits a curve through its key times alone: a key reports its time as its value too, so the keys
 * lie on a diagonal. Pointer events, menu choices and node notices end in hooks that a subclass
 * supplies for its own curve type. A drag copy stands beside the live curve as the base that moves
 * start from, and is taken again on a reload, in saveDragCopy and in commitIfSelected. mySelected
 * holds a flag per key, so code that adds or removes keys has to keep the two in step.
 */
#include "CE_KeyTimeFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "FC_BaseStatic.h"
#include "FC_Interp.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_Base.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ValueName.h"
#include "UI_MenuPopper.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

typedef MSG_Handlers<CE_KeyTimeFeel> Handlers;

const MSG_Handlers<CE_KeyTimeFeel> CE_KeyTimeFeel::theHandlers = {
    Handlers::on<&CE_KeyTimeFeel::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&CE_KeyTimeFeel::onTaken>(UI_Action::getTable(), UI_Action::CUT,
                                           UI_Action::PASTE),
    Handlers::on<&CE_KeyTimeFeel::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

// A kind of 0 marks a row that converts nothing; isMenuRowEnabled tells the rows apart by it.
const CE_SegmentMenuRow CE_KeyTimeFeel::theMenu[] = {
    {"Copy", "Copy", 0},
    {"Paste", "Paste", 0},
    {nullptr, nullptr, 0},
    {"Bezier", "Convert Segment to Bezier", 8},
    {"Constant", "Convert Segment to Constant", 1},
    {"Cubic", "Convert Segment to Cubic", 7},
    {"Ease", "Convert Segment to Ease", 4},
    {"Ease in", "Convert Segment to Ease In", 5},
    {"Ease out", "Convert Segment to Ease Out", 6},
    {"Linear", "Convert Segment to Linear", 2},
    {"Quintic", "Convert Segment to Quintic", 9},
};
const int CE_KeyTimeFeel::theMenuSize = int(sizeof(theMenu) / sizeof(theMenu[0]));

bool
CE_KeyTimeFeel::isMenuRowEnabled(int row, int numKeys, bool hasCopied)
{
    if (row < 0 || row >= theMenuSize || !theMenu[row].label)
        return false;
    // A conversion needs a segment, and so at least two keys.
    if (theMenu[row].kind != 0)
        return numKeys > 1;
    if (std::strcmp(theMenu[row].label, "Paste") == 0)
        return hasCopied;
    return true;
}

CE_KeyTimeFeel::CE_KeyTimeFeel(CE_State *state, int colorIndex)
    : CE_ParmCurveFeel(state, colorIndex)
{
}

CE_KeyTimeFeel::~CE_KeyTimeFeel() = default;

void
CE_KeyTimeFeel::resizeSelection()
{
    mySelected.resize(keyCount(), 0);
}

void
CE_KeyTimeFeel::reloadFromNode()
{
    OP_Node *node = getNode();
    if (!node)
        return;
    loadCurve(node);
    // With the same number of keys the selection survives a reload. With another number the old
    // flags could mark the wrong keys, so they are all cleared.
    const size_t before = mySelected.size();
    resizeSelection();
    if (mySelected.size() != before)
        clearSelection();
    copyToDrag();
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::moveSelected(float dtime, float)
{
    // dtime counts from the drag copy, not from the previous step, so the old times come back
    // first. A key at 10 with free room, moved by 2 and then by 3, ends at 13 and not at 15.
    restoreTimes();
    const unsigned count = std::min<unsigned>(keyCount(), unsigned(mySelected.size()));
    // Runs from the last key down when moving right and from the first key up when moving left,
    // because moveKeyTime stops at a neighbour. With keys at 10 and 12 moved by 5, the 12 must
    // leave for 17 before the 10 can reach 15.
    auto step = [&](unsigned i) {
        // Rounds to the nearest whole frame, halves upwards: 10 moved by 2.4 gives 12, by 2.5
        // gives 13.
        if (mySelected[i])
            moveKeyTime(i, std::floor(keyTime(i) + dtime + 0.5f));
    };
    // Keys moving together make room for each other.
    if (dtime >= 0.0f)
        for (unsigned i = count; i-- > 0;)
            step(i);
    else
        for (unsigned i = 0; i < count; ++i)
            step(i);
}

void
CE_KeyTimeFeel::deleteSelected()
{
    bool removed = false;
    // Goes from the end because a removal shifts the later indices: with keys 1 and 3 selected,
    // removing 3 first leaves 1 where it was.
    for (size_t i = mySelected.size(); i-- > 0;)
    {
        if (!mySelected[i] || i >= keyCount())
            continue;
        removeKeyIndex(unsigned(i));
        // The flag goes with its key, so the flags before it still match their keys.
        mySelected.erase(mySelected.begin() + long(i));
        removed = true;
    }
    resizeSelection();
    if (removed)
        commitChange();
}

void
CE_KeyTimeFeel::clearSelection()
{
    mySelected.assign(mySelected.size(), 0);
}

void
CE_KeyTimeFeel::selectInBox(int xa, int ya, int xb, int yb)
{
    if (!getState())
        return;
    float fa, va, fb, vb;
    getState()->getViewport().fromPixel(xa, ya, fa, va);
    getState()->getViewport().fromPixel(xb, yb, fb, vb);
    // The box may be dragged from any corner, so both ranges are put in ascending order before the
    // test.
    if (fa > fb)
        std::swap(fa, fb);
    if (va > vb)
        std::swap(va, vb);
    mySelected.assign(keyCount(), 0);
    for (unsigned i = 0; i < keyCount(); ++i)
    {
        const float t = keyTime(i);
        // The key is drawn at (t, t), so its one time must lie in both ranges, edges included. A
        // box over frames 5 to 20 and values 0 to 10 takes a key at 8 but not one at 15.
        mySelected[i] = fa <= t && t <= fb && va <= t && t <= vb;
    }
}

void
CE_KeyTimeFeel::saveDragCopy()
{
    beginChange();
    copyToDrag();
}

void
CE_KeyTimeFeel::commitIfSelected()
{
    // Whatever is selected: a release of this kind always sends.
    commitChange();
    // What was just sent becomes the base of the next move.
    copyToDrag();
}

int
CE_KeyTimeFeel::getNumKeys() const
{
    return int(keyCount());
}

void
CE_KeyTimeFeel::getKey(int index, float &time, float &value) const
{
    time = value = 0.0f;
    const unsigned n = keyCount();
    if (n == 0 || index < 0)
        return;
    // An index past the end gives the last key: with three keys, 7 reads key 2.
    time = value = keyTime(std::min(unsigned(index), n - 1));
}

void
CE_KeyTimeFeel::setKey(int index, float time, float)
{
    const int n = getNumKeys();
    if (index < 0 || index >= n)
        return;
    // The time is held between the neighbours, so the key keeps its index. With keys at 0, 10 and
    // 20, a time of 25 for the middle one becomes 20. Unlike a drag, this does not round to whole
    // frames.
    if (index > 0)
        time = std::max(time, keyTime(unsigned(index - 1)));
    if (index + 1 < n)
        time = std::min(time, keyTime(unsigned(index + 1)));
    moveKeyTime(unsigned(index), time);
    commitChange();
    notifyState();
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::deleteKey(int index)
{
    beginChange();
    if (index >= 0 && unsigned(index) < keyCount())
    {
        removeKeyIndex(unsigned(index));
        if (size_t(index) < mySelected.size())
            mySelected.erase(mySelected.begin() + index);
        resizeSelection();
    }
    commitChange();
    notifyState();
}

const FC_Interp *
CE_KeyTimeFeel::getSegmentInterp(int index) const
{
    const FC_BaseStatic &segments = getSegments();
    if (index < 0 || unsigned(index) >= segments.getNumSegments())
        return nullptr;
    return segments.getSegment(unsigned(index));
}

bool
CE_KeyTimeFeel::evaluate(float time, float &value) const
{
    const unsigned n = keyCount();
    // With keys from 10 to 20, the times 5, 15 and 25 give 10, 15 and 20.
    value = n == 0 ? 0.0f : std::min(std::max(time, keyTime(0)), keyTime(n - 1));
    return true;
}

int
CE_KeyTimeFeel::insertKeyAt(float frame)
{
    // Counted before the insertion, since a key already at that frame is replaced and the number
    // of keys then stays the same. A new flag is put in only when the count has grown.
    const unsigned count = keyCount();
    const unsigned index = insertKeyTime(std::floor(frame + 0.5f));
    // The canvas deselects across its curves; without one, only this curve's flags can be cleared.
    if (getState() && getState()->getCanvas())
        getState()->getCanvas()->deselectAllKeys();
    else
        clearSelection();
    notifyState();
    if (keyCount() > count)
        mySelected.insert(mySelected.begin() + std::min<size_t>(index, mySelected.size()), 0);
    resizeSelection();
    selectKey(int(index), true);
    return int(index);
}

void
CE_KeyTimeFeel::setSegmentInterp(int index, int kind)
{
    FC_BaseStatic &segments = getSegments();
    if (index < 0 || unsigned(index) >= segments.getNumSegments())
        return;
    // A kind that create() makes nothing for leaves the segment unchanged. The curve owns the new
    // segment once setSegment accepts it; when it refuses, the segment is still ours to delete.
    if (FC_Interp *segment = FC_Interp::create(kind))
        if (!segments.setSegment(unsigned(index), segment))
            delete segment;
}

MSG_Message *
CE_KeyTimeFeel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CE_ParmCurveFeel::handleMessage(msg); });
}

// The expression segment is not chosen from this curve's menu.
const MSG_Handlers<CE_KeyTimeFeel> CE_KeyTimeFeel::theSegmentKinds = {
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_CONSTANT>>(UI_ValueName::getTable(),
                                                                     UI_ValueName::SEGMENT_CONSTANT),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_LINEAR>>(UI_ValueName::getTable(),
                                                                   UI_ValueName::SEGMENT_LINEAR),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_EASE>>(UI_ValueName::getTable(),
                                                                 UI_ValueName::SEGMENT_EASE),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_EASEIN>>(UI_ValueName::getTable(),
                                                                   UI_ValueName::SEGMENT_EASEIN),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_EASEOUT>>(UI_ValueName::getTable(),
                                                                    UI_ValueName::SEGMENT_EASEOUT),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_CUBIC>>(UI_ValueName::getTable(),
                                                                  UI_ValueName::SEGMENT_CUBIC),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_BEZIER>>(UI_ValueName::getTable(),
                                                                   UI_ValueName::SEGMENT_BEZIER),
    Handlers::on<&CE_KeyTimeFeel::onSegmentKind<FC_INTERP_QUINTIC>>(UI_ValueName::getTable(),
                                                                    UI_ValueName::SEGMENT_QUINTIC),
};

bool
CE_KeyTimeFeel::onSelectMenu(const UI_ActionSelectMenu &action)
{
    return UI_ValueName::handle(theSegmentKinds, *this, action);
}

void
CE_KeyTimeFeel::setMenuSegmentInterp(int kind)
{
    beginChange();
    setSegmentInterp(myMenuSegment, kind);
    commitChange();
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::onTaken(const UI_Action &)
{
}

void
CE_KeyTimeFeel::onNodeChanged(const OP_Notify &)
{
    reloadFromNode();
    refresh(UI_REFRESH_POSTED);
    notifyState();
}

// --- Pointer and menu ---------------------------------------------------

void
CE_KeyTimeFeel::leftPress(RE_Event &event)
{
    // The press point is kept because leftDrag measures its offsets from here.
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    // The event data packs the picked kind into the top 8 bits and the index into the lower 24:
    // 0x02000005 is kind 2, index 5.
    const int kind = (event.getData() >> 24) & 0xFF;
    const int index = event.getData() & 0xFFFFFF;
    myMoved = false;
    if (event.isCtrlDown())
    {
        beginChange();
        // insertKeyAt leaves the new key as the selected one, so the same press can go on to drag
        // it.
        myPicked = insertKeyAt(myPressFrame);
        commitChange();
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_KEY)
    {
        myPicked = index;
        CEpressKey(canvas, *this, mySelected, index, event.isShiftDown());
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_OUT_HANDLE || kind == CE_CurveLook::PICK_IN_HANDLE)
        startHandleDrag(kind, index);
    else
    {
        beginChange();
        myPicked = 0;
        myDragMode = DRAG_LINE;
        if (canvas)
            canvas->deselectAllKeys();
        // Set after the canvas has cleared its selection, so that all keys of this curve end up
        // selected.
        mySelected.assign(mySelected.size(), 1);
    }
    // leftDrag and leftRelease ignore events unless this grab is held.
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    const float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    switch (myDragMode)
    {
    case DRAG_KEY:
        // The key drag begins with the first movement, so a plain click does not start one.
        if (!myMoved)
        {
            CEbeginKeyDrag(canvas, *this, mySelected, myPicked, event.isShiftDown());
            myMoved = true;
        }
        CEmoveKeys(canvas, *this, df, dv);
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
    {
        // Handle 1 belongs to the segment that starts at the picked key, handle 2 to the one that
        // ends there: key 3 gives segment 3 or 2. Handle 2 of key 0 gives -1, which the test below
        // turns away.
        const int segment = myDragMode == DRAG_HANDLE1 ? myPicked : myPicked - 1;
        if (segment >= 0 && unsigned(segment) < getSegments().getNumSegments())
            dragHandle(getSegments().getSegment(unsigned(segment)), df, dv);
        break;
    }
    default:
        // A drag of the line moves nothing: key values cannot change.
        return;
    }
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::leftRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    // Moved or not, the release sends: every key-time feel commits at the
    // canvas's commit.
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    if (canvas)
        canvas->commitKeyDrag();
    else
        commitIfSelected();
    setGrab(false);
    notifyState();
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeyTimeFeel::rightPress(RE_Event &event)
{
    float frame, value;
    toCurve(event, frame, value);
    const int n = getNumKeys();
    // k becomes the first key after the press, so the press lies in segment k - 1: with keys at 0,
    // 10 and 20, a press at 12 gives k = 2 and segment 1. The tolerance counts a press on a key as
    // in the segment after it.
    int k = 0;
    while (k < n && keyTime(unsigned(k)) <= frame + 0.00001f)
        ++k;
    // A press before the first key or from the last key on is in no segment and opens no menu. A
    // curve with a single key opens it anywhere, for Copy and Paste.
    if (!(n == 1 || (k >= 1 && k < n)))
        return;
    const bool copied = getState() && getState()->getCopiedCurve();
    popupSegmentMenu(event, theMenu, theMenuSize, k - 1,
                     [&](int row) { return isMenuRowEnabled(row, n, copied); });
}

bool
CE_KeyTimeFeel::isMenuEntryEnabled(const char *label) const
{
    return isEntryEnabled(theMenu, theMenuSize, label);
}
