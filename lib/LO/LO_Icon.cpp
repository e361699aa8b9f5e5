/*
 * Loads the pictures of an icon description at construction and draws the one that fits the look's
 * state. A notice from the description passes through handleMessage and the handler table to
 * onIconsSet, which loads them again; nothing is redrawn from there. Drawing and measuring work
 * from the loaded pointers, so neither goes back to the description.
 */
#include "LO_Icon.h"

#include "LO_IconNotify.h"
#include "RE_Icon.h"
#include "RE_Render.h"

#include <algorithm>

const MSG_Handlers<LO_Icon> LO_Icon::theHandlers = {
    MSG_Handlers<LO_Icon>::on<&LO_Icon::onIconsSet>(LO_IconNotify::getTable(),
                                                    LO_IconNotify::ICONS_SET),
};

LO_Icon::LO_Icon(LO_IconDescription *description, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myInterface(this), myDescription(description), myIcons{}
{
    reloadIcons();
    if (myDescription)
        myDescription->addListener(getAddress());
}

LO_Icon::~LO_Icon()
{
    // A notice still queued for the address finds no one.
    myInterface.clearOwner();
    // The description is called through its pointer here, so it must still exist.
    if (myDescription)
        myDescription->removeListener(getAddress());
    myDescription = nullptr;
}

void
LO_Icon::reloadIcons()
{
    if (myDescription)
        myDescription->loadIcons(myIcons);
}

RE_Icon *
LO_Icon::getIcon(int state) const
{
    return state >= 0 && state < LO_IconDescription::NUM_STATES ? myIcons[state] : nullptr;
}

RE_Icon *
LO_Icon::chooseIcon() const
{
    return LO_IconDescription::chooseIcon(myIcons, isEnabled(), isSelected(), isLocated());
}

void
LO_Icon::getIconSize(int &width, int &height) const
{
    width = height = 0;
    // Width and height are maximised separately: pictures of 16 by 8 and 8 by 16 give 16 by 16, so
    // each fits whatever the state.
    for (const RE_Icon *icon : myIcons)
        if (icon)
        {
            width = std::max(width, icon->getWidth());
            height = std::max(height, icon->getHeight());
        }
}

void
LO_Icon::getNaturalSize(int &width, int &height)
{
    getIconSize(width, height);
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
LO_Icon::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    if (width < 1 || height < 1)
        return;
    fillBackground(r, x, y, width, height);
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    // Halving the spare room centres the picture: 16 in an interior of 20 starts 2 in. A larger
    // picture gets a negative offset and overhangs.
    if (const RE_Icon *icon = chooseIcon())
        r->drawIcon(icon, ix + (iw - icon->getWidth()) / 2, iy + (ih - icon->getHeight()) / 2,
                    isEnabled());
    drawBevel(r, x, y, width, height);
}

MSG_Message *
LO_Icon::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
LO_Icon::onIconsSet(const LO_IconNotify &)
{
    reloadIcons();
}
