#include "IM_UltimatteCSC.h"

#include "IM_DepthTable.h"
#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_Region.h"
#include "IM_UltimatteUtil.h"
#include "IM_UtilImagePair.h"
#include "IM_UtilParts.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>

// The coefficients of one run of the screen correction, derived from the
// settings before the bands start and only read by them.
struct UltSCControls
{
    int backing;     // 0 red, 1 green, 2 blue
    float color[3];  // the sample colour, each 0 to 1
    double gain[3];  // g1, g2, g3 of the matte's three terms
    double density;  // d, 0 to 2
    double gloss;    // k, 0 to 0.2
};

namespace {

// The matte of two colours side by side, from their backing channels and
// two other channels: the smallest of the three scaled terms, 0 when that
// is not above 0.
struct MatteTerms
{
    __m128d g1, g2, g3, d, k;
};

inline __m128d
matte(const MatteTerms &m, __m128d Pb, __m128d P1, __m128d P2)
{
    const __m128d base = _mm_sub_pd(Pb, m.k);
    const __m128d t1 = _mm_mul_pd(m.g1, _mm_sub_pd(base, _mm_mul_pd(m.d, P1)));
    const __m128d t2 = _mm_mul_pd(m.g2, _mm_sub_pd(base, _mm_mul_pd(m.d, P2)));
    const __m128d t3 = _mm_mul_pd(m.g3, base);
    return _mm_max_pd(_mm_min_pd(_mm_min_pd(t1, t2), t3), _mm_setzero_pd());
}

// The low and the high two floats of a register as doubles.
inline __m128d lowHalf(__m128 v) { return _mm_cvtps_pd(v); }
inline __m128d highHalf(__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }
// Two pairs of doubles rounded to four floats.
inline __m128 toFloats(__m128d lo, __m128d hi) { return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)); }

struct SCLine
{
    int width;
    const void *fg;
    int fgChannels;
    const void *screen;
    int screenChannels;
    void *res;
    int resChannels; // equal to the foreground's
    bool stream;     // streaming stores for float quads
};

// Gathers channels 0 to 2 of n pixels (n up to 4) as fractions, one
// register per channel.
template <typename T>
inline void
gather(const T *p, size_t step, int n, bool quad, __m128 *ch)
{
    if (quad)
    {
        IM_UltimatteUtil::loadQuad(p, ch);
        return;
    }
    alignas(16) float in[3][4] = {};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            in[k][i] = IM_UltimatteUtil::read(p[size_t(i) * step + size_t(k)]);
    for (int k = 0; k < 3; ++k)
        ch[k] = _mm_load_ps(in[k]);
    ch[3] = _mm_setzero_ps();
}

// One line, four pixels side by side: where the clean plate shows backing
// (Es > 0) the foreground moves towards the sample colour by q = Ef / Es
// times the plate's difference from it, clamped to [0, 1]; elsewhere it
// passes unchanged.
template <typename T>
void
processLine(const UltSCControls &c, const SCLine &line)
{
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const int b = roles[0], c1 = roles[1], c2 = roles[2];
    const T *fg = static_cast<const T *>(line.fg);
    const T *scr = static_cast<const T *>(line.screen);
    T *res = static_cast<T *>(line.res);
    const bool inPlace = line.res == line.fg;
    const size_t fgStep = size_t(line.fgChannels), scrStep = size_t(line.screenChannels);
    const size_t resStep = size_t(line.resChannels);
    const bool isFloat = std::is_same<T, float>::value;
    const bool fgQuads = isFloat && fgStep == 4, scrQuads = isFloat && scrStep == 4;
    const MatteTerms m = {_mm_set1_pd(c.gain[0]), _mm_set1_pd(c.gain[1]), _mm_set1_pd(c.gain[2]),
                          _mm_set1_pd(c.density), _mm_set1_pd(c.gloss)};
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();

    for (int x0 = 0; x0 < line.width; x0 += 4)
    {
        const int n = std::min(4, line.width - x0);
        __m128 F[4], S[4];
        gather(fg + size_t(x0) * fgStep, fgStep, n, fgQuads && n == 4, F);
        gather(scr + size_t(x0) * scrStep, scrStep, n, scrQuads && n == 4, S);
        __m128d q[2];
        __m128 plate = zero; // all ones where the plate shows backing
        for (int h = 0; h < 2; ++h)
        {
            const __m128d Es = h ? matte(m, highHalf(S[b]), highHalf(S[c1]), highHalf(S[c2]))
                                 : matte(m, lowHalf(S[b]), lowHalf(S[c1]), lowHalf(S[c2]));
            // Ef is rounded to single precision before the ratio.
            __m128d Ef = h ? matte(m, highHalf(F[b]), highHalf(F[c1]), highHalf(F[c2]))
                           : matte(m, lowHalf(F[b]), lowHalf(F[c1]), lowHalf(F[c2]));
            Ef = _mm_cvtps_pd(_mm_cvtpd_ps(Ef));
            const __m128d has = _mm_cmpgt_pd(Es, _mm_setzero_pd());
            q[h] = _mm_and_pd(has, _mm_div_pd(Ef, Es));
            const __m128 hasBits = _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castpd_si128(has), _MM_SHUFFLE(2, 0, 2, 0)));
            plate = h ? _mm_movelh_ps(plate, hasBits) : hasBits;
        }
        __m128 out[4];
        for (int k = 0; k < 3; ++k)
        {
            const __m128 C = _mm_set1_ps(c.color[k]);
            __m128d lo = _mm_add_pd(lowHalf(F[k]), _mm_mul_pd(q[0], _mm_sub_pd(lowHalf(C), lowHalf(S[k]))));
            __m128d hi = _mm_add_pd(highHalf(F[k]), _mm_mul_pd(q[1], _mm_sub_pd(highHalf(C), highHalf(S[k]))));
            const __m128 v = toFloats(lo, hi);
            // Not below 1: 1; not above 0: 0 (NaN gives 1).
            const __m128 below = _mm_cmplt_ps(v, one);
            const __m128 clamped = _mm_or_ps(_mm_and_ps(below, _mm_max_ps(v, zero)), _mm_andnot_ps(below, one));
            out[k] = _mm_or_ps(_mm_and_ps(plate, clamped), _mm_andnot_ps(plate, F[k]));
        }
        if (fgQuads && n == 4 && resStep == 4)
        {
            out[3] = F[3]; // alpha: the foreground's floats unchanged
            IM_UltimatteUtil::storeQuad(res + size_t(x0) * 4, out, line.stream);
            continue;
        }
        alignas(16) float o[3][4];
        for (int k = 0; k < 3; ++k)
            _mm_store_ps(o[k], out[k]);
        for (int i = 0; i < n; ++i)
        {
            const size_t x = size_t(x0 + i);
            T *px = res + x * resStep;
            const T *fx = fg + x * fgStep;
            const T alpha = resStep > 3 ? fx[3] : T();
            px[0] = IM_UltimatteUtil::write<T>(o[0][i]);
            px[1] = IM_UltimatteUtil::write<T>(o[1][i]);
            px[2] = IM_UltimatteUtil::write<T>(o[2][i]);
            if (resStep > 3)
                px[3] = alpha;
            if (!inPlace)
                for (size_t k = 4; k < resStep; ++k)
                    px[k] = fx[k];
        }
    }
}

double
floorGain(double d)
{
    return 1.0 / (d > 0.001 ? d : 0.001);
}

} // namespace

// The band's lines of the foreground evened out with the screen's lines at
// the same places.
struct IM_UltimatteCSC::Evened
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &csc = static_cast<const IM_UltimatteCSC &>(op);
        const IM_Img *fg = band.getSource(), *screen = csc.myScreen;
        IM_Img *result = band.getResult();
        if (!csc.myControls || !screen)
            return false;
        SCLine line;
        line.width = result->getWidth();
        line.fgChannels = fg->getChannels();
        line.screenChannels = screen->getChannels();
        line.resChannels = result->getChannels();
        line.stream = IM_UltimatteUtil::streams(uint64_t(result->getBytesPerRow()) * uint64_t(result->getHeight()));
        int y;
        while (band.next(y))
        {
            line.fg = fg->getLineAddr(y);
            line.screen = screen->getLineAddr(y);
            line.res = result->getLineAddr(y);
            if (!line.fg || !line.screen || !line.res)
                return false;
            processLine<T>(*csc.myControls, line);
        }
        IM_UltimatteUtil::endStream();
        return true;
    }
};

IM_UltimatteCSC::~IM_UltimatteCSC() = default;

bool
IM_UltimatteCSC::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    result = inputDescs[0];
    return true;
}

void
IM_UltimatteCSC::prepareControls(UltSCControls &c) const
{
    for (int i = 0; i < 3; ++i)
        c.color[i] = IM_UltimatteUtil::clampBacking(mySampleColor[i]);
    c.backing = IM_UltimatteUtil::getBackingIndex(c.color[0], c.color[1], c.color[2]);
    c.density = double(float(0.02 * IM_UltimatteUtil::clampControl(myMatteDensity, 0, 100)));
    c.gloss = double(float(0.002 * IM_UltimatteUtil::clampControl(myBlackGloss, 0, 100)));
    // The matte gain of this operation is fixed at 1.
    const double G = 1.0;
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const double Cb = c.color[roles[0]], C1 = c.color[roles[1]], C2 = c.color[roles[2]];
    c.gain[0] = double(float(floorGain(G * (Cb - c.gloss - c.density * C1))));
    c.gain[1] = double(float(floorGain(G * (Cb - c.gloss - c.density * C2))));
    c.gain[2] = double(float(floorGain(Cb - c.gloss)));
}

bool
IM_UltimatteCSC::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *screen = inputs.size() > 1 ? inputs[1] : nullptr;
    // A missing image fails without a message.
    if (!result || !fg)
        return false;
    Rules rules;
    rules.sourceRequired = true;
    rules.resultName = "Result";
    rules.sourceName = "Foreground";
    rules.minChannels = 3;
    // Outside the screen's window the result is the foreground, which
    // need not hold the result's window.
    rules.sourceCoversResult = false;
    myScreenInput = screen;
    const bool checked = runLines(result, fg, rules, static_cast<const BandKernel *>(nullptr));
    myScreenInput = nullptr;
    if (!checked)
        return false;

    const IM_Region &rw = result->getWindow();
    IM_Region screenPart = rw;
    IM_Region common = rw;
    const bool overlaps = common.intersect(fg->getWindow()) && common.intersect(screen->getWindow());
    IM_CopyOutside *copy = new IM_CopyOutside;
    if (!overlaps)
    {
        // Nothing to correct: the whole result is the foreground, or its
        // backing colour where it has no data.
        copy->setRegion(IM_Region());
        const bool ok = copy->execute(result, fg);
        IM_Op::decRef(copy);
        return ok;
    }
    // Inside the screen's window, where the foreground has no data, the
    // result takes the foreground's backing colour.
    if (screenPart.intersect(screen->getWindow()) && !fg->getWindow().contains(screenPart))
    {
        std::vector<IM_Region> boxes;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {screenPart}, {fg->getWindow()}, boxes, true);
        if (!IM_UtilParts::fill(result, boxes, fg->getBackingColor()))
        {
            IM_Op::decRef(copy);
            return false;
        }
    }

    IM_Img *outResult = nullptr, *outFg = nullptr, *outScreen = nullptr;
    const bool cropped =
        IM_UtilImagePair::cropToMask(result, fg, screen, outResult, outFg, outScreen, true, copy);
    IM_Op::decRef(copy);
    if (!cropped)
        return false;

    // The three images now show the same window.
    UltSCControls controls;
    prepareControls(controls);
    rules.sourceCoversResult = true;
    myScreenInput = screen;
    myScreen = outScreen;
    myControls = &controls;
    const bool ok = runLines(outResult, outFg, rules, IM_DepthBands<Evened>::theBands);
    myControls = nullptr;
    myScreen = nullptr;
    myScreenInput = nullptr;
    IM_UtilImagePair::releaseMask(result, fg, screen, outResult, outFg, outScreen);
    return ok;
}

bool
IM_UltimatteCSC::checkRun(const IM_Img &, const IM_Img &source)
{
    if (!myScreenInput)
        return false;
    if (!checkBesideDepth(*myScreenInput, "Screen", source, "Foreground"))
        return false;
    return checkChannelCount("Screen", myScreenInput, 3);
}
