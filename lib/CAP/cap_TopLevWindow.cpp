#include "cap_TopLevWindow.h"

#include "CAP_Dock.h"
#include "DOCK_TiledContainer.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "UI_LayoutVertical.h"

#include <algorithm>

cap_TopLevWindow::cap_TopLevWindow(UI_WindowCreator *creator, int screen)
    : UI_TopLevelWindow("VONK", "VONK", creator, screen,
                        new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false), false)
{
}

cap_TopLevWindow::~cap_TopLevWindow() = default;

CAP_Dock *
cap_TopLevWindow::getDock() const
{
    return getNumChildren() > 0 ? dynamic_cast<CAP_Dock *>(getChild(0)) : nullptr;
}

void
cap_TopLevWindow::requestClose(RE_Event *event)
{
    CAP_Dock *dock = getDock();
    if (!dock)
    {
        UI_TopLevelWindow::requestClose(event);
        return;
    }
    if (event && event->getType() == RE_Event::QUIT)
        dock->requestQuit();
    else
        dock->requestClose();
}

void
cap_TopLevWindow::getLayoutMinimum(int &width, int &height) const
{
    width = height = 0;
    CAP_Dock *dock = getDock();
    if (!dock)
        return;
    dock->getMinimumSize(width, height);
    // The dock's bars keep the room they have; its tiling needs every
    // pane's smallest size beside them.
    auto *tiling = dynamic_cast<DOCK_TiledContainer *>(dock->getWorkArea());
    if (!tiling || tiling->getRequestedWidth() <= 0 || tiling->getRequestedHeight() <= 0)
        return;
    int tw = 0, th = 0;
    tiling->getMinimumTiling(tw, th);
    width = std::max(width, dock->getRequestedWidth() - tiling->getRequestedWidth() + tw);
    height = std::max(height, dock->getRequestedHeight() - tiling->getRequestedHeight() + th);
}

void
cap_TopLevWindow::layout()
{
    UI_TopLevelWindow::layout();
    RE_Window *window = getOwnWindow();
    if (!window || !getDock())
        return;
    int width = 0, height = 0;
    getLayoutMinimum(width, height);
    if (width == myMinWidth && height == myMinHeight)
        return;
    myMinWidth = width;
    myMinHeight = height;
    // Only advice: a window made smaller anyway keeps its size, and the
    // dock's layout copes with it.
    window->setMinimumSizeHint(width, height);
}

bool
cap_TopLevWindow::writeLayout(int indent, UT_CharString &out)
{
    CAP_Dock *dock = getDock();
    return dock ? dock->writeLayout(indent, out) : UI_TopLevelWindow::writeLayout(indent, out);
}

bool
cap_TopLevWindow::restoreDefaultLayout()
{
    CAP_Dock *dock = getDock();
    return dock ? dock->restoreDefaultLayout() : UI_TopLevelWindow::restoreDefaultLayout();
}
