#include "NP_WriteRule.h"

#include "NP_State.h"
#include "OP_Action.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "UT_Frame.h"

bool
NP_WriteRule::subType(const NP_State *state, const PRM_Parm &parm, const UT_Frame &time,
                      int &out)
{
    out = OP_ACTION_SET_PARM;
    if (!state || !parm.getDecl() || !(parm.getDecl()->getFlags() & PRM_FLAG_ANIMATE))
        return true;
    if (state->getAutoKey())
    {
        out = OP_ACTION_ADD_KEY_PARM;
        return true;
    }
    return !parm.isAnimated() || parm.isKeyAt(time);
}
