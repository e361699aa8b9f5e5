#include "SI_HSLRange.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Region.h"
#include "IM_UtilPixel.h"
#include "UT_Color.h"
#include "UT_MultiThreaded.h"
#include "UT_ThreadPool.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// RGB to HSL exactly as the colour class converts (float components,
// double arithmetic), inlined for the pixel loop.
inline void
rgbToHsl(float r, float g, float b, float hsl[3])
{
    double max = std::fmax(r, std::fmax(g, b));
    double min = std::fmin(r, std::fmin(g, b));
    double l = (max + min) * 0.5;
    double s = 0.0, h = 0.0;
    if (max != min)
    {
        double d = max - min;
        s = (l <= 0.5) ? d / (max + min) : d / (2.0 - (max + min));
        double sector;
        if (r == max)
            sector = (g - b) / d;
        else if (g == max)
            sector = 2.0 + (b - r) / d;
        else
            sector = 4.0 + (r - g) / d;
        h = 60.0 * sector;
        if (h < 0.0)
            h += 360.0;
    }
    hsl[0] = float(h);
    hsl[1] = float(s);
    hsl[2] = float(l);
}

// Folds rows of pixels into the minimum and maximum: `rows` rows from image
// line `top` downward, `width` pixels from column `x`, `channels` samples a
// pixel. A value that is not a number never replaces what is held.
template <typename T>
void
hslRangeRows(const IM_Img &image, int x, int top, int rows, int width, int channels,
             float lo[3], float hi[3])
{
    for (int row = 0; row < rows; ++row)
    {
        const T *p = static_cast<const T *>(image.getPixelAddr(x, top - row));
        for (int i = 0; i < width; ++i, p += channels)
        {
            float hsl[3];
            rgbToHsl(IMtoFloat(p[0]), IMtoFloat(p[1]), IMtoFloat(p[2]), hsl);
            for (int c = 0; c < 3; ++c)
            {
                lo[c] = hsl[c] < lo[c] ? hsl[c] : lo[c];
                hi[c] = hsl[c] > hi[c] ? hsl[c] : hi[c];
            }
        }
    }
}

// The HSL of one pixel.
template <typename T>
void
hslAt(const IM_Img &image, int x, int y, float hsl[3])
{
    const T *p = static_cast<const T *>(image.getPixelAddr(x, y));
    rgbToHsl(IMtoFloat(p[0]), IMtoFloat(p[1]), IMtoFloat(p[2]), hsl);
}

typedef void (*RangeKernel)(const IM_Img &, int, int, int, int, int, float *, float *);
typedef void (*PixelKernel)(const IM_Img &, int, int, float *);

// By bit-depth code.
const RangeKernel theKernels[3] = {
    hslRangeRows<uint8_t>,
    hslRangeRows<uint16_t>,
    hslRangeRows<float>,
};
const PixelKernel thePixels[3] = {
    hslAt<uint8_t>,
    hslAt<uint16_t>,
    hslAt<float>,
};

// One band of rows per worker, each into its own slots.
class RangeRun : public UT_MultiThreaded
{
public:
    RangeRun(const IM_Img &image, const IM_Region &box, RangeKernel kernel, int bands)
        : myImage(image), myBox(box), myKernel(kernel), myBands(bands),
          myLow(size_t(bands) * 3, std::numeric_limits<float>::infinity()),
          myHigh(size_t(bands) * 3, -std::numeric_limits<float>::infinity())
    {
    }

    bool doWork(int threadIndex) override
    {
        int first = 0, last = myBox.getHeight() - 1;
        UT_ThreadPool *pool = IM_Op::getThreadPool();
        if (pool && myBands > 1)
            pool->divideRange(threadIndex, first, last);
        else if (threadIndex != 0)
            return true;
        if (last < first || threadIndex < 0 || threadIndex >= myBands)
            return true;
        size_t slot = size_t(threadIndex) * 3;
        myKernel(myImage, myBox.getX(), myBox.getTopY() - first, last - first + 1,
                 myBox.getWidth(), myImage.getChannels(), &myLow[slot], &myHigh[slot]);
        return true;
    }

    void run()
    {
        UT_ThreadPool *pool = IM_Op::getThreadPool();
        if (pool && myBands > 1)
            pool->run(this, myBox.getHeight());
        else
            doWork(0);
    }

    // Into the seeds, band by band in order.
    void fold(float lo[3], float hi[3]) const
    {
        for (int b = 0; b < myBands; ++b)
            for (int c = 0; c < 3; ++c)
            {
                float l = myLow[size_t(b) * 3 + size_t(c)], h = myHigh[size_t(b) * 3 + size_t(c)];
                lo[c] = l < lo[c] ? l : lo[c];
                hi[c] = h > hi[c] ? h : hi[c];
            }
    }

private:
    const IM_Img &myImage;
    IM_Region myBox;
    RangeKernel myKernel;
    int myBands;
    std::vector<float> myLow, myHigh;
};

int
bandCount(int rows)
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    int n = pool ? pool->getNumThreads() : 1;
    if (n > rows)
        n = rows;
    return n > 0 ? n : 1;
}

void
backingRange(const IM_Img &image, float lo[3], float hi[3])
{
    const std::vector<float> &backing = image.getBackingColor();
    float rgb[3];
    for (size_t c = 0; c < 3; ++c)
        rgb[c] = c < backing.size() ? backing[c] : 0.0f;
    UT_Color color(UT_Color::RGB, rgb[0], rgb[1], rgb[2]);
    color.setType(UT_Color::HSL);
    color.getValue(lo[0], lo[1], lo[2]);
    color.getValue(hi[0], hi[1], hi[2]);
}

} // namespace

bool
SIcomputeHSLRange(const IM_Img &image, const IM_Region &region, float minimum[3],
                  float maximum[3])
{
    int depth = image.getBitDepth();
    if (depth != IM_BitDepth::UINT8 && depth != IM_BitDepth::UINT16
        && depth != IM_BitDepth::FLOAT32)
        return false;
    IM_Region box = region;
    box.intersect(image.getWindow());
    if (image.getChannels() < 3 || !image.getData() || region.isEmpty() || box.isEmpty())
    {
        backingRange(image, minimum, maximum);
        return true;
    }
    // The region's top-left pixel seeds both ends; the bands start from the
    // infinities, so that folding them in order gives what one pass from
    // the top-left pixel gives.
    float lo[3], hi[3];
    thePixels[depth](image, box.getX(), box.getTopY(), lo);
    for (int c = 0; c < 3; ++c)
        hi[c] = lo[c];
    RangeRun run(image, box, theKernels[depth], bandCount(box.getHeight()));
    run.run();
    run.fold(lo, hi);
    for (int c = 0; c < 3; ++c)
    {
        minimum[c] = lo[c];
        maximum[c] = hi[c];
    }
    return true;
}
