/*
 * Draws a button as three separate looks, a frame with an icon and a label inside it, and sizes it
 * from the same parts. SI_InsetLayout does the arithmetic for both, so the measured size and the
 * drawn arrangement agree. The natural width also goes through an optional shared value that lets
 * a group of buttons take one width.
 */
#include "SI_InsetButton.h"

#include "LO_AttributesList.h"
#include "LO_Icon.h"
#include "SI_Icons.h"
#include "SI_InsetLayout.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

SI_InsetButton::SI_InsetButton(const char *label, const char *iconSet, UI_Value *widthValue,
                               int arrangement, int labelWidth, int type, int, int, int width,
                               int height, int marginX, int marginY)
    : SI_Button(nullptr, type, SI_Looks::BUTTON, 0, width, height, marginX, marginY),
      myArrangement(arrangement), myInsetWidthValue(widthValue), myLabelWidth(labelWidth)
{
    LO_AttributesList *sets = LO_AttributesList::get();
    setLook(new LO_Look(sets ? sets->getAttributes(5) : nullptr, 0x07));
    if (SI_Icons *icons = SI_Icons::get())
        myIcon = icons->createIconLook(iconSet, 16, 0x07);
    if (SI_Looks *looks = SI_Looks::get())
        myLabel = looks->createTextLook(SI_Looks::INSET_BUTTON, label, 0);
    // Has to come last, since the natural width is measured from the frame, icon and label made
    // above.
    updateWidthValue();
}

SI_InsetButton::~SI_InsetButton()
{
    SI_InsetLayout::deleteOwned(myIcon);
    SI_InsetLayout::deleteOwned(myLabel);
    // The width value is shared with other buttons, so it is let go and not deleted.
    myInsetWidthValue = nullptr;
}

void
SI_InsetButton::updateWidthValue()
{
    int width = 0, height = 0;
    getNaturalSize(width, height);
    SI_InsetLayout::raiseWidthGroup(myInsetWidthValue, this, width);
}

void
SI_InsetButton::getNaturalSize(int &width, int &height)
{
    SI_InsetLayout::naturalSize(getLook(), myIcon, myLabel, myArrangement, myLabelWidth, width,
                                height);
    applyWidthGroup(myInsetWidthValue, width);
}

void
SI_InsetButton::setIconSelected(bool on)
{
    if (myIcon)
        myIcon->setSelected(on);
}

bool
SI_InsetButton::isIconSelected() const
{
    return myIcon && myIcon->isSelected();
}

void
SI_InsetButton::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // Coordinates start at 0 in a window of the button's own, else at its placed position.
    place(true);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    if (LO_Look *frame = getLook())
    {
        frame->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                        isPressSensitive());
        frame->draw(&r, x, y, w, h, nullptr);
        int ix, iy, iw, ih;
        frame->getInterior(x, y, w, h, ix, iy, iw, ih);
        x = ix, y = iy, w = iw, h = ih;
    }
    int iconX, iconY, iconW, iconH;
    if (SI_InsetLayout::placeIcon(myIcon, myArrangement, x, y, w, h, iconX, iconY, iconW, iconH))
    {
        // The icon's flag is read and handed back, because passing the button's own selected state
        // would overwrite what setIconSelected stored.
        bool own = myIcon->isSelected();
        myIcon->setState(isEnabled(), isLocated(), own, isPressed(), isLocateSensitive(),
                         isPressSensitive());
        myIcon->draw(&r, iconX, iconY, iconW, iconH, nullptr);
    }
    if (myLabel)
    {
        myLabel->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                          isLocateSensitive(), isPressSensitive());
        // placeIcon does not clamp what it leaves: an icon 16 wide in an interior 10 wide gives w
        // = -6, drawn here as 0.
        myLabel->draw(&r, x, y, std::max(w, 0), std::max(h, 0), nullptr);
    }
}
