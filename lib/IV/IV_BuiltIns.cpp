#include "IV_BuiltIns.h"

#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_WideMath.h"
#include "PI_HostFunctions.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A record with the texts of the built-ins and no callbacks.
CPI_LUTInfo
IVbuiltInRecord(const char *name, const char *label)
{
    CPI_LUTInfo info;
    memset(&info, 0, sizeof(info));
    info.name = name;
    info.label = label;
    info.vendor = "Tarnwick";
    info.version = "1.0";
    info.helpFile = "manual/VONK_V2.2_Manual.html";
    return info;
}

// The print's black points of red, green and blue, as code value / 65535
// (codes 140, 145 and 90), and its white (code 685).
const float thePrintBlack[3] = {0.002136263f, 0.002212558f, 0.001373312f};
const float thePrintWhite = 0.01045243f;

// The print's log-to-linear conversion of a log value v (code / 65535) in
// one channel, the curve the host's log-to-linear filter draws for the
// print's values: gain t - offset, for t = (10^((65535 v - white) d))^g
// with each power rounded to a float as the filter rounds it, the density
// scale d = 0.002 / film gamma and the exponent g = display gamma / 1.7,
// and the gain and offset that put the black point at 0 and the white at
// the linear white. Values at or below 0 take the curve's value at 0, at
// or above the top code (1023) its value there.
struct PrintCurve
{
    double white = 0;    // the white point, in codes
    double density = 0;  // d log2 10: the power of two per code
    double exponent = 0; // g
    double gain = 0;
    double offset = 0;
    float low = 0, high = 0;
};

// The twelve lanes of the print's conversion over runs of one to four
// channels (a whole number of pixels).
struct PrintLanes
{
    double white[12], density[12], exponent[12], gain[12], offset[12];
    float low[12], high[12];
    int32_t convert[12]; // -1 for a colour channel, 0 for one that passes
};

const float theTopCode = 1023.0f / 65535.0f;

// The print's curves of red, green and blue, with their ends as the filter
// computes them.
const PrintCurve *
printCurves()
{
    static const struct Curves
    {
        PrintCurve c[3];
        Curves()
        {
            // The values as the filter takes them, in single precision.
            const double displayGamma = double(1.0f), filmGamma = double(0.6f),
                         linearWhite = double(1.0f);
            const float exponent = float(displayGamma / 1.7);
            const float density = float(0.002 / filmGamma);
            IM_LogToLinFilter exact;
            float ends[2][3] = {{0, 0, 0}, {theTopCode, theTopCode, theTopCode}};
            for (int k = 0; k < 3; ++k)
                exact.setChannel(k, thePrintBlack[k], thePrintWhite, 1.0f, 1.0f, 0.6f, 1.0f);
            exact.apply(ends[0], ends[0], 2, 3);
            for (int k = 0; k < 3; ++k)
            {
                const double black = double(float(double(thePrintBlack[k]) * 65535.0));
                const double white = double(float(double(thePrintWhite) * 65535.0));
                const float t = float(std::pow(10.0, (black - white) * double(density)));
                const float tp = float(std::pow(double(t), double(exponent)));
                const double gain = linearWhite / (1.0 - double(tp));
                c[k].white = white;
                c[k].density = double(density) * 3.3219280948873623;
                c[k].exponent = double(exponent);
                c[k].gain = double(float(gain));
                c[k].offset = double(float(gain - linearWhite));
                c[k].low = ends[0][k];
                c[k].high = ends[1][k];
            }
        }
    } curves;
    return curves.c;
}

// N runs of four values through the print's curve, side by side (the wide
// polynomials' N-vector form); run k starts at lane at[k]. The powers are
// powers of two from the polynomials (within 1e-9 of the library's), each
// rounded to a float where the filter rounds: the second power is taken of
// the rounded first one, 2^(g (y + log2(t' / t))) for t = 2^y and t' its
// float, with log2(1 + d) = d / ln 2 for the rounding's d below 1e-7. The
// result is the filter's to within a unit in the last place.
template <int N>
__attribute__((target("avx2,fma"), always_inline)) inline void
printFrom(float *dst, const __m128 *v, const size_t *at, const PrintLanes &k)
{
    __m256d y[N], t[N];
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        const __m256d x = _mm256_mul_pd(
            _mm256_sub_pd(_mm256_mul_pd(_mm256_cvtps_pd(v[r]), _mm256_set1_pd(65535.0)),
                          _mm256_loadu_pd(k.white + at[r])),
            _mm256_loadu_pd(k.density + at[r]));
        // Outside the codes the powers are never used: clamped, they stay
        // within the polynomials' range.
        y[r] = _mm256_max_pd(_mm256_min_pd(x, _mm256_set1_pd(64.0)), _mm256_set1_pd(-64.0));
        t[r] = y[r];
    }
    IM_WideMath::exp2Each<N>(t);
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        // d is below 1e-7: a reciprocal good to 1e-3 of itself serves.
        const __m128 single = _mm256_cvtpd_ps(t[r]);
        const __m256d d = _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(single), t[r]),
                                        _mm256_cvtps_pd(_mm_rcp_ps(single)));
        y[r] = _mm256_mul_pd(_mm256_fmadd_pd(d, _mm256_set1_pd(1.4426950408889634), y[r]),
                             _mm256_loadu_pd(k.exponent + at[r]));
    }
    IM_WideMath::exp2Each<N>(y);
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        const __m256d p = _mm256_cvtps_pd(_mm256_cvtpd_ps(y[r]));
        const __m256d linear = _mm256_sub_pd(_mm256_mul_pd(_mm256_loadu_pd(k.gain + at[r]), p),
                                             _mm256_loadu_pd(k.offset + at[r]));
        __m128 out = _mm256_cvtpd_ps(linear);
        out = _mm_blendv_ps(out, _mm_loadu_ps(k.low + at[r]), _mm_cmple_ps(v[r], _mm_setzero_ps()));
        out = _mm_blendv_ps(out, _mm_loadu_ps(k.high + at[r]),
                            _mm_cmpge_ps(v[r], _mm_set1_ps(theTopCode)));
        const __m128 convert = _mm_castsi128_ps(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(k.convert + at[r])));
        _mm_storeu_ps(dst + 4 * r, _mm_blendv_ps(v[r], out, convert));
    }
}

// The lanes of the host's linear-to-log filter for one set of film values
// (the same for red, green and blue), over runs of one to four channels:
// the filter's own constants, formed as it forms them, so that the code of
// a value is the filter's to the bit.
struct LogLanes
{
    double offset[12], inverseGain[12], white[12], scale[12];
    float low[12];
};

void
makeLogLanes(LogLanes &g, const CPI_ImageDesc &desc, const IM_LinToLogFilter &exact,
             const int32_t *convert)
{
    const double s = 0.002 / double(desc.filmGamma);
    const float t = float(std::pow(10.0, s * (double(desc.referenceBlack) * 65535.0 -
                                              double(desc.referenceWhite) * 65535.0)));
    const float tp = float(std::pow(double(t), double(desc.displayGamma) / 1.7));
    const double gain = double(desc.linearWhite) / (1.0 - double(tp));
    const float offset = float(gain - double(desc.linearWhite));
    const float inverseGain = float(1.0 / double(float(gain)));
    const float logScale = float(double(float(1.0 / s)) * double(float(1.0 / 65535.0)));
    const float exponent = float(1.7 / double(desc.displayGamma));
    float zero = 0.0f, low = 0.0f;
    exact.applyExact(&low, &zero, 1, 1);
    for (int j = 0; j < 12; ++j)
    {
        const bool on = convert[j] != 0;
        g.offset[j] = on ? double(offset) : 0.0;
        g.inverseGain[j] = on ? double(inverseGain) : 1.0;
        g.white[j] = on ? double(desc.referenceWhite) : 0.0;
        g.scale[j] = on ? double(logScale) * double(exponent) * 0.30102999566398120 : 0.0;
        g.low[j] = on ? low : 0.0f;
    }
}

// N runs of four values of linear data brought into log codes as the
// filter brings them (reference white plus the scaled log2 of the gained
// value, held within the codes), then through the print's curve. A run
// whose gained value is no positive normal number takes the filter's own
// conversion value by value, as the filter's wide form does.
template <int N>
__attribute__((target("avx2,fma"), always_inline)) inline void
linearEach(float *dst, const float *src, const size_t *at, const LogLanes &g,
           const PrintLanes &k, const IM_LinToLogFilter &exact)
{
    __m128 v[N], low[N];
    __m256d x[N];
    int bad = 0;
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        v[r] = _mm_loadu_ps(src + 4 * r);
        low[r] = _mm_cmple_ps(v[r], _mm_setzero_ps());
        x[r] = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(v[r]), _mm256_loadu_pd(g.offset + at[r])),
                             _mm256_loadu_pd(g.inverseGain + at[r]));
        const __m256d good =
            _mm256_and_pd(_mm256_cmp_pd(x[r], _mm256_set1_pd(2.2250738585072014e-308), _CMP_GE_OQ),
                          _mm256_cmp_pd(x[r], _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ));
        const __m128 convert = _mm_castsi128_ps(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(k.convert + at[r])));
        bad |= _mm_movemask_ps(_mm_andnot_ps(low[r], convert)) & ~_mm256_movemask_pd(good);
    }
    if (bad)
    {
        for (int r = 0; r < N; ++r)
        {
            alignas(16) float code[4];
            _mm_store_ps(code, v[r]);
            for (int j = 0; j < 4; ++j)
                if (k.convert[at[r] + size_t(j)])
                    exact.applyExact(&code[j], &code[j], 1, 1);
            v[r] = _mm_load_ps(code);
        }
        printFrom<N>(dst, v, at, k);
        return;
    }
    IM_WideMath::log2Each<N>(x);
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        __m256d c = _mm256_fmadd_pd(x[r], _mm256_loadu_pd(g.scale + at[r]),
                                    _mm256_loadu_pd(g.white + at[r]));
        c = _mm256_max_pd(_mm256_min_pd(c, _mm256_set1_pd(double(theTopCode))),
                          _mm256_setzero_pd());
        __m128 code = _mm_blendv_ps(_mm256_cvtpd_ps(c), _mm_loadu_ps(g.low + at[r]), low[r]);
        const __m128 convert = _mm_castsi128_ps(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(k.convert + at[r])));
        v[r] = _mm_blendv_ps(v[r], code, convert);
    }
    printFrom<N>(dst, v, at, k);
}

template <int N>
__attribute__((target("avx2,fma"), always_inline)) inline void
printEach(float *dst, const float *src, const size_t *at, const PrintLanes &k)
{
    __m128 v[N];
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
        v[r] = _mm_loadu_ps(src + 4 * r);
    printFrom<N>(dst, v, at, k);
}

// Linear data through the log codes and the print, in one pass: 24 values
// at a time, the last few from a copy, as printWide.
__attribute__((target("avx2,fma"))) void
linearWide(float *dst, const float *src, size_t total, const LogLanes &g, const PrintLanes &k,
           const IM_LinToLogFilter &exact)
{
    static const size_t turn[6] = {0, 4, 8, 0, 4, 8};
    size_t i = 0;
    for (; i + 24 <= total; i += 24)
        linearEach<6>(dst + i, src + i, turn, g, k, exact);
    for (; i + 4 <= total; i += 4)
        linearEach<1>(dst + i, src + i, &turn[(i % 12) / 4], g, k, exact);
    if (i < total)
    {
        float in[4] = {0, 0, 0, 0}, out[4];
        for (size_t j = i; j < total; ++j)
            in[j - i] = src[j];
        linearEach<1>(out, in, &turn[(i % 12) / 4], g, k, exact);
        for (size_t j = i; j < total; ++j)
            dst[j] = out[j - i];
    }
}

// A run of values, 24 at a time (two whole turns of the lanes); the last
// few go through the same lanes from a copy, so that a value comes out the
// same wherever it lies.
__attribute__((target("avx2,fma"))) void
printWide(float *dst, const float *src, size_t total, const PrintLanes &k)
{
    static const size_t turn[6] = {0, 4, 8, 0, 4, 8};
    size_t i = 0;
    for (; i + 24 <= total; i += 24)
        printEach<6>(dst + i, src + i, turn, k);
    for (; i + 4 <= total; i += 4)
        printEach<1>(dst + i, src + i, &turn[(i % 12) / 4], k);
    if (i < total)
    {
        float in[4] = {0, 0, 0, 0}, out[4];
        for (size_t j = i; j < total; ++j)
            in[j - i] = src[j];
        printEach<1>(out, in, &turn[(i % 12) / 4], k);
        for (size_t j = i; j < total; ++j)
            dst[j] = out[j - i];
    }
}

int
succeed()
{
    return 1;
}

void *
kinopticOpen(CPI_ImageDesc desc)
{
    void *copy = fpiInternalAlloc(sizeof(CPI_ImageDesc), __FILE__, __LINE__);
    if (copy)
        memcpy(copy, &desc, sizeof(CPI_ImageDesc));
    return copy;
}

void
kinopticClose(void *data)
{
    fpiFree(data);
}

int
kinopticRate(void *, CPI_ImageDesc desc)
{
    const bool filmLike = desc.dataKind == 1 || desc.linearWhite < 1.0f;
    return filmLike && desc.bitsPerChannel >= 10 && desc.bitsPerChannel <= 16 ? 85 : 10;
}

void
kinopticApply(void *data, float *dst, const float *src, int count, int channels)
{
    if (!dst || !src || count <= 0 || channels <= 0)
        return;
    // Without the description it was opened for there are no conversion
    // values to bring the image into log form: the values pass unchanged.
    if (!data)
    {
        if (dst != src)
            memmove(dst, src, size_t(count) * size_t(channels) * sizeof(float));
        return;
    }
    CPI_ImageDesc desc;
    memcpy(&desc, data, sizeof(desc));
    IM_LinToLogFilter toLog;
    for (int c = 0; c < 3; ++c)
        toLog.setChannel(c, desc.referenceBlack, desc.referenceWhite, desc.linearWhite,
                         desc.displayGamma, desc.filmGamma);
    if (channels <= 4 && IM_WideMath::available())
    {
        const PrintCurve *curves = printCurves();
        PrintLanes k;
        for (int j = 0; j < 12; ++j)
        {
            const int c = j % channels;
            const PrintCurve &curve = curves[c < 3 ? c : 0];
            k.convert[j] = c < 3 ? -1 : 0;
            k.white[j] = curve.white;
            k.density[j] = curve.density;
            k.exponent[j] = curve.exponent;
            k.gain[j] = curve.gain;
            k.offset[j] = curve.offset;
            k.low[j] = curve.low;
            k.high[j] = curve.high;
        }
        const size_t total = size_t(count) * size_t(channels);
        if (desc.dataKind == 1)
        {
            printWide(dst, src, total, k);
            return;
        }
        LogLanes g;
        makeLogLanes(g, desc, toLog, k.convert);
        linearWide(dst, src, total, g, k, toLog);
        return;
    }
    const float *input = src;
    if (desc.dataKind != 1)
    {
        toLog.apply(dst, src, count, channels);
        input = dst;
    }
    IM_LogToLinFilter toLinear;
    for (int c = 0; c < 3; ++c)
        toLinear.setChannel(c, thePrintBlack[c], thePrintWhite, 1.0f, 1.0f, 0.6f, 1.0f);
    toLinear.apply(dst, input, count, channels);
}

CPI_LUTInfo
makeKinoptic()
{
    CPI_LUTInfo info = IVbuiltInRecord("kinoptic", "Kinoptic Emulation");
    info.initialize = &succeed;
    info.cleanup = &succeed;
    info.open = &kinopticOpen;
    info.close = &kinopticClose;
    info.rate = &kinopticRate;
    info.apply = &kinopticApply;
    return info;
}

const CPI_LUTInfo theKinoptic = makeKinoptic();

} // namespace

CPI_LUTInfo
IV_BuiltIns::makeLHG()
{
    CPI_LUTInfo info = IVbuiltInRecord("LHG", "Low High Gamma");
    info.initialize = &lhgInitialize;
    info.cleanup = &succeed;
    info.rate = &lhgRate;
    info.process = &lhgProcess;
    info.apply = &lhgApply;
    return info;
}

const CPI_LUTInfo &
IV_BuiltIns::getLHGInfo()
{
    static const CPI_LUTInfo theLHG = makeLHG();
    return theLHG;
}

const CPI_LUTInfo &
IV_BuiltIns::getKinopticInfo()
{
    return theKinoptic;
}

bool
IV_BuiltIns::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return false;
    auto *lhg = new PI_PluginLUT(getLHGInfo());
    auto *kinoptic = new PI_PluginLUT(theKinoptic);
    // The manager owns a record once it is handed over, whatever the
    // answer.
    bool ok = mgr->addLUT(lhg);
    ok = mgr->addLUT(kinoptic) && ok;
    return ok;
}

void
IV_BuiltIns::stop()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    mgr->removeLUT("LHG");
    mgr->removeLUT("kinoptic");
}
