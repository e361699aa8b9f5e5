#include "IM_UtilStats.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Region.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_MultiThreaded.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// What a sample covers: the pixels with data (outer) and the boxes of the
// in-frame part without data (backing), which count with the backing colour.
struct Areas
{
    IM_Region outer;
    IM_Region inner;
    std::vector<IM_Region> backing;
    int64_t backingArea = 0;
};

int64_t
area(const IM_Region &r)
{
    return int64_t(r.getWidth()) * int64_t(r.getHeight());
}

// Clears the result and derives the areas; false when the sample misses
// both the frame and the image's data.
bool
derive(const IM_Img &image, const IM_Region &frameBox, const IM_Region &sampleBox,
       std::vector<float> &result, Areas &a)
{
    result.assign(size_t(image.getChannels() > 0 ? image.getChannels() : 0), 0.0f);
    a.inner = frameBox;
    a.inner.intersect(sampleBox);
    a.outer = sampleBox;
    a.outer.intersect(image.getWindow());
    // An image whose pixels could not be had holds no data to read.
    if (!image.getData())
        a.outer = IM_Region();
    if (a.outer.isEmpty() && a.inner.isEmpty())
        return false;
    if (a.outer.contains(a.inner))
        a.inner = IM_Region();
    else if (a.outer.isEmpty())
        a.backing.push_back(a.inner);
    else if (!a.inner.isEmpty())
        IM_Region::combineLists(IM_Region::DIFFERENCE, {a.inner}, {a.outer}, a.backing, true);
    for (const IM_Region &r : a.backing)
        a.backingArea += area(r);
    // Only pixels of one of the three types can be read.
    if (!IMwithPixelType(
            image.getBitDepth(), [](auto) { return true; }, [] { return false; }))
        OSnotReached(__FILE__, __LINE__, "Unknown bit depth");
    return true;
}

enum Mode
{
    MINIMUM,
    MAXIMUM,
    SUM
};

// Kernels over rows of the box: `rows` rows from `row0` (the top one)
// downwards, each `width` pixels of `channels` samples. CH is the channel
// count when it is fixed at compile time, 0 when it is not.
template <typename T, int CH>
void
extremeRows(const IM_Img &image, int x, int row0, int rows, int width, int channels, bool max,
            float *out)
{
    const int ch = CH ? CH : channels;
    T acc[CH ? CH : 1];
    std::vector<T> wide;
    T *m = acc;
    if (!CH)
    {
        wide.resize(size_t(ch));
        m = wide.data();
    }
    // Floats start from the infinities so that a value that is not a
    // number never wins; the caller restores the first pixel's.
    T start;
    if constexpr (std::numeric_limits<T>::has_infinity)
        start = max ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    else
        start = max ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    for (int c = 0; c < ch; ++c)
        m[c] = start;
    for (int r = 0; r < rows; ++r)
    {
        const T *p = static_cast<const T *>(image.getPixelAddr(x, row0 - r));
        if (max)
        {
            for (int i = 0; i < width; ++i, p += ch)
                for (int c = 0; c < ch; ++c)
                    m[c] = p[c] > m[c] ? p[c] : m[c];
        }
        else
        {
            for (int i = 0; i < width; ++i, p += ch)
                for (int c = 0; c < ch; ++c)
                    m[c] = p[c] < m[c] ? p[c] : m[c];
        }
    }
    for (int c = 0; c < ch; ++c)
        out[c] = IMtoFloat(m[c]);
}

template <typename T, int CH>
void
sumRows(const IM_Img &image, int x, int row0, int rows, int width, int channels, float *rowSums)
{
    const int ch = CH ? CH : channels;
    for (int r = 0; r < rows; ++r)
    {
        float *s = rowSums + size_t(r) * size_t(ch);
        for (int c = 0; c < ch; ++c)
            s[c] = 0.0f;
        const T *p = static_cast<const T *>(image.getPixelAddr(x, row0 - r));
        for (int i = 0; i < width; ++i, p += ch)
            for (int c = 0; c < ch; ++c)
                s[c] += IMtoFloat(p[c]);
    }
}

typedef void (*ExtremeKernel)(const IM_Img &, int, int, int, int, int, bool, float *);
typedef void (*SumKernel)(const IM_Img &, int, int, int, int, int, float *);

// The kernels of a depth, generic or for four channels, picked once per
// run through the one dispatch by pixel type; null for an undetermined
// depth (which derive refuses before a run is made).
ExtremeKernel
extremeKernel(int depth, bool four)
{
    return IMwithPixelType(
        depth,
        [four](auto pixel) -> ExtremeKernel {
            using T = decltype(pixel);
            return four ? extremeRows<T, 4> : extremeRows<T, 0>;
        },
        []() -> ExtremeKernel { return nullptr; });
}

SumKernel
sumKernel(int depth, bool four)
{
    return IMwithPixelType(
        depth,
        [four](auto pixel) -> SumKernel {
            using T = decltype(pixel);
            return four ? sumRows<T, 4> : sumRows<T, 0>;
        },
        []() -> SumKernel { return nullptr; });
}

// Reads the rows of the box on the worker pool: every band writes only its
// own slots (its extremes, or the sums of its rows), which the caller then
// combines in a fixed order.
class StatsRun : public UT_MultiThreaded
{
public:
    StatsRun(const IM_Img &image, const IM_Region &box, Mode mode, int bands)
        : myImage(image), myBox(box), myMode(mode), myChannels(image.getChannels()),
          myBands(bands)
    {
        const int depth = image.getBitDepth();
        const bool four = myChannels == 4;
        myExtreme = extremeKernel(depth, four);
        mySum = sumKernel(depth, four);
        if (mode == SUM)
            myOut.assign(size_t(box.getHeight()) * size_t(myChannels), 0.0f);
        else
        {
            float none = mode == MAXIMUM ? -std::numeric_limits<float>::infinity()
                                         : std::numeric_limits<float>::infinity();
            myOut.assign(size_t(bands) * size_t(myChannels), none);
        }
    }

    bool doWork(int threadIndex) override
    {
        int first = 0;
        int last = myBox.getHeight() - 1;
        UT_ThreadPool *pool = IM_Op::getThreadPool();
        if (pool && myBands > 1)
            pool->divideRange(threadIndex, first, last);
        else if (threadIndex != 0)
            return true;
        if (last < first || threadIndex < 0 || threadIndex >= myBands)
            return true;
        int row0 = myBox.getTopY() - first;
        int rows = last - first + 1;
        if (myMode == SUM)
            mySum(myImage, myBox.getX(), row0, rows, myBox.getWidth(), myChannels,
                  myOut.data() + size_t(first) * size_t(myChannels));
        else
            myExtreme(myImage, myBox.getX(), row0, rows, myBox.getWidth(), myChannels,
                      myMode == MAXIMUM, myOut.data() + size_t(threadIndex) * size_t(myChannels));
        return true;
    }

    // Runs every band, on the pool when there is one.
    void run()
    {
        UT_ThreadPool *pool = IM_Op::getThreadPool();
        if (pool && myBands > 1)
            pool->run(this, myBox.getHeight());
        else
            doWork(0);
    }

    // One row of slots after the other.
    const std::vector<float> &getSlots() const { return myOut; }
    int getSlotCount() const { return myMode == SUM ? myBox.getHeight() : myBands; }

private:
    const IM_Img &myImage;
    IM_Region myBox;
    Mode myMode;
    int myChannels;
    int myBands;
    ExtremeKernel myExtreme;
    SumKernel mySum;
    std::vector<float> myOut;
};

int
bandCount()
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    int n = pool ? pool->getNumThreads() : 1;
    return n > 0 ? n : 1;
}

bool
extreme(const IM_Img &image, const IM_Region &frameBox, const IM_Region &sampleBox,
        std::vector<float> &result, bool max)
{
    Areas a;
    if (!derive(image, frameBox, sampleBox, result, a))
        return false;
    const size_t ch = result.size();
    const std::vector<float> &backing = image.getBackingColor();
    if (a.outer.isEmpty())
    {
        for (size_t c = 0; c < ch && c < backing.size(); ++c)
            result[c] = backing[c];
        return true;
    }

    StatsRun run(image, a.outer, max ? MAXIMUM : MINIMUM, bandCount());
    run.run();
    const std::vector<float> &slots = run.getSlots();
    for (size_t c = 0; c < ch; ++c)
    {
        float m = slots[c];
        for (int b = 1; b < run.getSlotCount(); ++b)
        {
            float v = slots[size_t(b) * ch + c];
            m = max ? (v > m ? v : m) : (v < m ? v : m);
        }
        result[c] = m;
    }
    // The first pixel visited starts the comparison, so a float channel
    // whose first value is not a number stays so.
    if (IMisPixelType<float>(image.getBitDepth()))
    {
        const float *p = static_cast<const float *>(image.getPixelAddr(a.outer.getX(), a.outer.getTopY()));
        for (size_t c = 0; c < ch; ++c)
            if (std::isnan(p[c]))
                result[c] = p[c];
    }

    if (a.backingArea > 0)
    {
        for (size_t c = 0; c < ch && c < backing.size(); ++c)
        {
            float v = backing[c];
            result[c] = max ? (v > result[c] ? v : result[c]) : (v < result[c] ? v : result[c]);
        }
    }
    return true;
}

// The backing value of a channel as a raw sample of the image's type,
// quantised as the backing line is (NaN gives 0), as a double that holds
// every such value exactly.
double
backingSample(int depth, float v)
{
    return IMwithPixelType(
        depth, [v](auto pixel) { return double(IMfromFloat<decltype(pixel)>(v)); },
        [v] { return double(v); });
}

template <typename T>
void
collectChannel(const IM_Img &image, const IM_Region &box, int channel, std::vector<double> &values)
{
    const int ch = image.getChannels();
    for (int y = box.getTopY(); y >= box.getY(); --y)
    {
        const T *p = static_cast<const T *>(image.getPixelAddr(box.getX(), y)) + channel;
        for (int i = 0; i < box.getWidth(); ++i, p += ch)
            values.push_back(double(*p));
    }
}

float
sampleToFloat(int depth, double v)
{
    return IMwithPixelType(
        depth, [v](auto pixel) { return IMtoFloat(decltype(pixel)(v)); },
        [v] { return float(v); });
}

} // namespace

bool
IM_UtilStats::getMinimum(const IM_Img &image, const IM_Region &frameBox,
                         const IM_Region &sampleBox, std::vector<float> &result)
{
    return extreme(image, frameBox, sampleBox, result, false);
}

bool
IM_UtilStats::getMaximum(const IM_Img &image, const IM_Region &frameBox,
                         const IM_Region &sampleBox, std::vector<float> &result)
{
    return extreme(image, frameBox, sampleBox, result, true);
}

bool
IM_UtilStats::getAverage(const IM_Img &image, const IM_Region &frameBox,
                         const IM_Region &sampleBox, std::vector<float> &result)
{
    Areas a;
    if (!derive(image, frameBox, sampleBox, result, a))
        return false;
    const size_t ch = result.size();
    const std::vector<float> &backing = image.getBackingColor();
    std::vector<float> sum(ch, 0.0f);
    float count;
    if (a.outer.isEmpty())
    {
        count = float(area(a.inner));
        for (size_t c = 0; c < ch && c < backing.size(); ++c)
            sum[c] = backing[c] * count;
    }
    else
    {
        StatsRun run(image, a.outer, SUM, bandCount());
        run.run();
        // Row sums are added from the top row down, whatever the bands were.
        const std::vector<float> &rows = run.getSlots();
        for (int r = 0; r < run.getSlotCount(); ++r)
            for (size_t c = 0; c < ch; ++c)
                sum[c] += rows[size_t(r) * ch + c];
        count = float(area(a.outer));
        for (const IM_Region &box : a.backing)
        {
            float n = float(area(box));
            count += n;
            for (size_t c = 0; c < ch && c < backing.size(); ++c)
                sum[c] += backing[c] * n;
        }
    }
    float scale = 1.0f / count;
    for (size_t c = 0; c < ch; ++c)
        result[c] = sum[c] * scale;
    return true;
}

bool
IM_UtilStats::getMedian(const IM_Img &image, const IM_Region &frameBox,
                        const IM_Region &sampleBox, std::vector<float> &result)
{
    Areas a;
    if (!derive(image, frameBox, sampleBox, result, a))
        return false;
    const int depth = image.getBitDepth();
    const std::vector<float> &backing = image.getBackingColor();
    std::vector<double> values;
    for (size_t c = 0; c < result.size(); ++c)
    {
        values.clear();
        if (a.outer.isEmpty())
            values.assign(size_t(area(a.inner)), backingSample(depth, c < backing.size() ? backing[c] : 0.0f));
        else
        {
            IMwithPixelType(
                depth,
                [&](auto pixel) {
                    collectChannel<decltype(pixel)>(image, a.outer, int(c), values);
                },
                [&] { collectChannel<float>(image, a.outer, int(c), values); });
            values.insert(values.end(), size_t(a.backingArea),
                          backingSample(depth, c < backing.size() ? backing[c] : 0.0f));
        }
        if (values.empty())
            continue;
        auto middle = values.begin() + ptrdiff_t(values.size() / 2);
        // Values that are not numbers sort after all others, so that the
        // order stays a strict one.
        std::nth_element(values.begin(), middle, values.end(), [](double x, double y) {
            return x < y || (!std::isnan(x) && std::isnan(y));
        });
        result[c] = sampleToFloat(depth, *middle);
    }
    return true;
}
