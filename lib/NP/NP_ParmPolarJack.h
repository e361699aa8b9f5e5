#ifndef NP_ParmPolarJack_h
#define NP_ParmPolarJack_h

#include "NP_ParmJack.h"

// The polar jack: its value in a number field with its slider.
class NP_ParmPolarJack : public NP_ParmJack
{
public:
    NP_ParmPolarJack(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmPolarJack() override;

    const char *getClassName() const override { return "NP_ParmPolarJack"; }
};

#endif
