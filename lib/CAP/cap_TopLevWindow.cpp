#include "cap_TopLevWindow.h"

#include "CAP_Dock.h"
#include "RE_Event.h"
#include "UI_LayoutVertical.h"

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
