#ifndef COP_Pulldown_h
#define COP_Pulldown_h

#include "COP_Node.h"

class OP_Operator;
struct UT_PopupHelpEntry;

// The 3:2 cadence between film frames and interlaced video frames. Every
// output frame weaves two fields, each from one input frame that the
// cadence table of the node's phase names: input 0 stands for the input at
// the early source frame (the field that comes first in time), input 1 for
// the input at the late one. The input queries answer for those frames, so
// the node keeps nothing between calls.
class COP_Cadence : public COP_Node
{
public:
    COP_Cadence(const char *name, OP_Node *parent, OP_Operator *op, bool pushup);
    ~COP_Cadence() override;

    // The common check; then the sizes of the two source frames must agree
    // and be of an even height.
    bool checkInputs(const IM_Context &context) override;
    // The input at the early source frame.
    bool getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index) override;
    bool getInputFullSize(int &width, int &height, const IM_Context &context,
                          unsigned index) override;
    // Input 0 at the early source frame for index 0, at the late one else.
    EXEC_ProcessNode *getInputStep(unsigned index, const IM_Context &context,
                                   EXEC_ProcessList &list) override;
    // One interlace step of the two source frames, the early one feeding
    // the field that comes first.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The input's range, its length scaled by 5/4 (pulldown) or 4/5
    // (pushup) and rounded for the node's output.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    // The early and late source frames of the output frame; false when
    // `phase_shift` cannot be evaluated or is no phase.
    bool getCadenceFrames(const UT_Frame &frame, int &early, int &late) const;

protected:
    // With the source frames at hand: pulldown refuses frames outside the
    // input's range.
    virtual bool checkSourceFrames(int early, int late);
    static OP_Operator *defineType(const char *type, const char *label, const char *className,
                                   const UT_PopupHelpEntry *help);

private:
    // The context re-aimed at a source frame.
    static IM_Context atFrame(const IM_Context &context, int frame);

    bool myPushup;
};

class COP_Pulldown : public COP_Cadence
{
public:
    COP_Pulldown(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Pulldown() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

protected:
    // "Unable to get field ..." for a source frame outside the input's
    // range, field one's first.
    bool checkSourceFrames(int early, int late) override;
};

class COP_Pushup : public COP_Cadence
{
public:
    COP_Pushup(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Pushup() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
