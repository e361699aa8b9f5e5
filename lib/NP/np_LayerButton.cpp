/*
 * Builds a push button whose help tag is set from the member string, not from the caller's
 * pointer.
 */
#include "np_LayerButton.h"

np_LayerButton::np_LayerButton(LO_Look *look, const char *helpTag)
    : UI_Button(UI_Button::PUSH, look, 0, 0), myTag(helpTag)
{
    setHelpTag(myTag.buffer());
}

np_LayerButton::~np_LayerButton() = default;
