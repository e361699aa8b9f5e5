#ifndef IM_UltimatteGK_h
#define IM_UltimatteGK_h

#include "IM_UnaryLines.h"
#include "IM_Region.h"

struct UltGKControls;

// Smooths the clean-screen area of a shot in front of a red, green or blue
// screen ("Source") before it is keyed. Each pixel is classed from a matte
// against a sample of the screen colour: foreground (matte 0), screen with
// detail (some channel keeps more than its screen-filter threshold once
// the screen colour is taken out) or clean screen. Clean screen takes the
// mean of the largest all-clean window of a 5 by 5 neighbourhood; with
// orphans filtered, a foreground or detail pixel ringed by clean screen
// takes the 5 by 5 mean. Channels 3 and up pass through.
//
// Instead of filtering, the operation can draw the classes as a
// four-channel picture of the source's window ("Filter Area"): green
// foreground, white clean screen, black detail.
//
// The settings are stored as passed and clamped when a run starts.
class IM_UltimatteGK : public IM_UnaryLines
{
public:
    IM_UltimatteGK() = default;
    ~IM_UltimatteGK() override;

    void setSampleColor(float r, float g, float b)
    {
        mySampleColor[0] = r;
        mySampleColor[1] = g;
        mySampleColor[2] = b;
    }
    const float *getSampleColor() const { return mySampleColor; }
    void setScreenFilter(float r, float g, float b)
    {
        myScreenFilter[0] = r;
        myScreenFilter[1] = g;
        myScreenFilter[2] = b;
    }
    const float *getScreenFilter() const { return myScreenFilter; }
    void setMatteDensity(float v) { myMatteDensity = v; }
    float getMatteDensity() const { return myMatteDensity; }
    void setBlackGloss(float v) { myBlackGloss = v; }
    float getBlackGloss() const { return myBlackGloss; }
    void setFilterOrphans(bool v) { myFilterOrphans = v; }
    bool getFilterOrphans() const { return myFilterOrphans; }
    void setShowFilterArea(bool v) { myShowFilterArea = v; }
    bool getShowFilterArea() const { return myShowFilterArea; }
    // Limits the result window.
    void setRegion(const IM_Region &r) { myRegion = r; }
    const IM_Region &getRegion() const { return myRegion; }

    // The source's description (four channels in the view) within the
    // region.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Filtering reads 2 pixels beyond the wanted region on every side.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // Classes the source's lines the filter reads, then filters (or draws
    // the classes). False without a message for a missing source, or a
    // missing result when filtering; IM errors 6, 8, 10 and 5 (the view: 10
    // for a view not of four channels, 6, 11, 10 and 5), nothing written.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The classes' bands cover the source's lines the filter reads.
    bool threadedExecute(int threadIndex) override;

    bool prepareControls();
    const UltGKControls *getControls() const { return myControls; }

protected:
    // The windows of the mode, then the run's class image and controls.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    int getMaxValue() const;

    // The band kernels of the two phases.
    struct Classified;
    struct Filtered;

    IM_Region myRegion;
    IM_Img *myFilterArea = nullptr; // the class image of the run in progress
    const IM_Img *mySource = nullptr;
    float mySampleColor[3] = {0, 0, 0};
    float myScreenFilter[3] = {0, 0, 0};
    float myMatteDensity = 0;
    float myBlackGloss = 0;
    bool myFilterOrphans = false;
    bool myShowFilterArea = false;
    UltGKControls *myControls = nullptr;
    // The classes of lines myClassFirst to myClassLast are computed in a
    // first threaded phase; the second filters or draws.
    bool myClassifying = false;
    int myClassFirst = 0;
    int myClassLast = -1;
};

#endif
