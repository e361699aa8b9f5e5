#ifndef UI_LayoutOverlap_h
#define UI_LayoutOverlap_h

#include "UI_Layout.h"

// Puts every child on the same interior area: the container grows to hold
// the largest child, and the alignment fills the interior with each child
// or places it centred, at the top left or at the bottom right. A child
// that stretches fills the interior in that direction.
class UI_LayoutOverlap : public UI_Layout
{
public:
    // No spacing, sizes not ignored; the wrap is kept but unused.
    UI_LayoutOverlap(int alignment, int border, int wrap);
    ~UI_LayoutOverlap() override;

    void arrange(UI_Container &container) override;
    void getNaturalSize(UI_Container &container, int &width, int &height) override;
};

#endif
