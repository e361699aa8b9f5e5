/*
 * Wraps one X window and the operations on it: creation under a parent, mapping, stacking,
 * reparenting and geometry. The display is fetched from the server object on each call, and
 * methods do nothing or return zeros when it or the X window is absent. createXWindow sets the
 * window id and starts a geometry cache that noteGeometry maintains and getGeometry reads, which
 * saves a round trip to the server. The cache is dropped whenever the real geometry may differ
 * from it. Several methods are empty because a basic window has no title, size limits or
 * transients of its own.
 */
#include "RE_BaseWindow.h"

#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "RE_XLib.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

RE_BaseWindow::RE_BaseWindow(RE_Window *parent)
    : myParent(parent)
{
}

// Does not destroy the X window; destroyXWindow is the call that does.
RE_BaseWindow::~RE_BaseWindow()
{
    myParent = nullptr;
}

// Null when there is no server object, so callers test the result before using it.
Display *
RE_BaseWindow::display()
{
    RE_Server *server = RE_Server::get();
    return server ? server->getDisplay() : nullptr;
}

int
RE_BaseWindow::getType() const
{
    return TYPE_BASIC;
}

void
RE_BaseWindow::setTitle(const char *)
{
}

void
RE_BaseWindow::setIconTitle(const char *)
{
}

void
RE_BaseWindow::setMaximumSize(int, int)
{
    OSnotReached("lib/RE/X11/X11_Window", 170, "Cannot set min/max widths for basic windows");
}

void
RE_BaseWindow::setMinimumSize(int, int)
{
    OSnotReached("lib/RE/X11/X11_Window", 181, "Cannot set min/max widths for basic windows");
}

void
RE_BaseWindow::setMinimumSizeHint(int, int)
{
}

void
RE_BaseWindow::clampSize(int &, int &)
{
}

// -1 means no parent, and so no screen to ask for.
int
RE_BaseWindow::getScreen() const
{
    return myParent ? myParent->getTop()->getScreen() : -1;
}

int
RE_BaseWindow::getXScreen() const
{
    return myParent ? myParent->getTop()->getXScreen() : -1;
}

void
RE_BaseWindow::getGeometry(int &x, int &y, int &width, int &height) const
{
    // Zeroed first, so each early return and a failed query leave an empty rectangle.
    x = y = width = height = 0;
    Display *dpy = display();
    if (!myXWindow || !dpy)
        return;
    if (myGeometryKnown)
    {
        x = myGeometry.x;
        y = myGeometry.y;
        width = myGeometry.width;
        height = myGeometry.height;
        return;
    }
    Window root;
    int gx, gy;
    unsigned gw, gh, border, depth;
    // Asks the server and waits for the answer. The result is not stored, so while the cache is
    // off each call makes this trip. The position is relative to the X parent, and the size
    // excludes the border.
    if (XGetGeometry(dpy, myXWindow, &root, &gx, &gy, &gw, &gh, &border, &depth))
    {
        x = gx;
        y = gy;
        width = int(gw);
        height = int(gh);
    }
}

void
RE_BaseWindow::lower()
{
    if (Display *dpy = display(); dpy && myXWindow)
        XLowerWindow(dpy, myXWindow);
}

void
RE_BaseWindow::raise()
{
    if (Display *dpy = display(); dpy && myXWindow)
        XRaiseWindow(dpy, myXWindow);
}

void
RE_BaseWindow::bringToFront()
{
    raise();
}

void
RE_BaseWindow::maximize()
{
}

// Writes only the WM_STATE property; mapping and unmapping are left to show and hide. The second
// value is the icon window, 0 for none.
void
RE_BaseWindow::setWMState(long state)
{
    Display *dpy = display();
    if (!dpy || !myXWindow)
        return;
    Atom atom = XInternAtom(dpy, "WM_STATE", False);
    // Format-32 properties are passed as longs, whatever their width.
    long data[2] = {state, 0};
    XChangeProperty(dpy, myXWindow, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(data), 2);
}

void
RE_BaseWindow::minimize()
{
    setWMState(IconicState);
}

void
RE_BaseWindow::restore()
{
    setWMState(NormalState);
}

void
RE_BaseWindow::show()
{
    if (Display *dpy = display(); dpy && myXWindow)
        XMapWindow(dpy, myXWindow);
}

void
RE_BaseWindow::hide()
{
    if (Display *dpy = display(); dpy && myXWindow)
        XUnmapWindow(dpy, myXWindow);
}

Drawable
RE_BaseWindow::getDrawable()
{
    return myXWindow;
}

void
RE_BaseWindow::swapBuffers(GC)
{
}

void
RE_BaseWindow::updateTransients()
{
}

void
RE_BaseWindow::geometryChanged(int, int, int, int)
{
}

// The parent's X window must exist first; otherwise nothing is created and myXWindow keeps its
// value. The window starts at 1 by 1, because X refuses a size of zero, and is not mapped.
void
RE_BaseWindow::createXWindow()
{
    Display *dpy = display();
    if (!dpy || !myParent || !myParent->getXWindow())
        return;
    Window w = XCreateSimpleWindow(dpy, myParent->getXWindow(), 0, 0, 1, 1, 0, 0, 0);
    if (!w)
        return;
    XSetWindowAttributes attributes;
    // With no background the server leaves exposed areas as they are instead of clearing them,
    // which avoids a flash before the contents are drawn.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = theEventMask;
    // X reads only the fields named in the mask, so the rest of the structure may stay unset.
    XChangeWindowAttributes(dpy, w, CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    myXWindow = w;
    // Has to match the position and size given to XCreateSimpleWindow above, since getGeometry
    // will trust it.
    myGeometry = RE_Rect{ 0, 0, 1, 1 };
    myGeometryKnown = true;
}

void
RE_BaseWindow::destroyXWindow()
{
    Display *dpy = display();
    // A child of an already destroyed parent went with it.
    if (dpy && myXWindow && (!myParent || myParent->getXWindow()))
    {
        XDestroySubwindows(dpy, myXWindow);
        XDestroyWindow(dpy, myXWindow);
    }
    // Cleared even when no request was sent, so later calls do not use an id that is gone.
    myXWindow = 0;
    myGeometryKnown = false;
}

void
RE_BaseWindow::toRootCoords(int &, int &, int &, int &)
{
}

// The number is remembered even without an X window. Setting the same cursor again costs no
// request.
void
RE_BaseWindow::setCursor(int number)
{
    if (number == myCursor)
        return;
    myCursor = number;
    if (myXWindow)
        if (RE_Server *server = RE_Server::get())
            server->applyCursor(this);
}

void
RE_BaseWindow::setParent(RE_Window *parent)
{
    if (parent == myParent)
        return;
    myParent = parent;
    Display *dpy = display();
    if (!myXWindow || !dpy)
        return;
    if (parent)
    {
        // If the new parent has no X window yet, only the pointer changes and the X window stays
        // where it was.
        if (parent->getXWindow())
        {
            XReparentWindow(dpy, myXWindow, parent->getXWindow(), 0, 0);
            // Reparenting places the window at 0, 0 and leaves its size alone, so the cached width
            // and height remain valid.
            myGeometry.x = myGeometry.y = 0;
        }
    }
    else
    {
        int screen = getXScreen();
        if (screen < 0 || screen >= ScreenCount(dpy))
            screen = DefaultScreen(dpy);
        XReparentWindow(dpy, myXWindow, RootWindow(dpy, screen), 0, 0);
        // On the root a window manager may move it.
        myGeometryKnown = false;
    }
}

// Records a geometry in the cache. It does not revive a cache that has been dropped, because the
// values may not be what the server holds.
void
RE_BaseWindow::noteGeometry(int x, int y, int width, int height)
{
    if (!myXWindow || !myGeometryKnown)
        return;
    // The server keeps the low 16 bits of each value.
    const int w = int(static_cast<unsigned short>(width));
    const int h = int(static_cast<unsigned short>(height));
    if (w == 0 || h == 0)
    {
        // A size the server refuses: ask it the next time.
        myGeometryKnown = false;
        return;
    }
    myGeometry = RE_Rect{ int(static_cast<short>(x)), int(static_cast<short>(y)), w, h };
}

void
RE_BaseWindow::getGeometry(RE_Rect &rect) const
{
    getGeometry(rect.x, rect.y, rect.width, rect.height);
}

// Viewable means that the window and all its ancestors are mapped, so a mapped window inside a
// hidden parent gives false.
bool
RE_BaseWindow::isViewable() const
{
    Display *dpy = display();
    XWindowAttributes attributes;
    return dpy && myXWindow && XGetWindowAttributes(dpy, myXWindow, &attributes) &&
           attributes.map_state == IsViewable;
}

// Climbs from parent to parent until the next one is the root, so it returns the window manager's
// frame if there is one, otherwise the top-level window. Each level costs a round trip; 0 means
// there is no window or a query failed.
Window
RE_BaseWindow::getFrameWindow() const
{
    Display *dpy = display();
    if (!dpy || !myXWindow)
        return 0;
    Window w = myXWindow;
    for (;;)
    {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
            return 0;
        // Xlib allocates the list of children even though only the parent is wanted.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

void
RE_BaseWindow::getCorners(RE_Point &topLeft, RE_Point &bottomRight) const
{
    RE_Rect r;
    getGeometry(r);
    topLeft.x = r.x;
    topLeft.y = r.y;
    // One past the last column: x = 10 with width 5 gives 15, while the last column inside is 14.
    bottomRight.x = r.x + r.width;
    bottomRight.y = r.y + r.height;
}

void
RE_BaseWindow::getSize(int &width, int &height) const
{
    int x, y;
    getGeometry(x, y, width, height);
}

void
RE_BaseWindow::move(RE_BaseWindow *window, int x, int y)
{
    // The lowest int fills the two size arguments, for which a move has no value; resize does the
    // same with the position.
    RE_Server::moveResizeWindow(window, x, y, int(0x80000000u), int(0x80000000u));
}

void
RE_BaseWindow::resize(RE_BaseWindow *window, int width, int height)
{
    RE_Server::moveResizeWindow(window, int(0x80000000u), int(0x80000000u), width, height);
}

void
RE_BaseWindow::setGeometry(RE_BaseWindow *window, const RE_Rect &rect)
{
    RE_Server::moveResizeWindow(window, rect.x, rect.y, rect.width, rect.height);
}
