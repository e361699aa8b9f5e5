#ifndef COP_Crop_h
#define COP_Crop_h

#include "COP_Node.h"

#include <vector>

class OP_Operator;
class UT_Value;

// Keeps a box of its input given by a corner and a size as fractions of
// the input's resolution. With "cropfull" on the output frame becomes the
// box: the output has the box's size and the box's corner moves onto the
// origin.
class COP_Crop : public COP_Node
{
public:
    COP_Crop(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Crop() override;

    // A viewer shows the uncropped input by default.
    void getViewerDefault(int &index, int &kind) const override;
    // An IM_Crop of the box, then an IM_Offset moving its corner onto the
    // origin when "cropfull" is on and the corner is elsewhere. COP error 7
    // for a parameter that cannot be evaluated. The steps are not cached.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // For output 0 of an enabled node with "cropfull" on: the box's size.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    // f of n pixels: floor(n f + 0.5), also for negative fractions.
    static int toPixels(int n, float f);
    // A corner or size parameter's values in pixels of the full size, at
    // most theLargestOffset either way; false, reported with the
    // parameter's name, beyond.
    bool checkPixels(int width, int height, const std::vector<UT_Value> &values,
                     const char *xName, const char *yName) const;
    static constexpr int theLargestOffset = 1 << 24;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
