#ifndef UI_LayoutPercentVertical_h
#define UI_LayoutPercentVertical_h

#include "UI_LayoutPercent.h"

// Shares the container's height among children placed top to bottom.
class UI_LayoutPercentVertical : public UI_LayoutPercent
{
public:
    UI_LayoutPercentVertical(bool shrinkToFit, int alignment, int border, int spacing, int wrap,
                             bool ignoreSize);
    ~UI_LayoutPercentVertical() override;

    void arrange(UI_Container &container) override;
    // As a vertical layout (automatic columns with wrap -1): the shares
    // play no part.
    void getNaturalSize(UI_Container &container, int &width, int &height) override;
    void updateShares(UI_Container &container) override;
};

#endif
