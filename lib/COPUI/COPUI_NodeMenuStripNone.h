#ifndef COPUI_NodeMenuStripNone_h
#define COPUI_NodeMenuStripNone_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering nothing, except what can replace the node in the Shift mode; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripNone : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripNone(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripNone() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
