/*
 * Chooses the request sub-type for a value edit, or refuses the edit.
 */
#include "NP_WriteRule.h"

#include "NP_State.h"
#include "OP_Action.h"
#include "OP_Parameters.h"
#include "PRM_Parm.h"
#include "UT_Frame.h"

bool
NP_WriteRule::subType(const NP_State *state, const PRM_Parm &parm, const UT_Frame &time,
                      int &out)
{
    // Set before the refusal test, so after a refusal it still holds this default: callers must
    // check the result first.
    out = OP_ACTION_SET_PARM;
    if (!state)
        return true;
    const int action = OP_Parameters::valueEditAction(parm, state->getAutoKey(), time);
    if (action == OP_Parameters::EDIT_REFUSED)
        return false;
    out = action;
    return true;
}
