/*
 * Edits a private copy of a parameter's curve and keeps it in step with the node. Edits change
 * myCurve, and commitChange posts the whole curve to the node. A change notice from the node runs
 * the other way, copying the parameter's curve over myCurve, so edits not yet committed are lost.
 * Selection flags run parallel to the keys and must be kept at the same count.
 */
#include "CE_CurveFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "COPUI_Action.h"
#include "COPUI_Request.h"
#include "FC_Interp.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_Id.h"
#include "PRM_Parm.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UT_Color.h"
#include "UT_Value.h"

#include <cmath>

typedef MSG_Handlers<CE_CurveFeel> Handlers;

const MSG_Handlers<CE_CurveFeel> CE_CurveFeel::theHandlers = {
    Handlers::on<&CE_CurveFeel::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&CE_CurveFeel::onExprEdit>(COPUI_Action::getTable(), COPUI_Action::EXPREDIT),
    Handlers::on<&CE_CurveFeel::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

CE_CurveFeel::CE_CurveFeel(CE_State *state, int colorIndex) : CE_PointCurveFeel(state, colorIndex)
{
}

CE_CurveFeel::~CE_CurveFeel()
{
    destroySegmentMenu();
}

// Looked up afresh on each call instead of being stored; the result can be null, so callers test
// it.
PRM_Parm *
CE_CurveFeel::getParm() const
{
    OP_Node *node = getNode();
    return node ? node->getParm(PRM_Id(getParmAddress())) : nullptr;
}

void
CE_CurveFeel::reloadFromNode()
{
    if (!getNode())
        return;
    if (PRM_Parm *parm = getParm())
        if (const FC_Curve *curve = parm->getCurve())
            myCurve = *curve;
    // The flags go by key index, so after a change in the number of keys they could mark the wrong
    // ones. Going from 3 keys to 4 clears the selection; a node change that only moves keys keeps
    // it.
    const size_t before = mySelected.size();
    resizeSelection(true);
    if (mySelected.size() != before)
        clearSelection();
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurveFeel::commitChange()
{
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, PRM_Id(getParmAddress()),
                                       myCurve, true),
                 getNodeAddress());
}

void
CE_CurveFeel::moveSelected(float dtime, float dvalue)
{
    CEmoveSelectedKeys(myCurve, myDragCopy, mySelected, myWholeCurve, dtime, dvalue);
}

void
CE_CurveFeel::commitIfSelected()
{
    for (char on : mySelected)
        if (on)
        {
            // One post carries the whole curve, so the first selected key is enough and the loop
            // stops.
            commitChange();
            break;
        }
    myDragCopy = myCurve;
}

void
CE_CurveFeel::setKey(int index, float time, float value)
{
    CE_PointCurveFeel::setKey(index, time, value);
    // The key rows follow.
    notifyState();
}

void
CE_CurveFeel::deleteKey(int index)
{
    CE_PointCurveFeel::deleteKey(index);
    // The key rows follow, as after a key edit.
    notifyState();
}

int
CE_CurveFeel::insertKeyAt(float frame)
{
    // Keys land on whole frames, with halves rounded up: 12.4 gives 12 and 12.5 gives 13.
    const float t = std::floor(frame + 0.5f);
    const unsigned count = myCurve.getNumKeys();
    const unsigned index = myCurve.insertKey(UT_Frame(t), 0);
    if (getState() && getState()->getCanvas())
        getState()->getCanvas()->deselectAllKeys();
    else
        clearSelection();
    notifyState();
    // A flag is added only if the curve really grew; on a frame that already had a key the count
    // stays the same. The position is capped at the end of the flags.
    if (myCurve.getNumKeys() > count)
        mySelected.insert(mySelected.begin() + std::min<size_t>(index, mySelected.size()), 0);
    resizeSelection(true);
    selectKey(int(index), true);
    return int(index);
}

void
CE_CurveFeel::setSegmentInterp(int index, int kind)
{
    // The negative test comes first, because the cast would turn -1 into a huge number.
    if (index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return;
    // If no segment can be created for the kind, the old one stays.
    if (FC_Interp *segment = FC_Interp::create(kind))
        myCurve.setSegment(unsigned(index), segment);
}

MSG_Message *
CE_CurveFeel::handleMessage(MSG_Message *msg)
{
    // Messages without an entry in the table go on to the base class.
    return theHandlers.handle(*this, msg, [&] { return CE_PointCurveFeel::handleMessage(msg); });
}

void
CE_CurveFeel::onNodeChanged(const OP_Notify &)
{
    reloadFromNode();
    // The reload returns early when there is no node, so the refresh is asked for here as well.
    refresh(UI_REFRESH_POSTED);
    notifyState();
}
