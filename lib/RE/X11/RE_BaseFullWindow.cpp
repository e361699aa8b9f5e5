/*
 * Creates, sizes, shows and stacks X windows that sit directly on a screen's root. createXWindow
 * turns the stored geometry, style and size limits into an X window with its window-manager
 * properties; show and hide then map or unmap it and keep the stacking list in step. getGeometry
 * reads the position back from the X server into the stored values, which answer for the window
 * whenever it has no X window. Positions are shifted by screenOffset on the way to the root and
 * back again on reading, so both directions must use the same offset.
 */
#include "RE_BaseFullWindow.h"

#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "RE_XRequest.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <climits>

namespace {
const char *const theSource = "lib/RE/X11/X11_FullWindow";

// By the header's numbering this accepts 0 and 4 to 8, and refuses 1 to 3 and everything else.
bool
validStyle(int style)
{
    return style == RE_BaseWindow::STYLE_DECORATED ||
           (style >= RE_BaseWindow::STYLE_POPUP && style <= RE_BaseWindow::STYLE_MODAL);
}
} // namespace

// The screen is stored as given, -1 included; limitScreen resolves it at each query, so the answer
// follows the server's current default and screen count.
RE_BaseFullWindow::RE_BaseFullWindow(int style, const MSG_Address &owner, int screen,
                                     RE_Window *parent)
    : RE_Window(owner, parent), myStyle(style), myScreen(screen)
{
}

RE_BaseFullWindow::~RE_BaseFullWindow()
{
    // No list may keep a window that is gone, shown or not.
    removeFromStackList(this);
    // Only the list is freed. The windows it points to are not deleted here.
    delete myTransients;
    myTransients = nullptr;
}

int
RE_BaseFullWindow::getType() const
{
    return myStyle;
}

// ---------------------------------------------------------------------------
// Shared with the full-screen windows

int
RE_BaseFullWindow::limitScreen(int screen, bool xscreen)
{
    RE_Server *server = RE_Server::get();
    // Without a server neither the default screen nor the count is known, so only a negative
    // number is replaced.
    if (!server)
        return screen < 0 ? 0 : screen;
    if (screen < 0)
        screen = server->getDefaultScreen();
    int count = xscreen ? server->getNumXScreens() : server->getNumScreens();
    // With 3 screens a request for 5 gives 2. A count of 0 leaves the number unchanged instead of
    // turning it into -1.
    if (count > 0 && screen > count - 1)
        screen = count - 1;
    return screen;
}

int
RE_BaseFullWindow::screenOffset(int screen, int xscreen)
{
    RE_Server *server = RE_Server::get();
    if (!server || screen <= xscreen)
        return 0;
    // Logical screen 2 on X screen 0, 1920 pixels wide, starts at 2 * 1920 = 3840. The product is
    // formed in 64 bits and capped, because an int multiplication could overflow.
    long long offset = (long long)(screen - xscreen) * server->getScreenWidth(screen);
    return int(std::min<long long>(offset, INT_MAX));
}

const char *
RE_BaseFullWindow::chooseIconName(Display *display, int xscreen)
{
    XIconSize *sizes = nullptr;
    int count = 0;
    // XGetIconSizes returns zero when the window manager has put no sizes on the root; the
    // smallest icon then serves.
    if (!display || !XGetIconSizes(display, RootWindow(display, xscreen), &sizes, &count))
        return "X Windows Icon 16x16";
    int largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, sizes[i].max_width);
    if (sizes)
        XFree(sizes);
    // The largest width offered picks the band: 16 stays in the first, 32 takes the second and 48
    // already takes the 64 pixel icon.
    if (largest <= 16)
        return "X Windows Icon 16x16";
    if (largest <= 32)
        return "X Windows Icon 32x32";
    return "X Windows Icon 64x64";
}

void
RE_BaseFullWindow::setWMText(Window window, const char *text, bool icon)
{
    Display *dpy = display();
    if (!dpy || !window)
        return;
    // Xlib asks for a list of non-const strings but only reads them, hence the cast.
    char *list[1] = {const_cast<char *>(text ? text : "")};
    XTextProperty property;
    if (!XStringListToTextProperty(list, 1, &property))
        return;
    // A name of any length: the property is written in parts the server
    // accepts.
    RE_changeProperty(dpy, window, icon ? XA_WM_ICON_NAME : XA_WM_NAME, property.encoding,
                      property.format, PropModeReplace, property.value, property.nitems);
    // Xlib allocated the converted text, so it has to be released with XFree once the property is
    // written.
    XFree(property.value);
}

void
RE_BaseFullWindow::setWMProperties(Window window, int xscreen, RE_XSizeHints *sizeHints)
{
    Display *dpy = display();
    RE_Server *server = RE_Server::get();
    if (!dpy || !server || !window)
        return;

    // Both start at 0 because the lookup may supply one without the other; a pixmap left at 0 gets
    // no hint flag below.
    Pixmap iconPixmap = 0, iconMask = 0;
    bool haveIcon = false;
    if (RE_Server::WMIconLookup lookup = RE_Server::getWMIconLookup())
        haveIcon = lookup(chooseIconName(dpy, xscreen), xscreen, iconPixmap, iconMask);

    // By announcing these protocols the window receives a message when the user closes it. Without
    // the delete protocol a window manager may cut the client's connection instead.
    Atom protocols[2] = {server->getDeleteAtom(), server->getQuitAtom()};
    XSetWMProtocols(dpy, window, protocols, 2);

    setWMText(window, "", false);
    setWMText(window, "", true);

    // The structure is not cleared. Its flags tell Xlib which fields count, so a field may be
    // filled only together with its flag.
    XWMHints wm;
    wm.flags = InputHint | StateHint;
    wm.input = True;
    wm.initial_state = NormalState;
    if (haveIcon)
    {
        if (iconPixmap)
        {
            wm.flags |= IconPixmapHint;
            wm.icon_pixmap = iconPixmap;
        }
        if (iconMask)
        {
            wm.flags |= IconMaskHint;
            wm.icon_mask = iconMask;
        }
    }
    char name[] = "Vonk";
    XClassHint classHint;
    classHint.res_name = name;
    classHint.res_class = name;
    // The null name arguments leave the two text properties written above as they are.
    XSetWMProperties(dpy, window, nullptr, nullptr, nullptr, 0, RE_xlib(sizeHints), &wm,
                     &classHint);
}

// ---------------------------------------------------------------------------
// Window-manager texts and size limits

void
RE_BaseFullWindow::setTitle(const char *title)
{
    setWMText(getXWindow(), title, false);
}

void
RE_BaseFullWindow::setIconTitle(const char *title)
{
    setWMText(getXWindow(), title, true);
}

void
RE_BaseFullWindow::setMaximumSize(int width, int height)
{
    myMaxWidth = width;
    myMaxHeight = height;
    fitToSizeLimits();
}

void
RE_BaseFullWindow::setMinimumSize(int width, int height)
{
    myMinWidth = width;
    myMinHeight = height;
    // An X window that exists gets the hint at once; otherwise this call does nothing and
    // createXWindow writes the stored limits.
    setMinimumSizeHint(width, height);
    fitToSizeLimits();
}

void
RE_BaseFullWindow::setMinimumSizeHint(int width, int height)
{
    // Written into the hints the window has; the others stay as they are.
    Display *dpy = display();
    if (!dpy || !getXWindow())
        return;
    XSizeHints hints{};
    long supplied = 0;
    // The call fails when the window has no such property yet; the hints then start out empty.
    if (!XGetWMNormalHints(dpy, getXWindow(), &hints, &supplied))
        hints.flags = 0;
    // Clearing the flag first lets (0, 0) withdraw the minimum, while one nonzero dimension is
    // enough to set the pair again.
    hints.flags &= ~PMinSize;
    if (width || height)
    {
        hints.flags |= PMinSize;
        hints.min_width = width;
        hints.min_height = height;
    }
    XSetWMNormalHints(dpy, getXWindow(), &hints);
}

// A window past the limits is resized at its position.
void
RE_BaseFullWindow::fitToSizeLimits()
{
    int x, y, w, h;
    getGeometry(x, y, w, h);
    int cw = w, ch = h;
    clampSize(cw, ch);
    // A 150 x 300 window with a minimum of 200 x 100 is resized to 200 x 300. Nothing is sent when
    // the size already fits.
    if (cw != w || ch != h)
        RE_Server::moveResizeWindow(this, x, y, cw, ch);
}

void
RE_BaseFullWindow::clampSize(int &width, int &height)
{
    // Each dimension on its own: a limit set for one leaves the other.
    if (myMinWidth > 0 && width < myMinWidth)
        width = myMinWidth;
    if (myMinHeight > 0 && height < myMinHeight)
        height = myMinHeight;
    // The maximum is applied after the minimum and so wins a conflict: with minimum 500 and
    // maximum 400 the result is 400.
    if (myMaxWidth > 0 && width > myMaxWidth)
        width = myMaxWidth;
    if (myMaxHeight > 0 && height > myMaxHeight)
        height = myMaxHeight;
}

// ---------------------------------------------------------------------------
// Screens and geometry

int
RE_BaseFullWindow::getScreen() const
{
    return limitScreen(myScreen, false);
}

int
RE_BaseFullWindow::getXScreen() const
{
    return limitScreen(myScreen, true);
}

void
RE_BaseFullWindow::getGeometry(int &x, int &y, int &width, int &height) const
{
    Display *dpy = display();
    if (!dpy || !getXWindow())
    {
        x = myX;
        y = myY;
        width = myWidth;
        height = myHeight;
        return;
    }
    long long sx = 0, sy = 0;
    int w = myWidth, h = myHeight;
    Window window = getXWindow();
    // Climbs from the window to the root's child and sums the offsets, since X reports a position
    // relative to the parent only. A client at (4, 24) in a frame at (100, 50) ends up at (104,
    // 74). A failing query ends the climb with the sum reached so far.
    for (bool first = true;; first = false)
    {
        Window root, parent, *children = nullptr;
        int gx, gy;
        unsigned gw, gh, border, depth;
        unsigned n = 0;
        if (!XGetGeometry(dpy, window, &root, &gx, &gy, &gw, &gh, &border, &depth))
            break;
        sx += gx;
        sy += gy;
        // Only the first round looks at the window itself; later rounds see its frames, whose size
        // must not replace it.
        if (first)
        {
            w = int(gw);
            h = int(gh);
        }
        if (!XQueryTree(dpy, window, &root, &parent, &children, &n))
            break;
        // Xlib allocates the list of children although only the parent is wanted, so each round
        // has to free it.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        window = parent;
    }
    // On logical screen 1, with 1920 pixel screens sharing X screen 0, root position 2000 becomes
    // 80.
    sx -= screenOffset(getScreen(), getXScreen());
    // The result is stored even from this const method, so a window created again later appears
    // where it was last seen.
    myX = int(std::clamp<long long>(sx, INT_MIN, INT_MAX));
    myY = int(std::clamp<long long>(sy, INT_MIN, INT_MAX));
    myWidth = w;
    myHeight = h;
    x = myX;
    y = myY;
    width = myWidth;
    height = myHeight;
}

// Takes over a geometry already known to the caller; no request goes to the X server.
void
RE_BaseFullWindow::geometryChanged(int x, int y, int width, int height)
{
    myX = x;
    myY = y;
    myWidth = width;
    myHeight = height;
}

void
RE_BaseFullWindow::toRootCoords(int &x, int &, int &, int &)
{
    // Every top-level window sits on the root, transients too: the offset
    // getGeometry takes off is added back whatever the parent.
    x = int(std::min<long long>((long long)x + screenOffset(getScreen(), getXScreen()), INT_MAX));
}

// ---------------------------------------------------------------------------
// The X window

void
RE_BaseFullWindow::createXWindow()
{
    if (!validStyle(myStyle))
        OSnotReached(theSource, 542, "Unknown Window Style received");
    Display *dpy = display();
    RE_Server *server = RE_Server::get();
    // An X window that already exists is kept, so a repeated call creates no second one.
    if (!dpy || !server || getXWindow())
        return;

    const int xscreen = getXScreen();
    Window root = RootWindow(dpy, xscreen);
    XSetWindowAttributes attributes;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask;
    // With no background the server does not paint exposed areas before the window redraws them.
    attributes.background_pixmap = None;
    // A border pixel has to be given: the default copies the parent's border, which X rejects when
    // the visual's depth differs from the root's.
    attributes.border_pixel = 0;
    attributes.event_mask = theEventMask;
    Cursor cursor = None;
    if (myStyle == STYLE_POPUP)
    {
        cursor = XCreateFontCursor(dpy, XC_left_ptr);
        // Override-redirect keeps the window manager from placing or decorating a menu, and
        // save-under asks the server to keep the pixels beneath it.
        attributes.override_redirect = True;
        attributes.save_under = True;
        attributes.cursor = cursor;
        mask |= CWOverrideRedirect | CWSaveUnder | CWCursor;
    }
    // A window whose visual is not its parent's needs a colormap made for that visual; the
    // inherited one would be refused.
    if (XStandardColormap *map = RE_xlib(server->getColormap(xscreen)))
    {
        attributes.colormap = map->colormap;
        mask |= CWColormap;
    }

    // Copies, because toRootCoords shifts x while the stored geometry must stay in logical-screen
    // coordinates.
    int x = myX, y = myY, width = myWidth, height = myHeight;
    toRootCoords(x, y, width, height);
    XVisualInfo *visual = RE_xlib(server->getVisualInfo(xscreen));
    Window window = 0;
    // X refuses a window without area (and reports it only later).
    if (visual && width > 0 && height > 0 && width <= 65535 && height <= 65535)
        window = XCreateWindow(dpy, root, x, y, unsigned(width), unsigned(height), 0,
                               visual->depth, InputOutput, visual->visual, mask, &attributes);
    // The server keeps the cursor as long as the window uses it; this gives up only the program's
    // own handle.
    if (cursor)
        XFreeCursor(dpy, cursor);
    if (!window)
    {
        OSprintf("Couldn't open a top level window!!!\n");
        return;
    }
    setXWindow(window);

    XSizeHints hints;
    // The user flags, unlike the program ones, ask the window manager to honour this position and
    // size instead of choosing its own.
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    if (myMinWidth || myMinHeight)
    {
        hints.flags |= PMinSize;
        hints.min_width = myMinWidth;
        hints.min_height = myMinHeight;
    }
    if (myMaxWidth || myMaxHeight)
    {
        hints.flags |= PMaxSize;
        hints.max_width = myMaxWidth;
        hints.max_height = myMaxHeight;
    }
    setWMProperties(window, xscreen, RE_handle(&hints));
}

void
RE_BaseFullWindow::destroyXWindow()
{
    // The window leaves the stacking list while its X window still exists, so the list does not
    // keep an entry without one.
    removeFromStackList(this);
    RE_Window::destroyXWindow();
}

// ---------------------------------------------------------------------------
// Showing and stacking

void
RE_BaseFullWindow::raise()
{
    if (isViewable())
        restack(this);
}

void
RE_BaseFullWindow::minimize()
{
    RE_Window::minimize();
    // The call is virtual, so a transient with transients of its own passes it on to them.
    if (myTransients)
        for (RE_Window *t : *myTransients)
            t->minimize();
}

void
RE_BaseFullWindow::restore()
{
    RE_Window::restore();
    if (myTransients)
        for (RE_Window *t : *myTransients)
            t->restore();
}

void
RE_BaseFullWindow::show()
{
    Display *dpy = display();
    if (!dpy || !getXWindow())
        return;
    addToStackList(this);
    XMapWindow(dpy, getXWindow());
    switch (myStyle)
    {
    case STYLE_DECORATED:
    case STYLE_MODAL: break;
    case STYLE_POPUP: setPopupTransients(this); break;
    case STYLE_TRANSIENT:
    case STYLE_TRANSIENT_TOO:
    case STYLE_BLOCKING_TRANSIENT:
        if (getParent() && getParent()->getXWindow())
            XSetTransientForHint(dpy, getXWindow(), getParent()->getXWindow());
        break;
    default: OSnotReached(theSource, 429, "Unknown Window Style received");
    }
    // An ordinary window is left where the window manager puts it. For the other styles raise
    // still does nothing as long as the window is not viewable.
    if (myStyle != STYLE_DECORATED)
        raise();
}

void
RE_BaseFullWindow::hide()
{
    removeFromStackList(this);
    RE_Window::hide();
}

void
RE_BaseFullWindow::updateTransients()
{
    if (!myTransients || myTransients->empty() || !getXWindow())
        return;
    // A copy: hiding may change the list.
    std::vector<RE_Window *> transients = *myTransients;
    bool viewable = isViewable();
    for (RE_Window *t : transients)
    {
        // A transient that is not viewable is skipped, so raising its parent does not bring it
        // back.
        if (!t->isViewable())
            continue;
        if (viewable)
            t->raise();
        else
            t->hide();
    }
}

void
RE_BaseFullWindow::addTransient(RE_Window *window)
{
    if (!myTransients)
        myTransients = new std::vector<RE_Window *>;
    // Duplicates are not filtered: a window added twice has to be removed twice.
    myTransients->push_back(window);
}

void
RE_BaseFullWindow::removeTransient(RE_Window *window)
{
    if (!myTransients)
        return;
    auto it = std::find(myTransients->begin(), myTransients->end(), window);
    if (it != myTransients->end())
        myTransients->erase(it);
}
