/*
 * loadCurve fills the private copy myCurve from the node's parameter, removeKeyIndex changes only
 * that copy, and commitChange posts the whole curve back to the node as a single action.
 */
#include "CE_ShapeFeel.h"

#include "COPUI_Request.h"
#include "FC_CurveTree.h"
#include "OP_Action.h"
#include "OP_ActionSetShape.h"
#include "OP_Node.h"
#include "PRM_Shape.h"
#include "UT_Value.h"

CE_ShapeFeel::CE_ShapeFeel(CE_State *state, int colorIndex)
    : CE_KeyTimeCurve<FC_Shape>(state, colorIndex, FC_Shape(UT_Value::FLOATVEC))
{
}

CE_ShapeFeel::~CE_ShapeFeel() = default;

void
CE_ShapeFeel::removeKeyIndex(unsigned index)
{
    myCurve.removeKey(index);
}

PRM_Base *
CE_ShapeFeel::loadCurve(OP_Node *node)
{
    PRM_Shape *parm = node->getParmShape(PRM_Id(getParmAddress()));
    // A parameter without a curve leaves myCurve as it was, yet the parameter is still returned;
    // only a missing parameter gives null.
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
CE_ShapeFeel::setFromText(const char *line)
{
    return readLine(line, [](const FRD_Value &value) { return FCshapeFromTree(value); });
}
