#ifndef si_CSBDragWindow_h
#define si_CSBDragWindow_h

#include "UI_PopupWindow.h"
#include "UT_Color.h"

// The small borderless window that follows the pointer while a swatch's
// colour is dragged: the swatch's frame and colour.
class si_CSBDragWindow : public UI_PopupWindow
{
public:
    si_CSBDragWindow(int screen, int inset, const UT_Color &color);
    ~si_CSBDragWindow() override;

    void draw(RE_Render &r) override;

    const UT_Color &getColor() const { return myColor; }

private:
    UT_Color myColor;
    int myInset;
};

#endif
