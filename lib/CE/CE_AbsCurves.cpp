/*
 * Lays out the curve container by stacking its children, each at the origin and at the full
 * requested size.
 */
#include "CE_AbsCurves.h"

CE_AbsCurves::CE_AbsCurves(UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_Container(layout, look, width, height)
{
}

CE_AbsCurves::~CE_AbsCurves() = default;

void
CE_AbsCurves::layout()
{
    if (isLayoutValid())
        return;
    // The value returned here has to reach endLayout after the last child.
    const bool previous = beginLayout();
    const int w = getRequestedWidth(), h = getRequestedHeight();
    for (int i = 0; i < getNumChildren(); ++i)
        if (UI_Feel *child = getChild(i))
        {
            child->setGeometry(0, 0, w, h);
            child->layout();
        }
    endLayout(previous);
}
