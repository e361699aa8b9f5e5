#ifndef DOCK_CornerButton_h
#define DOCK_CornerButton_h

#include "UI_Button.h"

class DOCK_CornerChild;

// The button at the inner corner of a corner view. A click runs "Shutter"
// (shut the view to a small square, or open it again); a drag beyond the
// mouse sensitivity resizes the view, showing the new rectangle as an
// outline until the release; with Shift held the view is dragged to
// another corner instead. It has a window of its own, whose cursor shows
// the way the view grows.
class DOCK_CornerButton : public UI_Button
{
public:
    explicit DOCK_CornerButton(DOCK_CornerChild *view);
    ~DOCK_CornerButton() override;

    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    void createWindow() override;

    // The cursor shown while the pointer is over the button; -1 none.
    void setCursor(int cursor);
    using UI_Button::setCursor;
    int getCursor() const { return myCursor; }
    bool isResizing() const { return myMode & RESIZING; }
    // The view's rectangle (in its parent's coordinates) as the drag
    // would leave it.
    void getNewRect(int &x, int &y, int &width, int &height) const;

private:
    enum
    {
        OUTLINE_SHOWN = 0x10,
        RESIZING = 0x20,
        CURSOR_SHOWN = 0x40
    };
    // The cursor for the Shift state: the move cursor with Shift, else the
    // button's own.
    void showCursor(bool shift);
    void hideCursor();
    // The new rectangle for the pointer at (x, y) in window coordinates.
    void track(int x, int y);
    // Draws (or, drawn again, removes) the outline of the rectangle on the
    // window of the view's parent.
    void drawOutline(const int rect[4]);

    DOCK_CornerChild *myView;
    int myMode = 0;
    int myPress[2] = {0, 0};
    int myNewRect[4] = {0, 0, 0, 0};
    int myDrawnRect[4] = {0, 0, 0, 0};
    int myCursor = -1;
    int myShownCursor = -1;
};

#endif
