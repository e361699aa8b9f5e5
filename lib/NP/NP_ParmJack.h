#ifndef NP_ParmJack_h
#define NP_ParmJack_h

#include "NP_ParmUnary.h"

// The polar and angle jacks: the parameter's row with a place-holder text
// where the jack goes.
class NP_ParmJack : public NP_ParmUnary
{
public:
    // polar: the polar jack, else the angle jack.
    NP_ParmJack(OP_Node *node, PRM_Base *parm, NP_State *state, bool polar);
    ~NP_ParmJack() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override
    {
        return myPolar ? "NP_ParmPolarJack" : "NP_ParmAngleJack";
    }

private:
    bool myPolar;
};

#endif
