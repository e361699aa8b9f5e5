#ifndef IM_BumpMap_h
#define IM_BumpMap_h

#include "IM_UnaryLines.h"

// Estimates the slopes of one channel of the source, read as a height
// field: the result is a two-channel float image, channel 0 the slope
// along x, channel 1 along y. Each is a weighted sum of heights sampled at
// N points on an ellipse around the pixel (angles 2 pi k / N):
//
//   slope x = sum (dx h(x + dx, y + dy)) / (sum of the positive dx)
//
// and likewise along y, the heights read at the nearest pixel or
// bilinearly, positions held inside the source's window. An axis whose
// positive offsets sum to 0 (no samples, a radius of 0) has slope 0.
class IM_BumpMap : public IM_UnaryLines
{
public:
    IM_BumpMap();
    ~IM_BumpMap() override;

    // The result must be a float image of two channels (IM errors 9, also
    // for a missing result, and 10), the source given (IM error 2) and of
    // a determined depth (IM error 15), the height channel one of the
    // source's (IM error 10). Outside the source's window the result gets
    // the source's backing colour.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's window, two float channels, backing colour (0, 0).
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted window grown by the radii, rounded up.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

    void setChannel(int channel) { myChannel = channel; }
    void setRadius(float x, float y)
    {
        myRadiusX = x;
        myRadiusY = y;
    }
    void setSamples(int samples) { mySamples = samples; }
    void setInterpolate(bool interpolate) { myInterpolate = interpolate; }

    int getChannel() const { return myChannel; }
    float getRadiusX() const { return myRadiusX; }
    float getRadiusY() const { return myRadiusY; }
    int getSamples() const { return mySamples; }
    bool getInterpolate() const { return myInterpolate; }

protected:
    // The result's two channels and the height channel.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    struct Sloped;
    template <typename T> bool bumpBand(Band &band) const;

    int myChannel = 0;
    float myRadiusX = 1.0f;
    float myRadiusY = 1.0f;
    int mySamples = 4;
    bool myInterpolate = false;
};

#endif
