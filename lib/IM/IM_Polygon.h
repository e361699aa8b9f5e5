#ifndef IM_Polygon_h
#define IM_Polygon_h

#include "IM_UnaryLines.h"

#include <vector>

class IM_PolygonFiller;

// Draws filled, anti-aliased contours into a copy of its input. Each
// contour is a closed outline of points (image pixel coordinates) with a
// weight; a fully covered pixel receives the weight, and the coverage of
// overlapping contours adds up. Coverage is found on a grid of N x N samples
// per pixel (N = 2^bits), the samples of pixel (px, py) lying at
// x = px + (i + 0.5) / N, y = py + j / N; each contour's crossings of a
// sample row pair even-odd. The colour (channel k takes value min(k, 4)) is
// combined with the covered pixels by the fill mode, in the selected
// channels only.
class IM_Polygon : public IM_UnaryLines
{
public:
    struct Contour
    {
        float weight;
        std::vector<float> points; // x0, y0, x1, y1, ...
    };

    IM_Polygon();
    ~IM_Polygon() override;

    // n from 0 to 8 (others are clamped): N = 2^n samples per pixel axis.
    void setSubsampleBits(int bits);
    int getSubsampleBits() const { return myBits; }

    void setColor(const float color[5]);
    // 0 mix, 1 add, 2 subtract, 3 minimum, 4 maximum, 5 multiply; another
    // mode makes execute fail.
    void setFillMode(int mode) { myFillMode = mode; }
    int getFillMode() const { return myFillMode; }
    // A mask selecting every one of channels channels changes nothing;
    // otherwise one flag per channel is kept.
    void setChannelMask(int mask, int channels);

    void beginContour(float weight);
    // Appends to the last contour (one is begun with weight 1 when there is
    // none) and widens the vertical extent.
    void addPoint(float x, float y);
    // Raises the crossing capacity to the largest count of edges of the
    // last contour that meet one pixel row.
    void closeContour();
    int getCrossingCapacity() const { return myCapacity; }
    const std::vector<Contour> &getContours() const { return myContours; }

    // Pastes the first input into the result, fills the result outside the
    // input with its backing colour, then draws the contours. A missing
    // image is IM error 2, a fill mode outside 0 to 5 IM error 15 ("Fill
    // mode"), nothing written; a paste or fill failure fails the call.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor, not premultiplied.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool canRunInPlace(int inputIndex) const override;

protected:
    // Finds the coverage of the band's rows and fills them with a filler
    // of the result's pixel type.
    using Filler = IM_PolygonFiller *(*)(int mode, bool channelSubset);
    bool drawBand(Band &band, Filler makeFiller) const;

    std::vector<Contour> myContours;
    float myColor[5] = {0, 0, 0, 0, 0};
    int myBits = 4;
    int myN = 16;
    int myCapacity = 2;
    // Part of a pixel from sub-column s to the right edge, and minus the
    // part after sub-column s.
    std::vector<float> myLeftWeights;
    std::vector<float> myRightWeights;
    float myMinY = 0.0f;
    float myMaxY = 0.0f;
    bool myHasExtent = false;
    int myFillMode = 0;
    std::vector<unsigned char> myChannelFlags;

private:
    // The band kernels.
    struct Drawn;
};

#endif
