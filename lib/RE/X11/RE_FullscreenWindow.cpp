/*
 * Makes and shows an image window the size of one logical screen. createXWindow() takes the size
 * from getGeometry(), moves it to root coordinates and creates the window at that place; show()
 * maps it and enters it in the stacking list before restacking. hide() and the destructor take it
 * out of the list again. The stored screen number goes through limitScreen() whenever it is read.
 */
#include "RE_FullscreenWindow.h"

#include "RE_BaseFullWindow.h"
#include "RE_Server.h"
#include "RE_XLib.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <climits>


RE_FullscreenWindow::RE_FullscreenWindow(const MSG_Address &owner, RE_Window *parent,
                                         int screen)
    : RE_ImageWindow(owner, parent), myScreen(screen)
{
}

RE_FullscreenWindow::~RE_FullscreenWindow()
{
    // No list may keep a window that is gone, shown or not.
    removeFromStackList(this);
}

int
RE_FullscreenWindow::getType() const
{
    return TYPE_FULL_SCREEN;
}

int
RE_FullscreenWindow::getScreen() const
{
    return RE_BaseFullWindow::limitScreen(myScreen, false);
}

int
RE_FullscreenWindow::getXScreen() const
{
    return RE_BaseFullWindow::limitScreen(myScreen, true);
}

void
RE_FullscreenWindow::getGeometry(int &x, int &y, int &width, int &height) const
{
    RE_Server *server = RE_Server::get();
    x = y = 0;
    width = server ? server->getScreenWidth(getScreen()) : 0;
    height = server ? server->getScreenHeight(getScreen()) : 0;
}

// Moves x alone. The sum is made in long long and capped, so x = 2147483000 with an offset of 1920
// gives 2147483647 rather than overflowing.
void
RE_FullscreenWindow::toRootCoords(int &x, int &, int &, int &)
{
    // On the root whatever the parent, as top-level windows.
    x = int(std::min<long long>(
        (long long)x + RE_BaseFullWindow::screenOffset(getScreen(), getXScreen()), INT_MAX));
}

void
RE_FullscreenWindow::show()
{
    Display *dpy = display();
    if (!dpy || !getXWindow())
        return;
    XMapWindow(dpy, getXWindow());
    addToStackList(this);
    restack(this);
}

void
RE_FullscreenWindow::hide()
{
    if (!isViewable())
        return;
    removeFromStackList(this);
    RE_ImageWindow::hide();
}

void
RE_FullscreenWindow::createXWindow()
{
    Display *dpy = display();
    RE_Server *server = RE_Server::get();
    if (!dpy || !server || getXWindow())
        return;
    const int xscreen = getXScreen();
    Window root = RootWindow(dpy, xscreen);
    XSetWindowAttributes attributes;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWCursor |
                         CWEventMask;
    Cursor cursor = XCreateFontCursor(dpy, XC_left_ptr);
    attributes.background_pixmap = None;
    // Needed even at border width 0: by default the border is copied from the parent, which X
    // refuses with BadMatch when the window's depth differs from the root's.
    attributes.border_pixel = 0;
    attributes.override_redirect = True;
    attributes.cursor = cursor;
    attributes.event_mask = theEventMask;
    // A visual other than the root's needs a colormap made for it, or the creation fails with
    // BadMatch.
    if (XStandardColormap *map = RE_xlib(server->getColormap(xscreen)))
    {
        attributes.colormap = map->colormap;
        mask |= CWColormap;
    }
    int x = 0, y = 0, width, height;
    getGeometry(x, y, width, height);
    const int logicalWidth = width, logicalHeight = height;
    toRootCoords(x, y, width, height);
    XVisualInfo *visual = RE_xlib(server->getVisualInfo(xscreen));
    Window window = 0;
    // X sends sizes as unsigned 16-bit numbers and refuses zero; a width of 65536 would arrive as
    // 0.
    if (visual && width > 0 && height > 0 && width <= 65535 && height <= 65535)
        window = XCreateWindow(dpy, root, x, y, unsigned(width), unsigned(height), 0,
                               visual->depth, InputOutput, visual->visual, mask, &attributes);
    // The server keeps the cursor as long as a window uses it, so the id can be freed here, also
    // when no window was made.
    XFreeCursor(dpy, cursor);
    if (!window)
        return;
    setXWindow(window);

    XSizeHints hints;
    // Equal minimum and maximum sizes declare the window as not resizable.
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.width = hints.min_width = hints.max_width = width;
    hints.height = hints.min_height = hints.max_height = height;
    geometryChanged(0, 0, logicalWidth, logicalHeight);
    RE_BaseFullWindow::setWMProperties(window, xscreen, RE_handle(&hints));
}
