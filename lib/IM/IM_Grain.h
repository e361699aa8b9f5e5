#ifndef IM_Grain_h
#define IM_Grain_h

#include "IM_UnaryMaskOp.h"

// Synthetic film grain: from a source (and an optional mask) a float image
// of the source's window and channel count whose red, green and blue hold
// zero-mean gaussian grain. Its standard deviation in channel c where the
// source's normalised value is v is deviation[c] + slope[c] * v; the
// colour correlation (0 independent, 1 fully driven by green's draws)
// mixes green's random numbers into red and blue. Every further channel is
// 0, and so is every pixel where no grain is made: outside the data of
// both inputs and where the mask leaves the source untouched. The grain of
// a line depends on the seed and the line only.
//
// The spatial correlation and the grain size are not used here: they give
// the blur sizes a caller blurs the grain with before adding it.
class IM_Grain : public IM_UnaryMaskOp
{
public:
    IM_Grain() = default;
    ~IM_Grain() override;

    // inputs[0] the source, inputs[1] the mask (absent or null: none). IM
    // error 9 for a missing or non-float result, 8 for a source whose
    // channel count is not the result's, 10 for a mask without the mask
    // channel; false without a message for a missing source. Nothing is
    // written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's description in float, its backing colour 0.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The worker for the source's depth and the mask's depth and mode
    // (mode 2 or depth 3: no mask); null for a result that is not float or
    // an unknown code.
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;
    // Parts the base would fill with the result's backing colour or copy
    // from the source are left to execute, which sets them to 0.
    unsigned refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                        const std::vector<float> &maskBacking) override;

    // Presets 0 (custom: deviations 1, slopes, spatial and colour
    // correlation 0) to 15 (film stocks); any other number is recorded and
    // changes nothing else.
    void setFilmType(int type);
    int getFilmType() const { return myFilmType; }
    // Multiplies each channel's deviation and slope.
    void scaleDeviation(const float scale[3]);
    void setSpatialCorr(const float corr[3]);
    void setGrainSize(float size) { myGrainSize = size; }
    void setColorCorr(float corr) { myColorCorr = corr; }
    void setSeed(int seed) { mySeed = seed; }
    // (spatial correlation + 1) * grain size per channel.
    void getBlurSizes(float sizes[3]) const;

    const float *getDeviation() const { return myDeviation; }
    const float *getDeviationSlope() const { return myDeviationSlope; }
    const float *getSpatialCorr() const { return mySpatialCorr; }
    float getColorCorr() const { return myColorCorr; }
    float getGrainSize() const { return myGrainSize; }
    int getSeed() const { return mySeed; }

protected:
    // A float result of the source's channel count.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;

private:
    int myFilmType = 0;
    float myDeviation[3] = {1.0f, 1.0f, 1.0f};
    float myDeviationSlope[3] = {0.0f, 0.0f, 0.0f};
    float mySpatialCorr[3] = {0.1f, 0.1f, 0.1f};
    float myGrainSize = 1.0f;
    float myColorCorr = 1.0f;
    int mySeed = 0;
};

#endif
