#ifndef COP_BitDepthRemap_h
#define COP_BitDepthRemap_h

#include "COP_Node.h"

class OP_Operator;

// Converts its input to 8-bit, 16-bit or float while mapping each
// channel's black and white in to its black and white out.
class COP_BitDepthRemap : public COP_Node
{
public:
    COP_BitDepthRemap(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_BitDepthRemap() override;

    // The channel members the input has are enabled, the rest disabled.
    void updateParmFlags() override;
    // One look-up step holding the remap, in the chosen depth. COP error 7
    // for a value that cannot be evaluated or a depth outside the menu.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The code of "bit_depth" (0 8-bit, 1 16-bit, 2 float, 3 none of them);
    // false when it cannot be evaluated.
    bool getBitDepth(int &depth, const UT_Frame &frame);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
