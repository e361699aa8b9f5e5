#ifndef COP_Split_h
#define COP_Split_h

#include "COP_Deinterlace.h"

// Splits each frame of its input into two output frames, one per field,
// doubling the sequence: output frames f and f + 1 (counted in pairs from
// the input's first frame) both show one input frame, the field that
// `field_order` puts first in time, then the other one. The input check,
// cook and size are those of deinterlace, working on the input frame its
// input queries stand for.
class COP_Split : public COP_Deinterlace
{
public:
    COP_Split(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Split() override;

    bool getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index) override;
    bool getInputFullSize(int &width, int &height, const IM_Context &context,
                          unsigned index) override;
    EXEC_ProcessNode *getInputStep(unsigned index, const IM_Context &context,
                                   EXEC_ProcessList &list) override;
    // The input's range, twice as long for output 0 of an enabled node.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;
    // Field one for the first frame of a pair when field one comes first,
    // for the second one otherwise. COP error 7 when `field_order` cannot
    // be evaluated or lies outside its menu.
    bool getFieldOne(bool &fieldOne, const UT_Frame &frame) override;

    // The input frame the output frame shows; false when the input's range
    // cannot be had.
    bool getSourceFrame(const UT_Frame &frame, int &source);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The context re-aimed at the source frame.
    bool sourceContext(const IM_Context &context, IM_Context &aimed);
};

#endif
