#ifndef COP_TimeBlur_h
#define COP_TimeBlur_h

#include "COP_Node.h"

#include <vector>

class OP_Operator;
namespace COP_FrameMaps {
struct TimeWindow;
}

// A weighted average of each frame with its neighbours in time: one
// accumulation step per frame of the window, the weights sampled from a
// filter kernel; frames outside the input's range repeat its first or
// last frame.
class COP_TimeBlur : public COP_Node
{
public:
    COP_TimeBlur(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_TimeBlur() override;

    // The descriptor of the input's frame at the context, its window grown
    // by the windows of the other frames the blur reads.
    bool getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // `kernel_size`, made odd by adding 1 to an even size.
    bool getKernelSize(const UT_Frame &frame, int &size) const;
    bool getChannelMask(const UT_Frame &frame, int &mask) const;
    // The size weights of the chosen kernel shape, adding up to 1.
    bool getKernelWeights(const UT_Frame &frame, int size, std::vector<float> &weights) const;
    // The frames of the window for the context's frame.
    bool getTimeWindow(const UT_Frame &frame, int size, COP_FrameMaps::TimeWindow &window) const;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
