/*
 * Pops up a menu on a right press and passes the release on to the popper. The menu is built once
 * and belongs to the button.
 */
#include "DOCK_ViewMoverButton.h"

#include "DOCK_Child.h"
#include "DOCK_Dock.h"
#include "SI_MenuStrip.h"

DOCK_ViewMoverButton::DOCK_ViewMoverButton(DOCK_Child *view, LO_Look *look, int cursor)
    : DOCK_MoverButton(view, look, cursor), myPopper(this, UI_MenuPopper::AT_POINTER)
{
}

DOCK_ViewMoverButton::~DOCK_ViewMoverButton()
{
    // The popper may still be showing the menu, so it is taken down before the menu is deleted.
    myPopper.popdown();
    delete myMenu;
    myMenu = nullptr;
}

void
DOCK_ViewMoverButton::rightPress(RE_Event &event)
{
    if (!isEnabled())
        return;
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(getScreen());
        DOCK_Child *view = getView();
        if (view && view->getDock())
            view->getDock()->buildWindowMenu(myMenu, false, true, view);
    }
    hideCursor();
    if (myMenu && !myPopper.isOpen())
        myPopper.popup(myMenu, event);
}

void
DOCK_ViewMoverButton::rightRelease(RE_Event &event)
{
    if (isEnabled() && myMenu)
        myPopper.release(event);
}
