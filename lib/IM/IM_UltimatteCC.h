#ifndef IM_UltimatteCC_h
#define IM_UltimatteCC_h

#include "IM_UnaryLines.h"

struct UltCCControls;

// Grades the red, green and blue of a keyed foreground ("Foreground", RGBA
// or more) channel by channel, in this order: saturation, black, gamma and
// level, each step skipped on a channel at its neutral value. Alpha and the
// channels from 4 on are copied unchanged. The result ("Result") has the
// foreground's description.
//
// The values are on a 0 to 100 scale and stored as passed; a run clamps
// them into their rows (a value that is not a number acts as 0). Neutral:
// level 80, gamma 50, black 50, saturation 80. An operation whose setters
// were never called grades with every value 0.
class IM_UltimatteCC : public IM_UnaryLines
{
public:
    IM_UltimatteCC() = default;
    ~IM_UltimatteCC() override;

    // Gain 0.0125 v: 80 leaves a channel, 100 multiplies it by 1.25.
    void setLevel(float r, float g, float b) { set(myLevel, r, g, b); }
    const float *getLevel() const { return myLevel; }
    // 0.016 v - 0.8 times c (1 - c) added: above 50 lifts the middle tones.
    void setGamma(float r, float g, float b) { set(myGamma, r, g, b); }
    const float *getGamma() const { return myGamma; }
    // 0.008 v - 0.4 of the way towards alpha: above 50 towards it, below
    // away from it.
    void setBlack(float r, float g, float b) { set(myBlack, r, g, b); }
    const float *getBlack() const { return myBlack; }
    // Factor 0.0125 v away from the luma: 0 gives the luma, 80 the colour.
    void setSaturation(float r, float g, float b) { set(mySaturation, r, g, b); }
    const float *getSaturation() const { return mySaturation; }

    // False without an image; IM error 6 for a result of another depth, 8
    // for one of another channel count, 10 for a foreground below four
    // channels, 5 for a result window outside the foreground's; nothing is
    // written on a failure.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

private:
    static void set(float *values, float r, float g, float b)
    {
        values[0] = r;
        values[1] = g;
        values[2] = b;
    }
    void prepareControls(UltCCControls &controls) const;

    // The band kernels.
    struct Graded;

    // The coefficients of the current run; null outside a run.
    const UltCCControls *myControls = nullptr;

    float myLevel[3] = {0, 0, 0};
    float myGamma[3] = {0, 0, 0};
    float myBlack[3] = {0, 0, 0};
    float mySaturation[3] = {0, 0, 0};
};

#endif
