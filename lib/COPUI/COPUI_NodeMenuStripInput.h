#ifndef COPUI_NodeMenuStripInput_h
#define COPUI_NodeMenuStripInput_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering types that can feed an input; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripInput : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripInput(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripInput() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
