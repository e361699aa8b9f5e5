#ifndef DOCK_ViewMoverLook_h
#define DOCK_ViewMoverLook_h

#include "LO_Text.h"

// The look of an editor view's title: its text, and when marked (a pinned
// view) two bars in the look's colour to the left and right of the text.
class DOCK_ViewMoverLook : public LO_Text
{
public:
    DOCK_ViewMoverLook();
    ~DOCK_ViewMoverLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setMarked(bool marked) { myMarked = marked; }
    bool isMarked() const { return myMarked; }

    // The two bars of a marked title in the inner rectangle (x, y, w, h)
    // around a text textWidth wide: each barWidth wide and barHeight high
    // at barY, the left one at leftX and the right one at rightX. False
    // when there is no room for them.
    static bool getMarkBars(int x, int y, int w, int h, int textWidth, int &leftX, int &rightX,
                            int &barY, int &barWidth, int &barHeight);

private:
    bool myMarked = false;
};

#endif
