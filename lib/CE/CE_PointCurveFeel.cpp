/*
 * Turns presses and drags on a curve of points into edits of myCurve. leftPress chooses a drag
 * mode and records where the press fell; leftDrag applies the offset from that point according to
 * the mode, and does not commit. mySelected runs parallel to the keys, so code that adds or
 * removes keys must keep its length in step. Edits made in one go, such as a paste or a typed key,
 * end in sendEdit, while deletions commit directly.
 */
#include "CE_PointCurveFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "FC_Curve.h"
#include "FC_Interp.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

typedef MSG_Handlers<CE_PointCurveFeel> Handlers;

const MSG_Handlers<CE_PointCurveFeel> CE_PointCurveFeel::theHandlers = {
    Handlers::on<&CE_PointCurveFeel::onCopy>(UI_Action::getTable(), UI_Action::COPY),
    Handlers::on<&CE_PointCurveFeel::onPaste>(UI_Action::getTable(), UI_Action::PASTE),
    Handlers::on<&CE_PointCurveFeel::onCut>(UI_Action::getTable(), UI_Action::CUT),
};

CE_PointCurveFeel::CE_PointCurveFeel(CE_State *state, int colorIndex)
    : CE_ParmCurveFeel(state, colorIndex), myCurve(UT_Value::FLOAT), myDragCopy(UT_Value::FLOAT)
{
}

CE_PointCurveFeel::~CE_PointCurveFeel()
{
    myContext.reset();
}

void
CE_PointCurveFeel::leftPress(RE_Event &event)
{
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    // The pick data packs the kind in the top 8 bits and the key index in the low 24: 0x02000005
    // gives kind 2, index 5.
    const int kind = (event.getData() >> 24) & 0xFF;
    const int index = event.getData() & 0xFFFFFF;
    myMoved = false;
    if (event.isCtrlDown())
    {
        myPicked = insertPressedKey(myPressFrame);
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_KEY)
    {
        myPicked = index;
        CEpressKey(canvas, *this, mySelected, index, event.isShiftDown());
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_OUT_HANDLE || kind == CE_CurveLook::PICK_IN_HANDLE)
    {
        beginChange();
        startHandleDrag(kind, index);
    }
    else
    {
        beginChange();
        myPicked = 0;
        myDragMode = DRAG_LINE;
        // Deselecting comes first, so that it cannot wipe the flags set next for this curve's
        // keys.
        if (canvas)
            canvas->deselectAllKeys();
        mySelected.assign(mySelected.size(), 1);
        myWholeCurve = true;
    }
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CE_PointCurveFeel::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    // Offsets count from the press, not from the last event, so a pointer that returns to the
    // press point gives zero.
    float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    FC_Curve &curve = myCurve;
    switch (myDragMode)
    {
    case DRAG_LINE:
        if (curve.getNumKeys() == 0)
            curve.setValueAt(UT_Value(value), UT_Frame(0.0f));
        break;
    case DRAG_KEY:
        // The axis lock waits until the drag has begun, since Shift on the first move goes to
        // CEbeginKeyDrag instead.
        if (myMoved && event.isShiftDown() && getState())
        {
            float start, end, top, bottom;
            getState()->getViewport().getTimeRange(start, end);
            getState()->getViewport().getValueRange(top, bottom);
            CElockDragAxis(df, dv, end - start, bottom - top);
        }
        if (!myMoved)
        {
            CEbeginKeyDrag(canvas, *this, mySelected, myPicked, event.isShiftDown());
            myMoved = true;
        }
        CEmoveKeys(canvas, *this, df, dv);
        // The key rows (the keypoint viewer's, the retiming dialog's)
        // follow the keys as they move.
        notifyState();
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
    {
        // The in handle of key 0 would give segment -1, which the test below drops before the cast
        // to unsigned.
        const int segment = myDragMode == DRAG_HANDLE1 ? myPicked : myPicked - 1;
        if (segment >= 0 && unsigned(segment) < curve.getNumSegments())
            dragHandle(curve.getSegment(unsigned(segment)), df, dv);
        break;
    }
    default:
        return;
    }
    refresh(UI_REFRESH_POSTED);
}

void
CE_PointCurveFeel::nodeChanging()
{
    // setParm calls this while the old node is still bound, so no context of that node is carried
    // over to the next.
    myContext.reset();
}

void
CE_PointCurveFeel::resizeSelection(bool keepFlags)
{
    const size_t n = myCurve.getNumKeys();
    // With flags 1, 0, 1 and five keys, keeping them gives 1, 0, 1, 0, 0; otherwise all five are
    // 0.
    if (!keepFlags)
        mySelected.assign(n, 0);
    else
        mySelected.resize(n, 0);
}

bool
CE_PointCurveFeel::removeKeyAt(int index)
{
    if (index < 0 || unsigned(index) >= myCurve.getNumKeys())
        return false;
    myCurve.removeKey(unsigned(index));
    keyRemoved(unsigned(index));
    // Erasing the flag shifts the later ones down as the keys shift, so each flag stays with its
    // own key.
    if (size_t(index) < mySelected.size())
        mySelected.erase(mySelected.begin() + index);
    return true;
}

void
CE_PointCurveFeel::deleteSelected()
{
    if (myCurve.getNumKeys() == 0)
        return;
    bool removed = false;
    // Runs from the last key down, since a removal shifts the indices after it: with keys 0 and 2
    // selected, 2 goes first and 0 is still right.
    for (size_t i = mySelected.size(); i-- > 0;)
    {
        if (!mySelected[i] || i >= myCurve.getNumKeys())
            continue;
        // The change is opened at the first removal, so a call with nothing selected neither opens
        // nor commits one.
        if (!removed)
            beginChange();
        removeKeyAt(int(i));
        removed = true;
    }
    resizeSelection(true);
    if (removed)
        commitChange();
}

void
CE_PointCurveFeel::clearSelection()
{
    mySelected.assign(mySelected.size(), 0);
    myWholeCurve = false;
}

void
CE_PointCurveFeel::selectInBox(int xa, int ya, int xb, int yb)
{
    if (getState())
        CEselectKeysInBox(myCurve, getState()->getViewport(), xa, ya, xb, yb, mySelected);
}

void
CE_PointCurveFeel::saveDragCopy()
{
    beginChange();
    myDragCopy = myCurve;
}

int
CE_PointCurveFeel::getNumKeys() const
{
    return int(myCurve.getNumKeys());
}

void
CE_PointCurveFeel::getKey(int index, float &time, float &value) const
{
    CEgetCurveKey(myCurve, index, time, value);
}

void
CE_PointCurveFeel::setKey(int index, float time, float value)
{
    if (!CEsetCurveKey(myCurve, index, time, value))
        return;
    beginChange();
    sendEdit();
}

void
CE_PointCurveFeel::deleteKey(int index)
{
    beginChange();
    if (removeKeyAt(index))
        resizeSelection(true);
    commitChange();
}

const FC_Interp *
CE_PointCurveFeel::getSegmentInterp(int index) const
{
    if (index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return nullptr;
    return myCurve.getSegment(unsigned(index));
}

float
CE_PointCurveFeel::getConstantValue() const
{
    return myCurve.getDefaultValue().getFloat();
}

bool
CE_PointCurveFeel::evaluate(float time, float &value) const
{
    // Expression segments read the node's parameters.
    pushEvalContext();
    UT_Value out;
    const bool ok = myCurve.evaluate(out, UT_Frame(time));
    popEvalContext();
    // On failure value is left as the caller set it; an integer result is converted, not read as a
    // float.
    if (ok)
        value = out.getType() == UT_Value::INT ? float(out.getInt()) : out.getFloat();
    return ok;
}

bool
CE_PointCurveFeel::getCurveText(UT_CharString &out) const
{
    UT_StrStream stream;
    const bool ok = myCurve.write(stream);
    out = stream.getString() ? stream.getString() : "";
    return ok;
}

void
CE_PointCurveFeel::pushEvalContext() const
{
    myContext.push(getNode());
}

void
CE_PointCurveFeel::popEvalContext() const
{
    myContext.pop();
}

void
CE_PointCurveFeel::sendEdit()
{
    // Storing comes before the commit, so the value the derived feel keeps is current by then. The
    // copy afterwards makes the next drag start from the curve as just edited.
    storeEdit();
    commitChange();
    myDragCopy = myCurve;
    refresh(UI_REFRESH_POSTED);
}

void
CE_PointCurveFeel::takeCurve(const FC_Curve &curve, bool keepSelection)
{
    beginChange();
    myCurve = curve;
    resizeSelection(keepSelection);
    if (!keepSelection)
        myWholeCurve = false;
    sendEdit();
}

MSG_Message *
CE_PointCurveFeel::handleMessage(MSG_Message *msg)
{
    // Messages that the three actions here do not take go on to the base class, which handles the
    // node's notices of deletion and renaming.
    return theHandlers.handle(*this, msg, [&] { return CE_ParmCurveFeel::handleMessage(msg); });
}

void
CE_PointCurveFeel::onCopy(const UI_Action &)
{
    if (getState())
        getState()->setCopiedCurve(&myCurve);
}

void
CE_PointCurveFeel::onPaste(const UI_Action &)
{
    if (const FC_Curve *copied = getState() ? getState()->getCopiedCurve() : nullptr)
        takeCurve(*copied, true);
}

void
CE_PointCurveFeel::onCut(const UI_Action &)
{
}
