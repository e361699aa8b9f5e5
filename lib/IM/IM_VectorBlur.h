#ifndef IM_VectorBlur_h
#define IM_VectorBlur_h

#include "IM_VectorOp.h"

// Smears every pixel along its own vector: a motion blur whose direction
// and length change from pixel to pixel. The streak of a pixel with scaled
// vector t runs from low * t to high * t about it, sampled density times
// per pixel of vector length (point or bilinear samples) and weighted by
// the chosen resampling filter stretched over the streak.
class IM_VectorBlur : public IM_VectorOp
{
public:
    IM_VectorBlur() = default;
    ~IM_VectorBlur() override;

    // Both are clamped to [-1, 1] and put in order.
    void setExtents(float low, float high);
    float getExtentLow() const { return myExtentLow; }
    float getExtentHigh() const { return myExtentHigh; }
    void setDensity(float density) { myDensity = density; }
    float getDensity() const { return myDensity; }
    // Filter codes and parameters of IM_Filter.
    void setFilter(int type, int window, float mitchellB, float mitchellC, float kaiserAlpha);
    int getFilterType() const { return myFilterType; }

    // IM error 15 ("Filter type") for a filter type outside 0 to 10, the
    // unset default included; otherwise the checks and run of the base.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    IM_VectorOpLine *createLine(int resultDepth, const IM_Img *input, int vectorDepth) override;

private:
    float myExtentLow = -1.0f;
    float myExtentHigh = 1.0f;
    float myDensity = 2.0f;
    int myFilterType = 11;
    int myWindowType = 4;
    float myMitchellB = 1.0f / 3.0f;
    float myMitchellC = 1.0f / 3.0f;
    float myKaiserAlpha = 6.5f;
};

#endif
