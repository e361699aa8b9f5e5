/*
 * Enables types that have both an output and a place for an input, unless Shift asks for a
 * replacement.
 */
#include "COPUI_NodeMenuStripInsert.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripInsert::COPUI_NodeMenuStripInsert(bool, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(false, shiftAllowed, screen)
{
    // The false given to the base could be undone by a later setCtrlAllowed(true); this cannot.
    setCtrlNeverAllowed();
}

COPUI_NodeMenuStripInsert::~COPUI_NodeMenuStripInsert() = default;

bool
COPUI_NodeMenuStripInsert::acceptsOperator(const OP_Operator *op) const
{
    // Custom groups have no type and never fit.
    if (!op)
        return false;
    if (isShiftMode())
        return canReplace(op);
    return op->getMinOutputs() != 0 &&
           (op->hasFlags(OP_Operator::FLAG_GROWABLE) || op->getMinInputs() != 0);
}
