/*
 * Grades the colours of a keyed foreground line by line. execute turns the stored settings into a
 * block of coefficients on its own stack, publishes it through myControls and hands the two images
 * to runLines; Graded::band then fetches lines and passes each to processLine, which works on four
 * pixels at a time. The bands only read the coefficients, and myControls is null again once the
 * run is over, so a band called outside a run returns false.
 */
#include "IM_UltimatteCC.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UltimatteUtil.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

// The coefficients of one run of the colour matching, per channel red,
// green, blue, derived from the settings before the bands start and only
// read by them.
struct UltCCControls
{
    float gain[3];  // level: 0 to 1.25, 1 neutral
    float gamma[3]; // -0.8 to 0.8, 0 neutral
    float black[3]; // -0.4 to 0.4, 0 neutral
    float sat[3];   // 0 to 1.25, 1 neutral
};

namespace {

// Three controls to a group, in the order red, green, blue, so index % 3 is the channel: 7 is the
// black of green.
enum
{
    LEVEL = 0,     // 0, 1, 2
    GAMMA = 3,     // 3, 4, 5
    BLACK = 6,     // 6, 7, 8
    SATURATION = 9, // 9, 10, 11
    NUM_CONTROLS = 12
};

struct ControlRow
{
    float minimum, maximum, defaultValue;
};

const ControlRow theControls[NUM_CONTROLS] = {
    {0, 100, 80}, {0, 100, 80}, {0, 100, 80}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50},
    {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 80}, {0, 100, 80}, {0, 100, 80},
};

void
setControl(UltCCControls &c, int index, float value)
{
    if (index < 0 || index >= NUM_CONTROLS)
        return;
    const ControlRow &row = theControls[index];
    const double v = IM_UltimatteUtil::clampControl(value, row.minimum, row.maximum);
    const int ch = index % 3;
    if (index < GAMMA)
        c.gain[ch] = float(0.0125 * v);
    else if (index < BLACK)
        c.gamma[ch] = float(0.016 * v - 0.8);
    else if (index < SATURATION)
        c.black[ch] = float(0.008 * v - 0.4);
    else
        c.sat[ch] = float(0.0125 * v);
}

inline __m128 splat(float v) { return _mm_set1_ps(v); }

// One line: pixels of the foreground graded into the result, both of the
// same channel count (at least four), four pixels side by side.
template <typename T>
void
processLine(const UltCCControls &c, int width, int channels, const void *fgLine, void *resLine,
            bool stream)
{
    const T *fg = static_cast<const T *>(fgLine);
    T *res = static_cast<T *>(resLine);
    const size_t step = size_t(channels);
    bool doSat[3], doBlack[3], doGamma[3], doLevel[3];
    for (int i = 0; i < 3; ++i)
    {
        // The tests are exact. A skipped step also skips its clamp, so with every step neutral,
        // float values below 0 or above 1 reach the store unchanged.
        doSat[i] = c.sat[i] != 1.0f;
        doBlack[i] = c.black[i] != 0.0f;
        doGamma[i] = c.gamma[i] != 0.0f;
        doLevel[i] = c.gain[i] != 1.0f;
    }
    const bool anySat = doSat[0] || doSat[1] || doSat[2];
    const bool quads = std::is_same<T, float>::value && channels == 4;
    const __m128 zero = _mm_setzero_ps(), one = splat(1.0f);

    for (int x0 = 0; x0 < width; x0 += 4)
    {
        const int n = std::min(4, width - x0);
        __m128 ch[4];
        if (quads && n == 4)
            IM_UltimatteUtil::loadQuad(fg + size_t(x0) * 4, ch);
        else
        {
            // The last group may have fewer than 4 pixels; its spare lanes stay 0 and are not
            // written back.
            alignas(16) float in[4][4] = {};
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 4; ++k)
                    in[k][i] = IM_UltimatteUtil::read(fg[size_t(x0 + i) * step + size_t(k)]);
            for (int k = 0; k < 4; ++k)
                ch[k] = _mm_load_ps(in[k]);
        }
        const __m128 A = ch[3];
        if (anySat)
        {
            // The luma is taken before the loop changes any channel; computed inside it, green and
            // blue would see a red already altered.
            const __m128 Y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(0.299f), ch[0]), _mm_mul_ps(splat(0.587f), ch[1])),
                                        _mm_mul_ps(splat(0.114f), ch[2]));
            for (int i = 0; i < 3; ++i)
                if (doSat[i])
                {
                    // A blend of luma and colour that goes past the colour when the factor is
                    // above 1: with 1.25, colour 0.6 and luma 0.4 give 0.75 - 0.1 = 0.65.
                    const __m128 s = _mm_add_ps(_mm_mul_ps(splat(c.sat[i]), ch[i]),
                                                _mm_mul_ps(splat(1.0f - c.sat[i]), Y));
                    // Below 1: the value when above 0, else 0; otherwise 1.
                    const __m128 below = _mm_cmplt_ps(s, one);
                    ch[i] = _mm_or_ps(_mm_and_ps(below, _mm_max_ps(s, zero)), _mm_andnot_ps(below, one));
                }
        }
        for (int i = 0; i < 3; ++i)
        {
            __m128 v = ch[i];
            // Moves v by a share of its distance to alpha, so a channel equal to alpha stays put.
            // With alpha 1 and v 0.5, a factor of 0.4 gives 0.7 and -0.4 gives 0.3.
            if (doBlack[i])
                v = _mm_max_ps(_mm_add_ps(v, _mm_mul_ps(splat(c.black[i]), _mm_sub_ps(A, v))), zero);
            // 0 and 1 stay fixed, since v * (1 - v) vanishes there; 0.5 with factor 0.8 becomes
            // 0.5 + 0.8 * 0.25 = 0.7.
            if (doGamma[i])
                v = _mm_add_ps(v, _mm_mul_ps(_mm_mul_ps(splat(c.gamma[i]), v), _mm_sub_ps(one, v)));
            if (doLevel[i])
                v = _mm_min_ps(_mm_mul_ps(splat(c.gain[i]), v), one);
            ch[i] = v;
        }
        if (quads && n == 4)
        {
            // The alpha register holds the foreground's floats unchanged.
            IM_UltimatteUtil::storeQuad(res + size_t(x0) * 4, ch, stream);
            continue;
        }
        alignas(16) float out[3][4];
        for (int k = 0; k < 3; ++k)
            _mm_store_ps(out[k], ch[k]);
        for (int i = 0; i < n; ++i)
        {
            const size_t x = size_t(x0 + i) * step;
            res[x] = IM_UltimatteUtil::write<T>(out[0][i]);
            res[x + 1] = IM_UltimatteUtil::write<T>(out[1][i]);
            res[x + 2] = IM_UltimatteUtil::write<T>(out[2][i]);
            // Alpha and the further channels are copied as samples, without the trip through
            // float, so they keep their exact values.
            for (size_t k = 3; k < step; ++k)
                res[x + k] = fg[x + k];
        }
    }
}

} // namespace

// The band's lines of the foreground graded into the result.
struct IM_UltimatteCC::Graded
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const UltCCControls *controls = static_cast<const IM_UltimatteCC &>(op).myControls;
        if (!controls)
            return false;
        const IM_Img *result = band.getResult();
        // Judged by the size of the whole result and not of the band, so all bands of a run decide
        // alike.
        const bool stream = IM_UltimatteUtil::streams(uint64_t(result->getBytesPerRow()) * uint64_t(result->getHeight()));
        void *res;
        const void *fg;
        while (band.next(res, fg))
        {
            if (!fg || !res)
                return false;
            processLine<T>(*controls, band.getWidth(), band.getChannels(), fg, res, stream);
        }
        IM_UltimatteUtil::endStream();
        return true;
    }
};

IM_UltimatteCC::~IM_UltimatteCC() = default;

void
IM_UltimatteCC::prepareControls(UltCCControls &c) const
{
    for (int i = 0; i < NUM_CONTROLS; ++i)
        setControl(c, i, theControls[i].defaultValue);
    for (int i = 0; i < 3; ++i)
    {
        setControl(c, LEVEL + i, myLevel[i]);
        setControl(c, GAMMA + i, myGamma[i]);
        setControl(c, BLACK + i, myBlack[i]);
        setControl(c, SATURATION + i, mySaturation[i]);
    }
}

bool
IM_UltimatteCC::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.empty() ? nullptr : inputs[0];
    // A missing image fails without a message.
    if (!result || !fg)
        return false;
    // The kernel writes the foreground's channels into the result's pixels
    // and reads the foreground under the result's window.
    Rules rules;
    // processLine reads four components of each pixel whatever the count, so with fewer it would
    // reach into the next pixel.
    rules.minChannels = 4;
    rules.sourceRequired = true;
    rules.resultName = "Result";
    rules.sourceName = "Foreground";
    UltCCControls controls;
    prepareControls(controls);
    myControls = &controls;
    const bool ok = runLines(result, fg, rules, IM_DepthBands<Graded>::theBands);
    // The block is a local, so the pointer must not outlive this call; it is cleared after a
    // failed run too.
    myControls = nullptr;
    return ok;
}
