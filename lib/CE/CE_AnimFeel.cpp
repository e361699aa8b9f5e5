/*
 * Copies an animated curve from a node's parameter into myCurve, and posts the whole of myCurve
 * back as one action on commit. Text input takes the same curve's dimension as its guide.
 */
#include "CE_AnimFeel.h"

#include "COPUI_Request.h"
#include "FC_CurveTree.h"
#include "OP_Action.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_Node.h"
#include "PRM_AnimCurve.h"

CE_AnimFeel::CE_AnimFeel(CE_State *state, int colorIndex)
    : CE_KeyTimeCurve<FC_AnimCurve>(state, colorIndex, FC_AnimCurve(1))
{
}

CE_AnimFeel::~CE_AnimFeel() = default;

void
CE_AnimFeel::removeKeyIndex(unsigned index)
{
    // A key of the animated curve, not a point of the curves it holds.
    myCurve.FC_Curve::removeKey(index);
}

PRM_Base *
CE_AnimFeel::loadCurve(OP_Node *node)
{
    // A parameter that is missing or of another type gives null and leaves myCurve as it was. The
    // node itself must not be null.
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
CE_AnimFeel::setFromText(const char *line)
{
    // Read before parsing starts, so the line is interpreted with the dimension of the curve held
    // now.
    const int dimension = myCurve.getDimension();
    return readLine(line, [dimension](const FRD_Value &value) {
        return FCanimCurveFromTree(value, dimension);
    });
}
