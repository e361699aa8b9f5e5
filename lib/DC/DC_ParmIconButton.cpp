/*
 * Gives an icon button the callback behaviour of DC_ParmButton: the base class handles a new value
 * first, then the callback, if set, is run.
 */
#include "DC_ParmIconButton.h"

// The frame starts at 1 and is what the callback gets until setFrame replaces it.
DC_ParmIconButton::DC_ParmIconButton(const char *name, const char *iconSet, int lookKind,
                                     DC_ParmButton::Callback callback,
                                     const MSG_Address &address)
    : SI_IconButton(iconSet, nullptr, UI_Button::PUSH, lookKind, 0, 0, 0, 0), myName(name),
      myFrame(1.0f), myCallback(callback), myAddress(address)
{
}

DC_ParmIconButton::~DC_ParmIconButton() = default;

void
DC_ParmIconButton::setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason)
{
    SI_IconButton::setValueAndNotify(newValue, event, reason);
    if (myCallback)
        myCallback(myAddress, getParmName(), myFrame);
}
