#ifndef SI_LayoutDualScroll_h
#define SI_LayoutDualScroll_h

#include "UI_Layout.h"

class UI_Feel;
class UI_Value;

// Places one contents feel with an optional horizontal bar below it, an
// optional vertical bar on its left or right and a corner piece where the
// two meet. A bar is shown (a child of the container, bound to its value)
// only while its direction has something to scroll; a hidden bar is no
// child and has no value, and gives its space back to the contents. The
// layout owns none of the feels or values. The alignment holds the side of
// the vertical bar.
class SI_LayoutDualScroll : public UI_Layout
{
public:
    enum Side
    {
        VERTICAL_LEFT = 2,
        VERTICAL_RIGHT = 3
    };

    SI_LayoutDualScroll(UI_Feel *contents, UI_Feel *horizontalBar, UI_Feel *verticalBar,
                        UI_Feel *corner, UI_Value *horizontalValue, UI_Value *verticalValue,
                        int side);
    ~SI_LayoutDualScroll() override;

    void arrange(UI_Container &container) override;
    // The bars' minimum sizes (whether shown or not) around the contents'.
    void getNaturalSize(UI_Container &container, int &width, int &height) override;

    UI_Feel *getContents() const { return myContents; }
    UI_Feel *getHorizontalBar() const { return myHorizontalBar; }
    UI_Feel *getVerticalBar() const { return myVerticalBar; }
    UI_Feel *getCorner() const { return myCorner; }
    UI_Value *getHorizontalValue() const { return myHorizontalValue; }
    UI_Value *getVerticalValue() const { return myVerticalValue; }

protected:
    // The minimum sizes of the vertical and the horizontal bar (0 for a
    // missing one), the vertical width and the horizontal height widened
    // by the corner's.
    void barSizes(int &vw, int &vh, int &hw, int &hh) const;

private:
    UI_Feel *myContents;
    UI_Feel *myHorizontalBar;
    UI_Feel *myVerticalBar;
    UI_Feel *myCorner;
    UI_Value *myHorizontalValue;
    UI_Value *myVerticalValue;
};

#endif
