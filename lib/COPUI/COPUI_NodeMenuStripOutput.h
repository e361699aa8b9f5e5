#ifndef COPUI_NodeMenuStripOutput_h
#define COPUI_NodeMenuStripOutput_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering types that can take an output; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripOutput : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripOutput(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripOutput() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
