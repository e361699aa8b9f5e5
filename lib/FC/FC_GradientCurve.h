#ifndef FC_GradientCurve_h
#define FC_GradientCurve_h

#include "UT_Gradient.h"

class FC_Curve;
class UT_Value;

// A colour ramp given by a keyed curve: the curve's time is the position on
// the ramp, its keys are the colour stops, and its values are floats (one
// channel) or float vectors (one element per channel). The segments say how
// the colour moves from stop to stop.
//
// The number of channels is that of the first stop (or of the default value
// without stops). Where the curve has no value (undefined extrapolation or
// segment) a fill leaves the pixel as it was, and so it does for channels
// that a stop with too short a vector does not have.
class FC_GradientCurve : public UT_Gradient
{
public:
    FC_GradientCurve();
    FC_GradientCurve(const FC_GradientCurve &) = delete;
    FC_GradientCurve &operator=(const FC_GradientCurve &) = delete;
    ~FC_GradientCurve() override;

    // Keeps a copy of the curve (none for null).
    void setCurve(const FC_Curve *curve);
    const FC_Curve *getCurve() const { return myCurve; }

    // Rows: 8-bit and 16-bit samples round to the nearest step and clamp
    // to the sample range; floats are written as they are. Pixel i lies at
    // the start position plus i steps, the steps added up one by one.
    void fill(int count, unsigned char *row, float startPosition, float endPosition,
              int channel) const override;
    void fill(int count, unsigned short *row, float startPosition, float endPosition,
              int channel) const override;
    void fill(int count, float *row, float startPosition, float endPosition,
              int channel) const override;

    // Writes the colour at the position (at most getNumChannels() values);
    // nothing where the curve has no value.
    void getValue(float position, float *values) const override;
    int getNumChannels() const override;

private:
    template <typename T, int C>
    void fillRow(int count, T *row, float start, float end, int channel, int channels) const;
    template <typename T>
    void fillAny(int count, T *row, float start, float end, int channel) const;

    FC_Curve *myCurve;
};

#endif
