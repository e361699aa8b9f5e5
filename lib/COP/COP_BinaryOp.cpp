/*
 * Builds the steps of a node that blends two images, both of which must be connected and pass the
 * base class's checks and the channel comparison. cook takes the two input steps, puts a
 * premultiply step after those whose toggle is on, and joins them with the operation from
 * newBlendOp.
 */
#include "COP_BinaryOp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BinaryOp.h"
#include "IM_Context.h"
#include "IM_Premultiply.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Value.h"

COP_BinaryOp::COP_BinaryOp(const char *name, OP_Node *parent, OP_Operator *op, bool hasPremult)
    : COP_Node(name, parent, op), myHasPremult(hasPremult)
{
}

COP_BinaryOp::~COP_BinaryOp() = default;

const char *
COP_BinaryOp::getInputLabel(unsigned index) const
{
    return index == 0 ? "A Image" : "B Image";
}

bool
COP_BinaryOp::checkInputs(const IM_Context &context)
{
    // The channels are compared only when the base class's check has passed.
    return COP_Node::checkInputs(context) && checkSameChannels(context);
}

EXEC_ProcessNode *
COP_BinaryOp::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *a = getInputOp(0, context, list);
    EXEC_ProcessNode *b = getInputOp(1, context, list);
    if (!a || !b)
        return nullptr;
    UT_Value premultA(0), premultB(0);
    // A node type without toggles skips the evaluation, and its two values stay 0.
    if (myHasPremult && (!evalValue("premultiply_a", premultA, context.getFrame()) ||
                         !evalValue("premultiply_b", premultB, context.getFrame())))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Made only after the inputs and toggles are in hand, so the early returns above have no
    // operation to dispose of.
    IM_BinaryOp *op = newBlendOp(context);
    if (!op)
        return nullptr;
    if (myHasPremult)
    {
        // Either input can get a premultiply step here, whereas COP_BinaryComp adds one for its
        // main input only.
        if (COP_ParmStd::isOn(premultA))
            a = addStep(list, new IM_Premultiply, {a});
        if (COP_ParmStd::isOn(premultB))
            b = addStep(list, new IM_Premultiply, {b});
    }
    EXEC_ProcessNode *step = addStep(list, op, {a, b});
    cacheStep(step, context, false);
    return step;
}

void
COP_BinaryOp::addPremultiplyParms(PRM_DeclList *list, bool addA, const char *labelA, bool addB,
                                  const char *labelB)
{
    if (!list)
        return;
    if (addA)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply_a", labelA),
                              *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    // Both toggles start off; in COP_BinaryComp the one for B starts on.
    if (addB)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply_b", labelB),
                              *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
}
