#ifndef COP_Interlace_h
#define COP_Interlace_h

#include "COP_Node.h"

class OP_Operator;
struct UT_PopupHelpEntry;

// Weaves two image streams into one frame, field by field: input 0 feeds
// the field that `field_order` puts first. With `input_style` thrown_away
// the inputs hold one field each and the frame is their summed height.
class COP_Interlace : public COP_Node
{
public:
    COP_Interlace(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Interlace() override;

    // Both inputs connected; then, when their descriptors and sizes can be
    // had, every mismatch of size, depth, channels and offset is reported,
    // and an odd output height.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // Input 0's full size; two thrown-away fields add input 1's height.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

protected:
    static OP_Operator *defineType(const char *type, const char *label, const char *className,
                                   const UT_PopupHelpEntry *help, int inputs, unsigned flags);
};

// Weaves each pair of consecutive frames of one stream of fields into one
// frame: its inputs 0 and 1 stand for the input at the pair's two frames,
// and its range is half the input's.
class COP_Merge : public COP_Interlace
{
public:
    COP_Merge(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Merge() override;

    // The interlace checks of the two field frames; then the input must
    // have an even number of frames.
    bool checkInputs(const IM_Context &context) override;
    bool getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index) override;
    bool getInputFullSize(int &width, int &height, const IM_Context &context,
                          unsigned index) override;
    EXEC_ProcessNode *getInputStep(unsigned index, const IM_Context &context,
                                   EXEC_ProcessList &list) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    // The input frame of field k (0 or 1) of the output frame; false when
    // the input's range cannot be had.
    bool getFieldSourceFrame(const UT_Frame &frame, int field, int &source);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The context re-aimed at field k's frame.
    bool fieldContext(const IM_Context &context, unsigned field, IM_Context &aimed);
};

#endif
