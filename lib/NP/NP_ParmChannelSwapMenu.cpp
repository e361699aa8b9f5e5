/*
 * Reuses the channel menu's sending and selecting by token and replaces only the choices.
 */
#include "NP_ParmChannelSwapMenu.h"

#include "NP_parmSwapMenuChoices.h"
#include "PRM_Decl.h"

// The 1 merely fills the base class's input number, which createChoices here does not use.
NP_ParmChannelSwapMenu::NP_ParmChannelSwapMenu(OP_Node *node, PRM_Base *parm, NP_State *state,
                                               bool singleInput)
    : NP_ParmChannelMenu(node, parm, state, 1), mySingle(singleInput)
{
}

NP_ParmChannelSwapMenu::~NP_ParmChannelSwapMenu() = default;

NP_parmMenuChoices *
NP_ParmChannelSwapMenu::createChoices()
{
    return new NP_parmSwapMenuChoices(getNode(), getDecl() ? getDecl()->getChoices() : nullptr,
                                      getParm(), mySingle);
}
