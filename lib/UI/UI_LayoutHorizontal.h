#ifndef UI_LayoutHorizontal_h
#define UI_LayoutHorizontal_h

#include "UI_Layout.h"

// Places the children left to right in rows. A row ends after every wrap
// children, or (wrapping by width) before a child that would make it wider
// than the wrap width. Each row is as tall as its tallest child; the
// alignment places the children inside it (fill, centre, bottom, or top).
// Extra width goes to the children that stretch horizontally, or, in a
// container that stretches horizontally, into equal gaps; extra height
// goes to the first child of each row that stretches vertically.
class UI_LayoutHorizontal : public UI_Layout
{
public:
    UI_LayoutHorizontal(int alignment, int border, int spacing, int wrap, bool ignoreSize);
    ~UI_LayoutHorizontal() override;

    void arrange(UI_Container &container) override;
    void getNaturalSize(UI_Container &container, int &width, int &height) override;
    // Rows, with the border, spacing and wrap.
    LO_CompositeSource::Arrangement getArrangement(int &border, int &spacing,
                                                   int &wrap) const override;

private:
    bool wrapsByWidth() const { return !myWrapByCount && myWrap != 0; }
};

#endif
