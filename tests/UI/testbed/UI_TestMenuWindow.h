#ifndef UI_TestMenuWindow_h
#define UI_TestMenuWindow_h

// The test bed's window type "TestMenus": a top-level window with a menu
// bar of one button, "File", whose menu holds "Open" and a sub-menu
// "Recent" of "first" and "second". Every item runs a command named after
// it; the test bed prints "ran <name>" for each command run.

#include "UI_TopLevelWindow.h"
#include "UI_WindowCreator.h"

class CMD_Command;

class TEST_MenuWindow : public UI_TopLevelWindow
{
public:
    TEST_MenuWindow(UI_WindowCreator *creator, const char *name, int screen);

    // Registers the window type and the command printer (and undoes it).
    static void registerType();
    static void unregisterType();
};

#endif
