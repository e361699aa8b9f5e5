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
#include <type_traits>
#include <xmmintrin.h>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The conversion of the colour class (RGB to HSL, hue in degrees) in
// single precision, four pixels at a time; one pixel through the same
// operations gives the same numbers. Samples that are not numbers read as
// 0 and -0 as 0, so that the range does not depend on how the pixels are
// grouped.
inline void
rgbToHsl4(__m128 r, __m128 g, __m128 b, __m128 &h, __m128 &s, __m128 &l)
{
    const __m128 zero = _mm_setzero_ps();
    r = _mm_add_ps(_mm_and_ps(r, _mm_cmpord_ps(r, r)), zero);
    g = _mm_add_ps(_mm_and_ps(g, _mm_cmpord_ps(g, g)), zero);
    b = _mm_add_ps(_mm_and_ps(b, _mm_cmpord_ps(b, b)), zero);
    __m128 max = _mm_max_ps(r, _mm_max_ps(g, b));
    __m128 min = _mm_min_ps(r, _mm_min_ps(g, b));
    __m128 sum = _mm_add_ps(max, min);
    l = _mm_mul_ps(sum, _mm_set1_ps(0.5f));
    __m128 d = _mm_sub_ps(max, min);
    __m128 grey = _mm_cmpeq_ps(d, zero);
    // Keeps the divisions of grey pixels finite; their results are masked.
    __m128 safeD = _mm_or_ps(_mm_andnot_ps(grey, d), _mm_and_ps(grey, _mm_set1_ps(1.0f)));
    __m128 dark = _mm_cmple_ps(l, _mm_set1_ps(0.5f));
    __m128 den = _mm_or_ps(_mm_and_ps(dark, sum),
                           _mm_andnot_ps(dark, _mm_sub_ps(_mm_set1_ps(2.0f), sum)));
    den = _mm_or_ps(_mm_andnot_ps(grey, den), _mm_and_ps(grey, _mm_set1_ps(1.0f)));
    s = _mm_andnot_ps(grey, _mm_div_ps(d, den));
    // The sector of the largest component, red first, then green.
    __m128 isR = _mm_cmpeq_ps(r, max);
    __m128 isG = _mm_andnot_ps(isR, _mm_cmpeq_ps(g, max));
    __m128 isB = _mm_andnot_ps(_mm_or_ps(isR, isG), _mm_cmpeq_ps(zero, zero));
    __m128 num = _mm_or_ps(_mm_and_ps(isR, _mm_sub_ps(g, b)),
                           _mm_or_ps(_mm_and_ps(isG, _mm_sub_ps(b, r)),
                                     _mm_and_ps(isB, _mm_sub_ps(r, g))));
    __m128 offset = _mm_or_ps(_mm_and_ps(isG, _mm_set1_ps(2.0f)),
                              _mm_and_ps(isB, _mm_set1_ps(4.0f)));
    __m128 hue = _mm_mul_ps(_mm_set1_ps(60.0f), _mm_add_ps(offset, _mm_div_ps(num, safeD)));
    hue = _mm_add_ps(hue, _mm_and_ps(_mm_cmplt_ps(hue, zero), _mm_set1_ps(360.0f)));
    h = _mm_andnot_ps(grey, hue);
}

// The red, green and blue of n (1 to 4) pixels as floats, one pixel a
// lane; lanes past n repeat the first pixel.
template <typename T>
inline void
loadRGB(const T *p, int channels, int n, __m128 &r, __m128 &g, __m128 &b)
{
    alignas(16) float rr[4], gg[4], bb[4];
    for (int k = 0; k < 4; ++k)
    {
        const T *q = p + size_t(k < n ? k : 0) * size_t(channels);
        rr[k] = IMtoFloat(q[0]);
        gg[k] = IMtoFloat(q[1]);
        bb[k] = IMtoFloat(q[2]);
    }
    r = _mm_load_ps(rr);
    g = _mm_load_ps(gg);
    b = _mm_load_ps(bb);
}

// Four RGBA pixels: the channels of each converted in one register, then
// turned so that each register holds one channel of the four.
template <typename T>
inline void
loadRGBA4(const T *p, __m128 &r, __m128 &g, __m128 &b)
{
    __m128 p0, p1, p2, p3;
    if constexpr (std::is_same<T, float>::value)
    {
        p0 = _mm_loadu_ps(p);
        p1 = _mm_loadu_ps(p + 4);
        p2 = _mm_loadu_ps(p + 8);
        p3 = _mm_loadu_ps(p + 12);
    }
    else
    {
        p0 = IMtoFloat4(p);
        p1 = IMtoFloat4(p + 4);
        p2 = IMtoFloat4(p + 8);
        p3 = IMtoFloat4(p + 12);
    }
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    r = p0;
    g = p1;
    b = p2;
}

// The minimum and maximum of each HSL component, one per lane.
struct LaneRange
{
    LaneRange(const float lo[3], const float hi[3])
    {
        for (int c = 0; c < 3; ++c)
        {
            low[c] = _mm_set1_ps(lo[c]);
            high[c] = _mm_set1_ps(hi[c]);
        }
    }
    void add(__m128 r, __m128 g, __m128 b)
    {
        __m128 hsl[3];
        rgbToHsl4(r, g, b, hsl[0], hsl[1], hsl[2]);
        for (int c = 0; c < 3; ++c)
        {
            low[c] = _mm_min_ps(hsl[c], low[c]);
            high[c] = _mm_max_ps(hsl[c], high[c]);
        }
    }
    // The lanes into the results.
    void fold(float lo[3], float hi[3]) const
    {
        alignas(16) float l[4], h[4];
        for (int c = 0; c < 3; ++c)
        {
            _mm_store_ps(l, low[c]);
            _mm_store_ps(h, high[c]);
            for (int k = 0; k < 4; ++k)
            {
                lo[c] = l[k] < lo[c] ? l[k] : lo[c];
                hi[c] = h[k] > hi[c] ? h[k] : hi[c];
            }
        }
    }
    __m128 low[3];
    __m128 high[3];
};

// Folds rows of pixels into the minimum and maximum: `rows` rows from image
// line `top` downward, `width` pixels from column `x`, `channels` samples a
// pixel. The lanes are folded into the results at the end.
template <typename T>
void
hslRangeRows(const IM_Img &image, int x, int top, int rows, int width, int channels,
             float lo[3], float hi[3])
{
    LaneRange range(lo, hi);
    for (int row = 0; row < rows; ++row)
    {
        const T *line = static_cast<const T *>(image.getPixelAddr(x, top - row));
        int i = 0;
        if (channels == 4)
            for (; i + 4 <= width; i += 4)
            {
                __m128 r, g, b;
                loadRGBA4(line + size_t(i) * 4, r, g, b);
                range.add(r, g, b);
            }
        for (; i < width; i += 4)
        {
            __m128 r, g, b;
            loadRGB(line + size_t(i) * size_t(channels), channels, width - i < 4 ? width - i : 4,
                    r, g, b);
            range.add(r, g, b);
        }
    }
    range.fold(lo, hi);
}

// The HSL of one pixel.
template <typename T>
void
hslAt(const IM_Img &image, int x, int y, float hsl[3])
{
    __m128 r, g, b, h, s, l;
    loadRGB(static_cast<const T *>(image.getPixelAddr(x, y)), image.getChannels(), 1, r, g, b);
    rgbToHsl4(r, g, b, h, s, l);
    hsl[0] = _mm_cvtss_f32(h);
    hsl[1] = _mm_cvtss_f32(s);
    hsl[2] = _mm_cvtss_f32(l);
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
