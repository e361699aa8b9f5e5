#include "IV_PixelRatioSelect.h"
#include "IV_Notify.h"
#include "IV_PixelRatioMenu.h"
#include "IV_State.h"

IV_PixelRatioSelect::IV_PixelRatioSelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_PixelRatioMenu(), "Pixel Ratio", "Pixel Ratio", widthGroup)
{
    update();
}

IV_PixelRatioSelect::~IV_PixelRatioSelect() = default;

IV_PixelRatioMenu &
IV_PixelRatioSelect::menu() const
{
    return static_cast<IV_PixelRatioMenu &>(*getMenu());
}

void
IV_PixelRatioSelect::update()
{
    if (getState())
        showItem(getState()->getPixelRatioMode());
}

void
IV_PixelRatioSelect::stateChanged(int type, int)
{
    if (type == IV_Notify::PIXEL_RATIO_MODE)
        update();
}

void
IV_PixelRatioSelect::itemChosen(int)
{
    getState()->setPixelRatioMode(menu().getMode());
}
