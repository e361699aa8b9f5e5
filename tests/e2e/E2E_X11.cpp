/*
 * Drives an X display as a user would and reads back what it shows, over one connection opened in
 * the constructor and closed in the destructor. Windows are found by walking the children of the
 * root windows; input goes in as XTEST events, each request followed by a sync so the server has
 * processed it before the method returns. Pixel reads all end in readArea, which isDrawn and
 * screenshot reach through readPixels. The input methods use the connection without testing it, so
 * isOpen must hold before they are called.
 */
#include "E2E_X11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// Windows come and go while they are looked at: a request about one that
// went is no failure of the run.
int
ignoreErrors(Display *, XErrorEvent *)
{
    // Xlib's default handler would end the process on the first protocol error. With this one the
    // failing call just reports failure, which the callers test.
    return 0;
}

// The pixel as 0xRRGGBB from the image's masks.
unsigned long
rgbOf(const XImage *image, unsigned long pixel)
{
    auto channel = [&](unsigned long mask) -> unsigned long {
        // An empty mask has no set bit, so the loop below would never find one.
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        unsigned long value = (pixel & mask) >> shift;
        unsigned long top = mask >> shift;
        // Narrow channels are stretched to 0..255: in a 5-bit channel top is 31, so 31 gives 255
        // and 16 gives 16 * 255 / 31 = 131.
        return top == 255 ? value : value * 255 / top;
    };
    return (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) |
           channel(image->blue_mask);
}
} // namespace

E2E_X11::E2E_X11(const char *display)
{
    myDisplay = XOpenDisplay(display);
    if (!myDisplay)
        return;
    // The handler is set for the whole process, not for this connection alone.
    XSetErrorHandler(&ignoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    // Without the extension the display stays open but isOpen is false; the destructor still
    // closes it.
    myHasTest = XTestQueryExtension(myDisplay, &event, &error, &major, &minor);
}

E2E_X11::~E2E_X11()
{
    if (myDisplay)
        XCloseDisplay(myDisplay);
}

Window
E2E_X11::findWindow(const std::string &name) const
{
    return findNamed(name, false);
}

Window
E2E_X11::findWindowPrefix(const std::string &prefix) const
{
    return findNamed(prefix, true);
}

Window
E2E_X11::findNamed(const std::string &name, bool prefix) const
{
    if (!myDisplay)
        return 0;
    for (int s = 0; s < ScreenCount(myDisplay); ++s)
    {
        Window root = RootWindow(myDisplay, s), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(myDisplay, root, &root, &parent, &children, &count))
            continue;
        Window found = 0;
        // The server lists children from the bottom of the stack up, so among several matches the
        // lowest one wins.
        for (unsigned i = 0; i < count && !found; ++i)
        {
            char *title = nullptr;
            if (XFetchName(myDisplay, children[i], &title) && title)
            {
                // A title shorter than the prefix compares unequal, and an empty prefix matches
                // every title. A match that is not viewable is passed over and the search goes on.
                if ((prefix ? std::string(title).compare(0, name.size(), name) == 0 : name == title) &&
                    isMapped(children[i]))
                    found = children[i];
                XFree(title);
            }
        }
        if (children)
            XFree(children);
        if (found)
            return found;
    }
    return 0;
}

bool
E2E_X11::isMapped(Window window) const
{
    XWindowAttributes a;
    // IsViewable also requires the ancestors to be mapped; a mapped window inside an unmapped one
    // does not count.
    return myDisplay && window && XGetWindowAttributes(myDisplay, window, &a) &&
           a.map_state == IsViewable;
}

bool
E2E_X11::getSize(Window window, int &width, int &height) const
{
    XWindowAttributes a;
    if (!myDisplay || !window || !XGetWindowAttributes(myDisplay, window, &a))
        return false;
    width = a.width;
    height = a.height;
    return true;
}

void
E2E_X11::focus(Window window)
{
    // The server refuses focus for a window that is not viewable; the error is swallowed, so
    // focused() is the way to learn whether it took.
    XSetInputFocus(myDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(myDisplay, False);
}

Window
E2E_X11::focused() const
{
    Window window = None;
    int revert = 0;
    XGetInputFocus(myDisplay, &window, &revert);
    return window;
}

void
E2E_X11::movePointer(Window window, int x, int y)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(myDisplay, window, &a))
        return;
    int rx = 0, ry = 0;
    Window child = 0;
    // XTEST places the pointer in root coordinates, so the window's own are translated first: (10,
    // 20) in a window whose origin is at (100, 50) becomes (110, 70).
    XTranslateCoordinates(myDisplay, window, a.root, x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(myDisplay, XScreenNumberOfScreen(a.screen), rx, ry, CurrentTime);
    XSync(myDisplay, False);
}

void
E2E_X11::pressKey(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(myDisplay, key);
    XTestFakeKeyEvent(myDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(myDisplay, code, False, CurrentTime);
    XSync(myDisplay, False);
}

void
E2E_X11::pressKeyWith(KeySym modifier, KeySym key)
{
    const KeyCode mod = XKeysymToKeycode(myDisplay, modifier);
    const KeyCode code = XKeysymToKeycode(myDisplay, key);
    XTestFakeKeyEvent(myDisplay, mod, True, CurrentTime);
    XTestFakeKeyEvent(myDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(myDisplay, code, False, CurrentTime);
    // The modifier goes up last, so that both the press and the release of the key happen while it
    // is held.
    XTestFakeKeyEvent(myDisplay, mod, False, CurrentTime);
    XSync(myDisplay, False);
}

void
E2E_X11::typeText(const std::string &text)
{
    static const std::string shifted = "~!@#$%^&*()_+{}|:\"<>?";
    for (char c : text)
    {
        if (c < 32 || c > 126)
            continue;
        // Latin-1 key symbols are the characters' codes.
        const KeySym sym = KeySym(static_cast<unsigned char>(c));
        // A key code names a key, not a character: "a" and "A" share one, and only Shift tells
        // them apart. The list of shifted signs follows the US layout.
        const bool shift = (c >= 'A' && c <= 'Z') || shifted.find(c) != std::string::npos;
        if (shift)
            pressKeyWith(XK_Shift_L, sym);
        else
            pressKey(sym);
    }
}

void
E2E_X11::pressButton(unsigned button)
{
    XTestFakeButtonEvent(myDisplay, button, True, CurrentTime);
    XSync(myDisplay, False);
}

void
E2E_X11::releaseButton(unsigned button)
{
    XTestFakeButtonEvent(myDisplay, button, False, CurrentTime);
    XSync(myDisplay, False);
}

void
E2E_X11::click(Window window, int x, int y, unsigned button)
{
    movePointer(window, x, y);
    pressButton(button);
    releaseButton(button);
}

void
E2E_X11::drag(Window window, int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    movePointer(window, x0, y0);
    pressButton(button);
    // Fewer than one step would release the button without having moved.
    if (steps < 1)
        steps = 1;
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on the end: from 0 to 100
        // in 8 steps gives 12, 25, 37 and so on up to 100.
        movePointer(window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        usleep(20000);
    }
    releaseButton(button);
}

bool
E2E_X11::sendDelete(Window window)
{
    const Atom protocols = XInternAtom(myDisplay, "WM_PROTOCOLS", False);
    const Atom remove = XInternAtom(myDisplay, "WM_DELETE_WINDOW", False);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(remove);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. True means
    // only that it was sent, not that the window closed.
    const bool sent = XSendEvent(myDisplay, window, False, NoEventMask, &event) != 0;
    XSync(myDisplay, False);
    return sent;
}

bool
E2E_X11::isDrawn(Window window) const
{
    int width = 0, height = 0;
    const std::vector<unsigned long> pixels = readPixels(window, width, height);
    // An unreadable window gives no pixels, so the loop is skipped and the answer is false.
    for (unsigned long c : pixels)
        if (c != pixels[0])
            return true;
    return false;
}

std::vector<E2E_X11::Area>
E2E_X11::openMenus() const
{
    std::vector<Area> menus;
    Window root = RootWindow(myDisplay, 0), parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(myDisplay, root, &root, &parent, &children, &n))
        return menus;
    for (unsigned i = 0; i < n; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(myDisplay, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable && a.save_under)
            menus.push_back({a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return menus;
}

std::vector<unsigned long>
E2E_X11::readPixels(Window window, int &width, int &height) const
{
    std::vector<unsigned long> pixels;
    if (!getSize(window, width, height) || width <= 0 || height <= 0)
        return pixels;
    // readArea asks for the size again, so a window that shrank in between gives an empty result.
    return readArea(window, 0, 0, width, height);
}

std::vector<unsigned long>
E2E_X11::readArea(Window window, int x0, int y0, int width, int height) const
{
    std::vector<unsigned long> pixels;
    int w = 0, h = 0;
    // The server rejects a rectangle reaching outside the window, so it is checked here first.
    if (!getSize(window, w, h) || width <= 0 || height <= 0 || x0 < 0 || y0 < 0 ||
        x0 + width > w || y0 + height > h)
        return pixels;
    // The image includes visible parts of child and overlapping windows, which is why reading the
    // root gives the screen as seen.
    XImage *image = XGetImage(myDisplay, window, x0, y0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = rgbOf(image, XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

bool
E2E_X11::screenshot(const std::string &path) const
{
    return screenshot(path, 0);
}

bool
E2E_X11::screenshot(const std::string &path, Window window) const
{
    if (!myDisplay)
        return false;
    int width = 0, height = 0;
    const std::vector<unsigned long> pixels =
        readPixels(window ? window : RootWindow(myDisplay, DefaultScreen(myDisplay)), width, height);
    if (pixels.empty())
        return false;
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (unsigned long p : pixels)
    {
        // Each cast keeps the low byte: 0x12ab34 shifted by 8 is 0x12ab, stored as 0xab.
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    // Buffered output may reach the disk only at the close, so its result counts towards success.
    return std::fclose(out) == 0;
}
