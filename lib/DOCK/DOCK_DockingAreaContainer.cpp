#include "DOCK_DockingAreaContainer.h"

#include "DOCK_Child.h"
#include "DOCK_TiledChildren.h"
#include "SI_Split.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"
#include "UT_Assert.h"

namespace {

UI_LayoutPercent *
makeLayout(bool vertical)
{
    if (vertical)
        return new UI_LayoutPercentVertical(false, 0, 2, 0, 0, true);
    return new UI_LayoutPercentHorizontal(false, 0, 2, 0, 0, true);
}

} // namespace

DOCK_DockingAreaContainer::DOCK_DockingAreaContainer(DOCK_Dock *dock, bool vertical)
    : SI_Container(false, 2, makeLayout(vertical)), myDock(dock), myVertical(vertical)
{
    // The container fills its area beside the resizer bar, and its tool
    // areas share that room.
    setStretchHorizontal(true);
    setStretchVertical(true);
}

DOCK_DockingAreaContainer::~DOCK_DockingAreaContainer() = default;

UI_LayoutPercent *
DOCK_DockingAreaContainer::getPercentLayout() const
{
    return dynamic_cast<UI_LayoutPercent *>(getLayout());
}

SI_Split *
DOCK_DockingAreaContainer::makeSplit() const
{
    // Stacked tool areas are parted by horizontal bars, side-by-side ones
    // by vertical bars.
    return new SI_Split(!myVertical, 8);
}

void
DOCK_DockingAreaContainer::checkShares() const
{
    UT_ASSERT_MSG(DOCK_TiledChildren::sharesMatch(*this, getPercentLayout()),
                  "one share per raw child, -1 for every bar");
}

void
DOCK_DockingAreaContainer::layout()
{
    {
        RawChildren raw(*this, true);
        SI_Container::layout();
    }
    DOCK_TiledChildren::raiseSplits(*this);
}

UI_Feel *
DOCK_DockingAreaContainer::findFeel(RE_Event &event, int &detail)
{
    RawChildren raw(*this, true);
    return SI_Container::findFeel(event, detail);
}

void
DOCK_DockingAreaContainer::draw(RE_Render &r)
{
    RawChildren raw(*this, false);
    SI_Container::draw(r);
}

void
DOCK_DockingAreaContainer::fillPart(UI_Feel *feel)
{
    // A tool area fills its part of the area, across and along, and its
    // contents fill the view below its title bar: a split or the resizer
    // then resizes what it shows instead of moving a box of natural size.
    auto *view = dynamic_cast<DOCK_Child *>(feel);
    if (!view)
        return;
    view->setStretchHorizontal(true);
    view->setStretchVertical(true);
    if (UI_Feel *contents = view->getChild())
    {
        contents->setStretchHorizontal(true);
        contents->setStretchVertical(true);
    }
}

bool
DOCK_DockingAreaContainer::addChild(UI_Feel *feel)
{
    fillPart(feel);
    const bool ok = DOCK_TiledChildren::add(*this, getPercentLayout(), feel, myRawChildren,
                                            [this] { return makeSplit(); });
    checkShares();
    return ok;
}

bool
DOCK_DockingAreaContainer::insertChild(int index, UI_Feel *feel)
{
    fillPart(feel);
    const bool ok = DOCK_TiledChildren::insert(*this, getPercentLayout(), index, feel,
                                               myRawChildren, [this] { return makeSplit(); });
    checkShares();
    return ok;
}

bool
DOCK_DockingAreaContainer::removeChild(UI_Feel *feel)
{
    const bool ok = DOCK_TiledChildren::remove(*this, getPercentLayout(), feel, myRawChildren);
    checkShares();
    return ok;
}

bool
DOCK_DockingAreaContainer::hasChild(const UI_Feel *feel) const
{
    return DOCK_TiledChildren::hasShown(*this, feel, myRawChildren);
}

UI_Feel *
DOCK_DockingAreaContainer::getChild(int index) const
{
    return DOCK_TiledChildren::shownChild(*this, index, myRawChildren);
}

bool
DOCK_DockingAreaContainer::findChildIndex(const UI_Feel *feel, int &index) const
{
    return DOCK_TiledChildren::shownIndex(*this, feel, myRawChildren, index);
}

int
DOCK_DockingAreaContainer::getNumChildren() const
{
    return DOCK_TiledChildren::shownTotal(*this, myRawChildren);
}
