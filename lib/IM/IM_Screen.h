#ifndef IM_Screen_h
#define IM_Screen_h

#include "IM_BinaryOp.h"

// 1 - (1 - A)(1 - B) on the normalised scale, sample by sample over every
// channel; float results unclamped. The result's backing colour is the
// screen of the inputs' at the result's precision; a part that only A
// covers over B's black backing is a copy of A.
class IM_Screen : public IM_BinaryOp
{
public:
    IM_Screen() = default;
    ~IM_Screen() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
