#ifndef UI_HelpWindow_h
#define UI_HelpWindow_h

#include "UI_Window.h"

// The small pop-up that shows a feel's help tag near the pointer: the text
// in the help colours, wrapped at 300 pixels, 16 pixels below the pointer,
// or mirrored to its left or above it where it would leave the screen.
class UI_HelpWindow : public UI_Window
{
public:
    // (x, y) is the pointer in screen coordinates.
    UI_HelpWindow(const char *text, int x, int y, int screen);
    ~UI_HelpWindow() override;

    // Shows itself located; it never arms a help tag of its own.
    void enter(RE_Event &event) override;
    void createWindow() override;

    // Where a window of that size goes for a pointer at (x, y) on a screen
    // of that size.
    static void placeNear(int x, int y, int width, int height, int screenWidth,
                          int screenHeight, int &outX, int &outY);
    // What UI_Feel::setHelpWindowMaker takes: a new help window.
    static UI_Feel *make(const char *text, int x, int y, int screen);
};

#endif
