#ifndef IM_UltimatteAE_h
#define IM_UltimatteAE_h

#include "IM_UnaryLines.h"
#include "IM_Region.h"

struct UltAEControls;

// Puts a keyed foreground ("Foreground": colour premultiplied by the matte
// in channel 3) over a background ("Background") and repairs the edges of
// the key: where the foreground matte crosses the threshold along a row or
// across rows, the composite is replaced by medians of its neighbours and
// blurred with a 3-tap filter. An optional garbage matte ("Garbage Matte",
// one channel of it) lets the background through. Inside the foreground
// the result is opaque RGBA; outside it the result is the background, and
// outside both inputs 0.
//
// The settings are stored as passed and clamped into their ranges when a
// run starts (a value that is not a number gives the minimum).
class IM_UltimatteAE : public IM_UnaryLines
{
public:
    IM_UltimatteAE() = default;
    ~IM_UltimatteAE() override;

    void setPosition(float v) { myPosition = v; }
    float getPosition() const { return myPosition; }
    void setWidth(int v) { myWidth = v; }
    int getWidth() const { return myWidth; }
    void setCorrection(int v) { myCorrection = v; }
    int getCorrection() const { return myCorrection; }
    void setSmoothH(float v) { mySmoothH = v; }
    float getSmoothH() const { return mySmoothH; }
    void setSmoothV(float v) { mySmoothV = v; }
    float getSmoothV() const { return mySmoothV; }
    void setTransparency(float v) { myTransparency = v; }
    float getTransparency() const { return myTransparency; }
    void setOverlayOn(bool v) { myOverlayOn = v; }
    bool getOverlayOn() const { return myOverlayOn; }
    void setCorrectOn(bool v) { myCorrectOn = v; }
    bool getCorrectOn() const { return myCorrectOn; }
    void setHCorrectOn(bool v) { myHCorrectOn = v; }
    bool getHCorrectOn() const { return myHCorrectOn; }
    void setHFineOn(bool v) { myHFineOn = v; }
    bool getHFineOn() const { return myHFineOn; }
    void setVCorrectOn(bool v) { myVCorrectOn = v; }
    bool getVCorrectOn() const { return myVCorrectOn; }
    void setSmoothOn(bool v) { mySmoothOn = v; }
    bool getSmoothOn() const { return mySmoothOn; }
    void setHSmoothOn(bool v) { myHSmoothOn = v; }
    bool getHSmoothOn() const { return myHSmoothOn; }
    void setVSmoothOn(bool v) { myVSmoothOn = v; }
    bool getVSmoothOn() const { return myVSmoothOn; }
    void setInterlace(bool v) { myInterlace = v; }
    bool getInterlace() const { return myInterlace; }
    void setInvert(bool v) { myInvert = v; }
    bool getInvert() const { return myInvert; }
    void setOverlayColor(float r, float g, float b)
    {
        myOverlayColor[0] = r;
        myOverlayColor[1] = g;
        myOverlayColor[2] = b;
    }
    const float *getOverlayColor() const { return myOverlayColor; }
    void setGarbageMatteChannel(int channel) { myGarbageMatteChannel = channel; }
    int getGarbageMatteChannel() const { return myGarbageMatteChannel; }
    // The sides of the result that lie strictly inside this region are
    // shrunk by the 4-pixel margin the repairs need.
    void setReferenceRegion(const IM_Region &r) { myReferenceRegion = r; }
    const IM_Region &getReferenceRegion() const { return myReferenceRegion; }

    int getNumInputs() const override { return 3; }
    // The background's description over the union of both windows, four
    // channels, less 4 pixels on each side inside the reference region.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Foreground and background with a 4-pixel margin, the garbage matte
    // over the wanted region.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // False without a message for a missing result, foreground or
    // background; IM errors 6 (Result and Foreground, Background, Garbage
    // Matte) and 10 (the garbage matte's channel, then Foreground and
    // Background) before anything is written.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

    // Rebuilds the control block from the settings for the background's
    // depth; false when it cannot be allocated.
    bool prepareControls();
    const UltAEControls *getControls() const { return myControls; }
    // Checks of the engine: every row buffer of a band starts with this
    // byte (-1, the default, leaves them as allocated).
    static void setRowBufferFill(int byteValue);

protected:
    // The background's and the garbage matte's checks, then the channels
    // the kernels read.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    int getMaxValue() const;
    bool runKeyed(IM_Img *result, IM_Img *fg, const IM_Region &box, IM_Img *garbage);

    // The band kernels.
    struct Keyed;

    float myOverlayColor[3] = {0, 0, 0};
    float myPosition = 0;
    int myWidth = 0;
    int myCorrection = 0;
    float mySmoothH = 0;
    float mySmoothV = 0;
    float myTransparency = 0;
    bool myOverlayOn = false;
    bool myCorrectOn = false;
    bool myHCorrectOn = false;
    bool myHFineOn = false;
    bool myVCorrectOn = false;
    bool mySmoothOn = false;
    bool myHSmoothOn = false;
    bool myVSmoothOn = false;
    bool myInterlace = false;
    bool myInvert = false;
    IM_Region myReferenceRegion;
    UltAEControls *myControls = nullptr;
    // The run's background and garbage matte, and the part of the matte a
    // keyed box reads; null outside a run.
    IM_Img *myBackground = nullptr;
    IM_Img *myGarbageInput = nullptr;
    IM_Img *myGarbageMatte = nullptr;
    int myGarbageMatteChannel = 0;
};

#endif
