#ifndef NP_ParmHueRange_h
#define NP_ParmHueRange_h

#include "NP_ParmRange.h"

class UT_GradientColor;

// A range over the hue circle: the slider's track is the ramp of fully
// saturated hues from 0 to 360 degrees.
class NP_ParmHueRange : public NP_ParmRange
{
public:
    using NP_ParmRange::NP_ParmRange;
    ~NP_ParmHueRange() override;

    // The theme's gradient look given the hue ramp; none when the look of
    // that kind is no gradient look.
    LO_Look *getRangeLook() override;
    const char *getClassName() const override { return "NP_ParmHueRange"; }

    // The ramp, in HSV from (0, 1, 1) to (360, 1, 1). One for the program:
    // the gradient look it is given is shared and outlives any widget.
    static UT_GradientColor &getHueRamp();
};

#endif
