#ifndef COP_ColorBars_h
#define COP_ColorBars_h

#include "COP_Node.h"

class OP_Operator;

// A source of video colour bars: the NTSC or PAL frame at 75% or 100%
// intensity, over frames of its own that "sequence_range" defines.
class COP_ColorBars : public COP_Node
{
public:
    COP_ColorBars(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ColorBars() override;

    // The "sequence_range" parameter, or null.
    PRM_SampleRemap *getSampleRemap() override;
    // One colour-bar step at the remapped frame. COP error 7 for a missing
    // remap or a parameter that cannot be evaluated, 14 for a frame outside
    // the node's frames.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // 720 x 486 for NTSC, 720 x 576 for PAL, scaled by the context and
    // rounded.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
