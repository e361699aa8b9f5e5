/*
 * Prepares a convolution kernel in several forms and picks the worker that applies it. The setters
 * store the kernel as set; analyseKernel derives the normalised, integer, trimmed and reduced
 * forms from that copy, and createBlastLine passes them to a worker. execute first reads a kernel
 * image if one is given, then analyses the kernel and calls run of the base class. createBlastLine
 * gives null until the analysis is done. Changing a flag marks the analysis as stale, and the next
 * analyseKernel repeats it from the stored values.
 */
#include "IM_Convolve.h"

#include "IM_BitDepth.h"
#include "IM_ConvolveKernels.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_UtilPixel.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// What a worker is built from.
struct Params
{
    // The pointers lead into the vectors of the IM_Convolve, which clearAnalysis empties, so a
    // Params is only good until the next analysis.
    const float *floats;
    const float *reducedFloats;
    const int64_t *ints;
    const int64_t *reducedInts;
    const int *rowStart;
    const int *rowLength;
    int width;
    int height;
    int64_t bias;
    int shift;
};

using WorkerMaker = IM_ConvolveBlastLine *(*)(const Params &);

template <int N, int K, typename T, typename C>
IM_ConvolveBlastLine *
makeIntSym(const Params &p)
{
    return new IMUC_IntSym<N, K, T, C>(p.reducedInts, p.bias, p.shift);
}

template <int N, int K, typename T, typename C>
IM_ConvolveBlastLine *
makeFloatSym(const Params &p)
{
    return new IMUC_FloatSym<N, K, T, C>(p.reducedFloats);
}

template <typename T, typename C>
IM_ConvolveBlastLine *
makeIntGeneral(const Params &p)
{
    return new IMUC_IntGeneral<T, C>(p.ints, p.rowStart, p.rowLength, p.width, p.height, p.bias,
                                     p.shift);
}

template <typename T, typename C>
IM_ConvolveBlastLine *
makeFloatGeneral(const Params &p)
{
    return new IMUC_FloatGeneral<T, C>(p.floats, p.rowStart, p.rowLength, p.width, p.height);
}

// The workers of a pixel type by integer arithmetic and kernel kind
// (symmetric 3x3, symmetric 5x5, general).
template <typename T, typename C = typename clampOf<T>::type>
struct Workers
{
    // The first index is 1 for integer arithmetic, the second the kernel kind from
    // createBlastLine. The 3 and 6 are the numbers of distinct weights that findSymmetry leaves
    // for a symmetric 3x3 and 5x5 kernel.
    static constexpr WorkerMaker theWorkers[2][3] = {
        {makeFloatSym<3, 3, T, C>, makeFloatSym<5, 6, T, C>, makeFloatGeneral<T, C>},
        {makeIntSym<3, 3, T, C>, makeIntSym<5, 6, T, C>, makeIntGeneral<T, C>}};
};

// Float pixels have no integer workers: they get the float ones.
template <>
struct Workers<float>
{
    using C = clampFloat32;
    // Both rows are the same, so createBlastLine can index by the integer flag without testing for
    // float pixels.
    static constexpr WorkerMaker theWorkers[2][3] = {
        {makeFloatSym<3, 3, float, C>, makeFloatSym<5, 6, float, C>, makeFloatGeneral<float, C>},
        {makeFloatSym<3, 3, float, C>, makeFloatSym<5, 6, float, C>, makeFloatGeneral<float, C>}};
};

bool
nearZero(float v)
{
    return v > -0.00001f && v < 0.00001f;
}

// Integer kernels set directly beyond this magnitude use float arithmetic,
// so that no 64-bit sum of 16-bit samples can wrap.
constexpr int64_t MAX_SET_INT = int64_t(1) << 20;

} // namespace

IM_Convolve::~IM_Convolve() = default;

int
IM_Convolve::getNumInputs() const
{
    return 3;
}

void
IM_Convolve::setKernel(int width, int height, const float *values)
{
    // A refused size leaves the former kernel and its analysis in place.
    if (width <= 0 || height <= 0)
        return;
    myValues.assign(values, values + size_t(width) * size_t(height));
    myIntValues.clear();
    mySetWidth = myKernelWidth = width;
    mySetHeight = myKernelHeight = height;
    clearAnalysis();
    // Integer arithmetic for a float kernel has to be requested after this call, since the flag is
    // reset here.
    myIntegerMath = false;
}

void
IM_Convolve::setIntKernel(int width, int height, const int *values)
{
    if (width <= 0 || height <= 0)
        return;
    size_t n = size_t(width) * size_t(height);
    myIntValues.assign(values, values + n);
    // The float copy serves when a weight is too large for integer arithmetic, and trimKernel and
    // findSymmetry read it in either case.
    myValues.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        myValues[i] = float(values[i]);
    mySetWidth = myKernelWidth = width;
    mySetHeight = myKernelHeight = height;
    clearAnalysis();
    myIntegerMath = true;
}

void
IM_Convolve::setKernelSize(int width, int height)
{
    // The values stay empty until readKernelImage supplies them through setKernel; analyseKernel
    // fails before that.
    myValues.clear();
    myIntValues.clear();
    mySetWidth = myKernelWidth = width;
    mySetHeight = myKernelHeight = height;
    clearAnalysis();
}

void
IM_Convolve::setIntegerMath(bool on)
{
    myIntegerMath = on;
    // The derived vectors keep their old contents until the next analysis.
    myAnalysed = false;
}

void
IM_Convolve::setNormalize(bool on)
{
    myNormalize = on;
    myAnalysed = false;
}

void
IM_Convolve::clearAnalysis()
{
    myFloat.clear();
    myReducedFloat.clear();
    myInt.clear();
    myReducedInt.clear();
    myRowStart.clear();
    myRowLength.clear();
    myShift = 0;
    myUseInteger = false;
    mySymmetric = false;
    myAnalysed = false;
}

bool
IM_Convolve::analyseKernel()
{
    if (myAnalysed)
        return true;
    // The analysis always starts from the kernel as set, so that it can be
    // repeated after a change of the flags.
    clearAnalysis();
    myKernelWidth = mySetWidth;
    myKernelHeight = mySetHeight;
    // A negative size would turn into a huge size_t, so it counts as 0 and is refused below.
    const size_t n = size_t(mySetWidth > 0 ? mySetWidth : 0) * size_t(mySetHeight > 0 ? mySetHeight : 0);
    if (n == 0 || myValues.size() != n)
    {
        error(ERR_INVALID, "Kernel");
        return false;
    }

    myFloat = myValues;
    if (myNormalize)
    {
        double sum = 0.0;
        for (float v : myFloat)
            sum += double(v);
        // Weights 1 2 1 sum to 4 and become 0.25 0.5 0.25. A kernel whose sum is near 0, such as
        // -1 0 1, keeps its weights, since dividing by the sum would blow them up.
        float f = sum > -1e-7 && sum < 1e-7 ? 1.0f : float(1.0 / sum);
        for (float &v : myFloat)
            v *= f;
    }

    if (myIntegerMath)
    {
        myUseInteger = true;
        if (!myIntValues.empty())
        {
            // One weight beyond the limit sends the whole kernel to float arithmetic.
            for (int32_t v : myIntValues)
                if (std::llabs(int64_t(v)) > MAX_SET_INT)
                    myUseInteger = false;
            if (myUseInteger)
                myInt.assign(myIntValues.begin(), myIntValues.end());
        }
        else
        {
            // Multiples of the smallest magnitude that is not near zero; a
            // ratio of 1024 or more keeps float arithmetic.
            float g = FLT_MAX;
            // For 0.25 0.5 0.25 the unit g is 0.25 and the integers are 1 2 1. A ratio that is not
            // whole is rounded, 1.6 to 2. If all weights are near zero, g stays FLT_MAX and all
            // integers stay 0.
            for (float v : myFloat)
                if (!nearZero(v) && std::fabs(v) < g)
                    g = std::fabs(v);
            myInt.assign(n, 0);
            for (size_t i = 0; i < n && myUseInteger; ++i)
            {
                if (nearZero(myFloat[i]))
                    continue;
                float r = myFloat[i] / g;
                if (std::fabs(r) >= 1024.0f)
                    myUseInteger = false;
                else
                    myInt[i] = int64_t(std::floor(r + 0.5f));
            }
        }
        if (!myUseInteger)
            myInt.clear();
    }

    if (myUseInteger)
    {
        // Scaled so that the weights sum to about 2^shift, with at least
        // 12 bits; a negative sum keeps the multiplier's sign.
        int64_t s = 0;
        for (int64_t v : myInt)
            s += v;
        int64_t mult;
        // A zero sum has no reciprocal and no leading bit to count. Multiplying by 1024 with a
        // shift of 10 keeps such weights at their own scale.
        if (s == 0)
        {
            mult = 1024;
            myShift = 10;
        }
        else
        {
            // Weights 1 2 1 give s = 4, a = 4096, e = 12, shift 13 and mult 2048, so they become
            // 2048 4096 2048 and sum to 8192, which is 2^13. For s = 3 the rounded mult is 1365
            // and the sum 4095, just off 2^12.
            uint64_t a = uint64_t(s < 0 ? -s : s) * 1024u;
            int e = 63 - __builtin_clzll(a);
            myShift = e <= 10 ? 12 : e + 1;
            mult = int64_t(std::floor(std::ldexp(1.0, myShift) / double(s < 0 ? -s : s) + 0.5));
            // Weights -1 -2 -1 thus end up the same as 1 2 1, with a positive sum.
            if (s < 0)
                mult = -mult;
        }
        for (int64_t &v : myInt)
            v *= mult;
    }

    // Trimming comes first because the symmetry test looks at the size: a 5x5 kernel with a rim of
    // zeros can still get the 3x3 worker.
    trimKernel();
    findSymmetry();
    myAnalysed = true;
    return true;
}

// Crops both kernel forms alike and records the span of nonzero weights in each row. Equal amounts
// go from opposite sides, so the centre stays over the same pixel and odd sizes stay odd.
void
IM_Convolve::trimKernel()
{
    int w = myKernelWidth, h = myKernelHeight;
    auto nonZero = [&](int r, int c) {
        size_t i = size_t(r) * size_t(w) + size_t(c);
        // A weight counts as zero only when both forms are zero, so a tiny float whose integer is
        // 0 still keeps its row and column.
        return myFloat[i] != 0.0f || (!myInt.empty() && myInt[i] != 0);
    };
    auto rowZero = [&](int r) {
        for (int c = 0; c < w; ++c)
            if (nonZero(r, c))
                return false;
        return true;
    };
    // Zero rows off the top and the bottom, in pairs.
    int top = 0;
    // The size test leaves at least one row, even of a kernel that is all zeros.
    while (h - 2 * top > 1 && rowZero(top) && rowZero(h - 1 - top))
        ++top;
    int rows = h - 2 * top;
    // The columns: the least leading and trailing zeros over the rows.
    std::vector<int> start(static_cast<size_t>(rows)), last(static_cast<size_t>(rows));
    int d = w;
    for (int r = 0; r < rows; ++r)
    {
        int first = -1, end = -1;
        for (int c = 0; c < w; ++c)
            if (nonZero(top + r, c))
            {
                if (first < 0)
                    first = c;
                end = c;
            }
        start[size_t(r)] = first;
        last[size_t(r)] = end;
        // A row of zeros that remains between others stops the trimming of columns. Otherwise d is
        // no more than the zeros on either side of a row's weights, so at least one column is
        // left.
        if (first < 0)
            d = 0;
        else
        {
            d = first < d ? first : d;
            d = (w - 1 - end) < d ? (w - 1 - end) : d;
        }
    }
    int cols = w - 2 * d;
    auto crop = [&](auto &k) {
        if (k.empty())
            return;
        std::remove_reference_t<decltype(k)> out(size_t(rows) * size_t(cols));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                out[size_t(r) * size_t(cols) + size_t(c)] =
                    k[size_t(top + r) * size_t(w) + size_t(c + d)];
        k.swap(out);
    };
    crop(myFloat);
    crop(myInt);
    // A row without weights keeps an empty span: start at cols, length 0.
    myRowStart.assign(size_t(rows), cols);
    myRowLength.assign(size_t(rows), 0);
    for (int r = 0; r < rows; ++r)
        if (start[size_t(r)] >= 0)
        {
            // Starts are relative to the cropped kernel: the row 0 0 3 0 0 with d = 1 has start 1
            // and length 1.
            myRowStart[size_t(r)] = start[size_t(r)] - d;
            myRowLength[size_t(r)] = last[size_t(r)] - start[size_t(r)] + 1;
        }
    myKernelWidth = cols;
    myKernelHeight = rows;
}

void
IM_Convolve::findSymmetry()
{
    int w = myKernelWidth, h = myKernelHeight;
    mySymmetric = false;
    myReducedFloat.clear();
    myReducedInt.clear();
    if (w != h || (w != 3 && w != 5))
        return;
    auto at = [w](int r, int c) { return size_t(r) * size_t(w) + size_t(c); };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
        {
            // Mirrors left to right, top to bottom and across the diagonal; together they produce
            // all eight symmetries of the square, so equal weights here mean one weight per class.
            const size_t mirrors[] = {at(r, w - 1 - c), at(h - 1 - r, c), at(c, r)};
            for (size_t m : mirrors)
            {
                if (!myInt.empty() && myInt[at(r, c)] != myInt[m])
                    return;
                // Written as a negated "less than" so that a NaN weight makes the kernel count as
                // not symmetric.
                if (!(std::fabs(myFloat[at(r, c)] - myFloat[m]) < 0.00001f))
                    return;
            }
        }
    mySymmetric = true;
    // One position, row then column, stands for each class of equal weights. The kernel 1 2 1, 2 4
    // 2, 1 2 1 reduces to 1 2 4. The order must match what the symmetric workers read.
    static const int classes3[][2] = {{0, 0}, {0, 1}, {1, 1}};
    static const int classes5[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    const int(*classes)[2] = w == 3 ? classes3 : classes5;
    int count = w == 3 ? 3 : 6;
    for (int i = 0; i < count; ++i)
    {
        myReducedFloat.push_back(myFloat[at(classes[i][0], classes[i][1])]);
        if (!myInt.empty())
            myReducedInt.push_back(myInt[at(classes[i][0], classes[i][1])]);
    }
}

IM_ConvolveBlastLine *
IM_Convolve::createBlastLine(int bitDepth)
{
    if (!myAnalysed)
        return nullptr;
    // A symmetric kernel is 3 or 5 wide, so a width other than 3 means the 5x5 worker.
    int kind = !mySymmetric ? 2 : myKernelWidth == 3 ? 0 : 1;
    Params p;
    p.floats = myFloat.data();
    p.reducedFloats = myReducedFloat.data();
    p.ints = myInt.data();
    p.reducedInts = myReducedInt.data();
    p.rowStart = myRowStart.data();
    p.rowLength = myRowLength.data();
    p.width = myKernelWidth;
    p.height = myKernelHeight;
    p.shift = myShift;
    // Half of 2^shift, which added before a right shift rounds to nearest: shift 13 gives 4096.
    // The test avoids a shift by -1.
    p.bias = myShift > 0 ? int64_t(1) << (myShift - 1) : 0;
    const int integer = myUseInteger ? 1 : 0;
    return IMwithPixelType(
        bitDepth,
        [&](auto pixel) { return Workers<decltype(pixel)>::theWorkers[integer][kind](p); },
        []() -> IM_ConvolveBlastLine * { return nullptr; });
}

bool
IM_Convolve::readKernelImage(const IM_Img *kernel)
{
    const IM_Region &w = kernel->getWindow();
    if (w.getX() != 0 || w.getY() != 0 || w.getWidth() <= 0 || w.getHeight() <= 0 ||
        !(w.getWidth() & 1) || !(w.getHeight() & 1))
    {
        error(ERR_TEXT, "Kernel Image must be an odd size in both X and Y, and have no offset");
        return false;
    }
    int kw = w.getWidth(), kh = w.getHeight();
    std::vector<float> values(size_t(kw) * size_t(kh));
    // The values read as the kernel image's pixel type; an image without
    // pixels or of an undetermined depth gives none.
    const bool read =
        kernel->getData() &&
        IMwithPixelType(
            kernel->getBitDepth(),
            [&](auto pixel) {
                using T = decltype(pixel);
                for (int j = 0; j < kh; ++j)
                {
                    // The lines are taken in reverse, so row 0 of the table is the image's last
                    // line; for a height of 3 the order is 2, 1, 0.
                    const T *row = static_cast<const T *>(kernel->getLineAddr(kh - 1 - j));
                    for (int x = 0; x < kw; ++x)
                        values[size_t(j) * size_t(kw) + size_t(x)] = IMtoFloat(row[x]);
                }
                return true;
            },
            [] { return false; });
    if (!read)
    {
        error(ERR_NULL_IMAGE, "Kernel");
        return false;
    }
    // This replaces the size as set with the image's size and clears the integer flag, so the
    // convolution runs in float arithmetic.
    setKernel(kw, kh, values.data());
    return true;
}

bool
IM_Convolve::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *kernel = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *mask = inputs.size() > 2 ? inputs[2] : nullptr;
    if (!checkImages(result, source, mask))
        return false;
    // The test uses the size as set, before any kernel image is read, so an image takes effect
    // only when a larger size was set beforehand. A 1x3 kernel is not pasted.
    if (mySetWidth <= 1 && mySetHeight <= 1)
    {
        IM_Paste *paste = new IM_Paste;
        bool ok = paste->execute(result, source);
        decRef(paste);
        return ok;
    }
    // The channel check comes first because readKernelImage takes one sample per column.
    if (kernel && (!IM_UnaryLines::checkChannelCount("Kernel", kernel, 1, 1) ||
                   !readKernelImage(kernel)))
        return false;
    if (!analyseKernel() || !checkKernelSize())
        return false;
    return run(result, source, mask);
}

bool
IM_Convolve::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    // With only a size set there are no values to analyse yet, so the untrimmed size determines
    // the margin.
    if (!myValues.empty() && !analyseKernel())
        return false;
    if (!checkKernelSize())
        return false;
    IM_Region source = wanted;
    // The margin follows the trimmed kernel: a 5x5 kernel reduced to 3x3 needs one more pixel on
    // each side, not two.
    source.expand(myKernelWidth / 2, myKernelHeight / 2);
    // Regions are appended in the order of the inputs, without clearing what the vector already
    // holds. The kernel's region uses the size before trimming, since the image is read whole.
    needed.push_back(source);
    needed.push_back(IM_Region(mySetWidth, mySetHeight, 0, 0));
    needed.push_back(wanted);
    return true;
}
