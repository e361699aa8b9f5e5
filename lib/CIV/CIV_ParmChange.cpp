/*
 * Decides whether an on-image edit may go out, and as which action. choose is the gate for values:
 * parmRequest builds its message from the returned code, and canSetParm asks the same question
 * without building one. curveRequest does not pass through it and needs only a node.
 */
#include "CIV_ParmChange.h"

#include "CIV_State.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "OP_Parameters.h"
#include "PRM_Parm.h"

int
CIV_ParmChange::choose(const OP_Node *node, const CIV_State *state, const PRM_Id &parm,
                       const UT_Frame &time)
{
    const PRM_Parm *p = node && state ? node->getParm(parm) : nullptr;
    if (!p)
        return NOTHING;
    const int code = OP_Parameters::valueEditAction(*p, state->getAutoKey(-1), time);
    // The rule's refusal is folded into NOTHING, so callers have one value to test.
    return code == OP_Parameters::EDIT_REFUSED ? int(NOTHING) : code;
}

MSG_Message *
CIV_ParmChange::parmRequest(const MSG_Address &sender, const OP_Node *node,
                            const CIV_State *state, const PRM_Id &parm, const UT_Value &value,
                            const UT_Frame &time)
{
    const int code = choose(node, state, parm, time);
    if (code == NOTHING)
        return nullptr;
    return new OP_ActionParmSet(sender, code, parm, time, value, true);
}

MSG_Message *
CIV_ParmChange::curveRequest(const MSG_Address &sender, const OP_Node *node, const PRM_Id &parm,
                             const FC_Curve &curve)
{
    if (!node)
        return nullptr;
    return new OP_ActionSetCurve(sender, OP_ACTION_SET_PARM_CURVE, parm, curve, true);
}

bool
CIV_ParmChange::canSetParm(const OP_Node *node, const CIV_State *state, const PRM_Id &parm)
{
    // The state is tested here because its current time is read before choose can make its own
    // null check.
    return state && choose(node, state, parm, state->getCurrentTime()) != NOTHING;
}
