// The pointer and the segment menu of the animated curve feel.

#include "CE_AnimCurve.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_KeyTimeFeel.h"
#include "CE_State.h"
#include "CMD_Manager.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"

#include <algorithm>
#include <cstring>

void
CE_AnimCurve::toCurve(RE_Event &event, float &frame, float &value) const
{
    frame = value = 0.0f;
    if (myState)
        myState->getViewport().fromPixel(event.getX(), event.getY(), frame, value);
}

bool
CE_AnimCurve::holdsGrab() const
{
    return getGrabFeel() == this;
}

void
CE_AnimCurve::leftPress(RE_Event &event)
{
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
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
        if (event.isShiftDown())
            toggleKeySelection(index);
        else if (!isKeySelected(index))
        {
            if (canvas)
                canvas->deselectAllKeys();
            else
                clearSelection();
            selectKey(index, true);
        }
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_OUT_HANDLE || kind == CE_CurveLook::PICK_IN_HANDLE)
    {
        beginChange();
        myPicked = index;
        myDragMode = kind == CE_CurveLook::PICK_OUT_HANDLE ? DRAG_HANDLE1 : DRAG_HANDLE2;
        const bool first = myDragMode == DRAG_HANDLE1;
        const FC_Interp *interp = getSegmentInterp(first ? index : index - 1);
        myHandleStart1 = myHandleStart2 = 0.0f;
        if (const auto *b = dynamic_cast<const FC_Bezier *>(interp))
        {
            myHandleStart1 = first ? b->getHandle1X() : b->getHandle2X();
            myHandleStart2 = first ? b->getHandle1Y() : b->getHandle2Y();
        }
        else if (const auto *q = dynamic_cast<const FC_Quintic *>(interp))
        {
            myHandleStart1 = first ? q->getStartCurvature() : q->getEndCurvature();
            myHandleStart2 = first ? q->getStartSlope() : q->getEndSlope();
        }
        else if (const auto *c = dynamic_cast<const FC_Cubic *>(interp))
            myHandleStart2 = first ? c->getStartSlope() : c->getEndSlope();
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
CE_AnimCurve::dragHandle(float df, float dv)
{
    const bool first = myDragMode == DRAG_HANDLE1;
    const int segment = first ? myPicked : myPicked - 1;
    if (segment < 0 || unsigned(segment) >= myShownCurve.getNumSegments())
        return;
    float f0, f1, v;
    getKey(segment, f0, v);
    getKey(segment + 1, f1, v);
    const float span = f1 - f0;
    const float fraction = myHandleStart1 + (span != 0.0f ? df / span : 0.0f);
    FC_Interp *interp = myShownCurve.getSegment(unsigned(segment));
    if (auto *b = dynamic_cast<FC_Bezier *>(interp))
    {
        const float x = std::min(std::max(fraction, 0.0f), 1.0f);
        if (first)
            b->setHandle1(x, myHandleStart2 + dv);
        else
            b->setHandle2(x, myHandleStart2 + dv);
    }
    else if (auto *q = dynamic_cast<FC_Quintic *>(interp))
    {
        if (first)
        {
            q->setStartCurvature(fraction);
            q->setStartSlope(myHandleStart2 + dv);
        }
        else
        {
            q->setEndCurvature(fraction);
            q->setEndSlope(myHandleStart2 + dv);
        }
    }
    else if (auto *c = dynamic_cast<FC_Cubic *>(interp))
    {
        if (first)
            c->setStartSlope(myHandleStart2 + 0.2f * dv);
        else
            c->setEndSlope(myHandleStart2 + 0.2f * dv);
    }
}

void
CE_AnimCurve::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
    switch (myDragMode)
    {
    case DRAG_LINE:
        if (myShownCurve.getNumKeys() == 0)
            myShownCurve.setValueAt(UT_Value(value), UT_Frame(0.0f));
        break;
    case DRAG_KEY:
        if (myMoved && event.isShiftDown() && myState)
        {
            float start, end, top, bottom;
            myState->getViewport().getTimeRange(start, end);
            myState->getViewport().getValueRange(top, bottom);
            CElockDragAxis(df, dv, end - start, bottom - top);
        }
        if (!myMoved)
        {
            if (canvas)
                canvas->beginKeyDrag();
            else
                saveDragCopy();
            if (myShownCurve.getNumKeys() > 0)
            {
                if (event.isShiftDown())
                    toggleKeySelection(myPicked);
                else if (!isKeySelected(myPicked))
                {
                    if (canvas)
                        canvas->deselectAllKeys();
                    else
                        clearSelection();
                    selectKey(myPicked, true);
                }
            }
            myMoved = true;
        }
        if (canvas)
            canvas->moveSelectedKeys(df, dv);
        else
            moveSelected(df, dv);
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
        dragHandle(df, dv);
        break;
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
        CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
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
    openSegmentMenu(event);
}

void
CE_AnimCurve::rightRelease(RE_Event &event)
{
    if (myPopper)
        myPopper->release(event);
    myDragMode = DRAG_NONE;
}

void
CE_AnimCurve::openSegmentMenu(RE_Event &event)
{
    if (myShownCurve.getNumKeys() == 0)
        return;
    float frame, value;
    toCurve(event, frame, value);
    int segment = 0;
    if (!CEsegmentMenuAt(myShownCurve, frame, segment))
        return;
    const int size = CE_KeyTimeFeel::theMenuSize;
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        myItems.assign(size_t(size), nullptr);
        for (int i = 0; i < size; ++i)
        {
            const CE_KeyTimeFeel::MenuRow &row = CE_KeyTimeFeel::theMenu[i];
            if (!row.label)
                myMenu->addSeparator();
            else if (CMD_Command *command =
                         commands ? commands->findCommand(nullptr, row.command) : nullptr)
                myItems[size_t(i)] = myMenu->addItem(row.label, command);
        }
    }
    const bool copied = myState && myState->getCopiedCurve();
    for (int i = 0; i < size; ++i)
        if (SI_Button *item = myItems[size_t(i)])
            item->setEnabled(CE_KeyTimeFeel::isMenuRowEnabled(i, getNumKeys(), copied));
    myMenuSegment = segment;
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, UI_MenuPopper::AT_POINTER);
    if (!myPopper->isOpen())
    {
        myDragMode = DRAG_MENU;
        myPopper->popup(myMenu, event);
    }
}

bool
CE_AnimCurve::isMenuEntryEnabled(const char *label) const
{
    for (int i = 0; i < CE_KeyTimeFeel::theMenuSize && size_t(i) < myItems.size(); ++i)
    {
        const char *row = CE_KeyTimeFeel::theMenu[i].label;
        if (row && std::strcmp(row, label) == 0)
            return myItems[size_t(i)] && myItems[size_t(i)]->isEnabled();
    }
    return false;
}

void
CE_AnimCurve::destroySegmentMenu()
{
    delete myPopper;
    myPopper = nullptr;
    delete myMenu;
    myMenu = nullptr;
    myItems.clear();
}
