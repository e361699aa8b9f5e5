#include "IM_SepConvolve.h"

#include "IM_SepConvolveFloatPels.h"
#include "IM_SepConvolvePrivate.h"
#include "UT_Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Sizes beyond this have no length: the taps would not fit an int.
const float theMaxSize = 1.0e8f;

//---------------------------------------------------------------------------
// Kernel builder helpers.

// 11 + floor(log2 n): the bit count of 1024 n.
int
shiftFor(int64_t n)
{
    int bits = 0;
    for (int64_t v = n; v > 1; v >>= 1)
        ++bits;
    return 11 + bits;
}

// floor(log2(1024 / c)) + 1, at least 11: the centre weight keeps at least
// 11 significant bits.
int
shiftFromCentre(double c)
{
    int shift = int(std::floor(std::log2(1024.0 / c))) + 1;
    return shift < 11 ? 11 : (shift > 30 ? 30 : shift);
}

int32_t
unitScale(int shift, int64_t n)
{
    return int32_t(std::floor(std::ldexp(1.0, shift) / double(n) + 0.5));
}

// The Gaussian cut at +-r, lowered to reach 0 there, with unit integral.
const double theGaussA = 0.5241154457;
const double theGaussB = 0.02166377248;


} // namespace

//---------------------------------------------------------------------------
// Kernel builder.

int
IM_SepConvolve::getKernelLength(float s, bool floatMath) const
{
    if (!(s <= theMaxSize))
        return 0;
    if (s <= 1.0f)
        return 1;
    int n;
    if (myKernelShape == GAUSSIAN && floatMath)
    {
        if (IM_SC::gaussianPassWidth(s) > 1.5)
        {
            IM_SC::gaussianBoxWidth(s, n);
            return 5 * n - 4;
        }
    }
    if (floatMath)
    {
        n = int(std::ceil(s));
        if (n <= 1)
            n = 0;
    }
    else
        n = int(std::floor(double(s) + 0.5));
    return (n & 1) ? n : n + 1;
}

float
IM_SepConvolve::integrateDiscProfile(float r, float a, float b)
{
    auto g = [r](double t) -> double
    {
        if (!(std::fabs(t) < r))
            return 0.0;
        return double(float(std::sqrt(double(r) * r - t * t))) / r;
    };
    const int maxSteps = 20;
    const int points = 4;
    float s[maxSteps + 2];
    float h[maxSteps + 2];
    double trap = 0.0;
    h[1] = 1.0f;
    for (int j = 1; j <= maxSteps; ++j)
    {
        if (j == 1)
            trap = 0.5 * (double(b) - a) * (g(a) + g(b));
        else
        {
            int64_t it = int64_t(1) << (j - 2);
            double del = (double(b) - a) / double(it);
            double x = a + 0.5 * del, sum = 0.0;
            for (int64_t k = 0; k < it; ++k, x += del)
                sum += g(x);
            trap = 0.5 * (trap + (double(b) - a) * sum / double(it));
        }
        s[j] = float(trap);
        if (j >= 5)
        {
            float value = 0.0f, err = 0.0f;
            UTpolyInterp(&h[j - points + 1], &s[j - points + 1], points, 0.0f, value, err);
            if (std::fabs(err) < 1.0e-6f * std::fabs(value))
                return value;
        }
        h[j + 1] = 0.25f * h[j];
    }
    return 0.0f;
}

namespace {

// The left half and the centre of the Gaussian kernel of size s over len
// taps: each weight the integral of the cut and lowered Gaussian over the
// tap's pixel, the outermost from the kernel's end.
void
gaussianWeights(long double s, int len, float *k)
{
    const int h = len >> 1;
    const long double r = s / 2;
    const long double w = 1.0L - (len - s) / 2;
    double i = float(1 / r);
    double a = float(w - r);
    double rr = double(r);
    k[0] = float(theGaussA * (UTerf(2 * a * i) - UTerf(2 * (-rr) * i)) - theGaussB * (a + rr) * i);
    float p = float(a);
    for (int t = 1; t < h; ++t)
    {
        float q = float(p + 1.0f);
        k[t] = float(theGaussA * (UTerf(2 * double(q) * i) - UTerf(2 * double(p) * i)) -
                     theGaussB * (double(q) - p) * i);
        p = q;
    }
    k[h] = float(theGaussA * (UTerf(i) - UTerf(-i)) - theGaussB * i);
}

double
kernelVariance(const float *k, int len)
{
    const int h = len >> 1;
    double v = 0.0;
    for (int t = 0; t < h; ++t)
        v += 2.0 * double(k[t]) * double(h - t) * double(h - t);
    return v;
}

// The weights of gaussianWeights for a size s of at most len, over the
// fewest odd number of taps (3 or more) that hold it and zero beyond them.
void
paddedGaussianWeights(long double s, int len, float *k)
{
    int taps = int(std::ceil(double(s)));
    taps = taps < 3 ? 3 : (taps | 1);
    taps = taps > len ? len : taps;
    const int pad = (len - taps) / 2;
    for (int t = 0; t < pad; ++t)
        k[t] = 0.0f;
    gaussianWeights(s, taps, k + pad);
}

// The weights of paddedGaussianWeights for the size between 1 and len
// whose kernel has the given variance (the widest when none has).
// Integrating a Gaussian over whole pixels widens a narrow one and the cut
// at the kernel's end narrows it; choosing the size from the variance
// keeps the blur's width that of the size asked for.
void
gaussianWeightsOfVariance(double variance, int len, float *k)
{
    long double low = 1, high = len;
    paddedGaussianWeights(high, len, k);
    if (kernelVariance(k, len) <= variance)
        return;
    for (int step = 0; step < 40; ++step)
    {
        const long double middle = (low + high) / 2;
        paddedGaussianWeights(middle, len, k);
        if (kernelVariance(k, len) < variance)
            low = middle;
        else
            high = middle;
    }
    paddedGaussianWeights(high, len, k);
}

} // namespace

bool
IM_SepConvolve::buildKernel(float size, int32_t *&kernelInt, float *&kernelFloat, int &length,
                            uint8_t &shift, int32_t &scale)
{
    if (myKernelShape < BOX || myKernelShape > DILATE)
    {
        error(ERR_INVALID, "Kernel shape");
        return false;
    }
    bool fl = myFloatMath || myFloatPixels;
    int len = getKernelLength(size, fl);
    if (len == 0)
        return false;
    shift = 0;
    scale = 0;
    length = len;
    // A direction of length 1 passes its samples through.
    if (len == 1)
        return true;
    const int shape = myKernelShape;
    if (!fl && size > 0.5f && (shape == QUADRATIC || shape == CUBIC))
    {
        myFloatMath = 1;
        fl = true;
    }
    bool padded = false;
    if ((shape == QUADRATIC && len > 15) || (shape == LINEAR && fl && len > 11))
    {
        len += 2;
        padded = true;
    }
    length = len;
    const int h = len >> 1;
    const long double s = size;
    const long double r = s / 2;
    const long double w = 1.0L - (len - s) / 2;

    if (shape == BOX)
    {
        shift = uint8_t(shiftFor(len));
        scale = unitScale(shift, len);
        return true;
    }
    if (shape == LINEAR && !fl)
    {
        int64_t n = int64_t(h + 1) * (h + 1);
        shift = uint8_t(shiftFor(n));
        scale = unitScale(shift, n);
        return true;
    }

    std::unique_ptr<float[]> wf = allocate<float>(size_t(len));
    if (!wf)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    float *k = wf.get();
    // The left half and the centre; mirrored at the end.
    switch (shape)
    {
    case LINEAR:
        if (padded)
        {
            for (int i = 0; i <= h; ++i)
                k[i] = float(i);
            scale = int32_t(h) * h;
        }
        else
        {
            long double c = float(r - w);
            k[0] = float((2 / r - (c + r) / (r * r)) * w / 2);
            for (int i = 1; i < h; ++i)
            {
                long double p = c - i, q = c - i + 1;
                k[i] = float((2 / r - (p + q) / (r * r)) / 2);
            }
            k[h] = float(1 / r - 0.25L / (r * r));
        }
        break;
    case QUADRATIC:
        if (padded)
        {
            int64_t sum = 0;
            for (int i = 0; i < len; ++i)
                sum += int64_t(h) * h - int64_t(i - h) * (i - h);
            for (int i = 0; i <= h; ++i)
                k[i] = float(int64_t(h) * h - int64_t(i - h) * (i - h));
            scale = int32_t(sum);
        }
        else
        {
            long double a = float(w - r);
            long double r3 = float(r * r * r);
            k[0] = float(0.75L * w / r + 0.25L * (-r * r * r - a * a * a) / r3);
            for (int i = 1; i < h; ++i)
            {
                long double p = a + i - 1;
                k[i] = float(0.75L / r + 0.25L * (p * p * p - (p + 1) * (p + 1) * (p + 1)) / r3);
            }
            k[h] = float(0.75L * (long double)float(1 / r) - 0.0625L / r3);
        }
        break;
    case CUBIC:
    {
        long double c = float(r - w);
        long double u = float(1 / (r * r * r));
        long double v = float(1 / (2 * r * r * r * r));
        k[0] = float(w / r + (r * r * r * r - c * c * c * c) * v + (c * c * c - r * r * r) * u);
        for (int i = 1; i < h; ++i)
        {
            long double p = c - i, q = c - i + 1;
            k[i] = float((p * p * p - q * q * q) * u + (q * q * q * q - p * p * p * p) * v + 1 / r);
        }
        k[h] = float(2 * (0.0625L * v - 0.125L * u + 0.5L / r));
        break;
    }
    case GAUSSIAN:
        if (fl && IM_SC::gaussianPassWidth(size) <= 1.5)
            gaussianWeightsOfVariance(double(s) * double(s) / 32.0, len, k);
        else
            gaussianWeights(s, len, k);
        break;
    default: // ERODE, DILATE
        for (int t = 0; t < h; ++t)
        {
            float x = float(t - h);
            double v = integrateDiscProfile(float(r), float(x - 0.5f), float(x + 0.5f));
            double wt = 1.0 + (v - 1.0) * mySoftness;
            wt = wt > 1.0 ? 1.0 : wt;
            k[t] = float(wt < 0.0 ? 0.0 : wt);
        }
        k[h] = 1.0f;
        shift = 11;
        break;
    }
    for (int i = 0; i < h; ++i)
        k[len - 1 - i] = k[i];

    if (!fl)
    {
        std::unique_ptr<int32_t[]> wi = allocate<int32_t>(size_t(len));
        if (!wi)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
        if (shape == ERODE || shape == DILATE)
        {
            for (int i = 0; i < len; ++i)
                wi[i] = int32_t(std::ldexp(double(k[i]), shift));
        }
        else
        {
            // Averaging weights: each side tap rounded, the centre takes
            // what is left, so that the weights sum to exactly 2^shift.
            shift = uint8_t(shiftFromCentre(k[h]));
            int64_t one = int64_t(1) << shift, rest = one;
            for (int i = 0; i < h; ++i)
            {
                wi[i] = wi[len - 1 - i] = int32_t(std::floor(std::ldexp(double(k[i]), shift) + 0.5));
                rest -= 2 * int64_t(wi[i]);
            }
            wi[h] = int32_t(rest);
        }
        kernelInt = wi.release();
        return true;
    }
    kernelFloat = wf.release();
    return true;
}

bool
IM_SepConvolve::buildKernels()
{
    if (!buildKernel(myKernelSize[0], myKernelInt[0], myKernelFloat[0], myKernelLength[0],
                     myShift[0], myScale[0]))
        return false;
    if (near(myKernelSize[1], myKernelSize[0]))
    {
        myKernelInt[1] = myKernelInt[0];
        myKernelFloat[1] = myKernelFloat[0];
        myKernelLength[1] = myKernelLength[0];
        myShift[1] = myShift[0];
        myScale[1] = myScale[0];
    }
    else if (!buildKernel(myKernelSize[1], myKernelInt[1], myKernelFloat[1], myKernelLength[1],
                          myShift[1], myScale[1]))
        return false;
    myBuiltFloat = myFloatMath || myFloatPixels;
    myBuilt = true;
    return true;
}
