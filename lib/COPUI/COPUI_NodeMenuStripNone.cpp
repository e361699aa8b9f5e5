/*
 * Refuses each item until Shift is held.
 */
#include "COPUI_NodeMenuStripNone.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripNone::COPUI_NodeMenuStripNone(bool ctrlAllowed, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(ctrlAllowed, shiftAllowed, screen)
{
}

COPUI_NodeMenuStripNone::~COPUI_NodeMenuStripNone() = default;

bool
COPUI_NodeMenuStripNone::acceptsOperator(const OP_Operator *op) const
{
    // No null test comes first: canReplace is true for custom groups, so Shift enables them here.
    if (isShiftMode())
        return canReplace(op);
    return false;
}
