/*
 * Builds a jack's controls wholly through NP_ParmJack, adding no steps here.
 */
#include "NP_ParmPolarJack.h"

NP_ParmPolarJack::NP_ParmPolarJack(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_ParmJack(node, parm, state)
{
}

NP_ParmPolarJack::~NP_ParmPolarJack() = default;
