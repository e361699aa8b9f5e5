/*
 * Paints one fixed colour as a swatch in a popup. The constructor sets its own copy to RGB, so the
 * caller's colour is untouched.
 */
#include "si_CSBDragWindow.h"

#include "SI_ColorSwatchButton.h"

si_CSBDragWindow::si_CSBDragWindow(int screen, int inset, const UT_Color &color)
    : UI_PopupWindow(screen, false, nullptr), myColor(color), myInset(inset)
{
    myColor.setType(UT_Color::RGB);
}

si_CSBDragWindow::~si_CSBDragWindow() = default;

void
si_CSBDragWindow::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // In a window of its own the swatch starts at 0, 0; otherwise at its placed position.
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    SI_ColorSwatchButton::drawSwatch(r, x, y, getRawPlacedWidth(), getRawPlacedHeight(), myInset,
                                     &myColor, true, false, false);
}
