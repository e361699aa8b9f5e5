/*
 * Builds the five transport buttons from a table, in table order, and leaves it to the strip's
 * ONE_OF mode to keep the choice between the toggles.
 */
#include "SI_VCRController.h"

#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"

namespace {

struct Transport
{
    const char *iconSet;
    int type;
    const char *helpTag;
};

// The order has to match the Button enum, because the buttons are added in this order and the enum
// numbers them from 0, so STOP is entry 2.
const Transport theButtons[SI_VCRController::NUM_BUTTONS] = {
    {"VCR/Step Reverse", UI_Button::PUSH, "vcrcontroller.step_rev"},
    {"VCR/Play Reverse", UI_Button::TOGGLE, "vcrcontroller.play_rev"},
    {"VCR/Stop", UI_Button::TOGGLE, "vcrcontroller.stop"},
    {"VCR/Play Forward", UI_Button::TOGGLE, "vcrcontroller.play_fwd"},
    {"VCR/Step Forward", UI_Button::PUSH, "vcrcontroller.step_fwd"},
};

} // namespace

SI_VCRController::SI_VCRController()
    : SI_ButtonStrip(ONE_OF, new UI_LayoutHorizontal(UI_Layout::FILL, 0, 1, 0, false),
                     SI_Looks::COMPLEX_WIDGET, false)
{
    for (const Transport &t : theButtons)
        if (SI_IconButton *button = addIconButton(t.iconSet, nullptr, t.type,
                                                  SI_Looks::INSET_BUTTON, nullptr, 0, 0))
        {
            button->setValueSensitive(true);
            button->setHelpTag(t.helpTag);
        }
}

SI_VCRController::~SI_VCRController() = default;
