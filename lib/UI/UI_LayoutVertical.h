#ifndef UI_LayoutVertical_h
#define UI_LayoutVertical_h

#include "UI_Layout.h"

// Places the children top to bottom in columns of wrap children each; a
// wrap of -1 picks the fewest columns for which the block is at least as
// wide as tall, any other wrap below 1 gives one column. Each column is as
// wide as its widest child; the alignment places the children inside it
// (fill, centre, right, or left). Extra height goes to the children that
// stretch vertically, or, in a container that stretches vertically, into
// equal gaps; extra width goes to the first child of each column that
// stretches horizontally.
class UI_LayoutVertical : public UI_Layout
{
public:
    UI_LayoutVertical(int alignment, int border, int spacing, int wrap, bool ignoreSize);
    ~UI_LayoutVertical() override;

    void arrange(UI_Container &container) override;
    void getNaturalSize(UI_Container &container, int &width, int &height) override;
    // Columns, with the border, spacing and wrap.
    LO_CompositeSource::Arrangement getArrangement(int &border, int &spacing,
                                                   int &wrap) const override;
};

#endif
