#ifndef IM_SkewAccum_h
#define IM_SkewAccum_h

// The optional accumulation record of the skew operations. With a record
// the skews write weight x the resampled source as float values into a
// float result, stored or added (accumulate), and give the uncovered
// pixels the raw backing colour only when fillBacking is set. The
// operation holds a pointer to the record and never owns it.
struct IM_SkewAccum
{
    bool fillBacking = true;
    bool accumulate = false;
    float weight = 1.0f;
};

#endif
