#ifndef COP_HueAdjust_h
#define COP_HueAdjust_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Turns hue and scales saturation and value in HSV space under an optional
// mask.
class COP_HueAdjust : public COP_MaskSimple
{
public:
    COP_HueAdjust(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_HueAdjust() override;

    // The required inputs; then COP error 16 ("A", 3) for an image of
    // fewer than three channels on input 0.
    bool checkInputs(const IM_Context &context) override;
    // The hue operation of the offsets (hue, saturation - 1, value - 1). COP
    // error 7 when a parameter cannot be evaluated.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
