/*
 * Hands its arguments to the number widget, with the last fixed at false.
 */
#include "NP_ParmJack.h"

NP_ParmJack::NP_ParmJack(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_ParmNumber(node, parm, state, false)
{
}

NP_ParmJack::~NP_ParmJack() = default;
