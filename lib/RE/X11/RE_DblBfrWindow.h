#ifndef RE_DblBfrWindow_h
#define RE_DblBfrWindow_h

#include "RE_Window.h"

// A window drawn through a back pixmap of its size: drawing goes to the
// pixmap (getDrawable) and swapBuffers copies it to the screen. While the
// pixmap holds a complete frame, exposures are repaired by copying from it,
// with no redraw message.
class RE_DblBfrWindow : public RE_Window
{
public:
    RE_DblBfrWindow(const MSG_Address &owner, RE_Window *parent);
    // Frees the back pixmap first.
    ~RE_DblBfrWindow() override;

    int getType() const override;
    // The back pixmap (made at the window's size when missing); the window
    // itself with double buffering off or when no pixmap can be made. Every
    // call starts a new frame: the pixmap is no longer complete.
    RE_XID getDrawable() override;
    // Copies the whole pixmap to the window; the pixmap is then complete.
    void swapBuffers(GC gc) override;
    // Drops a pixmap of another size; the pixmap is no longer complete.
    void geometryChanged(int x, int y, int width, int height) override;
    // Copies the area from a complete pixmap; false when there is none.
    bool handleExpose(int x, int y, int width, int height) override;

    // Moves what a complete pixmap shows within the window's area x, y,
    // width, height by dx, dy pixels, as a scroll of its content does; the
    // pixels it uncovers keep what they held, for the caller to draw
    // afresh. The window on the screen changes at the next swap, which
    // copies the whole pixmap whatever the pass drew. False,
    // with nothing moved, when the pixmap is not complete.
    bool scrollBack(int x, int y, int width, int height, int dx, int dy);
    // Off frees the pixmap.
    void setDoubleBuffer(bool on);
    bool isDoubleBuffered() const { return myDoubleBuffer; }
    RE_XID getBackPixmap() const { return myBackPixmap; }
    bool isBackValid() const { return myBackValid; }

private:
    void freeBackPixmap();

    RE_XID myBackPixmap = 0;
    int myPixmapWidth = 0;
    int myPixmapHeight = 0;
    bool myBackValid = false;
    bool myMovedPicture = false;
    bool myDoubleBuffer = true;
};

#endif
