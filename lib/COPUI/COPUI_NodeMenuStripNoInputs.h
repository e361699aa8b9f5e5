#ifndef COPUI_NodeMenuStripNoInputs_h
#define COPUI_NodeMenuStripNoInputs_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering sources: types without inputs; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripNoInputs : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripNoInputs(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripNoInputs() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
