/*
 * Gives the base group its name and a fill() that does nothing, and registers an icon with the
 * theme once both its name and its file are known.
 */
#include "COPUI_NodeMenuGroupList.h"

#include "SI_Icons.h"
#include "UT_Color.h"

COPUI_NodeMenuGroupList::COPUI_NodeMenuGroupList(const char *name) : myName(name ? name : "")
{
}

COPUI_NodeMenuGroupList::~COPUI_NodeMenuGroupList() = default;

void
COPUI_NodeMenuGroupList::fill()
{
}

void
COPUI_NodeMenuGroupList::setIcon(const char *icon, const char *iconPath)
{
    myIcon = icon ? icon : "";
    myIconPath = iconPath ? iconPath : "";
    if (myIcon.isEmpty() || myIconPath.isEmpty())
        return;
    // Without an icon theme the two texts are still kept.
    if (SI_Icons *icons = SI_Icons::get())
        icons->setIcon(myIcon.buffer(), myIconPath.buffer(), nullptr, nullptr, nullptr,
                       nullptr, nullptr, UT_Color(UT_Color::RGB, 1, 0, 1));
}
