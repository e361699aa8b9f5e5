/*
 * Enables pure sources, or in the Shift mode whatever canReplace lets through.
 */
#include "COPUI_NodeMenuStripNoInputs.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripNoInputs::COPUI_NodeMenuStripNoInputs(bool ctrlAllowed, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(ctrlAllowed, shiftAllowed, screen)
{
}

COPUI_NodeMenuStripNoInputs::~COPUI_NodeMenuStripNoInputs() = default;

bool
COPUI_NodeMenuStripNoInputs::acceptsOperator(const OP_Operator *op) const
{
    // Custom groups have no type and never fit.
    if (!op)
        return false;
    if (isShiftMode())
        return canReplace(op);
    // The maximum counts: a type with optional inputs only (minimum 0, maximum 2) is refused.
    return op->getMaxInputs() == 0;
}
