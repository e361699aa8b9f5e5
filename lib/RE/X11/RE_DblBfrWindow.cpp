/*
 * Keeps a window's picture in an off-screen pixmap, so that a frame appears in one copy. A frame
 * starts at getDrawable, which creates the pixmap on demand and marks it incomplete, and ends at
 * swapBuffers, which copies it out and marks it complete. handleExpose and scrollBack work only
 * between that swap and the next getDrawable or geometry change, so a pass that scrolls must call
 * scrollBack before it asks for the drawable.
 */
#include "RE_DblBfrWindow.h"

#include "RE_Server.h"
#include "RE_XLib.h"

#include <algorithm>
#include <cstdlib>

RE_DblBfrWindow::RE_DblBfrWindow(const MSG_Address &owner, RE_Window *parent)
    : RE_Window(owner, parent)
{
}

RE_DblBfrWindow::~RE_DblBfrWindow()
{
    freeBackPixmap();
}

int
RE_DblBfrWindow::getType() const
{
    return TYPE_DOUBLE_BUFFERED;
}

void
RE_DblBfrWindow::freeBackPixmap()
{
    if (myBackPixmap)
        if (Display *dpy = display())
            XFreePixmap(dpy, myBackPixmap);
    myBackPixmap = 0;
    myBackValid = false;
}

Drawable
RE_DblBfrWindow::getDrawable()
{
    Drawable result = getXWindow();
    Display *dpy = display();
    // The pixmap is made only when drawing first needs it; if the visual or size is unusable,
    // result stays the window itself.
    if (myDoubleBuffer && !myBackPixmap && dpy && getXWindow())
    {
        RE_Server *server = RE_Server::get();
        XVisualInfo *visual = server ? RE_xlib(server->getVisualInfo(getXScreen())) : nullptr;
        int x, y, w, h;
        getGeometry(x, y, w, h);
        if (visual && w > 0 && h > 0)
        {
            myBackPixmap = XCreatePixmap(dpy, getXWindow(), unsigned(w), unsigned(h),
                                         unsigned(visual->depth));
            myPixmapWidth = w;
            myPixmapHeight = h;
        }
    }
    if (myDoubleBuffer && myBackPixmap)
        result = myBackPixmap;
    myBackValid = false;
    return result;
}

void
RE_DblBfrWindow::swapBuffers(GC gc)
{
    Display *dpy = display();
    if (!myBackPixmap || !dpy || !getXWindow())
        return;
    // The clip mask is cleared on the caller's own context and is not put back after the copy.
    if (myMovedPicture)
    {
        // The whole picture moved since the last swap, not only the area
        // the pass drew and clipped the context to.
        XSetClipMask(dpy, gc, None);
        myMovedPicture = false;
    }
    XCopyArea(dpy, myBackPixmap, getXWindow(), gc, 0, 0, unsigned(myPixmapWidth),
              unsigned(myPixmapHeight), 0, 0);
    myBackValid = true;
}

void
RE_DblBfrWindow::geometryChanged(int, int, int width, int height)
{
    if (myBackPixmap && (width != myPixmapWidth || height != myPixmapHeight))
    {
        freeBackPixmap();
        myPixmapWidth = width;
        myPixmapHeight = height;
    }
    // Even at an unchanged size, where the pixmap is kept, its picture must be swapped in again
    // before exposures use it.
    myBackValid = false;
}

bool
RE_DblBfrWindow::handleExpose(int x, int y, int width, int height)
{
    Display *dpy = display();
    if (!myDoubleBuffer || !myBackValid || !myBackPixmap || !dpy || !getXWindow())
        return false;
    XGCValues values;
    // With graphics exposures on, XCopyArea would make the server send further events for the
    // copy.
    values.graphics_exposures = False;
    GC gc = XCreateGC(dpy, getXWindow(), GCGraphicsExposures, &values);
    XCopyArea(dpy, myBackPixmap, getXWindow(), gc, x, y, unsigned(width), unsigned(height), x,
              y);
    XFreeGC(dpy, gc);
    return true;
}

bool
RE_DblBfrWindow::scrollBack(int x, int y, int width, int height, int dx, int dy)
{
    Display *dpy = display();
    if (!myDoubleBuffer || !myBackValid || !myBackPixmap || !dpy)
        return false;
    // Within the pixmap only.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, myPixmapWidth), y1 = std::min(y + height, myPixmapHeight);
    // Only the part that stays inside the area is copied. For an area 100 x 50 at 0, 0 moved by dx
    // -10, w is 90 and h 50, copied from x 10 to x 0; columns 90 to 99 keep their old pixels.
    const int w = x1 - x0 - std::abs(dx), h = y1 - y0 - std::abs(dy);
    // A move as large as the area keeps nothing: all of it is drawn afresh.
    if (w <= 0 || h <= 0)
    {
        myMovedPicture = true;
        return true;
    }
    XGCValues values;
    values.graphics_exposures = False;
    GC gc = XCreateGC(dpy, myBackPixmap, GCGraphicsExposures, &values);
    // The server copies overlapping areas of one drawable as if through a
    // second buffer.
    XCopyArea(dpy, myBackPixmap, myBackPixmap, gc, x0 + std::max(-dx, 0), y0 + std::max(-dy, 0),
              unsigned(w), unsigned(h), x0 + std::max(dx, 0), y0 + std::max(dy, 0));
    XFreeGC(dpy, gc);
    myMovedPicture = true;
    return true;
}

void
RE_DblBfrWindow::setDoubleBuffer(bool on)
{
    if (!on)
        freeBackPixmap();
    myDoubleBuffer = on;
}
