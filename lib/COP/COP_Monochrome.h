#ifndef COP_Monochrome_h
#define COP_Monochrome_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Blends the selected channels towards the luminance grey of a luminance
// model under an optional mask.
class COP_Monochrome : public COP_MaskSimple
{
public:
    COP_Monochrome(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Monochrome() override;

    // The required inputs; then COP error 16 ("A", 3) for an image of
    // fewer than three channels on input 0.
    bool checkInputs(const IM_Context &context) override;
    // The monochrome operation. COP error 7 when a parameter cannot be
    // evaluated.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
