// The pointer and the segment menu of the animated curve feel.

#include "CE_AnimCurve.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_KeyTimeFeel.h"
#include "CE_State.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"

#include <algorithm>
#include <cstring>

// Ends pointer drags on an animated curve and opens the menu of the segment under the pointer.
// Inserting a key on a press yields an index clamped to zero or more. A release acts only while
// the feel holds the grab: it commits, then clears the drag flags and gives the grab up. A right
// press finds the segment first, and shows no menu if there is none.
int
CE_AnimCurve::insertPressedKey(float frame)
{
    return std::max(0, insertKeyAt(frame));
}

void
CE_AnimCurve::leftRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    if (myMoved)
    {
        // With a canvas the whole key drag is committed there; without one this feel commits its
        // own curve.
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
        myDragCopy = myCurve;
    }
    myMoved = false;
    myWholeCurve = false;
    setGrab(false);
    notifyState();
    refresh(UI_REFRESH_POSTED);
}

void
CE_AnimCurve::rightPress(RE_Event &event)
{
    if (myCurve.getNumKeys() == 0)
        return;
    float frame, value;
    toCurve(event, frame, value);
    int segment = 0;
    if (!CEsegmentMenuAt(myCurve, frame, segment))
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
