/*
 * Ties a toggle button to one tick of the state. The value starts from the state's tick, the
 * button and this container both watch it, and a change comes through valueChanged to select or
 * deselect. The value is owned here and must outlive both watchers.
 */
#include "COPUI_IOToggle.h"

#include "COPUI_IOState.h"
#include "OP_Node.h"
#include "SI_Button.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

COPUI_IOToggle::COPUI_IOToggle(COPUI_IOState *state, OP_Node *node, bool input, int index)
    : SI_Container(true, 0, new UI_LayoutHorizontal(1, 0, 0, 0, false)), myState(state),
      myNode(node), myInput(input), myIndex(index),
      myToggle(new UI_Value(state && state->isSelected(node, input, index) ? 1 : 0))
{
    const char *label = nullptr;
    if (node)
        label = input ? node->getInputLabel(unsigned(index))
                      : node->getOutputLabel(unsigned(index));
    // A slot without a label gets an empty one.
    myButton = new SI_Button(label ? label : "", UI_Button::TOGGLE, 0, 0, 0, 0, 2, 1);
    myButton->setValue(myToggle);
    addChild(myButton);
    setValue(myToggle);
}

COPUI_IOToggle::~COPUI_IOToggle()
{
    // Cleared first, so that a valueChanged during the teardown cannot alter the state's ticks;
    // then the container and its children let go of the value before it is deleted.
    myState = nullptr;
    setValue(nullptr);
    removeAllChildren();
    delete myToggle;
}

void
COPUI_IOToggle::valueChanged(int reason)
{
    SI_Container::valueChanged(reason);
    if (!myState)
        return;
    if (myToggle->getInt() != 0)
        myState->select(myNode, myInput, myIndex);
    else
        myState->deselect(myNode, myInput, myIndex);
}
