#ifndef COP_Under_h
#define COP_Under_h

#include "COP_BinaryComp.h"

class OP_Operator;

// A under B: the background A seen through the foreground B, with A
// passing through alone.
class COP_Under : public COP_BinaryComp
{
public:
    COP_Under(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Under() override;

    // "A/BG Image" for 0, "B/FG Image" for any other index.
    const char *getInputLabel(unsigned index) const override;
    IM_Composite *newCompositeOp() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
