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
    bool isMapped(Window window) const;
    // The window's size; false when the server does not know it.
    bool getSize(Window window, int &width, int &height) const;

    // Gives the window the keyboard focus (no window manager does it).
    void focus(Window window);
    // Moves the pointer to (x, y) of the window.
    void movePointer(Window window, int x, int y);
    // Presses and releases the key of the key symbol.
    void pressKey(KeySym key);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    bool sendDelete(Window window);

    // The window's pixels as 0xRRGGBB, row-major, top row first; empty
    // when the server gives no image.
    std::vector<unsigned long> readPixels(Window window, int &width, int &height) const;
    // Writes the first screen as a binary PPM; false when that fails.
    bool screenshot(const std::string &path) const;

private:
    Display *myDisplay = nullptr;
    bool myHasTest = false;
};

#endif
