/*
 * Fills the dock's context menu on demand and brings its two toggle marks up to date each time
 * prepareMenu runs. Items are found again by their label text rather than through kept pointers,
 * so one already present, whether from the dock or from an earlier opening, is reused instead of
 * added twice.
 */
#include "ivdock_DefaultContextMenu.h"
#include "IV_Dock.h"
#include "IV_State.h"
#include "LO_Text.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"

#include <cstring>

namespace {

const char *const theMagniZoom = "MagniZoom";
const char *const theFullScreen = "Full Screen";

} // namespace

ivdock_DefaultContextMenu::ivdock_DefaultContextMenu(IV_Dock *dock) : myDock(dock)
{
}

ivdock_DefaultContextMenu::~ivdock_DefaultContextMenu() = default;

SI_Button *
ivdock_DefaultContextMenu::findItem(const char *label)
{
    SI_MenuStrip *menu = getMenu();
    // Items without a text look, or with null text, are passed over; the label must match exactly,
    // including case.
    for (int i = 0; i < menu->getNumChildren(); ++i)
        if (SI_Button *item = menu->getItem(i))
            if (auto *text = dynamic_cast<LO_Text *>(item->getLook()))
                if (text->getText() && std::strcmp(text->getText(), label) == 0)
                    return item;
    return nullptr;
}

SI_Button *
ivdock_DefaultContextMenu::findMagniZoomItem()
{
    return findItem(theMagniZoom);
}

UI_MenuStrip *
ivdock_DefaultContextMenu::prepareMenu(IV_State &state, int)
{
    // An empty menu is the sign that the overlay toggles are still to be added, so that test must
    // come before the two items below go in.
    SI_MenuStrip *menu = getMenu();
    // The overlay toggles are put in once; later openings only mark the
    // MagniZoom item.
    if (myDock && menu->getNumChildren() == 0)
        myDock->buildOverlayMenu(menu);
    SI_Button *item = findMagniZoomItem();
    if (!item)
        item = menu->addItem(theMagniZoom, IV_State::findCommand("Magni Zoom Toggle"),
                             UI_Button::TOGGLE);
    if (item)
        item->setSelected(state.getMagniZoom());
    // Full screen is reached from the menu as well as by its key.
    SI_Button *full = findItem(theFullScreen);
    if (!full)
        full = menu->addItem(theFullScreen, IV_State::findCommand("Fullscreen Toggle"),
                             UI_Button::TOGGLE);
    if (full)
        full->setSelected(state.getFullscreen());
    return menu;
}
