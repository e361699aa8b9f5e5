#include "COPUI_ParmToggle.h"

#include "COPUI_ParmState.h"
#include "PRM_Base.h"
#include "SI_Button.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

COPUI_ParmToggle::COPUI_ParmToggle(COPUI_ParmState *state, OP_Node *node, PRM_Base *parm)
    : SI_Container(true, 0, new UI_LayoutHorizontal(1, 0, 0, 0, false)), myState(state),
      myNode(node), myParm(parm),
      myToggle(new UI_Value(state && parm && state->isSelected(node, parm->getId()) ? 1 : 0))
{
    UT_CharString label;
    if (parm)
        parm->getLabel(label);
    myButton = new SI_Button(label.buffer() ? label.buffer() : "", UI_Button::TOGGLE, 0, 0, 0,
                             0, 2, 1);
    myButton->setValue(myToggle);
    addChild(myButton);
    setValue(myToggle);
}

COPUI_ParmToggle::~COPUI_ParmToggle()
{
    // Letting go of the value reaches no state; the button and this
    // container listen to the value and let go of it first.
    myState = nullptr;
    setValue(nullptr);
    removeAllChildren();
    delete myToggle;
}

void
COPUI_ParmToggle::valueChanged(int reason)
{
    SI_Container::valueChanged(reason);
    if (!myState || !myParm)
        return;
    if (myToggle->getInt() != 0)
        myState->select(myNode, myParm->getId());
    else
        myState->deselect(myNode, myParm->getId());
}
