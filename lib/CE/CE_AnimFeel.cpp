#include "CE_AnimFeel.h"

#include "CE_CurveLineReader.h"
#include "COPUI_Request.h"
#include "FC_CurveTree.h"
#include "OP_Action.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_Node.h"
#include "PRM_AnimCurve.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <memory>

CE_AnimFeel::CE_AnimFeel(CE_State *state, int colorIndex)
    : CE_KeyTimeFeel(state, colorIndex), myCurve(1), myDragCopy(1)
{
}

CE_AnimFeel::~CE_AnimFeel() = default;

float
CE_AnimFeel::keyTime(unsigned index) const
{
    return float(myCurve.getKey(index).getTime());
}

void
CE_AnimFeel::moveKeyTime(unsigned index, float time)
{
    myCurve.moveKey(index, UT_Frame(time));
}

void
CE_AnimFeel::restoreTimes()
{
    if (myDragCopy.getNumKeys() != myCurve.getNumKeys())
        return;
    for (unsigned i = 0; i < myCurve.getNumKeys(); ++i)
        myCurve.getKey(i).setTime(myDragCopy.getKey(i).getTime());
}

unsigned
CE_AnimFeel::insertKeyTime(float time)
{
    return myCurve.insertKey(UT_Frame(time), FC_BaseStatic::SPLIT_REPLACE);
}

void
CE_AnimFeel::removeKeyIndex(unsigned index)
{
    // A key of the animated curve, not a point of the curves it holds.
    myCurve.FC_Curve::removeKey(index);
}

PRM_Base *
CE_AnimFeel::loadCurve(OP_Node *node)
{
    auto *parm = dynamic_cast<PRM_AnimCurve *>(node->findParm(PRM_Id(getParmAddress())));
    if (parm && parm->getCurve())
        myCurve = *parm->getCurve();
    return parm;
}

void
CE_AnimFeel::commitChange()
{
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionSetAnimCurve(getAddress(), OP_ACTION_SET_PARM_ANIM_CURVE,
                                           PRM_Id(getParmAddress()), &myCurve, true),
                 getNodeAddress());
}

bool
CE_AnimFeel::getCurveText(UT_CharString &out) const
{
    UT_StrStream stream;
    const bool ok = myCurve.write(stream);
    out = stream.getString() ? stream.getString() : "";
    return ok;
}

bool
CE_AnimFeel::setFromText(const char *line)
{
    if (!getNode())
        return false;
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    CE_CurveLineReader reader;
    std::unique_ptr<FC_AnimCurve> curve;
    if (reader.readLine(line))
        if (const FRD_Value *value = reader.getSingleValue())
            curve.reset(FCanimCurveFromTree(*value, myCurve.getDimension()));
    UT_ErrorMgr::get()->popErrorList();
    if (!curve)
        return true;
    beginChange();
    myCurve = *curve;
    resizeSelection();
    clearSelection();
    commitChange();
    copyToDrag();
    refresh(2);
    return true;
}
