/*
 * Holds a menu bar in a dockable strip and keeps its direction and menu placement in step with the
 * docked side. The constructor puts the bar in as the first child of the contents, where
 * getMenuBar looks for it. Each updateContentsLayout then derives everything from the contents'
 * layout and the side.
 */
#include "DOCK_StripMenuBar.h"

#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_MenuBar.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_MenuButton.h"
#include "DOCK_Side.h"

namespace {

// Menu placements of the menu buttons.
enum
{
    OPEN_ABOVE = 0,
    OPEN_LEFT = 1,
    OPEN_RIGHT = 2,
    OPEN_BELOW = 3
};

SI_Container *
makeContents()
{
    return new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 0, 0, false));
}

} // namespace

DOCK_StripMenuBar::DOCK_StripMenuBar(bool stretch, DOCK_ChildCreator *creator,
                                     const char *name, DOCK_Dock *dock)
    : DOCK_Child(creator, name, dock, makeContents()), myStretch(stretch)
{
    // A stretching strip starts out horizontal, matching the layout from makeContents;
    // updateContentsLayout swaps the two directions when the strip turns vertical.
    if (myStretch)
    {
        setStretchHorizontal(true);
        setStretchVertical(false);
        if (UI_Container *contents = getContents())
        {
            contents->setStretchHorizontal(true);
            contents->setStretchVertical(false);
        }
    }
    if (UI_Container *contents = getContents())
        contents->addChild(new SI_MenuBar(true));
}

DOCK_StripMenuBar::~DOCK_StripMenuBar() = default;

SI_MenuBar *
DOCK_StripMenuBar::getMenuBar() const
{
    UI_Container *contents = getContents();
    // The cast gives null if another kind of child stands first, so callers must check the result.
    return contents && contents->getNumChildren() > 0
               ? dynamic_cast<SI_MenuBar *>(contents->getChild(0))
               : nullptr;
}

void
DOCK_StripMenuBar::updateContentsLayout()
{
    // The base class goes first, because the direction is read from the contents' layout right
    // afterwards.
    DOCK_Child::updateContentsLayout();
    UI_Container *contents = getContents();
    SI_MenuBar *bar = getMenuBar();
    if (!contents)
        return;
    const bool vertical = dynamic_cast<UI_LayoutVertical *>(contents->getLayout()) != nullptr;
    const int side = getSide();
    int placement;
    // A vertical strip on the right gets OPEN_LEFT, and a horizontal one at the top gets
    // OPEN_BELOW. A vertical strip on a side other than LEFT also opens to the left.
    if (vertical)
        placement = side == DOCK_SIDE_LEFT ? OPEN_RIGHT : OPEN_LEFT;
    else
        placement = side == DOCK_SIDE_BOTTOM ? OPEN_ABOVE : OPEN_BELOW;
    if (myStretch)
    {
        setStretchHorizontal(!vertical);
        setStretchVertical(vertical);
        contents->setStretchHorizontal(!vertical);
        contents->setStretchVertical(vertical);
    }
    if (!bar)
        return;
    // The bar turns with the contents, taking over its own parameters.
    UI_Layout *old = bar->getLayout();
    const bool barVertical = dynamic_cast<UI_LayoutVertical *>(old) != nullptr;
    const bool barHorizontal = dynamic_cast<UI_LayoutHorizontal *>(old) != nullptr;
    // The layout is replaced only when its direction is wrong. A bar with no layout, or one of
    // another type, fails both casts and gets a new one too.
    if (vertical ? !barVertical : !barHorizontal)
    {
        // The old parameters are copied out before setLayout, so the old layout is not touched
        // after it has been replaced; without one they are 0 and false.
        const int a = old ? old->getAlignment() : 0, b = old ? old->getBorder() : 0;
        const int s = old ? old->getSpacing() : 0, w = old ? old->getWrap() : 0;
        const bool ignore = old ? old->getIgnoreSize() : false;
        if (vertical)
            bar->setLayout(new UI_LayoutVertical(a, b, s, w, ignore));
        else
            bar->setLayout(new UI_LayoutHorizontal(a, b, s, w, ignore));
    }
    // Runs on every update, so menus added to the bar since the last one get the placement as
    // well.
    for (int i = 0; i < bar->getNumChildren(); ++i)
        if (UI_MenuButton *button = bar->getMenu(i))
            button->setMenuPlacement(placement);
}
