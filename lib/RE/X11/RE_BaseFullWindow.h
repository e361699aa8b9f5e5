#ifndef RE_BaseFullWindow_h
#define RE_BaseFullWindow_h

#include "RE_Window.h"
#include "RE_XTypes.h"

#include <vector>

// A window that sits directly on a screen's root and that the window
// manager decorates: dialogs, editors, pop-up menus. Its style is fixed at
// construction:
//   0 ordinary top-level window
//   4 pop-up (menus): override-redirect, save-under, left-pointer cursor,
//     transient for the other windows of its screen's stacking list
//   5, 6 transient for its parent's X window
//   7 blocking transient: as 5 and 6, and while it exists, input to its
//     parent's family is blocked
//   8 modal window: on the server's modal stack while shown
// Other styles are internal errors.
//
// Geometry is kept in logical-screen coordinates; in split mode a logical
// screen right of its X screen's first one starts that many logical-screen
// widths right of the root's origin. The last known geometry (first
// (0, 0, 1, 1)) is used while there is no X window and is the creation
// geometry. Size limits of 0 are not set; the maximum is set as a pair,
// (0, 0) meaning none. Main thread only.
class RE_BaseFullWindow : public RE_Window
{
public:
    // Screen -1 is the display's default screen.
    RE_BaseFullWindow(int style, const MSG_Address &owner, int screen, RE_Window *parent);
    // Leaves the stacking list and frees the transients list.
    ~RE_BaseFullWindow() override;

    int getType() const override;
    void setTitle(const char *title) override;
    void setIconTitle(const char *title) override;
    // Store the limits; a window past them is resized at its position, each
    // dimension clamped on its own. The minimum is also the window
    // manager's minimum size hint of a window that exists.
    void setMaximumSize(int width, int height) override;
    void setMinimumSize(int width, int height) override;
    void setMinimumSizeHint(int width, int height) override;
    void clampSize(int &width, int &height) override;
    // The screen given (-1: the default one), at most the last logical,
    // resp. X screen.
    int getScreen() const override;
    int getXScreen() const override;
    // Logical-screen coordinates: the offsets of the X window and its
    // ancestors up to the root's child (the frame) summed, the size of the
    // window itself; the stored geometry without an X window.
    void getGeometry(int &x, int &y, int &width, int &height) const override;
    using RE_BaseWindow::getGeometry;
    // Restacks the window over its list when viewable.
    void raise() override;
    void minimize() override;
    void restore() override;
    void show() override;
    void hide() override;
    // Raises the viewable transients of a viewable window, hides them for
    // a window that is not viewable.
    void updateTransients() override;
    void geometryChanged(int x, int y, int width, int height) override;
    void createXWindow() override;
    void destroyXWindow() override;
    // Adds the offset of the logical screen to x.
    void toRootCoords(int &x, int &y, int &width, int &height) override;

    void addTransient(RE_Window *window);
    // Removes the first occurrence.
    void removeTransient(RE_Window *window);
    // Null before the first addition.
    const std::vector<RE_Window *> *getTransients() const { return myTransients; }

    void getMinimumSize(int &width, int &height) const
    {
        width = myMinWidth;
        height = myMinHeight;
    }
    void getMaximumSize(int &width, int &height) const
    {
        width = myMaxWidth;
        height = myMaxHeight;
    }

    // What top-level and full-screen windows share.
    // A screen number, -1 read as the display's default screen, at most
    // the last X screen (xscreen true) or logical screen.
    static int limitScreen(int screen, bool xscreen);
    // The offset of logical screen `screen` from the root's origin of X
    // screen `xscreen` (split mode), 0 for the X screen's first one.
    static int screenOffset(int screen, int xscreen);
    // The name of the window-manager icon for the icon sizes the window
    // manager offers on the root of the X screen.
    static const char *chooseIconName(Display *display, int xscreen);
    // A window-manager name (icon false) or icon name (icon true) of an X
    // window; null counts as "". A text that cannot be converted leaves
    // the name as it was.
    static void setWMText(RE_XID window, const char *text, bool icon);
    // The icon, the protocols WM_DELETE_WINDOW and _WM_QUIT_APP, empty
    // names and the WM hints, class hint "Vonk" and the size hints given.
    static void setWMProperties(RE_XID window, int xscreen, RE_XSizeHints *sizeHints);

private:
    void fitToSizeLimits();
    std::vector<RE_Window *> *myTransients = nullptr;
    int myStyle;
    int myScreen;
    int myMinWidth = 0;
    int myMinHeight = 0;
    int myMaxWidth = 0;
    int myMaxHeight = 0;
    // Updated by getGeometry.
    mutable int myX = 0;
    mutable int myY = 0;
    mutable int myWidth = 1;
    mutable int myHeight = 1;
};

#endif
