#ifndef UI_TestWindows_h
#define UI_TestWindows_h

// The window types of the toolkit's window tests and of the test bed:
// "TestWin" (any number of windows) and "TestOne" (one window), each a
// top-level window holding one plain feel, whose layout entry is its header
// and a closing brace.

#include "UI_TopLevelWindow.h"
#include "UI_WindowCreator.h"

#include <vector>

class TEST_Window : public UI_TopLevelWindow
{
public:
    TEST_Window(UI_WindowCreator *creator, const char *name, int screen);

    bool writeLayout(int indent, UT_CharString &out) override;
    bool restoreDefaultLayout() override;

    // The entry fails instead of being written.
    bool myFailLayout = false;
    int myDefaultLayouts = 0;
};

class TEST_WindowTypes
{
public:
    TEST_WindowTypes();
    // Registers both creators with the window manager (and unregisters).
    void registerAll();
    void unregisterAll();

    UI_WindowCreator myMulti;
    UI_WindowCreator mySingle;
    // The open flags of every call of a create function, in order.
    std::vector<int> myCalls;

private:
    static UI_TopLevelWindow *create(UI_WindowCreator *creator, const char *name, int screen,
                                     int openFlags);
};

#endif
