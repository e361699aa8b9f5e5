#ifndef COP_Color_h
#define COP_Color_h

#include "COP_Node.h"

class OP_Operator;

// A source of one colour: an image of a given size, bit depth and channel
// set filled with the colour, over frames of its own that the
// "sequence_range" remap defines.
class COP_Color : public COP_Node
{
public:
    COP_Color(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Color() override;

    // The "sequence_range" parameter, or null.
    PRM_SampleRemap *getSampleRemap() override;
    // One fill step of the colour at the remapped frame. COP error 7 for a
    // missing remap or a parameter that cannot be evaluated, 14 for a
    // frame outside the node's frames.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The size scaled by the context, rounded.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    bool getScaledSize(int &width, int &height, const IM_Context &context, const UT_Frame &at);
};

#endif
