#ifndef RE_BaseWindow_h
#define RE_BaseWindow_h

#include "RE_Point.h"
#include "RE_Rect.h"
#include "RE_XTypes.h"

class RE_Window;

// What every window of the X layer can do. A window holds at most one X
// window at a time (0 while closed), may have a parent RE window (not owned)
// and a cursor number (0-33, -1 for none). Operations on the X window do
// nothing while there is none. Main thread only.
class RE_BaseWindow
{
public:
    // No X window, cursor -1.
    explicit RE_BaseWindow(RE_Window *parent);
    // Clears the parent.
    virtual ~RE_BaseWindow();

    RE_BaseWindow(const RE_BaseWindow &) = delete;
    RE_BaseWindow &operator=(const RE_BaseWindow &) = delete;

    // What getType answers: the kind of window, and for a top-level window
    // (RE_BaseFullWindow) its style.
    enum Type
    {
        STYLE_DECORATED = 0,            // ordinary top-level window
        TYPE_BASIC = 1,
        TYPE_DOUBLE_BUFFERED = 2,
        TYPE_IMAGE = 3,
        STYLE_POPUP = 4,                // pop-up (menus)
        STYLE_TRANSIENT = 5,            // transient for its parent
        STYLE_TRANSIENT_TOO = 6,        // the same as STYLE_TRANSIENT
        STYLE_BLOCKING_TRANSIENT = 7,   // blocks input to its parent's family
        STYLE_MODAL = 8,                // on the server's modal stack while shown
        TYPE_FULL_SCREEN = 9
    };

    // TYPE_BASIC here.
    virtual int getType() const;
    virtual void setTitle(const char *title);
    virtual void setIconTitle(const char *title);
    // Only top-level windows take size limits: a consistency failure here.
    virtual void setMaximumSize(int width, int height);
    virtual void setMinimumSize(int width, int height);
    // Tells the window manager the smallest size the window is useful at
    // (0 by 0: none), without limiting the window itself; nothing for a
    // window that is not a top-level one.
    virtual void setMinimumSizeHint(int width, int height);
    virtual void clampSize(int &width, int &height);
    // -1 without parent, else the topmost ancestor's answer.
    virtual int getScreen() const;
    virtual int getXScreen() const;
    // The X window's geometry relative to its parent; all 0 without. Only
    // this program moves a child window, so the geometry it last gave the
    // window is answered without asking the server (a round trip per
    // window and layout pass otherwise); XGetGeometry while it is not known
    // (a window of another origin or one reparented to the root).
    virtual void getGeometry(int &x, int &y, int &width, int &height) const;
    virtual void lower();
    virtual void raise();
    virtual void bringToFront();
    virtual void maximize();
    // WM_STATE := (IconicState, 0), resp. (NormalState, 0).
    virtual void minimize();
    virtual void restore();
    virtual void show();
    virtual void hide();
    // What drawing goes to: the X window here.
    virtual RE_XID getDrawable();
    virtual void swapBuffers(GC gc);
    virtual void updateTransients();
    // Told of a new geometry before it is applied.
    virtual void geometryChanged(int x, int y, int width, int height);
    // A 1 x 1 child of the parent's X window with the event mask of every
    // RE window; nothing when the parent has no X window.
    virtual void createXWindow();
    // Destroys the X window unless the parent's went first (which took it
    // along); the id becomes 0 in every case.
    virtual void destroyXWindow();
    virtual void toRootCoords(int &x, int &y, int &width, int &height);

    RE_Window *getParent() const { return myParent; }
    RE_XID getXWindow() const { return myXWindow; }
    int getCursor() const { return myCursor; }
    // Stores a different number and applies it to an existing X window.
    void setCursor(int number);
    // Stores a different parent and reparents an existing X window at (0, 0)
    // under the parent's X window, or the root of its X screen for null.
    void setParent(RE_Window *parent);

    // The X cursor last defined on the X window by the server (None: the
    // parent's shows).
    RE_XID getShownCursor() const { return myShownCursor; }
    void noteShownCursor(RE_XID cursor) { myShownCursor = cursor; }

    void getGeometry(RE_Rect &rect) const;
    // Records the geometry just sent to the server for the X window, as the
    // server keeps it (16-bit position and size).
    void noteGeometry(int x, int y, int width, int height);
    // The X window exists and is viewable (mapped with all its ancestors).
    bool isViewable() const;
    // The ancestor of the X window whose parent is the root: the window
    // manager's frame of a managed window, the window itself when it sits
    // on the root; 0 without an X window.
    RE_XID getFrameWindow() const;
    void getCorners(RE_Point &topLeft, RE_Point &bottomRight) const;
    void getSize(int &width, int &height) const;

    // RE_Server::moveResizeWindow keeping the size, resp. the position.
    static void move(RE_BaseWindow *window, int x, int y);
    static void resize(RE_BaseWindow *window, int width, int height);
    static void setGeometry(RE_BaseWindow *window, const RE_Rect &rect);

    // The event mask of every RE window: key, button, crossing, motion,
    // keymap, exposure, structure and focus events.
    static constexpr long theEventMask = 0x22C07F;

protected:
    // The server's display, null without a server.
    static Display *display();
    void setXWindow(RE_XID window)
    {
        myXWindow = window;
        myGeometryKnown = false;
    }
    // Writes the WM_STATE property (format 32, two values: state and 0).
    void setWMState(long state);

private:
    RE_Window *myParent;
    RE_XID myXWindow = 0;
    int myCursor = -1;
    RE_XID myShownCursor = 0;
    // The geometry this program last gave the X window, when known.
    RE_Rect myGeometry;
    bool myGeometryKnown = false;
};

#endif
