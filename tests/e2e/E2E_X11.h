#ifndef E2E_X11_h
#define E2E_X11_h

// What the end-to-end run needs of the X server, through plain Xlib and the
// XTEST extension: top-level windows found by name, the keyboard focus,
// the pointer, key presses, the pixels of a window, the window manager's
// close request, and a screenshot of the whole screen for a failed run.

#include <X11/Xlib.h>

#include <string>
#include <vector>

class E2E_X11
{
public:
    // A rectangle of the screen.
    struct Area
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Connects to the display; isOpen tells whether that worked and the
    // XTEST extension is there.
    explicit E2E_X11(const char *display);
    ~E2E_X11();

    E2E_X11(const E2E_X11 &) = delete;
    E2E_X11 &operator=(const E2E_X11 &) = delete;

    bool isOpen() const { return myDisplay != nullptr && myHasTest; }
    Display *display() const { return myDisplay; }

    // The first mapped top-level window (a child of a root window) whose
    // name is the text; 0 when there is none.
    Window findWindow(const std::string &name) const;
    // The first mapped top-level window whose name begins with the text.
    Window findWindowPrefix(const std::string &prefix) const;
    bool isMapped(Window window) const;
    // Whether the window shows more than its background: a window just
    // mapped is one colour until the program has drawn into it.
    bool isDrawn(Window window) const;
    // The open menu strips of the first screen: the mapped
    // override-redirect windows that save what they cover, in stacking
    // order.
    std::vector<Area> openMenus() const;
    // The window's size; false when the server does not know it.
    bool getSize(Window window, int &width, int &height) const;

    // Gives the window the keyboard focus (no window manager does it).
    void focus(Window window);
    // The window that has the keyboard focus, or None.
    Window focused() const;
    // Moves the pointer to (x, y) of the window.
    void movePointer(Window window, int x, int y);
    // Presses and releases the key of the key symbol.
    void pressKey(KeySym key);
    // Presses and releases the key with the modifier key held (XK_Control_L,
    // XK_Shift_L, ...).
    void pressKeyWith(KeySym modifier, KeySym key);
    // Types the text's printable ASCII characters, with Shift where the
    // character needs it.
    void typeText(const std::string &text);
    // Presses or releases a pointer button (1 left, 2 middle, 3 right,
    // 4/5 the wheel) where the pointer is.
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Moves to (x, y) of the window and clicks the button there.
    void click(Window window, int x, int y, unsigned button = 1);
    // Presses the button at (x0, y0), moves to (x1, y1) in steps and
    // releases it there.
    void drag(Window window, int x0, int y0, int x1, int y1, unsigned button = 1, int steps = 8);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    bool sendDelete(Window window);

    // The window's pixels as 0xRRGGBB, row-major, top row first; empty
    // when the server gives no image.
    std::vector<unsigned long> readPixels(Window window, int &width, int &height) const;
    // The pixels of a rectangle of the window, as readPixels; empty when
    // the rectangle is not inside it.
    std::vector<unsigned long> readArea(Window window, int x, int y, int width, int height) const;
    // Writes the window (or the first screen when 0) as a binary PPM.
    bool screenshot(const std::string &path, Window window) const;
    // Writes the first screen as a binary PPM; false when that fails.
    bool screenshot(const std::string &path) const;

private:
    Window findNamed(const std::string &name, bool prefix) const;

    Display *myDisplay = nullptr;
    bool myHasTest = false;
};

#endif
