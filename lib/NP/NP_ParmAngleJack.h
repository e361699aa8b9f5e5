#ifndef NP_ParmAngleJack_h
#define NP_ParmAngleJack_h

#include "NP_ParmJack.h"

// The angle jack: an angle in degrees in a number field with its slider.
class NP_ParmAngleJack : public NP_ParmJack
{
public:
    NP_ParmAngleJack(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmAngleJack() override;

    const char *getClassName() const override { return "NP_ParmAngleJack"; }
};

#endif
