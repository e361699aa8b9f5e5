#ifndef RE_FullWindow_h
#define RE_FullWindow_h

#include "RE_BaseFullWindow.h"

// The top-level window the user-interface toolkit makes: a transient
// (styles 5-7) is in its RE_FullWindow parent's transients while open, a
// modal window (style 8) is on the server's modal stack while shown, and a
// window with a blocking transient, pop-up or modal window among its
// transients is blocked.
class RE_FullWindow : public RE_BaseFullWindow
{
public:
    RE_FullWindow(int style, const MSG_Address &owner, int screen, RE_Window *parent);
    // Closes the window first.
    ~RE_FullWindow() override;

    // A modal window with an X window is also pushed on the modal stack.
    void show() override;
    // A modal window is first popped from the modal stack.
    void hide() override;
    // True when a transient is a blocking transient, pop-up or modal
    // window, or is blocked itself; a transient of style 5 or 6 asked with
    // askTop answers for its topmost ancestor.
    bool isBlocked(bool askTop) const override;
    // Brings the first blocking transient to the front, or asks the first
    // blocked transient to raise its blocker.
    void raiseBlocker() override;
    void open(RE_Window *parent) override;
    void close() override;
};

#endif
