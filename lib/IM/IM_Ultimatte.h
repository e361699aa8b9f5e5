#ifndef IM_Ultimatte_h
#define IM_Ultimatte_h

#include "IM_UnaryLines.h"

struct UltPFControls;

// Keys a foreground shot in front of a uniformly coloured red, green or
// blue backing. From the foreground it pulls a matte (how much of the
// backing shows through each pixel) and, unless only the matte is wanted,
// a processed foreground with the backing colour removed in proportion to
// the matte, the spill of the backing channel limited and what remains
// where the backing shows darkened (clean-up). Two optional inputs steer
// it: a garbage matte forces areas to backing, a hold-out limits how much
// of the backing may be keyed.
//
// Inputs: 0 "Foreground" (at least red, green and blue), 1 "Garbage Matte"
// and 2 "Hold Out" (one channel of each is read; either may be null). The
// result ("Result") has red, green, blue and the matte in colour mode, the
// matte alone in matte-only mode.
//
// Every setting is stored as passed; the control values (0 to 100) and the
// backing colour components (0 to 1) are clamped when a run builds its
// control block, a value that is not a number acting as the row's minimum
// for a control and as 1 for a backing component.
class IM_Ultimatte : public IM_UnaryLines
{
public:
    IM_Ultimatte() = default;
    ~IM_Ultimatte() override;

    void setMatteOnly(bool on) { myMatteOnly = on; }
    bool getMatteOnly() const { return myMatteOnly; }
    // Off: the matte channel holds the foreground's alpha (1 - backing
    // matte); on: the backing matte itself.
    void setInvertMatte(bool on) { myInvertMatte = on; }
    bool getInvertMatte() const { return myInvertMatte; }
    // The channel read of each matte; kept within the matte's channels.
    void setGarbageMatteChannel(int channel) { myGarbageMatteChannel = channel; }
    int getGarbageMatteChannel() const { return myGarbageMatteChannel; }
    void setHoldOutChannel(int channel) { myHoldOutChannel = channel; }
    int getHoldOutChannel() const { return myHoldOutChannel; }
    void setBackingColor(float r, float g, float b)
    {
        myBackingColor[0] = r;
        myBackingColor[1] = g;
        myBackingColor[2] = b;
    }
    const float *getBackingColor() const { return myBackingColor; }
    void setMatteDensity(float v) { myMatteDensity = v; }
    float getMatteDensity() const { return myMatteDensity; }
    void setBlackGloss(float v) { myBlackGloss = v; }
    float getBlackGloss() const { return myBlackGloss; }
    void setBlackGloss2(float v) { myBlackGloss2 = v; }
    float getBlackGloss2() const { return myBlackGloss2; }
    void setDensity(float r, float g, float b)
    {
        myDensity[0] = r;
        myDensity[1] = g;
        myDensity[2] = b;
    }
    const float *getDensity() const { return myDensity; }
    void setCleanUp(float v) { myCleanUp = v; }
    float getCleanUp() const { return myCleanUp; }
    void setCleanUpBalance(float v) { myCleanUpBalance = v; }
    float getCleanUpBalance() const { return myCleanUpBalance; }
    void setLevelBalance(float v) { myLevelBalance = v; }
    float getLevelBalance() const { return myLevelBalance; }
    void setShadowNoise(float v) { myShadowNoise = v; }
    float getShadowNoise() const { return myShadowNoise; }
    void setVeil(float r, float g, float b)
    {
        myVeil[0] = r;
        myVeil[1] = g;
        myVeil[2] = b;
    }
    const float *getVeil() const { return myVeil; }
    void setWhiteBalance(float v) { myWhiteBalance = v; }
    float getWhiteBalance() const { return myWhiteBalance; }
    void setGrayBalance(float v) { myGrayBalance = v; }
    float getGrayBalance() const { return myGrayBalance; }
    void setBlackBalance(float v) { myBlackBalance = v; }
    float getBlackBalance() const { return myBlackBalance; }
    void setGate13(float v) { myGate13 = v; }
    float getGate13() const { return myGate13; }
    void setGate2(float v) { myGate2 = v; }
    float getGate2() const { return myGate2; }

    int getNumInputs() const override { return 3; }
    // The widened description of the inputs, with one channel in matte-only
    // mode and at least four otherwise, the foreground's window and
    // premultiplied colour.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Checks the images (IM errors 2, 6 and 5 of the foreground, 10 of the
    // result's and the foreground's channels, then 5 and 6 of each matte;
    // nothing written on a failure), matches the inputs to the result's
    // window, builds the control block and runs the bands.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // The channels of result and foreground, then the mattes' checks,
    // each matte matched to the result's window.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    // The control block of a run.
    void prepareControls(UltPFControls &controls) const;

    // The band kernels.
    struct Keyed;

    // The mattes given to the current run, and the parts of them under the
    // result's window; null outside a run.
    IM_Img *myGarbageInput = nullptr;
    IM_Img *myHoldInput = nullptr;
    IM_Img *myGarbageMatte = nullptr;
    IM_Img *myHoldOut = nullptr;
    const UltPFControls *myControls = nullptr;

    bool myMatteOnly = false;
    bool myInvertMatte = false;
    int myGarbageMatteChannel = -1;
    int myHoldOutChannel = -1;
    float myBackingColor[3] = {0, 0, 0};
    float myMatteDensity = 0;
    float myBlackGloss = 0;
    float myBlackGloss2 = 0;
    float myShadowNoise = 0;
    float myDensity[3] = {0, 0, 0};
    float myCleanUp = 0;
    float myCleanUpBalance = 0;
    float myLevelBalance = 0;
    float myWhiteBalance = 0;
    float myGrayBalance = 0;
    float myBlackBalance = 0;
    float myGate13 = 0;
    float myGate2 = 0;
    float myVeil[3] = {0, 0, 0};
};

#endif
