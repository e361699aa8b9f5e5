#ifndef IM_Subtract_h
#define IM_Subtract_h

#include "IM_BinaryOp.h"

// A - B, sample by sample over every channel: integer results clamped at
// 0 (a float input of an integer result is quantised before the
// subtraction), float results unclamped. The result's backing colour is the
// difference of the inputs' at the result's precision; a part that only A
// covers over B's black backing is a copy of A.
class IM_Subtract : public IM_BinaryOp
{
public:
    IM_Subtract() = default;
    ~IM_Subtract() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
