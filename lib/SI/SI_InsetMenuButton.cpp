/*
 * Draws a menu button from a frame, an icon, a label and a menu marker, for a fixed menu strip or
 * a dynamic list. Both constructors end in makeParts, which builds the looks and then reports the
 * width to the group. For a list, the label is looked up at each draw, so it follows the current
 * choice without the button storing it.
 */
#include "SI_InsetMenuButton.h"

#include "LO_AttributesList.h"
#include "LO_Icon.h"
#include "LO_Look.h"
#include "SI_DynMenuList.h"
#include "SI_Icons.h"
#include "SI_InsetLayout.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

namespace {

// The label of the chosen item: none ("") when the index is out of range,
// null (the look's own text) when the value is no list.
const char *
chosenLabel(UI_Value *value)
{
    // A null value fails the cast too, and so also leaves the look's own text in place.
    auto *list = dynamic_cast<SI_DynMenuList *>(value);
    if (!list)
        return nullptr;
    const char *label = list->getChosenLabel();
    return label ? label : "";
}

} // namespace

SI_InsetMenuButton::SI_InsetMenuButton(const char *label, const char *iconSet,
                                       SI_MenuStrip *strip, UI_Value *widthValue,
                                       int arrangement, int, int)
    : SI_MenuButton(strip, SI_Looks::OPTION_MENU_BUTTON, true, 0, 0), myArrangement(arrangement),
      myInsetWidthValue(widthValue), myLabelWidth(0)
{
    makeParts(label, iconSet, 0x02);
}

SI_InsetMenuButton::SI_InsetMenuButton(const char *label, const char *iconSet,
                                       SI_DynMenuList *list, UI_Value *widthValue,
                                       int arrangement, int labelWidth, int width, int height)
    : SI_MenuButton(list, SI_Looks::OPTION_MENU_BUTTON, true, width, height),
      myArrangement(arrangement), myInsetWidthValue(widthValue), myLabelWidth(labelWidth)
{
    makeParts(label, iconSet, 0x07);
}

SI_InsetMenuButton::~SI_InsetMenuButton()
{
    SI_InsetLayout::deleteOwned(myIcon);
    SI_InsetLayout::deleteOwned(myLabel);
    myInsetWidthValue = nullptr;
}

void
SI_InsetMenuButton::makeParts(const char *label, const char *iconSet, unsigned frameStyle)
{
    LO_AttributesList *sets = LO_AttributesList::get();
    setLook(new LO_Look(sets ? sets->getAttributes(5) : nullptr, frameStyle));
    if (SI_Icons *icons = SI_Icons::get())
        myIcon = icons->createIconLook(iconSet, 16, 0x07);
    if (SI_Looks *looks = SI_Looks::get())
        myLabel = looks->createTextLook(SI_Looks::INSET_MENU_BUTTON, label, 0);
    // Measures the looks created just above, so it has to stay at the end.
    updateWidthValue();
}

void
SI_InsetMenuButton::updateWidthValue()
{
    int width = 0, height = 0;
    getNaturalSize(width, height);
    // getNaturalSize has already raised the group by way of applyWidthGroup, so this call normally
    // finds nothing left to raise.
    SI_InsetLayout::raiseWidthGroup(myInsetWidthValue, this, width);
}

void
SI_InsetMenuButton::getNaturalSize(int &width, int &height)
{
    // The label is measured without the chosen item's text, so a new choice does not resize the
    // button. A label width other than 0 replaces the measured one.
    SI_InsetLayout::naturalSize(getLook(), myIcon, myLabel, myArrangement, myLabelWidth, width,
                                height);
    // Room for the menu marker at the right edge, as every menu button
    // has, so that it does not cover the end of the label.
    if (getShowIndicator() && getIndicatorWidens())
        width += width <= 30 ? 5 : 7;
    // Applied after the marker's room is added, so the group's width includes it: a width of 30
    // becomes 35 and 31 becomes 38 before the comparison.
    SI_InsetLayout::applyWidthGroup(myInsetWidthValue, this, width);
}

void
SI_InsetMenuButton::setIconSelected(bool on)
{
    if (myIcon)
        myIcon->setSelected(on);
}

bool
SI_InsetMenuButton::isIconSelected() const
{
    return myIcon && myIcon->isSelected();
}

void
SI_InsetMenuButton::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    place(true);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    const char *shown = chosenLabel(getValue());
    if (LO_Look *frame = getLook())
    {
        // The frame is told only whether the button is enabled; being located or pressed shows on
        // the icon and the label alone.
        frame->setState(isEnabled(), false, false, false, false, false);
        frame->draw(&r, x, y, w, h, nullptr);
        int ix, iy, iw, ih;
        frame->getInterior(x, y, w, h, ix, iy, iw, ih);
        x = ix, y = iy, w = iw, h = ih;
    }
    int iconX, iconY, iconW, iconH;
    if (SI_InsetLayout::placeIcon(myIcon, myArrangement, x, y, w, h, iconX, iconY, iconW, iconH))
    {
        myIcon->setState(isEnabled(), isLocated(), myIcon->isSelected(), isPressed(), false,
                         true);
        myIcon->draw(&r, iconX, iconY, iconW, iconH, nullptr);
    }
    // Clamped once for both the label and the marker, because an icon larger than the interior
    // leaves a negative width or height.
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (myLabel)
    {
        myLabel->setState(isEnabled(), isLocated(), isSelected(), isPressed(), true, true);
        myLabel->draw(&r, x, y, w, h, const_cast<char *>(shown));
    }
    // Comes last so that the marker lies over the label, and within the area left beside the icon
    // rather than the whole interior.
    drawMarker(r, x, y, w, h);
}
