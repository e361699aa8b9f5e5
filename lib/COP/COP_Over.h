#ifndef COP_Over_h
#define COP_Over_h

#include "COP_BinaryComp.h"

class OP_Operator;

// A over B: the foreground A composited over the background B, which
// passes through alone.
class COP_Over : public COP_BinaryComp
{
public:
    COP_Over(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Over() override;

    // "A/FG Image" for 0, "B/BG Image" for any other index.
    const char *getInputLabel(unsigned index) const override;
    IM_Composite *newCompositeOp() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
