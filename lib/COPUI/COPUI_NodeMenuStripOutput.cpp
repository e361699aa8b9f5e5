/*
 * Enables types with a place for an incoming wire, or in the Shift mode those canReplace lets
 * through.
 */
#include "COPUI_NodeMenuStripOutput.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripOutput::COPUI_NodeMenuStripOutput(bool ctrlAllowed, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(ctrlAllowed, shiftAllowed, screen)
{
}

COPUI_NodeMenuStripOutput::~COPUI_NodeMenuStripOutput() = default;

bool
COPUI_NodeMenuStripOutput::acceptsOperator(const OP_Operator *op) const
{
    // Custom groups have no type and never fit.
    if (!op)
        return false;
    if (isShiftMode())
        return canReplace(op);
    // A growable type passes even when its minimum of inputs is 0.
    return op->hasFlags(OP_Operator::FLAG_GROWABLE) || op->getMinInputs() != 0;
}
