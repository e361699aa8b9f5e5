/*
 * Builds a bar of menu buttons, giving the base class a layout and the shared bar look at
 * construction. The add methods forward to their insert counterparts with the append position; the
 * insert methods construct a button and hand it to placeButton, which puts it among the bar's
 * children. A strip is passed to the button as it is, while for a dynamic list the button makes
 * its own strip. Callers get the new button back, or null when the bar did not take it.
 */
#include "SI_MenuBar.h"

#include "SI_Looks.h"
#include "SI_MenuButton.h"
#include "UI_LayoutHorizontal.h"

namespace {

// Appends rather than inserts.
constexpr int theAppend = -1;

UI_Layout *
layoutOrRow(UI_Layout *layout)
{
    return layout ? layout : new UI_LayoutHorizontal(UI_Layout::FILL, 0, 1, 0, false);
}

LO_Look *
barLook()
{
    // With no shared looks the bar is built with a null look instead of failing.
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(SI_Looks::MENU_BAR) : nullptr;
}

} // namespace

SI_MenuBar::SI_MenuBar(bool switchOnHover, UI_Layout *layout)
    : UI_MenuBar(switchOnHover, layoutOrRow(layout), barLook(), 0, 0)
{
}

SI_MenuBar::~SI_MenuBar() = default;

// Owns the new button until the bar has accepted it: a refused button is deleted here, so callers
// must test the result for null before using it. Position -1 takes the append path, so insertMenu
// with -1 does the same as addMenu.
SI_MenuButton *
SI_MenuBar::placeButton(SI_MenuButton *button, int position)
{
    bool added = position == theAppend ? addChild(button) : insertChild(position, button);
    if (!added)
    {
        delete button;
        return nullptr;
    }
    return button;
}

SI_MenuButton *
SI_MenuBar::addMenu(const char *label, SI_MenuStrip *strip, int lookKind, int marker, int width)
{
    return insertMenu(theAppend, label, strip, lookKind, marker, width);
}

SI_MenuButton *
SI_MenuBar::addIconMenu(const char *label, const char *iconSet, SI_MenuStrip *strip,
                        int lookKind, int marker, int width)
{
    return insertIconMenu(theAppend, label, iconSet, strip, lookKind, marker, width);
}

SI_MenuButton *
SI_MenuBar::insertMenu(int position, const char *label, SI_MenuStrip *strip, int lookKind,
                       int marker, int width)
{
    // The marker arrives as an int and counts as set for any nonzero value.
    return placeButton(new SI_MenuButton(label, strip, lookKind, marker != 0, width, 0), position);
}

SI_MenuButton *
SI_MenuBar::insertIconMenu(int position, const char *label, const char *iconSet,
                           SI_MenuStrip *strip, int lookKind, int marker, int width)
{
    return placeButton(new SI_MenuButton(label, iconSet, strip, lookKind, marker != 0, width, 0),
                 position);
}

SI_MenuButton *
SI_MenuBar::addDynMenu(const char *label, SI_DynMenuList *list, int lookKind, int marker,
                       int width)
{
    return insertDynMenu(theAppend, label, list, lookKind, marker, width);
}

SI_MenuButton *
SI_MenuBar::addDynIconMenu(const char *label, const char *iconSet, SI_DynMenuList *list,
                           int lookKind, int marker, int width)
{
    return insertDynIconMenu(theAppend, label, iconSet, list, lookKind, marker, width);
}

SI_MenuButton *
SI_MenuBar::insertDynMenu(int position, const char *label, SI_DynMenuList *list, int lookKind,
                          int marker, int width)
{
    return placeButton(new SI_MenuButton(label, list, lookKind, marker != 0, width, 0), position);
}

SI_MenuButton *
SI_MenuBar::insertDynIconMenu(int position, const char *label, const char *iconSet,
                              SI_DynMenuList *list, int lookKind, int marker, int width)
{
    return placeButton(new SI_MenuButton(label, iconSet, list, lookKind, marker != 0, width, 0),
                 position);
}

UI_MenuButton *
SI_MenuBar::getMenu(int index) const
{
    // The cast is to the base button type, so a menu button that is not an SI_MenuButton is found
    // too.
    return dynamic_cast<UI_MenuButton *>(getChild(index));
}
