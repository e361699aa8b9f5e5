/*
 * Opens the node menu of a dock, fetching it anew on each press that finds the menu closed. The
 * button registers interest in the dock, so a deleted dock clears both pointer and menu.
 */
#include "DOCK_NodeMenuButton.h"

#include "DOCK_Dock.h"
#include "UI_MenuStrip.h"

DOCK_NodeMenuButton::DOCK_NodeMenuButton(DOCK_Dock *dock)
    : SI_MenuButton(nullptr, "Title/Menu", static_cast<SI_MenuStrip *>(nullptr), 1, false),
      myDock(dock)
{
    if (myDock)
        myDock->addInterest(this);
}

DOCK_NodeMenuButton::~DOCK_NodeMenuButton()
{
    // An open menu is closed before it is detached from the button.
    if (getPopper().isOpen())
        getPopper().popdown();
    setMenu(nullptr);
    if (myDock)
        myDock->removeInterest(this);
}

void
DOCK_NodeMenuButton::interestDeleted(UI_Object *deleted)
{
    if (deleted == myDock)
    {
        myDock = nullptr;
        setMenu(nullptr);
        return;
    }
    SI_MenuButton::interestDeleted(deleted);
}

void
DOCK_NodeMenuButton::leftPress(RE_Event &event)
{
    if (!isMenuOpen())
    {
        setMenu(myDock ? myDock->getNodeMenu(&event) : nullptr);
        setMenuTarget(myDock);
    }
    SI_MenuButton::leftPress(event);
}
