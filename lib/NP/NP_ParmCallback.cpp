/*
 * Shows a push button and answers a press by calling the function held in the parameter's
 * declaration. createFeels makes the button and buildButtonRow lays it out and binds it to
 * myValue; a change of that value comes back through buttonPressed, which runs the action.
 */
#include "NP_ParmCallback.h"

#include "NP_AlignedContainer.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "SI_Button.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmCallback::NP_ParmCallback(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state), myValue(new UI_Value(0))
{
    myValue->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmCallback::buttonPressed));
}

NP_ParmCallback::~NP_ParmCallback()
{
    // The button is bound to the value: the feels go first.
    delete getTopFeel();
    setTopFeel(nullptr);
    // The interest taken in the constructor is withdrawn while the value still exists.
    myValue->removeInterest(this);
    delete myValue;
}

UI_Feel *
NP_ParmCallback::buildButtonRow(UI_Feel *button, const char *label, int column, NP_Base *owner,
                                bool flat, bool noAligned)
{
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    // Without a button the row stays bare: no aligned part or controls.
    buildRow(top, row, aligned, label, column, owner, flat, noAligned || !button);
    // The button has no parent yet, so it is freed here and the caller must not touch it after a
    // null return.
    if (!row)
    {
        delete button;
        return nullptr;
    }
    if (button)
    {
        button->setValue(myValue);
        setHelp(button);
        row->addChild(button);
    }
    addKeyColumn(row, aligned);
    setTopFeel(top);
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}

UI_Feel *
NP_ParmCallback::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString label;
    getParmLabel(label);
    auto *button = new SI_Button(label.buffer(), UI_Button::PUSH, 0, 1, 0, 0, 2, 1);
    // The label is already drawn on the button, so the row gets none.
    return buildButtonRow(button, nullptr, column, owner, flat, noAligned);
}

void
NP_ParmCallback::buttonPressed(UI_Event *event)
{
    // An event with the reason UI_VALUE_NEW is not a press; a null event counts as one.
    if (event && event->getReason() == UI_VALUE_NEW)
        return;
    if (!getDecl() || !getDecl()->getAction() || !getNode())
        return;
    // The cast checks nothing: the declared action must really have the Callback signature.
    reinterpret_cast<Callback>(getDecl()->getAction())(getNode()->getAddress());
}
