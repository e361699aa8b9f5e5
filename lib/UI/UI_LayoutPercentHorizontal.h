#ifndef UI_LayoutPercentHorizontal_h
#define UI_LayoutPercentHorizontal_h

#include "UI_LayoutPercent.h"

// Shares the container's width among children placed left to right.
class UI_LayoutPercentHorizontal : public UI_LayoutPercent
{
public:
    UI_LayoutPercentHorizontal(bool shrinkToFit, int alignment, int border, int spacing,
                               int wrap, bool ignoreSize);
    ~UI_LayoutPercentHorizontal() override;

    void arrange(UI_Container &container) override;
    // As a horizontal layout wrapping by count: the shares play no part.
    void getNaturalSize(UI_Container &container, int &width, int &height) override;
    void updateShares(UI_Container &container) override;
};

#endif
