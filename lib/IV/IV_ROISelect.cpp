/*
 * Keeps the menu and the state's two region flags in step: notices and construction show the flags
 * as an item, and a choice is written back as flags.
 */
#include "IV_ROISelect.h"
#include "IV_Notify.h"
#include "IV_ROIMenu.h"
#include "IV_State.h"

using IV_ROISelectHandlers = MSG_Handlers<IV_ROISelect>;

const IV_ROISelectHandlers IV_ROISelect::theHandlers = {
    IV_ROISelectHandlers::on<&IV_ROISelect::onRegionOfInterest>(
        IV_Notify::getTable(), IV_Notify::REGION_OF_INTEREST),
};

IV_ROISelect::IV_ROISelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_ROIMenu(), "ROI", "ROI Select", widthGroup)
{
    // In a constructor this virtual call runs this class's version, even for a subclass.
    update();
}

IV_ROISelect::~IV_ROISelect() = default;

MSG_Message *
IV_ROISelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

IV_ROIMenu &
IV_ROISelect::menu() const
{
    // Holds because the constructor installs an IV_ROIMenu.
    return static_cast<IV_ROIMenu &>(*getMenu());
}

void
IV_ROISelect::update()
{
    if (!getState())
        return;
    const IV_State &state = *getState();
    // The edit flag counts only while the region is used.
    showItem(!state.getUseROI() ? 0 : state.getEditROI() ? 2 : 1);
}

void
IV_ROISelect::onRegionOfInterest(const IV_Notify &)
{
    update();
}

void
IV_ROISelect::itemChosen(int)
{
    const int mode = menu().getMode();
    // Mode 1 sets use alone, 2 sets both flags and 0 clears both.
    getState()->setROIMode(mode >= 1, mode == 2);
}
