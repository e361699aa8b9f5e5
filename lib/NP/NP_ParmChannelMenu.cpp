/*
 * Keeps a menu of channels in step with a node's input and matches menu and parameter by token,
 * not by position. choiceSelected sends the chosen entry's token; on the way back storedToken
 * turns the parameter's integer into a token and selectToken looks for it among the current
 * choices.
 */
#include "NP_ParmChannelMenu.h"

#include "NP_parmChannelMenuChoices.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <string>

NP_ParmChannelMenu::NP_ParmChannelMenu(OP_Node *node, PRM_Base *parm, NP_State *state,
                                       int input)
    : NP_ParmMenu(node, parm, state), myInput(input)
{
}

NP_ParmChannelMenu::~NP_ParmChannelMenu() = default;

NP_parmMenuChoices *
NP_ParmChannelMenu::createChoices()
{
    // Inputs count from 1 in this class and from 0 in the choices, so input 2 is passed as 1.
    return new NP_parmChannelMenuChoices(
        getNode(), getDecl() ? getDecl()->getChoices() : nullptr, getParm(), myInput - 1);
}

void
NP_ParmChannelMenu::choiceSelected()
{
    NP_parmMenuChoices *choices = getChoices();
    if (!choices)
        return;
    const int i = choices->getInt();
    if (i < 0 || i >= choices->getNumItems())
        return;
    sendValue(UT_Value(choices->getToken(i)));
}

bool
NP_ParmChannelMenu::storedToken(std::string &out)
{
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    const PRM_NameList *items = parm ? parm->getMenuItems() : nullptr;
    // The value indexes the parameter's own items, not the entries on show: a value of 3 selects
    // the entry with the token of item 3, wherever it stands in the menu.
    int v = -1;
    if (!items || !parm->getInt(v, currentTime()) || v < 0 || size_t(v) >= items->size())
        return false;
    const char *token = (*items)[size_t(v)].getName().buffer();
    out = token ? token : "";
    return true;
}

void
NP_ParmChannelMenu::selectToken()
{
    NP_parmMenuChoices *choices = getChoices();
    std::string token;
    if (!choices || !storedToken(token))
        return;
    const int count = choices->getNumItems();
    for (int i = 0; i < count; ++i)
        if (const char *t = choices->getToken(i))
            if (token == t)
                selectIndex(i, true);
}

void
NP_ParmChannelMenu::showChoice()
{
    selectToken();
}

void
NP_ParmChannelMenu::update(const OP_Notify *note)
{
    NP_Base::update(note);
}

void
NP_ParmChannelMenu::outOfDate()
{
    NP_Base::outOfDate();
    if (NP_parmMenuChoices *choices = getChoices())
    {
        // Time and context go in first, because showChoice searches the refreshed entries.
        choices->setTime(currentTime());
        choices->setContext(getNode(), getParm());
    }
    showChoice();
}
