#include "CIV_ParmChange.h"

#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "PRM_Parm.h"

int
CIV_ParmChange::choose(const OP_Node *node, const CIV_State *state, const PRM_Id &parm,
                       const UT_Frame &time)
{
    const PRM_Parm *p = node && state ? node->getParm(parm) : nullptr;
    if (!p)
        return NOTHING;
    // An animatable parameter (bit 0 of its declaration flags) takes keys.
    if (p->isAnimatable() && state->getAutoKey(-1))
        return p->isKeyAt(time) ? int(OP_ACTION_SET_PARM) : int(OP_ACTION_ADD_KEY_PARM);
    if (p->isAnimated())
        return p->isKeyAt(time) ? int(OP_ACTION_SET_PARM) : int(NOTHING);
    return OP_ACTION_SET_PARM;
}

void
CIV_ParmChange::setParm(const MSG_Address &sender, OP_Node *node, const CIV_State *state,
                        const PRM_Id &parm, const UT_Value &value, const UT_Frame &time,
                        bool sendNow)
{
    const int code = choose(node, state, parm, time);
    if (code == NOTHING)
        return;
    CIV_UndoBloc::deliver(sender, node->getAddress(),
                          new OP_ActionParmSet(sender, code, parm, time, value, true), sendNow);
}

void
CIV_ParmChange::setCurve(const MSG_Address &sender, OP_Node *node, const PRM_Id &parm,
                         const FC_Curve &curve, bool sendNow)
{
    if (!node)
        return;
    CIV_UndoBloc::deliver(sender, node->getAddress(),
                          new OP_ActionSetCurve(sender, OP_ACTION_SET_PARM_CURVE, parm, curve, true),
                          sendNow);
}

bool
CIV_ParmChange::canSetParm(const OP_Node *node, const CIV_State *state, const PRM_Id &parm)
{
    const PRM_Parm *p = node && state ? node->getParm(parm) : nullptr;
    if (!p)
        return false;
    if (state->getAutoKey(-1))
        return true;
    if (p->isAnimated())
        return p->isKeyAt(state->getCurrentTime());
    return true;
}
