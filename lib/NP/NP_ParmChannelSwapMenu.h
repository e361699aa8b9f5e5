#ifndef NP_ParmChannelSwapMenu_h
#define NP_ParmChannelSwapMenu_h

#include "NP_ParmChannelMenu.h"

// The source of one channel of a channel swap: the two constants and the
// channels of every connected input (of input 1 alone in the single-input
// variant), built from the inputs' channel counts once per rebuild.
class NP_ParmChannelSwapMenu : public NP_ParmChannelMenu
{
public:
    NP_ParmChannelSwapMenu(OP_Node *node, PRM_Base *parm, NP_State *state, bool singleInput);
    ~NP_ParmChannelSwapMenu() override;

    NP_parmMenuChoices *createChoices() override;
    const char *getClassName() const override { return "NP_ParmChannelSwapMenu"; }

    bool isSingleInput() const { return mySingle; }

private:
    bool mySingle;
};

#endif
