#include "CE_PointCurveFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "FC_Curve.h"
#include "FC_Interp.h"
#include "RE_Event.h"

void
CE_PointCurveFeel::leftPress(RE_Event &event)
{
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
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
    float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
    FC_Curve &curve = getEditedCurve();
    switch (myDragMode)
    {
    case DRAG_LINE:
        if (curve.getNumKeys() == 0)
            curve.setValueAt(UT_Value(value), UT_Frame(0.0f));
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
        // The key rows (the keypoint viewer's, the retiming dialog's)
        // follow the keys as they move.
        notifyState();
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
    {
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
