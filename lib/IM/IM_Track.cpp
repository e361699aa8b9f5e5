#include "IM_Track.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <cmath>

namespace {

// The pixel of image at (px, py) as a float, which the caller has checked
// to lie inside the window.
inline float
pixelAt(const IM_Img *image, int px, int py)
{
    return *static_cast<const float *>(image->getPixelAddr(px, py));
}

// The pixel index holding a coordinate, when it lies in [lo, hi]; false
// for positions outside (and NaN) before any conversion to int.
inline bool
indexIn(float v, int lo, int hi, int &index)
{
    float f = std::floor(v);
    if (!(f >= float(lo) && f <= float(hi)))
        return false;
    index = int(f);
    return true;
}

inline bool
readable(const IM_Img *image)
{
    return image && IMisPixelType<float>(image->getBitDepth()) && image->getChannels() >= 1 &&
           image->getData();
}

// The pixel of image at (px, py), or the image's backing value where that
// pixel lies outside the data window: the value the image has there.
inline float
pixelOrBacking(const IM_Img *image, const IM_Region &w, int px, int py)
{
    if (px < w.getX() || px > w.getLastX() || py < w.getY() || py > w.getTopY())
        return image->getBackingColor(0);
    return pixelAt(image, px, py);
}

// The index of a coordinate far enough inside the int range for i + 1.
inline bool
indexOf(float v, int &index)
{
    float f = std::floor(v);
    if (!(f >= -2147483000.0f && f <= 2147483000.0f))
        return false;
    index = int(f);
    return true;
}

} // namespace

IM_Track::IM_Track() = default;

IM_Track::~IM_Track()
{
    myReference = nullptr;
    mySearch = nullptr;
}

bool
IM_Track::threadedExecute(int)
{
    return false;
}

bool
IM_Track::execute(IM_Img *, const std::vector<IM_Img *> &)
{
    return true;
}

bool
IM_Track::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    result = inputDescs[0];
    result.setWindow(IM_Region());
    return true;
}

bool
IM_Track::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.push_back(mySearchRegion);
    needed.push_back(myReferenceRegion);
    return true;
}

int
IM_Track::getNumInputs() const
{
    return 2;
}

bool
IM_Track::canCache() const
{
    return false;
}

bool
IM_Track::needsReference() const
{
    return true;
}

bool
IM_Track::getPosition(float &x, float &y) const
{
    x = myFoundX;
    y = myFoundY;
    return true;
}

bool
IM_Track::getMatchError(float &error) const
{
    error = myMatchError;
    return true;
}

float
IM_Track::sampleSearchNearest(float x, float y) const
{
    if (!readable(mySearch))
        return 0.0f;
    const IM_Region &w = mySearch->getWindow();
    int i, j;
    if (!indexIn(x, w.getX(), w.getLastX(), i) || !indexIn(y, w.getY(), w.getTopY(), j))
        return mySearch->getBackingColor(0);
    return pixelAt(mySearch, i, j);
}

float
IM_Track::sampleSearchBilinear(float x, float y) const
{
    return sampleBilinear(mySearch, x, y);
}

float
IM_Track::sampleReferenceBilinear(float x, float y) const
{
    return sampleBilinear(myReference, x, y);
}

float
IM_Track::sampleBilinear(const IM_Img *image, float x, float y)
{
    if (!readable(image))
        return 0.0f;
    const IM_Region &w = image->getWindow();
    // Each of the four pixels is read on its own, so that a pixel at the
    // top or right edge of the data window keeps its value.
    int i, j;
    if (!indexOf(x, i) || !indexOf(y, j))
        return image->getBackingColor(0);
    const float a = x - float(i), b = y - float(j);
    const float p00 = pixelOrBacking(image, w, i, j), p01 = pixelOrBacking(image, w, i, j + 1);
    const float p10 = pixelOrBacking(image, w, i + 1, j);
    const float p11 = pixelOrBacking(image, w, i + 1, j + 1);
    return p00 + (p01 - p00) * b + (p10 - p00) * a + a * b * (p00 - p01 - p10 + p11);
}
