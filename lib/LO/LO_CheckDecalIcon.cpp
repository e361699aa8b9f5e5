/*
 * Shows a selected state as a picture picked to suit the background behind it. The constructor
 * looks up as many as four icons, and each draw computes the background as the current style would
 * show it, takes its brightness and lets chooseIcon pick. The selected flag is off during
 * painting, so neither the fill nor the bevel shows it.
 */
#include "LO_CheckDecalIcon.h"

#include "LO_Attributes.h"
#include "LO_IconDescription.h"
#include "LO_RenderStyle.h"
#include "RE_Icon.h"
#include "RE_Render.h"

namespace {

RE_BaseIcon *
find(LO_IconDescription *description, int state)
{
    if (!description)
        return nullptr;
    return RE_BaseIcon::getIcon(description->getName(state).buffer(),
                                description->getTransparentColor());
}

} // namespace

LO_CheckDecalIcon::LO_CheckDecalIcon(LO_IconDescription *small, LO_IconDescription *large,
                                     LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
    // Only the icon pointers are kept; the descriptions are not used after construction.
    mySmallLight = find(small, LO_IconDescription::NORMAL);
    mySmallDark = find(small, LO_IconDescription::SELECTED);
    myLargeLight = find(large, LO_IconDescription::NORMAL);
    myLargeDark = find(large, LO_IconDescription::SELECTED);
}

// The icons belong to the X layer's cache.
LO_CheckDecalIcon::~LO_CheckDecalIcon() = default;

void
LO_CheckDecalIcon::getNaturalSize(int &width, int &height)
{
    width = height = 0;
    for (RE_BaseIcon *icon : { mySmallLight, myLargeLight, mySmallDark, myLargeDark })
        if (icon)
        {
            width = icon->getWidth() + 2;
            height = icon->getHeight() + 2;
            return;
        }
}

RE_BaseIcon *
LO_CheckDecalIcon::chooseIcon(float value, int interiorWidth) const
{
    bool light = value >= 0.5f;
    RE_BaseIcon *large = light ? myLargeLight : myLargeDark;
    // Only the width is tested, with one pixel kept free on each side: a 16-pixel icon needs an
    // interior of at least 18.
    if (large && large->getWidth() <= interiorWidth - 2)
        return large;
    RE_BaseIcon *first = light ? mySmallLight : mySmallDark;
    RE_BaseIcon *second = light ? mySmallDark : mySmallLight;
    // The small picture for the other brightness is better than none, but a large one that does
    // not fit is never used, so the result can be null even when large icons exist.
    return first ? first : second;
}

void
LO_CheckDecalIcon::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    if (width < 0 || height < 0)
        return;
    bool selected = isSelected();
    setSelected(false);
    fillBackground(r, x0, y0, width, height);
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (selected && getAttributes())
    {
        UT_Color background(getAttributes()->getBackground());
        // Selection is passed as false to match the fill above; otherwise the brightness would be
        // judged on a colour that is not on screen.
        if (LO_RenderStyle *style = LO_RenderStyle::getCurrent())
            style->adjustBackground(background, isEnabled(), false, locatedShown(),
                                    pressedShown());
        // Component 2 is the brightness only after this conversion.
        background.setType(UT_Color::HSV);
        // The icon is centred: 12 pixels wide in an interior of 20, it starts 1 + (18 - 12) / 2 =
        // 4 pixels in.
        if (RE_BaseIcon *icon = chooseIcon(background[2], w))
            r->drawIcon(icon, x + 1 + (w - 2 - icon->getWidth()) / 2,
                        y + 1 + (h - 2 - icon->getHeight()) / 2, isEnabled());
    }
    drawBevel(r, x0, y0, width, height);
    setSelected(selected);
}
