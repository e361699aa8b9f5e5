/*
 * Builds a side area from two children, the container of tool areas and a resizer bar that carries
 * the shutter button, and keeps its open state in step with its size. Sizes set from outside pass
 * through followSize, which shuts or opens the area when they cross the bar's thickness. The
 * shutter action goes through toggleShutter, which sets size and state itself. Both paths end in
 * setOpenState, whose notice makes the button change its arrow. The size to reopen at is kept when
 * the area shuts.
 */
#include "DOCK_DockingArea.h"

#include "DOCK_Action.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockingAreaContainer.h"
#include "DOCK_DockingAreaResizer.h"
#include "DOCK_DockingAreaShutter.h"
#include "DOCK_LayoutWriter.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_WindowAction.h"
#include "UT_CharString.h"

#include <cstdio>

namespace {

// Sides are 1 top, 2 bottom, 4 left and 8 right. Top and bottom areas stack contents and bar
// vertically; the others set them side by side.
UI_Layout *
areaLayout(int side)
{
    if (side == 1 || side == 2)
        return new UI_LayoutVertical(0, 0, 0, 0, true);
    return new UI_LayoutHorizontal(0, 0, 0, 0, true);
}

} // namespace

const MSG_Handlers<DOCK_DockingArea> DOCK_DockingArea::theHandlers = {
    MSG_Handlers<DOCK_DockingArea>::on<&DOCK_DockingArea::onShutter>(DOCK_Action::getTable(),
                                                                   DOCK_Action::CHILD_SHUTTER),
};

DOCK_DockingArea::DOCK_DockingArea(DOCK_Dock *dock, int side, int layer)
    : DOCK_DockingBase(side, layer, new DOCK_DockingAreaContainer(dock, side == 1 || side == 2),
                       areaLayout(side), nullptr),
      myOpenValue(1)
{
    // The cast relies on getChild() giving back the container just handed to the base class.
    myContainer = static_cast<DOCK_DockingAreaContainer *>(getChild());
    myOpenValue.setInt(1);
    myResizer = new DOCK_DockingAreaResizer(side, &myOpenValue);
    myShutter = new DOCK_DockingAreaShutter(side, &myOpenValue);
    // The button sits inside the bar and the bar inside the area, so the button's walk up its
    // parents reaches this area.
    myResizer->addChild(myShutter);

    // The bar lies on the area's inner edge: after the contents for top
    // and left areas, before them for bottom and right ones.
    setForwarding(false);
    if (side == 1 || side == 4)
        UI_Container::addChild(myResizer);
    else
        UI_Container::insertChild(0, myResizer);
    setForwarding(true);
    // The qualified call goes past this class's setSize, so followSize plays no part while the
    // area is being built.
    UI_Container::setSize(DEFAULT_SIZE, DEFAULT_SIZE);
    mySavedSize = DEFAULT_SIZE;
}

DOCK_DockingArea::~DOCK_DockingArea()
{
    // The bar's shutter listens to the open value, a member that is gone
    // by the time the base classes delete the children: delete them while
    // the value still stands.
    UI_Container::removeAllChildren();
    myResizer = nullptr;
}

MSG_Message *
DOCK_DockingArea::handleMessage(MSG_Message *msg)
{
    // Messages without an entry in the table fall through to the base class.
    return theHandlers.handle(*this, msg, [&] { return DOCK_DockingBase::handleMessage(msg); });
}

MSG_Message *
DOCK_DockingArea::onShutter(DOCK_Action *)
{
    toggleShutter();
    return nullptr;
}

// Storing the value and announcing it are separate steps: changed() is what reaches listeners such
// as the shutter button.
void
DOCK_DockingArea::setOpenState(bool open)
{
    myOpenValue.setInt(open ? 1 : 0);
    myOpenValue.changed(this, 0);
}

// A left area of 200 by 400 shuts to 9 by 400 with 200 saved, and the next call brings it back to
// 200 by 400. UI_Container::setSize is called directly so that followSize doesn't change the state
// and notify listeners a first time.
void
DOCK_DockingArea::toggleShutter()
{
    if (!myContainer)
        return;
    const int w = getRequestedWidth(), h = getRequestedHeight();
    if (isOpen())
    {
        // This must come before the resize below, which overwrites the requested size it reads.
        mySavedSize = across(w, h);
        const int t = myResizer ? across(myResizer->getRequestedWidth(),
                                         myResizer->getRequestedHeight())
                                : DOCK_DockingAreaResizer::THICKNESS;
        if (isLeftOrRight())
            UI_Container::setSize(t, h);
        else
            UI_Container::setSize(w, t);
        relayoutTop();
        setOpenState(false);
    }
    else
    {
        if (isLeftOrRight())
            UI_Container::setSize(mySavedSize, h);
        else
            UI_Container::setSize(w, mySavedSize);
        relayoutTop();
        setOpenState(true);
    }
}

// Must run before the new size is stored, since it reads the old one from the requested size. An
// open left area going from 140 to 9 wide saves 140 and shuts; going from 9 to 60 it opens again.
// An open top area stays open at a height of 9 and shuts at 8.
void
DOCK_DockingArea::followSize(int width, int height)
{
    const int w = getRequestedWidth(), h = getRequestedHeight();
    if (width == w && height == h)
        return;
    const int t = DOCK_DockingAreaResizer::THICKNESS;
    const int s = across(width, height);
    if (isOpen())
    {
        // A left or right area as thin as its bar is shut; a top or bottom
        // one only below it.
        if (isLeftOrRight() ? s <= t : s < t)
        {
            mySavedSize = across(w, h);
            setOpenState(false);
        }
    }
    else if (s > t)
        setOpenState(true);
}

void
DOCK_DockingArea::setSize(int width, int height)
{
    followSize(width, height);
    DOCK_DockingBase::setSize(width, height);
}

bool
DOCK_DockingArea::setGeometry(int x, int y, int width, int height)
{
    followSize(width, height);
    return DOCK_DockingBase::setGeometry(x, y, width, height);
}

bool
DOCK_DockingArea::acceptsView(const DOCK_Child *view, int side) const
{
    return view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_TOOL_AREA
           && sideFits(view, side);
}

bool
DOCK_DockingArea::writeLayout(int indent, UT_CharString &out)
{
    // Without a container there is nothing to write, which counts as success.
    if (!myContainer)
        return true;
    const char *sideName = nullptr;
    if (!UI_WindowAction::sideName(getSide(), sideName) || !sideName)
        return false;
    // A shut area is only as thick as its bar, so its saved size is written instead, and the
    // layout keeps the size to reopen at.
    const int size = isOpen() ? across(getRequestedWidth(), getRequestedHeight()) : mySavedSize;
    const int n = myContainer->getNumChildren();
    for (int i = 0; i < n; ++i)
    {
        // The container hides its split bars from these calls, so the index counts tool areas
        // alone.
        auto *view = dynamic_cast<DOCK_Child *>(myContainer->getChild(i));
        if (!view || !view->getDock() || !view->getCreator())
            continue;
        if (!DOCK_LayoutWriter::head(out, indent, view))
            return false;
        char numbers[64];
        // Side, size and layer are the same for all views of the area; a shut one of saved size
        // 140 in layer 1 writes its side name, then "140, 1, shutter )".
        std::snprintf(numbers, sizeof numbers, "( %s, %d, %d, ", sideName, size, getLayer());
        out.append(numbers);
        out.append(isOpen() ? "open )" : "shutter )");
        if (!DOCK_LayoutWriter::endEntry(out, indent, view, 0))
            return false;
    }
    return true;
}
