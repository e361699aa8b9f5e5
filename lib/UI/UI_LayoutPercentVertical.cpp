/*
 * Binds the shared percent arrangement to the vertical axis by passing false for the horizontal
 * flag, so the shares divide heights.
 */
#include "UI_LayoutPercentVertical.h"

UI_LayoutPercentVertical::UI_LayoutPercentVertical(bool shrinkToFit, int alignment, int border,
                                                   int spacing, int wrap, bool ignoreSize)
    : UI_LayoutPercent(shrinkToFit, alignment, border, spacing, wrap, ignoreSize)
{
}

UI_LayoutPercentVertical::~UI_LayoutPercentVertical() = default;

void
UI_LayoutPercentVertical::arrange(UI_Container &container)
{
    arrangeAlong(container, false);
}

void
UI_LayoutPercentVertical::getNaturalSize(UI_Container &container, int &width, int &height)
{
    // Goes through the same helper as UI_LayoutVertical, which takes no shares as input.
    naturalColumns(container, width, height);
}

void
UI_LayoutPercentVertical::updateShares(UI_Container &container)
{
    updateAlong(container, false);
}
