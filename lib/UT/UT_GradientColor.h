#ifndef UT_GRADIENTCOLOR_H
#define UT_GRADIENTCOLOR_H

#include "UT_Color.h"
#include "UT_Gradient.h"

// The ramp between two colours, interpolated in one colour space and
// delivered as RGB. Hues are interpolated as plain numbers: a ramp from hue
// 350 to hue 10 runs down through 180. Every colour on the ramp is clamped
// in the interpolation space before it is converted.
class UT_GradientColor : public UT_Gradient {
public:
    UT_GradientColor();
    UT_GradientColor(int space, const UT_Color &start, const UT_Color &end);
    ~UT_GradientColor() override = default;

    void setSpace(int space);
    void setColors(const UT_Color &start, const UT_Color &end);
    int getSpace() const { return myDiff.getType(); }

    // The colour at a position, in the interpolation space, clamped.
    // Positions outside 0..1 extrapolate before clamping.
    void getColor(float position, UT_Color &out) const;

    void fill(int count, unsigned char *row, float startPosition,
              float endPosition, int channel) const override;
    void fill(int count, unsigned short *row, float startPosition,
              float endPosition, int channel) const override;
    void fill(int count, float *row, float startPosition,
              float endPosition, int channel) const override;

    // Red, green and blue at a position.
    void getValue(float position, float *values) const override;
    int getNumChannels() const override { return 3; }

private:
    template <typename T>
    void fillRow(int count, T *row, float startPosition, float endPosition,
                 int channel) const;
    void computeDifference();

    UT_Color myStart;
    UT_Color myEnd;
    UT_Color myDiff;   // end - start, in the interpolation space
};

#endif
