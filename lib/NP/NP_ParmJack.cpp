#include "NP_ParmJack.h"

#include "NP_Label.h"
#include "UI_Container.h"

NP_ParmJack::NP_ParmJack(OP_Node *node, PRM_Base *parm, NP_State *state,
                         const char *placeHolder)
    : NP_ParmUnary(node, parm, state), myPlaceHolder(placeHolder)
{
}

NP_ParmJack::~NP_ParmJack() = default;

UI_Feel *
NP_ParmJack::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UI_Feel *top = NP_Base::createFeels(column, owner, flat, noAligned);
    if (auto *container = dynamic_cast<UI_Container *>(top))
        container->addChild(new NP_Label(myPlaceHolder));
    return top;
}
