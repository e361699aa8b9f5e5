/*
 * Enables types that must have an output, and in the Shift mode leaves the choice to the base's
 * canReplace.
 */
#include "COPUI_NodeMenuStripInput.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripInput::COPUI_NodeMenuStripInput(bool ctrlAllowed, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(ctrlAllowed, shiftAllowed, screen)
{
}

COPUI_NodeMenuStripInput::~COPUI_NodeMenuStripInput() = default;

bool
COPUI_NodeMenuStripInput::acceptsOperator(const OP_Operator *op) const
{
    // Custom groups have no type and never fit.
    if (!op)
        return false;
    if (isShiftMode())
        return canReplace(op);
    // The minimum counts, so a type whose outputs are all optional is refused.
    return op->getMinOutputs() != 0;
}
