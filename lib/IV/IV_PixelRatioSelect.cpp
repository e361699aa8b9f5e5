/*
 * Keeps a menu and the viewer state's pixel-ratio mode in step. A notice from the state leads
 * through update to showItem, while a user's choice goes through itemChosen to the state.
 */
#include "IV_PixelRatioSelect.h"
#include "IV_Notify.h"
#include "IV_PixelRatioMenu.h"
#include "IV_State.h"

using IV_PixelRatioSelectHandlers = MSG_Handlers<IV_PixelRatioSelect>;

const IV_PixelRatioSelectHandlers IV_PixelRatioSelect::theHandlers = {
    IV_PixelRatioSelectHandlers::on<&IV_PixelRatioSelect::onPixelRatioMode>(
        IV_Notify::getTable(), IV_Notify::PIXEL_RATIO_MODE),
};

IV_PixelRatioSelect::IV_PixelRatioSelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_PixelRatioMenu(), "Pixel Ratio", "Pixel Ratio", widthGroup)
{
    // Shows the current mode before the first notice. In a constructor this runs the class's own
    // update, not an override.
    update();
}

IV_PixelRatioSelect::~IV_PixelRatioSelect() = default;

MSG_Message *
IV_PixelRatioSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

IV_PixelRatioMenu &
IV_PixelRatioSelect::menu() const
{
    // The cast holds because the constructor gives the base class an IV_PixelRatioMenu.
    return static_cast<IV_PixelRatioMenu &>(*getMenu());
}

void
IV_PixelRatioSelect::update()
{
    if (getState())
        showItem(getState()->getPixelRatioMode());
}

void
IV_PixelRatioSelect::onPixelRatioMode(const IV_Notify &)
{
    update();
}

void
IV_PixelRatioSelect::itemChosen(int)
{
    getState()->setPixelRatioMode(menu().getMode());
}
