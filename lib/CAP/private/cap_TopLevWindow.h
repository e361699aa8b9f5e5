#ifndef cap_TopLevWindow_h
#define cap_TopLevWindow_h

#include "UI_TopLevelWindow.h"

class CAP_Dock;

// The top-level window of a main window: a vertical layout around exactly
// one child, the CAP_Dock. The window system's quit and close requests go
// to the dock, which decides whether the window closes; the layout entry
// and the default layout are the dock's.
class cap_TopLevWindow : public UI_TopLevelWindow
{
public:
    // Screen -1 is the default screen.
    cap_TopLevWindow(UI_WindowCreator *creator, int screen);
    ~cap_TopLevWindow() override;

    void requestClose(RE_Event *event) override;
    bool writeLayout(int indent, UT_CharString &out) override;
    bool restoreDefaultLayout() override;

    // The dock, null before it is added.
    CAP_Dock *getDock() const;
};

#endif
