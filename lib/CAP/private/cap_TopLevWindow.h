#ifndef cap_TopLevWindow_h
#define cap_TopLevWindow_h

#include "UI_TopLevelWindow.h"

class CAP_Dock;

// The top-level window of a main window: a vertical layout around exactly
// one child, the CAP_Dock. The window system's quit and close requests go
// to the dock, which decides whether the window closes; the layout entry
// and the default layout are the dock's. After every layout the window
// tells the window manager its smallest size: the one at which the dock's
// bars and every pane of its tiling keep their minimum.
class cap_TopLevWindow : public UI_TopLevelWindow
{
public:
    // Screen -1 is the default screen.
    cap_TopLevWindow(UI_WindowCreator *creator, int screen);
    ~cap_TopLevWindow() override;

    void requestClose(RE_Event *event) override;
    void layout() override;
    bool writeLayout(int indent, UT_CharString &out) override;
    bool restoreDefaultLayout() override;

    // The dock, null before it is added.
    CAP_Dock *getDock() const;
    // The smallest size of the window as its layout now stands; 0 by 0
    // without a dock.
    void getLayoutMinimum(int &width, int &height) const;

private:
    int myMinWidth = 0;
    int myMinHeight = 0;
};

#endif
