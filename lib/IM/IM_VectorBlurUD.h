#ifndef IM_VectorBlurUD_h
#define IM_VectorBlurUD_h

#include "IM_Convolve.h"

class IM_Img;

// Blurs a whole image in one direction: a convolution (input 0, optional
// mask input 1) with a kernel drawn at each run. The kernel is a row of
// resampling-filter weights as wide as the kernel, cut to the extents (-1
// the row's first pixel, 1 its end), stretched across its direction by
// lengthY / lengthX and turned by the angle about the kernel's centre.
// The kernel is lengthX + 1 pixels wide and lengthY + 1 high for the
// narrowest filters (rounded up to odd sizes, wider for filters of a wider
// support). Without a length set, with a length of 0 or less, or with
// extents that keep no weight, the result is a copy of the input.
class IM_VectorBlurUD : public IM_Convolve
{
public:
    IM_VectorBlurUD() = default;
    ~IM_VectorBlurUD() override;

    void setAngle(float radians) { myAngle = radians; }
    float getAngle() const { return myAngle; }
    void setExtents(float low, float high)
    {
        myExtentLow = low;
        myExtentHigh = high;
    }
    // Filter codes and parameters of IM_Filter; the kernel size follows.
    void setFilter(int type, int window, float mitchellB, float mitchellC, float kaiserAlpha);
    // Lengths in pixels along and across the direction; the kernel size
    // follows.
    void setLength(float x, float y);
    float getLengthX() const { return myLengthX; }
    float getLengthY() const { return myLengthY; }
    float getExtentLow() const { return myExtentLow; }
    float getExtentHigh() const { return myExtentHigh; }
    int getFilterType() const { return myFilterType; }

    // IM error 2 for a missing input or result, 15 ("Filter type") for a
    // filter type outside 0 to 10 (the unset default included), 15
    // ("Length") for lengths too long for a kernel; a kernel that cannot
    // be drawn fails the run. Otherwise the convolution's checks and run.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The wanted region grown by half the kernel (input), the wanted
    // region (mask).
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;

    // Clears the weights of a row of width weights outside the extents:
    // those below floor(width * (low / 2 + 1/2)) and from
    // ceil(width * (high / 2 + 1/2)) on.
    static void cutToExtents(float *row, int width, float low, float high);

private:
    bool validFilter() const;
    void updateKernelSize();
    // A new kernel image of the current size, or null (with an error).
    IM_Img *buildKernel() const;

    float myAngle = 0.0f;
    float myLengthX = 3.0f;
    float myLengthY = 3.0f;
    float myExtentLow = -1.0f;
    float myExtentHigh = 1.0f;
    int myFilterType = 11;
    int myWindowType = 4;
    float myMitchellB = 1.0f / 3.0f;
    float myMitchellC = 1.0f / 3.0f;
    float myKaiserAlpha = 6.5f;
    bool myLengthSet = false;
    bool mySizeFailed = false;
    int myWidth = 0;
    int myHeight = 0;
};

#endif
