#ifndef NP_ParmJack_h
#define NP_ParmJack_h

#include "NP_ParmNumber.h"

// The base of the polar and angle jacks: the parameter's row with the
// value's number field and slider, so that the value can be read and typed.
class NP_ParmJack : public NP_ParmNumber
{
public:
    NP_ParmJack(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmJack() override;
};

#endif
