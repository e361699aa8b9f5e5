#include "IV_AbsContextMenu.h"
#include "SI_MenuStrip.h"

IV_AbsContextMenu::~IV_AbsContextMenu()
{
    delete myMenu;
}

SI_MenuStrip *
IV_AbsContextMenu::getMenu()
{
    // On the screen the menu pops up on.
    if (!myMenu)
        myMenu = new SI_MenuStrip(-1);
    return myMenu;
}
