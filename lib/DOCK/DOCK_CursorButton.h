#ifndef DOCK_CursorButton_h
#define DOCK_CursorButton_h

#include "UI_Button.h"

// A title-bar button (close, restore) that shows its own pointer shape
// while the pointer is over it: on a window of its own, or pushed while
// the pointer is inside and the button is enabled.
class DOCK_CursorButton : public UI_Button
{
public:
    DOCK_CursorButton(int type, LO_Look *look, int cursor, bool ownWindow);
    ~DOCK_CursorButton() override;

    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    // With a window of its own: a plain window showing the button's cursor.
    void createWindow() override;

    int getCursor() const { return myCursor; }
    bool hasOwnWindow() const { return myOwnWindow; }

private:
    int myCursor;
    bool myOwnWindow;
    bool myCursorShown = false;
};

#endif
