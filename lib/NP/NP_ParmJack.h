#ifndef NP_ParmJack_h
#define NP_ParmJack_h

#include "NP_ParmUnary.h"

// The base of the polar and angle jacks: the parameter's row with a
// place-holder text where the jack goes.
class NP_ParmJack : public NP_ParmUnary
{
public:
    // The text is the jack's place-holder (kept, not copied).
    NP_ParmJack(OP_Node *node, PRM_Base *parm, NP_State *state, const char *placeHolder);
    ~NP_ParmJack() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;

private:
    const char *myPlaceHolder;
};

#endif
