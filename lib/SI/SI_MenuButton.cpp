/*
 * Constructs menu buttons in two steps: the base class receives the strip, the placement and the
 * marker flag, then the constructor body sets the button's value and its look. The strip forms
 * take the value from the strip, while the list forms wrap the list in a new strip and use the
 * list itself as the value. The look is a shared one, a text look or an icon look, depending on
 * which arguments the constructor has.
 */
#include "SI_MenuButton.h"

#include "SI_DynMenuList.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"

namespace {

SI_MenuStrip *
stripFor(SI_DynMenuList *list)
{
    // The list becomes the new strip's value, which is where SI_MenuStrip::updateColumns looks for
    // it each time it refreshes the items.
    return new SI_MenuStrip(list, -1);
}

} // namespace

SI_MenuButton::SI_MenuButton(SI_MenuStrip *strip, int lookKind, bool marker, int width,
                             int height)
    : UI_MenuButton(strip, UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker, nullptr, width,
                    height)
{
    attachStripValue(strip);
    useSharedLook(lookKind);
}

SI_MenuButton::SI_MenuButton(const char *label, SI_MenuStrip *strip, int lookKind, bool marker,
                             int width, int height)
    : UI_MenuButton(strip, UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker, nullptr, width,
                    height)
{
    attachStripValue(strip);
    useTextLook(label, lookKind);
}

SI_MenuButton::SI_MenuButton(const char *label, const char *iconSet, SI_MenuStrip *strip,
                             int lookKind, bool marker, int width, int height)
    : UI_MenuButton(strip, UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker, nullptr, width,
                    height)
{
    attachStripValue(strip);
    useIconLook(label, iconSet, lookKind);
}

SI_MenuButton::SI_MenuButton(SI_DynMenuList *list, int lookKind, bool marker, int width,
                             int height)
    : UI_MenuButton(stripFor(list), UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker,
                    nullptr, width, height)
{
    // Button and strip now hold the same list, so SI_OptionMenuButton can find it through its own
    // getValue.
    setValue(list);
    useSharedLook(lookKind);
}

SI_MenuButton::SI_MenuButton(const char *label, SI_DynMenuList *list, int lookKind,
                             bool marker, int width, int height)
    : UI_MenuButton(stripFor(list), UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker,
                    nullptr, width, height)
{
    setValue(list);
    useTextLook(label, lookKind);
}

SI_MenuButton::SI_MenuButton(const char *label, const char *iconSet, SI_DynMenuList *list,
                             int lookKind, bool marker, int width, int height)
    : UI_MenuButton(stripFor(list), UI_MenuPopper::BELOW, UI_Button::PUSH, false, marker,
                    nullptr, width, height)
{
    setValue(list);
    useIconLook(label, iconSet, lookKind);
}

SI_MenuButton::~SI_MenuButton() = default;

// Reads the strip's value once, during construction; a value given to the strip later is not
// passed on from here. A null strip leaves the button's value alone.
void
SI_MenuButton::attachStripValue(SI_MenuStrip *strip)
{
    if (strip)
        setValue(strip->getValue());
}

void
SI_MenuButton::useSharedLook(int lookKind)
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(lookKind));
}

void
SI_MenuButton::useTextLook(const char *label, int lookKind)
{
    // A null label sets no look at all, unlike useIconLook, which falls back to the icon alone.
    if (SI_Looks *looks = SI_Looks::get(); looks && label)
        setLook(looks->createTextLook(lookKind, label, 1));
}

void
SI_MenuButton::useIconLook(const char *label, const char *iconSet, int lookKind)
{
    // The icon forms make no room for the marker.
    setIndicatorWidens(false);
    // The indicator setting above comes before this test, so it holds even when there are no
    // shared looks.
    SI_Looks *looks = SI_Looks::get();
    if (!looks)
        return;
    if (label)
        setLook(looks->createIconLabelLook(lookKind, label, iconSet, 7, 1));
    else
        setLook(looks->createIconLook(lookKind, iconSet));
}
