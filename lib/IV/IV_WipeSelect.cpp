/*
 * Keeps a menu button's icon in step with the viewer's wipe type. The button listens to the state,
 * and a WIPE_TYPE notice leads to update, which asks IV_WipeMenu for the icon set's name and looks
 * it up among the shared icons. Those are created and released by the static calls, apart from any
 * one button.
 */
#include "IV_WipeSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_WipeMenu.h"
#include "IV_SharedIcons.h"
#include "SI_Looks.h"

#include <cstring>

namespace {

// In the order they are made.
const char *const theWipeSets[] = {"Wipe/Iris",     "Wipe/TopDiagonal", "Wipe/BottomDiagonal",
                                   "Wipe/Vertical", "Wipe/Horizontal",  "Wipe/Dissolve",
                                   "Wipe/Diamond",  "Wipe/Region",      "Wipe/None"};

IV_SharedIcons &
wipeIcons()
{
    // The 9 is the number of entries in theWipeSets. Their names have to match those IV_WipeMenu
    // gives out, since update searches by them.
    static IV_SharedIcons theIcons(theWipeSets, 9, SI_Looks::OPTION_MENU_BUTTON);
    return theIcons;
}

} // namespace

bool
IV_WipeSelect::createWipeIcons()
{
    return wipeIcons().create();
}

void
IV_WipeSelect::deleteWipeIcons()
{
    wipeIcons().release();
}

LO_Look *
IV_WipeSelect::getWipeIcon(const char *iconSet)
{
    return wipeIcons().find(iconSet);
}

const MSG_Handlers<IV_WipeSelect> IV_WipeSelect::theHandlers = {
    MSG_Handlers<IV_WipeSelect>::on<&IV_WipeSelect::onWipeTypeChanged>(IV_Notify::getTable(),
                                                                       IV_Notify::WIPE_TYPE),
};

IV_WipeSelect::IV_WipeSelect(IV_State *state)
    : SI_MenuButton(new IV_WipeMenu(), 12, false), myState(state)
{
    if (myState)
        myState->addListener(getAddress());
    // Shows the current type at once, without waiting for a notice.
    update();
}

IV_WipeSelect::~IV_WipeSelect()
{
    // Ends the notices before the address goes away. The state is used here, so it has to outlive
    // the button.
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
IV_WipeSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_MenuButton::handleMessage(msg); });
}

void
IV_WipeSelect::onWipeTypeChanged(const IV_Notify &)
{
    update();
}

void
IV_WipeSelect::update()
{
    // Without a state the type is -1, which IV_WipeMenu answers with "Wipe/None".
    const char *set = IV_WipeMenu::getIconSet(myState ? myState->getWipeType() : -1);
    // A notice that leaves the type as it was stops here, which also avoids making another look
    // when there are no shared icons.
    if (myIconSet && std::strcmp(myIconSet, set) == 0)
        return;
    myIconSet = set;
    // Without the shared icons (the viewer not started) an icon of its own.
    LO_Look *look = getWipeIcon(set);
    if (!look)
    {
        SI_Looks *looks = SI_Looks::get();
        look = looks ? looks->createIconLook(SI_Looks::OPTION_MENU_BUTTON, set) : nullptr;
    }
    // With no look to be had, the button keeps the one it has.
    if (look)
        setLook(look);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}
