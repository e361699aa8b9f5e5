#include "DOCK_CornerChild.h"

#include "UI_WindowAction.h"

DOCK_CornerChild::DOCK_CornerChild(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock, UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents), myCorner(DOCK_SIDE_TOPLEFT)
{
    setCorner(getCreatorSide());
    UI_Container::setSize(100, 100);
}

DOCK_CornerChild::~DOCK_CornerChild() = default;

void
DOCK_CornerChild::setCorner(int side)
{
    if (UI_WindowAction::isCorner(side))
        myCorner = side;
}
