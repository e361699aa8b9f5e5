#ifndef IM_VectorWarp_h
#define IM_VectorWarp_h

#include "IM_VectorOp.h"

// Displaces an image by per-pixel vectors: result pixel (x, y) takes the
// input at (x + vx * scaleX, y + vy * scaleY), point-sampled or bilinear,
// positions clamped to the input's window.
class IM_VectorWarp : public IM_VectorOp
{
public:
    IM_VectorWarp() = default;
    ~IM_VectorWarp() override;

    IM_VectorOpLine *createLine(int resultDepth, const IM_Img *input, int vectorDepth) override;
};

#endif
