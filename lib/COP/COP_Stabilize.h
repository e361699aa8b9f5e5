#ifndef COP_Stabilize_h
#define COP_Stabilize_h

#include "COP_ApplyTrack.h"

class OP_Operator;

// The tracked motion undone, so that the tracked feature keeps still.
class COP_Stabilize : public COP_ApplyTrack
{
public:
    COP_Stabilize(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Stabilize() override;

    // As the match move's with the translation negated, the scale factors
    // inverted (a factor below 0.00001 in magnitude stays) and the
    // rotation turned back.
    bool computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
