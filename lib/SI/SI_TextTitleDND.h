#ifndef SI_TextTitleDND_h
#define SI_TextTitleDND_h

#include "UI_DNDDraw.h"

// The insertion line drawn while a text title is dragged over a list: a
// horizontal line under (or above) the title the pointer is over, as wide
// as that title and cut to the bounds of the list. Drawn in xor mode on
// the screen, so drawing it again removes it. One drawer serves the whole
// program; the module's start makes it.
class SI_TextTitleDND : public UI_DNDDraw
{
public:
    SI_TextTitleDND();
    ~SI_TextTitleDND() override;

    // Removes the old line, then draws the one for the target (nothing
    // without a target, or when the line lies outside the bounds).
    void drawOutline(RE_Render &r, RE_Event &event, UI_Feel *target) override;
    void eraseOutline(RE_Render &r) override;

    // The area (screen coordinates) the line may appear in.
    void setBounds(int x, int y, int width, int height);
    // Whether the line goes above the target instead of below it.
    void setAbove(bool above) { myAbove = above; }
    bool getAbove() const { return myAbove; }

    // The line as drawn: from x1 up to, not including, x2 at y.
    bool isDrawn() const { return myDrawn; }
    void getLine(int &x1, int &x2, int &y) const
    {
        x1 = myX1;
        x2 = myX2;
        y = myY;
    }

    // The program's drawer; null before start and after stop.
    static SI_TextTitleDND *get();
    // Makes the program's drawer; whether it was made.
    static bool start();
    // Deletes it and the titles' shared menu.
    static void stop();

private:
    int myBoundsX = 0, myBoundsY = 0, myBoundsWidth = 1, myBoundsHeight = 1;
    int myX1 = 0, myX2 = 0, myY = 0;
    bool myAbove = false;
    bool myDrawn = false;
};

#endif
