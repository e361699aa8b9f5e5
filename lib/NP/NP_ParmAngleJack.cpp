/*
 * Passes its arguments on to NP_ParmJack and adds nothing more.
 */
#include "NP_ParmAngleJack.h"

NP_ParmAngleJack::NP_ParmAngleJack(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_ParmJack(node, parm, state)
{
}

NP_ParmAngleJack::~NP_ParmAngleJack() = default;
