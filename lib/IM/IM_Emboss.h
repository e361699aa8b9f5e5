#ifndef IM_Emboss_h
#define IM_Emboss_h

#include "IM_UnaryMaskOp.h"

// Lights the source as a relief. The second input, the direction image,
// holds two slopes per pixel (x, y) and travels in the mask's place: the
// emboss itself is never masked, and every channel the channel mask
// selects takes its lit value in full:
//
//   v = x ambient + x diffuse L + specular (L clamped to [0, 1]) ^ shiny
//
// with L the Lambert value of the pixel's normal (-m sx, -m sy, 1) under
// the light direction (neither normalised), 0 when not above 0. The
// specular power is looked up in 256 steps of L.
//
// Every part is lit, also where only one input has data: the missing one
// contributes its backing colour (the direction's backing slopes light a
// part of source data), as the result's backing colour is the source's lit
// under the direction's backing slopes.
class IM_Emboss : public IM_UnaryMaskOp
{
public:
    IM_Emboss();
    ~IM_Emboss() override;

    // The source's description with its backing colour lit under the
    // direction's backing slopes (missing slopes count as 0) in the
    // selected channels, on the result's levels.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Every mode unchanged: no part is copied unlit.
    unsigned refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                        const std::vector<float> &maskBacking) override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int directionDepth, int maskMode,
                              int lastLine, int firstLine) override;

    // Stored unchanged, without checks or normalisation.
    void setLightDirection(float x, float y, float z)
    {
        myLightDir[0] = x;
        myLightDir[1] = y;
        myLightDir[2] = z;
    }
    void setAmbient(float v) { myAmbient = v; }
    void setDiffuse(float v) { myDiffuse = v; }
    void setSpecular(float v) { mySpecular = v; }
    void setShiny(float v) { myShiny = v; }
    void setMagnitude(float v) { myMagnitude = v; }

    const float *getLightDirection() const { return myLightDir; }
    float getAmbient() const { return myAmbient; }
    float getDiffuse() const { return myDiffuse; }
    float getSpecular() const { return mySpecular; }
    float getShiny() const { return myShiny; }
    float getMagnitude() const { return myMagnitude; }

protected:
    // inputs[0] the source, inputs[1] the direction image (2 channels, any
    // depth, required). The source must have the result's depth and
    // channel count.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // A direction image of two channels.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *direction) override;

private:
    float myLightDir[3] = {1.0f, 1.0f, 1.0f};
    float myAmbient = 0.03f;
    float myDiffuse = 1.7f;
    float mySpecular = 0.8f;
    float myShiny = 15.0f;
    float myMagnitude = 0.5f;
};

#endif
