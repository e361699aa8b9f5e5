#ifndef COPUI_NodeMenuStripAll_h
#define COPUI_NodeMenuStripAll_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering every item, custom groups too; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripAll : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripAll(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripAll() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
