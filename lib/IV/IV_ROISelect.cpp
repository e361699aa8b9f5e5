#include "IV_ROISelect.h"
#include "IV_Notify.h"
#include "IV_ROIMenu.h"
#include "IV_State.h"

IV_ROISelect::IV_ROISelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_ROIMenu(), "ROI", "ROI Select", widthGroup)
{
    update();
}

IV_ROISelect::~IV_ROISelect() = default;

IV_ROIMenu &
IV_ROISelect::menu() const
{
    return static_cast<IV_ROIMenu &>(*getMenu());
}

void
IV_ROISelect::update()
{
    if (!getState())
        return;
    const IV_State &state = *getState();
    showItem(!state.getUseROI() ? 0 : state.getEditROI() ? 2 : 1);
}

void
IV_ROISelect::stateChanged(int type, int)
{
    if (type == IV_Notify::REGION_OF_INTEREST)
        update();
}

void
IV_ROISelect::itemChosen(int)
{
    const int mode = menu().getMode();
    getState()->setROIMode(mode >= 1, mode == 2);
}
