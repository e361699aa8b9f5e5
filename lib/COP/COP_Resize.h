#ifndef COP_Resize_h
#define COP_Resize_h

#include "COP_FilterOp.h"

#include <vector>

class OP_Operator;

// Scales its input by a pair of factors or to the size of a reference
// image, optionally fitting it uniformly and centred inside the new frame.
class COP_Resize : public COP_FilterOp
{
public:
    COP_Resize(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Resize() override;

    // "Input Image" and "Reference Image".
    const char *getInputLabel(unsigned index) const override;
    // The filter rules; "size" only while no reference is connected.
    void updateParmFlags() override;
    // For the enabled node's output: the reference's full size, else the
    // input's scaled by "size" and rounded up.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    // One scale step. Its failures are printed and reported as COP error 8.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The scale (and, with "fit" on, the centring) for the context; fit
    // counts as off for the full size. False when a size or parameter
    // cannot be had.
    bool getResizeMatrix(UT_Matrix3 &matrix, const IM_Context &context, bool forFullSize);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The frame and size at which "Couldn't get transform" was last printed:
    // the questions of one render each cook again, and the line is printed
    // once until the frame or the size changes or a cook succeeds.
    bool myFailurePrinted = false;
    std::vector<float> myFailureKey;
};

#endif
