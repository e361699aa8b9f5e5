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

// Four values through the print's curve, the powers as powers of two from
// the wide polynomials (within 1e-9 of the library's): each rounded to a
// float where the filter rounds, the result is the filter's to within a
// unit in the last place.
__attribute__((target("avx2,fma"))) inline void
printFour(float *dst, const float *src, size_t at, const PrintLanes &k)
{
    const __m128 v = _mm_loadu_ps(src);
    const __m256d x = _mm256_mul_pd(
        _mm256_sub_pd(_mm256_mul_pd(_mm256_cvtps_pd(v), _mm256_set1_pd(65535.0)),
                      _mm256_loadu_pd(k.white + at)),
        _mm256_loadu_pd(k.density + at));
    // Outside the codes the powers are never used: clamped, they stay
    // within the polynomials' range.
    const __m256d y = _mm256_max_pd(_mm256_min_pd(x, _mm256_set1_pd(64.0)), _mm256_set1_pd(-64.0));
    const __m256d t = _mm256_cvtps_pd(_mm256_cvtpd_ps(IM_WideMath::exp2(y)));
    const __m256d p = _mm256_cvtps_pd(_mm256_cvtpd_ps(IM_WideMath::exp2(
        _mm256_mul_pd(IM_WideMath::log2(t), _mm256_loadu_pd(k.exponent + at)))));
    const __m256d linear = _mm256_sub_pd(_mm256_mul_pd(_mm256_loadu_pd(k.gain + at), p),
                                         _mm256_loadu_pd(k.offset + at));
    __m128 out = _mm256_cvtpd_ps(linear);
    out = _mm_blendv_ps(out, _mm_loadu_ps(k.low + at), _mm_cmple_ps(v, _mm_setzero_ps()));
    out = _mm_blendv_ps(out, _mm_loadu_ps(k.high + at), _mm_cmpge_ps(v, _mm_set1_ps(theTopCode)));
    const __m128 convert =
        _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(k.convert + at)));
    _mm_storeu_ps(dst, _mm_blendv_ps(v, out, convert));
}

// A run of values, four at a time; the last few go through the same four
// lanes from a copy, so that a value comes out the same wherever it lies.
__attribute__((target("avx2,fma"))) void
printWide(float *dst, const float *src, size_t total, const PrintLanes &k)
{
    size_t i = 0;
    for (; i + 4 <= total; i += 4)
        printFour(dst + i, src + i, i % 12, k);
    if (i < total)
    {
        float in[4] = {0, 0, 0, 0}, out[4];
        for (size_t j = i; j < total; ++j)
            in[j - i] = src[j];
        printFour(out, in, i % 12, k);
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
    const float *input = src;
    if (desc.dataKind != 1)
    {
        IM_LinToLogFilter toLog;
        for (int c = 0; c < 3; ++c)
            toLog.setChannel(c, desc.referenceBlack, desc.referenceWhite, desc.linearWhite,
                             desc.displayGamma, desc.filmGamma);
        toLog.apply(dst, src, count, channels);
        input = dst;
    }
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
        printWide(dst, input, size_t(count) * size_t(channels), k);
        return;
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
