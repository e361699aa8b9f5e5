/*
 * Adds no filter of its own: the base's test decides for each item, custom groups included, in
 * whatever modifier mode the menu is.
 */
#include "COPUI_NodeMenuStripAll.h"

#include "OP_Operator.h"

COPUI_NodeMenuStripAll::COPUI_NodeMenuStripAll(bool ctrlAllowed, bool shiftAllowed, int screen)
    : COPUI_NodeMenuStrip(ctrlAllowed, shiftAllowed, screen)
{
}

COPUI_NodeMenuStripAll::~COPUI_NodeMenuStripAll() = default;

bool
COPUI_NodeMenuStripAll::acceptsOperator(const OP_Operator *op) const
{
    return COPUI_NodeMenuStrip::acceptsOperator(op);
}
