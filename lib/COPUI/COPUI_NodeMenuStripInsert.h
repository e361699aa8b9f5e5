#ifndef COPUI_NodeMenuStripInsert_h
#define COPUI_NodeMenuStripInsert_h

#include "COPUI_NodeMenuStrip.h"

// The node menu offering types that fit between an output and an input; Ctrl is never allowed; in the Shift mode the types that can
// replace the current node.
class COPUI_NodeMenuStripInsert : public COPUI_NodeMenuStrip
{
public:
    COPUI_NodeMenuStripInsert(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStripInsert() override;

    bool acceptsOperator(const OP_Operator *op) const override;
};

#endif
