/*
 * Converts linear values to film log codes on the first three channels, where the mask selects
 * them; other channels pass unchanged. setChannel turns the film settings into an offset, a gain,
 * an exponent and a log scale, which both conversion paths use. apply takes a vector path for up
 * to four channels when the processor allows it, and applyExact otherwise. Values at or below 0
 * share one code per channel, worked out before the loop, and every converted number is held
 * between 0 and the top code.
 */
#include "IM_LinToLogFilter.h"

#include "IM_ImgDesc.h"
#include "IM_WideMath.h"

#include <cmath>

namespace {

// 1023 / 65535, the top code value.
const float theTopCode = 1023.0f / 65535.0f;

// A NaN fails both comparisons and is returned as a NaN.
float
clampCode(double r)
{
    if (r > theTopCode)
        return theTopCode;
    if (r < 0.0)
        return 0.0f;
    return float(r);
}

// The conversion of every channel of up to four, by lane of twelve values
// (a whole number of pixels), which runs of four starting at a multiple of
// four read in order.
struct LogLanes
{
    // -1 where the lane is converted, 0 where it passes unchanged.
    int32_t convert[12];
    // Lanes that pass unchanged get neutral numbers here; their computed result is thrown away.
    double offset[12];
    double inverseGain[12];
    double referenceWhite[12];
    // The log scale times the exponent times log10 2: the code of log2 x.
    double scale[12];
    float low[12];
};

// Four values at a time: reference white plus the scaled log2 of the
// gained value, held within the codes, from a polynomial logarithm in
// double precision in place of the library's power and log10; values at
// or below 0 take the code of 0. Runs of four holding a NaN, or a gained
// value that is not a positive normal number, are left to one(v, c).
template <typename One>
__attribute__((target("avx2,fma"))) void
toLogWide(float *dst, const float *src, size_t total, int channels, const LogLanes &k,
          const One &one)
{
    const __m256d top = _mm256_set1_pd(double(theTopCode)), zero = _mm256_setzero_pd();
    // These are the limits of normal doubles. The ordered comparisons with them are false for a
    // NaN, which sends it to the scalar path as well.
    const __m256d smallest = _mm256_set1_pd(2.2250738585072014e-308);
    const __m256d largest = _mm256_set1_pd(1.7976931348623157e308);
    size_t i = 0;
    for (; i + 4 <= total; i += 4)
    {
        // Twelve is a multiple of 1, 2, 3 and 4, so a lane always belongs to the same channel as
        // its value. With 3 channels, i = 16 gives lane 4, and both 16 % 3 and 4 % 3 are channel
        // 1.
        const size_t l = i % 12;
        const __m128 v = _mm_loadu_ps(src + i);
        const __m128 convert =
            _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(k.convert + l)));
        const __m128 low = _mm_cmple_ps(v, _mm_setzero_ps());
        const __m256d x = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(v), _mm256_loadu_pd(k.offset + l)),
                                        _mm256_loadu_pd(k.inverseGain + l));
        const __m256d good = _mm256_and_pd(_mm256_cmp_pd(x, smallest, _CMP_GE_OQ),
                                           _mm256_cmp_pd(x, largest, _CMP_LE_OQ));
        // Lanes converted from above 0 need a good gained value.
        const int need = _mm_movemask_ps(_mm_andnot_ps(low, convert));
        // One unsuitable value sends all four through the scalar function; lanes that are not
        // converted, or are at or below 0, cannot cause this.
        if (need & ~_mm256_movemask_pd(good))
        {
            for (size_t j = i; j < i + 4; ++j)
                dst[j] = one(src[j], int(j % size_t(channels)));
            continue;
        }
        __m256d r = _mm256_fmadd_pd(IM_WideMath::log2(x), _mm256_loadu_pd(k.scale + l),
                                    _mm256_loadu_pd(k.referenceWhite + l));
        r = _mm256_max_pd(_mm256_min_pd(r, top), zero);
        __m128 out = _mm256_cvtpd_ps(r);
        // The logarithm means nothing for lanes at or below 0, so their result is replaced by the
        // channel's fixed code.
        out = _mm_blendv_ps(out, _mm_loadu_ps(k.low + l), low);
        // Unselected lanes take back the loaded value itself, so even a NaN there survives.
        _mm_storeu_ps(dst + i, _mm_blendv_ps(v, out, convert));
    }
    // Handles the last one to three values when the total is not a multiple of four.
    for (; i < total; ++i)
        dst[i] = one(src[i], int(i % size_t(channels)));
}

} // namespace

IM_LinToLogFilter::IM_LinToLogFilter()
{
    // Going through setChannel also fills the derived fields, so a new filter is ready to use.
    for (int k = 0; k < 3; ++k)
        setChannel(k, 95.0f / 65535.0f, 685.0f / 65535.0f, 1.0f, 1.0f, 0.6f);
}

IM_LinToLogFilter::IM_LinToLogFilter(const IM_LinToLogFilter &other) = default;

IM_LinToLogFilter::~IM_LinToLogFilter() = default;

void
IM_LinToLogFilter::setChannel(int k, float referenceBlack, float referenceWhite,
                              float linearWhite, float displayGamma, float filmGamma)
{
    if (k < 0 || k > 2)
        return;
    myReferenceBlack[k] = referenceBlack;
    myReferenceWhite[k] = referenceWhite;
    myLinearWhite[k] = linearWhite;
    myDisplayGamma[k] = displayGamma;
    myFilmGamma[k] = filmGamma;
    const double s = 0.002 / double(filmGamma);
    // The reference codes are scaled back by 65535 first. The defaults give 10 to the power (0.002
    // / 0.6) * (95 - 685), about 0.0108.
    const float t = float(std::pow(10.0, s * (double(referenceBlack) * 65535.0 -
                                              double(referenceWhite) * 65535.0)));
    const float tp = float(std::pow(double(t), double(displayGamma) / 1.7));
    // Chosen so that linear white maps to 1 and linear 0 to tp. With the defaults tp is about
    // 0.0697, the gain about 1.0749 and the offset about 0.0749.
    const double gain = double(linearWhite) / (1.0 - double(tp));
    myOffset[k] = float(gain - double(linearWhite));
    myInverseGain[k] = float(1.0 / double(float(gain)));
    myLogScale[k] = float(double(float(1.0 / s)) * double(float(1.0 / 65535.0)));
    myExponent[k] = float(1.7 / double(displayGamma));
}

bool
IM_LinToLogFilter::getChannel(int k, float &referenceBlack, float &referenceWhite,
                              float &linearWhite, float &displayGamma, float &filmGamma) const
{
    if (k < 0 || k > 2)
        return false;
    referenceBlack = myReferenceBlack[k];
    referenceWhite = myReferenceWhite[k];
    linearWhite = myLinearWhite[k];
    displayGamma = myDisplayGamma[k];
    filmGamma = myFilmGamma[k];
    return true;
}

double
IM_LinToLogFilter::convert(int c, double v) const
{
    // With the defaults, v = 1 gives x = 1, whose logarithm is 0, and so code 685. v = 0 gives x
    // of about 0.0697, a logarithm of about -1.967 and, at 300 codes per unit, code 95.
    const double x = (v + myOffset[c]) * myInverseGain[c];
    // The power is rounded to float before the logarithm. The vector path has no such step, so the
    // two paths can differ in the last bits.
    const float p = float(std::pow(x, double(myExponent[c])));
    return double(myReferenceWhite[c]) + double(myLogScale[c]) * std::log10(double(p));
}

void
IM_LinToLogFilter::apply(float *destination, const float *source, int count, int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    // Twelve lanes do not hold a whole number of five-channel pixels, for example. available()
    // must be asked before toLogWide, which is built with AVX2 and FMA instructions.
    if (channels > 4 || !IM_WideMath::available())
    {
        applyExact(destination, source, count, channels);
        return;
    }
    float low[3];
    bool selected[3];
    for (int c = 0; c < 3; ++c)
    {
        low[c] = clampCode(convert(c, 0.0));
        selected[c] = c < channels && ((getChannelMask() >> c) & 1);
    }
    LogLanes k;
    for (int j = 0; j < 12; ++j)
    {
        const int c = j % channels;
        const bool on = c < 3 && selected[c];
        k.convert[j] = on ? -1 : 0;
        k.offset[j] = on ? double(myOffset[c]) : 0.0;
        k.inverseGain[j] = on ? double(myInverseGain[c]) : 1.0;
        k.referenceWhite[j] = on ? double(myReferenceWhite[c]) : 0.0;
        // The logarithm of a power is the exponent times the logarithm, so one factor applied to
        // log2 replaces both the power and log10.
        k.scale[j] = on ? double(myLogScale[c]) * double(myExponent[c]) * 0.30102999566398120 : 0.0;
        k.low[j] = on ? low[c] : 0.0f;
    }
    // Follows the same rules as applyExact for a single value, so runs the vector code declines
    // and the tail get its results.
    auto one = [&](float v, int c)
    {
        if (c >= 3 || !selected[c])
            return v;
        return v <= 0.0f ? low[c] : clampCode(convert(c, v));
    };
    toLogWide(destination, source, size_t(count) * size_t(channels), channels, k, one);
}

void
IM_LinToLogFilter::applyExact(float *destination, const float *source, int count, int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    float low[3];
    for (int k = 0; k < 3; ++k)
        low[k] = clampCode(convert(k, 0.0));
    const int mask = getChannelMask();
    bool selected[3];
    for (int k = 0; k < 3; ++k)
        selected[k] = k < channels && ((mask >> k) & 1);
    const int64_t total = int64_t(count) * channels;
    for (int c = 0; c < channels; ++c)
    {
        if (c < 3 && selected[c])
        {
            // Steps through one channel of the interleaved pixels: channel 1 of 4 visits 1, 5, 9
            // and so on.
            for (int64_t i = c; i < total; i += channels)
            {
                const float v = source[i];
                destination[i] = v <= 0.0f ? low[c] : clampCode(convert(c, v));
            }
        }
        else if (destination != source)
        {
            for (int64_t i = c; i < total; i += channels)
                destination[i] = source[i];
        }
    }
}

IM_ApplyLUTFilter *
IM_LinToLogFilter::clone() const
{
    return new IM_LinToLogFilter(*this);
}

void
IM_LinToLogFilter::updateImgDesc(IM_ImgDesc &result) const
{
    result.setDataKind(IM_ImgDesc::LOG);
    // The descriptor takes a single set of log values, so channel 0's settings are recorded for
    // the whole image and the soft clip already there is kept.
    result.setLogValues(myReferenceBlack[0], myReferenceWhite[0], myLinearWhite[0],
                        myDisplayGamma[0], myFilmGamma[0], result.getSoftClip());
}
