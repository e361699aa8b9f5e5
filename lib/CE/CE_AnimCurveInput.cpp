// The pointer and the segment menu of the animated curve feel.

#include "CE_AnimCurve.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_KeyTimeFeel.h"
#include "CE_State.h"
#include "FC_Interp.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"

#include <algorithm>
#include <cstring>

void
CE_AnimCurve::leftPress(RE_Event &event)
{
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    const int kind = (event.getData() >> 24) & 0xFF;
    const int index = event.getData() & 0xFFFFFF;
    myMoved = false;
    if (event.isCtrlDown())
    {
        myPicked = std::max(0, insertKeyAt(myPressFrame));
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
        if (canvas)
            canvas->deselectAllKeys();
        mySelected.assign(mySelected.size(), 1);
        myWholeCurve = true;
    }
    setGrab(true);
    refresh(2);
}

void
CE_AnimCurve::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    switch (myDragMode)
    {
    case DRAG_LINE:
        if (myShownCurve.getNumKeys() == 0)
            myShownCurve.setValueAt(UT_Value(value), UT_Frame(0.0f));
        break;
    case DRAG_KEY:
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
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
    {
        const int segment = myDragMode == DRAG_HANDLE1 ? myPicked : myPicked - 1;
        if (segment >= 0 && unsigned(segment) < myShownCurve.getNumSegments())
            dragHandle(myShownCurve.getSegment(unsigned(segment)), df, dv);
        break;
    }
    default:
        return;
    }
    refresh(2);
}

void
CE_AnimCurve::leftRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    if (myMoved)
    {
        CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
        if (canvas)
            canvas->commitKeyDrag();
        else
            commitIfSelected();
    }
    if (myDragMode == DRAG_LINE || myDragMode == DRAG_HANDLE1 || myDragMode == DRAG_HANDLE2)
    {
        // Whether or not the pointer moved: the press opened a change.
        setValueAtFrame(false);
        commitChange();
        myDragCopy = myShownCurve;
    }
    myMoved = false;
    myWholeCurve = false;
    setGrab(false);
    notifyState();
    refresh(2);
}

void
CE_AnimCurve::rightPress(RE_Event &event)
{
    if (myShownCurve.getNumKeys() == 0)
        return;
    float frame, value;
    toCurve(event, frame, value);
    int segment = 0;
    if (!CEsegmentMenuAt(myShownCurve, frame, segment))
        return;
    const bool copied = getState() && getState()->getCopiedCurve();
    const int n = getNumKeys();
    popupSegmentMenu(event, CE_KeyTimeFeel::theMenu, CE_KeyTimeFeel::theMenuSize, segment,
                     [&](int row) { return CE_KeyTimeFeel::isMenuRowEnabled(row, n, copied); });
}

bool
CE_AnimCurve::isMenuEntryEnabled(const char *label) const
{
    return isEntryEnabled(CE_KeyTimeFeel::theMenu, CE_KeyTimeFeel::theMenuSize, label);
}
