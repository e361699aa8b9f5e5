/*
 * Runs a toolbar button's callback each time the button is given a value through
 * setValueAndNotify.
 */
#include "DC_ParmButton.h"

DC_ParmButton::DC_ParmButton(const char *name, const char *label, int lookKind,
                             Callback callback, const MSG_Address &address)
    : SI_Button(label, UI_Button::PUSH, lookKind, 0, 0, 0, 2, 1), myName(name), myLabel(label),
      myFrame(1.0f), myCallback(callback), myAddress(address)
{
}

DC_ParmButton::~DC_ParmButton() = default;

void
DC_ParmButton::setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason)
{
    SI_Button::setValueAndNotify(newValue, event, reason);
    // The base class has handled the new value by now, so the callback runs after it.
    if (myCallback)
        myCallback(myAddress, getParmName(), myFrame);
}
