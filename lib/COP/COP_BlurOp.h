#ifndef COP_BlurOp_h
#define COP_BlurOp_h

#include "COP_MaskSimple.h"

class PRM_DeclList;
class UT_Frame;

// The base of masked single-input nodes that filter with a chosen
// resampling kernel: a "filtops" group of kernel, Mitchell parameters,
// window and Kaiser alpha, its reading and its enable rules.
class COP_BlurOp : public COP_MaskSimple
{
public:
    COP_BlurOp(const char *name, OP_Node *parent, OP_Operator *op, bool hasMaskInvert);
    ~COP_BlurOp() override;

    // Appends the group "filtops" to a node type's declarations.
    static void addFilterOptions(PRM_DeclList *list);
    // The node's filter options at the frame; false with a parameter error
    // when the group is missing or cannot be evaluated.
    static bool getFilterOptions(OP_Parameters &node, int &kernel, int &window, float &mitchellB,
                                 float &mitchellC, float &kaiserAlpha, const UT_Frame &frame);
    // Mitchell B and C for the Mitchell kernel, the window for windowed
    // kernels and Kaiser A for those with a Kaiser window. The kernel is
    // judged at frame 1, the window at frame 0. Never reports.
    static void updateFilterOptionFlags(OP_Parameters &node);
};

#endif
