#include "CE_ShapeFeel.h"

#include "CE_CurveLineReader.h"
#include "COPUI_Request.h"
#include "FC_CurveTree.h"
#include "OP_Action.h"
#include "OP_ActionSetShape.h"
#include "OP_Node.h"
#include "PRM_Shape.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <memory>

CE_ShapeFeel::CE_ShapeFeel(CE_State *state, int colorIndex)
    : CE_KeyTimeFeel(state, colorIndex), myCurve(UT_Value::FLOATVEC),
      myDragCopy(UT_Value::FLOATVEC)
{
}

CE_ShapeFeel::~CE_ShapeFeel() = default;

float
CE_ShapeFeel::keyTime(unsigned index) const
{
    return float(myCurve.getKey(index).getTime());
}

void
CE_ShapeFeel::moveKeyTime(unsigned index, float time)
{
    myCurve.moveKey(index, UT_Frame(time));
}

void
CE_ShapeFeel::restoreTimes()
{
    if (myDragCopy.getNumKeys() != myCurve.getNumKeys())
        return;
    for (unsigned i = 0; i < myCurve.getNumKeys(); ++i)
        myCurve.getKey(i).setTime(myDragCopy.getKey(i).getTime());
}

unsigned
CE_ShapeFeel::insertKeyTime(float time)
{
    return myCurve.insertKey(UT_Frame(time), FC_BaseStatic::SPLIT_REPLACE);
}

void
CE_ShapeFeel::removeKeyIndex(unsigned index)
{
    myCurve.removeKey(index);
}

PRM_Base *
CE_ShapeFeel::loadCurve(OP_Node *node)
{
    PRM_Shape *parm = node->getParmShape(PRM_Id(getParmAddress()));
    if (parm && parm->getCurve())
        myCurve = *parm->getCurve();
    return parm;
}

void
CE_ShapeFeel::commitChange()
{
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE,
                                       PRM_Id(getParmAddress()), &myCurve, true),
                 getNodeAddress());
}

bool
CE_ShapeFeel::getCurveText(UT_CharString &out) const
{
    UT_StrStream stream;
    const bool ok = myCurve.write(stream);
    out = stream.getString() ? stream.getString() : "";
    return ok;
}

bool
CE_ShapeFeel::setFromText(const char *line)
{
    if (!getNode())
        return false;
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    CE_CurveLineReader reader;
    std::unique_ptr<FC_Shape> curve;
    if (reader.readLine(line))
        if (const FRD_Value *value = reader.getSingleValue())
            curve.reset(FCshapeFromTree(*value));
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
