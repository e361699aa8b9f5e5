/*
 * Turns a release that leaves the toggle on into a left press made up for the colour picker, which
 * starts picking there.
 */
#include "iv_TCPEyeDropper.h"

#include "IV_ToolColorPicker.h"
#include "RE_Event.h"
#include "SI_Looks.h"
#include "UI_Button.h"

iv_TCPEyeDropper::iv_TCPEyeDropper(IV_ToolColorPicker *picker)
    : SI_IconButton("Eye Dropper", nullptr, UI_Button::TOGGLE, SI_Looks::INSET_BUTTON, 0, 0, 2,
                    1),
      myPicker(picker)
{
}

iv_TCPEyeDropper::~iv_TCPEyeDropper() = default;

void
iv_TCPEyeDropper::leftRelease(RE_Event &event)
{
    // The base goes first, since isSelected below must see the state the release leaves behind.
    SI_IconButton::leftRelease(event);
    if (!myPicker || !isSelected())
        return;
    int x = event.getX(), y = event.getY();
    toAncestor(myPicker, x, y);
    RE_Event press(getAddress(), RE_Event::LEFT_PRESS, event.getWindow(), event.getState(), x, y);
    setPressed(true);
    refresh(UI_REFRESH_POSTED);
    myPicker->startPick(press);
}
