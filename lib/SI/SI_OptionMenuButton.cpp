/*
 * Shows the chosen entry of a dynamic list on the button itself. The text look is created with an
 * empty label, and draw supplies the current one from getShownLabel each time, so the look need
 * not be remade when the choice changes. Sizing measures the list's labels with that same look.
 */
#include "SI_OptionMenuButton.h"

#include "LO_Text.h"
#include "SI_DynMenuList.h"
#include "SI_Looks.h"
#include "UI_MenuPopper.h"

#include <algorithm>

namespace {

// Room for the menu marker beyond the widest label.
constexpr int theMarkerRoom = 14;

} // namespace

SI_OptionMenuButton::SI_OptionMenuButton(SI_DynMenuList *list, int lookKind)
    : SI_MenuButton(list, SI_Looks::NONE, true, 0, 0)
{
    // The base constructor was given no look kind; the button's real look is set here.
    setUp(lookKind);
}

SI_OptionMenuButton::SI_OptionMenuButton(SI_MenuStrip *strip, int lookKind)
    : SI_MenuButton(strip, SI_Looks::NONE, true, 0, 0)
{
    setUp(lookKind);
}

SI_OptionMenuButton::~SI_OptionMenuButton() = default;

void
SI_OptionMenuButton::setUp(int lookKind)
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->createTextLook(lookKind, "", 1));
    setMenuPlacement(UI_MenuPopper::AT_POINTER);
    setValueSensitive(true);
}

void
SI_OptionMenuButton::getNaturalSize(int &width, int &height)
{
    auto *list = dynamic_cast<SI_DynMenuList *>(getValue());
    if (!list)
    {
        SI_MenuButton::getNaturalSize(width, height);
        return;
    }
    width = height = 0;
    if (auto *text = dynamic_cast<LO_Text *>(getLook()))
    {
        // Measuring the empty text first gives an empty list the height of an empty label.
        text->computeSize(width, height, "");
        int count = list->getNumItems();
        for (int i = 0; i < count; ++i)
        {
            int w = 0, h = 0;
            text->computeSize(w, h, list->getItemLabel(i));
            width = std::max(width, w);
            height = std::max(height, h);
        }
    }
    // Labels 40, 65 and 52 wide give 65 + 14 = 79. A requested width of 100 then replaces the 79
    // unless the button stretches; the height stays as measured.
    width += theMarkerRoom;
    if (!isStretchHorizontal() && getRequestedWidth() > 0)
        width = getRequestedWidth();
}

const char *
SI_OptionMenuButton::getShownLabel() const
{
    auto *list = dynamic_cast<SI_DynMenuList *>(getValue());
    return list ? list->getChosenLabel() : nullptr;
}

void
SI_OptionMenuButton::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // Placement is brought up to date before the coordinates are read. A feel with its own window
    // draws from 0, 0, others from their placed position.
    place(true);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    if (LO_Look *look = getLook())
    {
        look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                       isPressSensitive());
        look->draw(&r, x, y, w, h, const_cast<char *>(getShownLabel()));
    }
    // Drawn after the look, so the marker is not painted over.
    drawMarker(r, x, y, w, h);
}
