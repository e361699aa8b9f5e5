/*
 * Binds the shared percent arrangement to the horizontal axis by passing true for the axis flag,
 * so the shares divide widths.
 */
#include "UI_LayoutPercentHorizontal.h"

UI_LayoutPercentHorizontal::UI_LayoutPercentHorizontal(bool shrinkToFit, int alignment,
                                                       int border, int spacing, int wrap,
                                                       bool ignoreSize)
    : UI_LayoutPercent(shrinkToFit, alignment, border, spacing, wrap, ignoreSize)
{
}

UI_LayoutPercentHorizontal::~UI_LayoutPercentHorizontal() = default;

void
UI_LayoutPercentHorizontal::arrange(UI_Container &container)
{
    arrangeAlong(container, true);
}

void
UI_LayoutPercentHorizontal::getNaturalSize(UI_Container &container, int &width, int &height)
{
    naturalRows(container, false, width, height);
}

void
UI_LayoutPercentHorizontal::updateShares(UI_Container &container)
{
    // Has to name the same axis as arrange, as the shares are read back from lengths given out
    // along it.
    updateAlong(container, true);
}
