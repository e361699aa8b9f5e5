/*
 * Makes windows of the pop-up style, which is set before the base class creates the window.
 */
#include "UI_PopupWindow.h"

UI_PopupWindow::UI_PopupWindow(int screen, bool createNow, UI_Layout *layout)
    : UI_Window(screen, false, layout)
{
    if (createNow)
        createWindow();
}

UI_PopupWindow::~UI_PopupWindow() = default;

void
UI_PopupWindow::createWindow()
{
    setWindowStyle(STYLE_POPUP);
    UI_Window::createWindow();
}
