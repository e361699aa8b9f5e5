#ifndef IM_UltimatteCSC_h
#define IM_UltimatteCSC_h

#include "IM_UnaryLines.h"

struct UltSCControls;

// Evens out the screen of a foreground shot in front of a coloured backing
// ("Foreground") with a clean plate of that backing ("Screen"): wherever
// backing shows through the foreground, the clean plate's local colour is
// replaced by one reference colour, the sample colour, in proportion to
// the share of the pixel that is backing (the foreground's matte over the
// clean plate's). A pixel showing only the clean plate becomes the sample
// colour; a pixel without backing keeps its colour.
//
// The result ("Result") has the foreground's description: its red, green
// and blue are corrected, alpha and the channels from 4 on are copied from
// the foreground. Outside the screen's window (and everywhere when the
// three windows share no pixel) the result is the foreground, or its
// backing colour where it has no data.
//
// The matte of a colour starts from the backing channel (the largest
// component of the sample colour, ties going to blue) less the black gloss
// 0.002 v, less the matte density 0.02 v times each other channel, scaled
// so that the sample colour's matte is 1. The values are stored as passed
// and clamped when a run starts: components into [0, 1] (NaN acting as 1),
// density and gloss into [0, 100] (NaN acting as 0).
class IM_UltimatteCSC : public IM_UnaryLines
{
public:
    IM_UltimatteCSC() = default;
    ~IM_UltimatteCSC() override;

    void setSampleColor(float r, float g, float b)
    {
        mySampleColor[0] = r;
        mySampleColor[1] = g;
        mySampleColor[2] = b;
    }
    const float *getSampleColor() const { return mySampleColor; }
    void setMatteDensity(float v) { myMatteDensity = v; }
    float getMatteDensity() const { return myMatteDensity; }
    void setBlackGloss(float v) { myBlackGloss = v; }
    float getBlackGloss() const { return myBlackGloss; }

    int getNumInputs() const override { return 2; }
    // A copy of the foreground's description.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // False without a message for a missing image; IM errors 6 (Result and
    // Foreground, then Screen and Foreground), 8 and 10 otherwise, before
    // anything is written.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // The screen's checks: false without a message when it is missing.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    void prepareControls(UltSCControls &controls) const;

    // The band kernels.
    struct Evened;

    // The screen given to the run, and the part of it the bands read
    // (showing the working window); null outside a run.
    IM_Img *myScreenInput = nullptr;
    IM_Img *myScreen = nullptr;
    const UltSCControls *myControls = nullptr;

    float mySampleColor[3] = {0, 0, 0};
    float myMatteDensity = 0;
    float myBlackGloss = 0;
};

#endif
