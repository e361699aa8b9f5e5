/*
 * Builds a help window complete in its constructor: the window is created, a wrapped text look is
 * set and laid out, and only then is the position chosen, because placeNear() needs the measured
 * size. Without a window or a server, the constructor stops after the layout.
 */
#include "UI_HelpWindow.h"

#include "LO_AttributesList.h"
#include "LO_Text.h"
#include "RE_Server.h"
#include "RE_Window.h"

namespace {

// The attribute set of help texts: black on the theme's help colour.
constexpr int theHelpSet = 19;
constexpr int theWrapWidth = 300;
// How far the window keeps from the pointer.
constexpr int theOffset = 16;

} // namespace

UI_HelpWindow::UI_HelpWindow(const char *text, int x, int y, int screen)
    : UI_Window(screen, false, nullptr)
{
    createWindow();
    LO_AttributesList *list = LO_AttributesList::get();
    auto *look = new LO_Text(text, list ? list->getAttributes(theHelpSet) : nullptr, 2, 1, 0,
                             LO_Look::KIND_FILL | LO_Look::KIND_BEVEL
                                 | LO_Look::KIND_STATE_COLORS);
    look->setWrapWidth(theWrapWidth);
    // Drawn wrapped as it was measured, not cut at the first line's end.
    look->setPlain(false);
    setLook(look);
    layout();
    RE_Window *window = getOwnWindow();
    RE_Server *server = RE_Server::get();
    if (!window || !server)
        return;
    int s = window->getScreen();
    int placedX, placedY;
    placeNear(x, y, getPlacedWidth(), getPlacedHeight(), server->getScreenWidth(s),
              server->getScreenHeight(s), placedX, placedY);
    setPosition(placedX, placedY);
    RE_Server::moveResizeWindow(window, placedX, placedY, 0, 0);
}

UI_HelpWindow::~UI_HelpWindow() = default;

void
UI_HelpWindow::placeNear(int x, int y, int width, int height, int screenWidth, int screenHeight,
                         int &outX, int &outY)
{
    // Each axis is decided alone. With x 950, width 100 and a screen 1000 wide, 950 + 100 + 16
    // passes the edge, so the window goes to 834; with y 100, height 20 and ample room below, it
    // goes to 116.
    outX = x + width + theOffset > screenWidth ? x - width - theOffset : x;
    outY = y + height + theOffset > screenHeight ? y - height - theOffset : y + theOffset;
}

void
UI_HelpWindow::enter(RE_Event &)
{
    setLocated(true);
    if (isLocateSensitive())
        refresh(UI_REFRESH_POSTED);
}

void
UI_HelpWindow::createWindow()
{
    // The style is set first so that the base class creates the window with it already in place.
    setWindowStyle(STYLE_POPUP);
    UI_Window::createWindow();
}

UI_Feel *
UI_HelpWindow::make(const char *text, int x, int y, int screen)
{
    return new UI_HelpWindow(text, x, y, screen);
}
