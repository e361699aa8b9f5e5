// The pointer, the segment menu and the expression editor of the value
// curve feel.

#include "CE_CurveFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_State.h"
#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "EE_ExprEditor.h"
#include "FC_Interp.h"
#include "OP_Node.h"
#include "PRM_Id.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ValueName.h"
#include "UI_MenuPopper.h"

#include <cstring>

// Runs insertKeyAt as an edit of its own: beginChange comes before the curve is touched and
// commitChange after, so the new key is sent at once and not held back until the button is
// released. The index goes back to the caller, which can then treat the key like one that was
// already there.
int
CE_CurveFeel::insertPressedKey(float frame)
{
    beginChange();
    const int key = insertKeyAt(frame);
    commitChange();
    return key;
}

// Ends a drag. The release point is compared with the press point, not with the last drag step, so
// a plain click, or a drag that comes back exactly to where it began, commits nothing. The grab,
// the notification and the refresh are still dealt with in those cases.
void
CE_CurveFeel::leftRelease(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    if (myDragMode == DRAG_KEY)
        myMoved = false;
    if (frame != myPressFrame || value != myPressValue)
    {
        CE_AbsCurves *canvas = getState() ? getState()->getCanvas() : nullptr;
        if (myDragMode == DRAG_KEY)
        {
            // A key drag can have moved selected keys on other shown curves too, so the canvas
            // commits it for them. Without a canvas this feel commits for itself.
            if (canvas)
                canvas->commitKeyDrag();
            else
                commitIfSelected();
        }
        else
        {
            commitChange();
            // The copy is renewed after the commit, so that the next drag counts its offsets from
            // the curve as it now stands.
            myDragCopy = myCurve;
        }
    }
    setGrab(false);
    notifyState();
    refresh(UI_REFRESH_POSTED);
    myWholeCurve = false;
}

void
CE_CurveFeel::rightPress(RE_Event &event)
{
    openSegmentMenu(event);
}

void
CE_CurveFeel::openSegmentMenu(RE_Event &event)
{
    float frame, value;
    toCurve(event, frame, value);
    int segment = 0;
    if (!CEsegmentMenuAt(myCurve, frame, segment))
        return;
    // Kind 0 stands for no interpolation. No conversion row carries 0, so with no segment to
    // compare against, none of the rows is ruled out as the current kind.
    const FC_Interp *interp = getSegmentInterp(segment);
    const int kind = interp ? interp->getType() : 0;
    const bool copied = getState() && getState()->getCopiedCurve();
    const int n = getNumKeys();
    // The row test captures n, kind and copied by reference, so it may be called only while this
    // function is still running.
    popupSegmentMenu(event, theCESegmentMenu, theCESegmentMenuSize, segment,
                     [&](int row) { return CEsegmentMenuEnabled(row, n, kind, copied); });
}

bool
CE_CurveFeel::isMenuEntryEnabled(const char *label) const
{
    return isEntryEnabled(theCESegmentMenu, theCESegmentMenuSize, label);
}

// Deletes the expression editor. Setting the pointer to null lets openExprEditor make a new one
// later and makes a second call harmless.
void
CE_CurveFeel::destroySegmentMenu()
{
    delete myExprEditor;
    myExprEditor = nullptr;
}

// Ties each value name to an instance of onSegmentKind with its kind fixed at compile time. A
// further conversion needs an entry here as well as its row in theCESegmentMenu.
const MSG_Handlers<CE_CurveFeel> CE_CurveFeel::theSegmentKinds = {
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_CONSTANT>>(UI_ValueName::getTable(),
                                                                                     UI_ValueName::SEGMENT_CONSTANT),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_LINEAR>>(UI_ValueName::getTable(),
                                                                                   UI_ValueName::SEGMENT_LINEAR),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_EASE>>(UI_ValueName::getTable(),
                                                                                 UI_ValueName::SEGMENT_EASE),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_EASEIN>>(UI_ValueName::getTable(),
                                                                                   UI_ValueName::SEGMENT_EASEIN),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_EASEOUT>>(UI_ValueName::getTable(),
                                                                                    UI_ValueName::SEGMENT_EASEOUT),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_CUBIC>>(UI_ValueName::getTable(),
                                                                                  UI_ValueName::SEGMENT_CUBIC),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_BEZIER>>(UI_ValueName::getTable(),
                                                                                   UI_ValueName::SEGMENT_BEZIER),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_QUINTIC>>(UI_ValueName::getTable(),
                                                                                    UI_ValueName::SEGMENT_QUINTIC),
    MSG_Handlers<CE_CurveFeel>::on<&CE_CurveFeel::onSegmentKind<FC_INTERP_EXPRESSION>>(UI_ValueName::getTable(),
                                                                                       UI_ValueName::SEGMENT_EXPRESSION),
};

void
CE_CurveFeel::onSelectMenu(const UI_ActionSelectMenu &action)
{
    UI_ValueName::handle(theSegmentKinds, *this, action);
}

// Converts the segment in myMenuSegment as one edit, with beginChange before the curve changes and
// commitChange after it.
void
CE_CurveFeel::setMenuSegmentInterp(int kind)
{
    beginChange();
    setSegmentInterp(myMenuSegment, kind);
    commitChange();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurveFeel::onExprEdit(const COPUI_Action &)
{
    openExprEditor();
}

// The editor is made on first use and kept, so later calls only give it a new target. Making it
// needs the environment for its project; without one, and with no editor yet, nothing opens.
void
CE_CurveFeel::openExprEditor()
{
    COPUI_Environment *environment = getState() ? getState()->getEnvironment() : nullptr;
    if (!myExprEditor && environment)
        myExprEditor = new EE_ExprEditor(getScreen(), environment->getProject());
    if (!myExprEditor)
        return;
    OP_Node *node = getNode();
    PRM_Base *parm = node ? node->findParm(PRM_Id(getParmAddress())) : nullptr;
    // The segment can be -1: a right press before the key of a one-key curve opens the menu with 0
    // - 1. The check keeps such an index away from getKey.
    if (!parm || myMenuSegment < 0 || myMenuSegment >= getNumKeys())
        return;
    float time, value;
    getKey(myMenuSegment, time, value);
    // The target frame is the time of the key that starts the segment. It is set before the editor
    // opens.
    myExprEditor->setTarget(parm, node, UT_Frame(time));
    myExprEditor->setOpen(true);
}
