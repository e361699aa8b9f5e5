/*
 * Keys a foreground shot against a red, green or blue backing: it derives a matte from how far the
 * backing channel exceeds the other two, subtracts the backing colour in proportion and limits
 * what is left of it. execute turns the settings into one coefficient record on its stack and
 * publishes it through myControls. checkRun then checks the images and matches the optional
 * mattes, and the bands call processForeground row by row. During the run the bands only read the
 * coefficients and mattes, which are released once runLines has returned.
 */
#include "IM_Ultimatte.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UltimatteUtil.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

// The coefficients of one run of the screen keyer, derived from the
// settings before the bands start and only read by them.
struct UltPFControls
{
    int backing;    // 0 red, 1 green, 2 blue
    float color[3]; // the backing colour, each 0 to 1
    // Normalisers of the other channels' terms, of their density terms and
    // of the backing term.
    float N1, Q1, N2, Q2, Nb;
    // At most one of these differs from 1: a shadow noise R of 0.95 gives s1 = 0.95 and s2 = 1,
    // while 1.1 gives s1 = 1 and s2 = 0.9.
    float s1, s2;       // shadow-noise factors
    float K;            // matte density
    float g1, g2;       // black gloss and black gloss 2
    float density[3];   // per channel
    float c;            // clean up
    float cleanBalance; // 0 to 100
    float cd, cg;       // clean-up darkening and matte gain
    float L;            // level balance
    float R;            // shadow noise
    float W, Gy, Bb;    // white, gray and black balance
    float Ga, Gb;       // gate 1 and 3, gate 2
    float veil[3];      // per channel
};

namespace {

// The order matters twice: a value is also the row position in theControls, and the density and
// veil entries must run red, green, blue without gaps, because setControl subtracts the first to
// get the channel.
enum
{
    MATTE_DENSITY,
    BLACK_GLOSS,
    BLACK_GLOSS_2,
    DENSITY_RED,
    DENSITY_GREEN,
    DENSITY_BLUE,
    CLEAN_UP,
    CLEAN_UP_BALANCE,
    LEVEL_BALANCE,
    SHADOW_NOISE,
    WHITE_BALANCE,
    GRAY_BALANCE,
    BLACK_BALANCE,
    GATE_13,
    GATE_2,
    VEIL_RED,
    VEIL_GREEN,
    VEIL_BLUE,
    NUM_CONTROLS
};

struct ControlRow
{
    int index;
    float minimum, maximum, defaultValue;
};

// setControl looks up a row by position, so each row must stand at the place its own index names.
const ControlRow theControls[NUM_CONTROLS] = {
    {MATTE_DENSITY, 0, 100, 50},  {BLACK_GLOSS, 0, 100, 0},     {BLACK_GLOSS_2, 0, 100, 0},
    {DENSITY_RED, 0, 100, 100},   {DENSITY_GREEN, 0, 100, 100}, {DENSITY_BLUE, 0, 100, 100},
    {CLEAN_UP, 0, 100, 0},        {CLEAN_UP_BALANCE, 0, 100, 50}, {LEVEL_BALANCE, 0, 100, 50},
    {SHADOW_NOISE, 0, 100, 25},   {WHITE_BALANCE, 0, 100, 50},  {GRAY_BALANCE, 0, 100, 50},
    {BLACK_BALANCE, 0, 100, 50},  {GATE_13, 0, 100, 100},       {GATE_2, 0, 100, 0},
    {VEIL_RED, 0, 100, 50},       {VEIL_GREEN, 0, 100, 50},     {VEIL_BLUE, 0, 100, 50},
};

void
setControl(UltPFControls &c, int index, float value)
{
    // An unknown index is dropped here, which also leaves only the three veil entries for the
    // default case below.
    if (index < 0 || index >= NUM_CONTROLS)
        return;
    const ControlRow &row = theControls[index];
    const double v = IM_UltimatteUtil::clampControl(value, row.minimum, row.maximum);
    switch (index)
    {
    // Settings of 0 to 100 become factors: a matte density of 50 gives K = 1, and 100 gives 2.
    case MATTE_DENSITY: c.K = float(0.02 * v); break;
    case BLACK_GLOSS: c.g1 = float(0.002 * v); break;
    case BLACK_GLOSS_2: c.g2 = float(0.002 * v); break;
    case DENSITY_RED:
    case DENSITY_GREEN:
    case DENSITY_BLUE: c.density[index - DENSITY_RED] = float(0.01 * v); break;
    case CLEAN_UP: c.c = float(0.01 * v); break;
    case CLEAN_UP_BALANCE: c.cleanBalance = float(v); break;
    // Centred on 50, which gives a level gain of exactly 1; the ends give 0.75 and 1.25.
    case LEVEL_BALANCE: c.L = float(0.75 + 0.005 * v); break;
    case SHADOW_NOISE: c.R = float(0.9 + 0.002 * v); break;
    case WHITE_BALANCE: c.W = float(0.6 + 0.008 * v); break;
    // 50 gives 0, which turns the gray term off; the ends give -0.8 and 0.8. Black balance and
    // veil are centred in the same way with a range of -0.2 to 0.2.
    case GRAY_BALANCE: c.Gy = float(0.016 * v - 0.8); break;
    case BLACK_BALANCE: c.Bb = float(0.004 * v - 0.2); break;
    case GATE_13: c.Ga = float(0.01 * v); break;
    case GATE_2: c.Gb = float(0.01 * v); break;
    default: c.veil[index - VEIL_RED] = float(0.004 * v - 0.2); break;
    }
}

void
setPFBackingColor(UltPFControls &c, float r, float g, float b)
{
    c.color[0] = IM_UltimatteUtil::clampBacking(r);
    c.color[1] = IM_UltimatteUtil::clampBacking(g);
    c.color[2] = IM_UltimatteUtil::clampBacking(b);
    // Chosen from the clamped colour. updateNormalizers and processForeground use this index to
    // pick their channel roles, so the colour must be set before either runs.
    c.backing = IM_UltimatteUtil::getBackingIndex(c.color[0], c.color[1], c.color[2]);
}

inline float
reciprocalFloor(float x)
{
    // Limits the factor to 1000 when the backing hardly exceeds the other channels, or falls below
    // them. NaN fails the comparison and takes the floor too.
    return 1.0f / (x > 0.001f ? x : 0.001f);
}

// The normalisers: a pixel of exactly the backing colour gives the other
// channels' terms 1 / s1 and the backing term 1 / s2, so that shadow noise
// decides which terms have headroom above 1.
void
updateNormalizers(UltPFControls &c)
{
    c.s1 = 1.0f;
    c.s2 = 1.0f;
    if (c.R < 1.0f)
        c.s1 = c.R;
    else
        c.s2 = 2.0f - c.R;
    // roles[0] is the backing channel, roles[1] and roles[2] are the other two.
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const float kb = c.color[roles[0]], k1 = c.color[roles[1]], k2 = c.color[roles[2]];
    const float d1 = c.density[roles[1]], d2 = c.density[roles[2]];
    // The same formula as Bk in processForeground, applied to the backing colour itself. With kb =
    // 0.8, k1 = 0.2, K = 1, no gloss and s1 = 0.95, D is 0.8, N1 is 1 / (0.95 x 0.6) = 1.754 and
    // Nb is 1.25.
    const float D = std::max(kb - c.g2 * (1.0f - kb), 0.0f) - c.g1;
    c.N1 = reciprocalFloor(c.s1 * (D - c.K * k1));
    c.N2 = reciprocalFloor(c.s1 * (D - c.K * k2));
    c.Q1 = reciprocalFloor(c.s1 * (D - c.K * d1 * k1));
    c.Q2 = reciprocalFloor(c.s1 * (D - c.K * d2 * k2));
    c.Nb = reciprocalFloor(c.s2 * D);
}

void
update(UltPFControls &c)
{
    updateNormalizers(c);
    c.cd = 4.0f * c.c;
    c.cg = 3.0f * c.c;
    // The balance weakens one side and leaves the other whole. A clean up of 0.5 starts as cd = 2
    // and cg = 1.5; balance 75 halves cg to 0.75, balance 25 halves cd to 1 instead.
    if (c.cleanBalance > 50.0f)
        c.cg = c.cg * (100.0f - c.cleanBalance) / 50.0f;
    else if (c.cleanBalance < 50.0f)
        c.cd = c.cd * c.cleanBalance / 50.0f;
}

// A hold-out sample: integer levels read as 2 i / maximum, floats as they
// are.
inline float readHoldOut(uint8_t v) { return 2.0f * IMtoFloat(v); }
// The doubled scale lets a hold-out at the top level leave mattes up to 2 alone, while about half
// scale limits them to 1.
inline float readHoldOut(uint16_t v) { return 2.0f * IMtoFloat(v); }
inline float readHoldOut(float v) { return v; }

// One line of the keyer. Mattes that are absent have null lines.
struct PFLine
{
    int width;
    bool matteOnly;
    bool alpha; // write 1 - matte
    int fgChannels;
    const void *fg;
    int resChannels;
    void *res;
    int garbageChannels;
    const void *garbage; // at its channel
    int holdChannels;
    const void *hold; // at its channel
    bool stream;      // streaming stores for float quads
};

inline __m128 splat(float v) { return _mm_set1_ps(v); }
// The order of the operands matters: _mm_max_ps returns its second one when either is NaN, so v
// must come first.
inline __m128 positive(__m128 v) { return _mm_max_ps(v, _mm_setzero_ps()); } // NaN gives 0
inline __m128 clamp01(__m128 v) { return _mm_min_ps(positive(v), splat(1.0f)); }
// Each lane of the mask must be all ones or all zeros, as the SSE comparisons produce.
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// The pixels of a line four at a time: their channels gathered as
// fractions, the arithmetic done on the four side by side, the results
// scattered back. An absent garbage matte reads as 0, which changes
// nothing; an absent hold-out as 2, the limit of the matte at every depth.
template <typename T>
void
processForeground(const UltPFControls &c, const PFLine &line)
{
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const int b = roles[0], o1 = roles[1], o2 = roles[2];
    const __m128 one = splat(1.0f);
    const __m128 g1 = splat(c.g1), g2 = splat(c.g2), K = splat(c.K);
    const __m128 N1 = splat(c.N1), N2 = splat(c.N2), Q1 = splat(c.Q1), Q2 = splat(c.Q2), Nb = splat(c.Nb);
    const __m128 d1 = splat(c.K * c.density[o1]), d2 = splat(c.K * c.density[o2]);
    // The veil shifts the colour that will be subtracted: a backing channel of 0.8 with veil 0.2
    // removes only 0.6 at full matte and leaves more of the channel in place.
    const __m128 rb = splat(c.color[b] - c.veil[b]), r1 = splat(c.color[o1] - c.veil[o1]);
    const __m128 r2 = splat(c.color[o2] - c.veil[o2]);
    const __m128 gain = splat(c.L + c.cg), Bb = splat(c.Bb), Gy = splat(c.Gy), W = splat(c.W);
    const __m128 Ga = splat(c.Ga), Gb = splat(c.Gb), notGa = splat(1.0f - c.Ga), cd = splat(c.cd);
    const T *fg = static_cast<const T *>(line.fg);
    T *res = static_cast<T *>(line.res);
    const T *garbage = static_cast<const T *>(line.garbage);
    const T *hold = static_cast<const T *>(line.hold);
    const size_t fgStep = size_t(line.fgChannels), resStep = size_t(line.resChannels);
    const size_t gStep = size_t(line.garbageChannels), hStep = size_t(line.holdChannels);
    // Float pixels of four channels move as whole registers.
    const bool quads = std::is_same<T, float>::value && fgStep == 4;
    const bool stream = line.stream;

    for (int x0 = 0; x0 < line.width; x0 += 4)
    {
        // The last group may be short: a width of 6 runs as 4 and then 2. Unused lanes keep the
        // initial values below, are computed along and never written.
        const int n = std::min(4, line.width - x0);
        alignas(16) float pb[4] = {0, 0, 0, 0}, p1[4] = {0, 0, 0, 0}, p2[4] = {0, 0, 0, 0};
        alignas(16) float gv[4] = {0, 0, 0, 0}, hv[4] = {2, 2, 2, 2};
        __m128 Pb, P1, P2;
        // A register load takes 16 floats, so a short group must go pixel by pixel or it would
        // read past the row.
        if (quads && n == 4)
        {
            __m128 ch[4];
            IM_UltimatteUtil::loadQuad(fg + size_t(x0) * 4, ch);
            Pb = ch[b], P1 = ch[o1], P2 = ch[o2];
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const T *px = fg + size_t(x0 + i) * fgStep;
                pb[i] = IM_UltimatteUtil::read(px[b]);
                p1[i] = IM_UltimatteUtil::read(px[o1]);
                p2[i] = IM_UltimatteUtil::read(px[o2]);
            }
            Pb = _mm_load_ps(pb), P1 = _mm_load_ps(p1), P2 = _mm_load_ps(p2);
        }
        for (int i = 0; i < n && (garbage || hold); ++i)
        {
            const size_t x = size_t(x0 + i);
            if (garbage)
                gv[i] = IM_UltimatteUtil::read(garbage[x * gStep]);
            if (hold)
                hv[i] = readHoldOut(hold[x * hStep]);
        }
        const __m128 G = _mm_load_ps(gv), H = _mm_load_ps(hv);

        // Black gloss 2 lowers dark backing values most: at g2 = 0.1 a value of 0.5 becomes 0.45,
        // while 1 stays 1.
        const __m128 Bg = positive(_mm_sub_ps(Pb, _mm_mul_ps(g2, _mm_sub_ps(one, Pb))));
        const __m128 Bk = _mm_sub_ps(Bg, g1);
        const __m128 a1 = _mm_mul_ps(N1, _mm_sub_ps(Bk, _mm_mul_ps(K, P1)));
        const __m128 a2 = _mm_mul_ps(N2, _mm_sub_ps(Bk, _mm_mul_ps(K, P2)));
        const __m128 e1 = _mm_mul_ps(Q1, _mm_sub_ps(Bk, _mm_mul_ps(d1, P1)));
        const __m128 e2 = _mm_mul_ps(Q2, _mm_sub_ps(Bk, _mm_mul_ps(d2, P2)));
        const __m128 g = _mm_mul_ps(Nb, Bk);
        // The matte is the least of the backing term, the larger of a1 and a2, and both density
        // terms. At densities of 100 the e terms equal the a terms, so the smaller of a1 and a2
        // counts. With the factors worked out in updateNormalizers and both others 0.2 in the
        // backing, a pixel of Pb 0.5, P1 0.2, P2 0.4 has a1 = 0.526, a2 = 0.175 and g = 0.625, so
        // E is 0.175.
        __m128 E = positive(_mm_min_ps(g, _mm_min_ps(_mm_max_ps(a1, a2), _mm_min_ps(e1, e2))));
        // With H as the first operand a NaN hold-out sample leaves E unchanged, since _mm_min_ps
        // then returns the second.
        E = _mm_min_ps(H, E);
        // Gain and garbage matte affect only the written matte A. The colour steps below keep
        // using E, so raising the gain does not subtract more backing.
        __m128 A = _mm_max_ps(_mm_mul_ps(E, gain), G);

        alignas(16) float out[4][4];
        if (line.matteOnly)
        {
            A = clamp01(A);
            _mm_store_ps(out[3], line.alpha ? _mm_sub_ps(one, A) : A);
            // The result has a single channel here, so only the matte is stored and the colour
            // arithmetic is skipped.
            for (int i = 0; i < n; ++i)
                res[size_t(x0 + i) * resStep] = IM_UltimatteUtil::write<T>(out[3][i]);
            continue;
        }

        // Removes the backing's share from each channel: where E is 1 and the veils are 0, a pixel
        // of the backing colour becomes 0. E can exceed 1, hence the floor at 0.
        __m128 F1 = positive(_mm_sub_ps(P1, _mm_mul_ps(r1, E)));
        __m128 F2 = positive(_mm_sub_ps(P2, _mm_mul_ps(r2, E)));
        __m128 Fb = positive(_mm_sub_ps(Bg, _mm_mul_ps(rb, E)));
        // The black term fades as Fb and E together approach 1, so it acts mostly on dark, opaque
        // areas.
        const __m128 T0 = _mm_add_ps(Fb, _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(one, Fb), E), Bb));
        // The gray term is 0 at T0 = 0 and T0 = 1 and strongest between them: at 0.5 it adds a
        // quarter of Gy.
        const __m128 U = _mm_add_ps(T0, _mm_mul_ps(_mm_mul_ps(T0, _mm_sub_ps(one, T0)), Gy));
        // Gate: towards the first other channel when it is the larger (gate
        // 2), else from the first towards the second and beyond (gate 1
        // and 3).
        const __m128 sLow = _mm_add_ps(F2, _mm_mul_ps(Gb, _mm_sub_ps(F1, F2)));
        // Equals F1 + 2 Ga (F2 - F1): with F1 = 0.2 and F2 = 0.5, Ga = 0 gives 0.2, 0.5 gives 0.5
        // and 1 gives 0.8. Both branches agree when F1 equals F2, so there is no jump between
        // them.
        const __m128 sHigh = _mm_add_ps(_mm_add_ps(_mm_mul_ps(notGa, F1), _mm_mul_ps(Ga, F2)),
                                        _mm_mul_ps(Ga, _mm_sub_ps(F2, F1)));
        const __m128 S = select(_mm_cmpgt_ps(F2, F1), sHigh, sLow);
        // V is the excess of the balanced backing channel over the limit S. With neutral balances
        // U x W is just Fb, so Fb = 0.9 and S = 0.8 give V = 0.1 and the channel drops to 0.8.
        const __m128 V = positive(_mm_sub_ps(_mm_mul_ps(U, W), S));
        Fb = positive(_mm_sub_ps(Fb, V));
        // One factor for all three colours keeps their ratios: clean up darkens by the matte, so E
        // = 0.2 and cd = 2 leave 0.6, and a garbage matte of 1 blacks the pixel out.
        const __m128 C = _mm_mul_ps(positive(_mm_sub_ps(one, _mm_mul_ps(E, cd))), _mm_sub_ps(one, G));
        F1 = clamp01(_mm_mul_ps(F1, C));
        F2 = clamp01(_mm_mul_ps(F2, C));
        Fb = clamp01(_mm_mul_ps(Fb, C));
        A = clamp01(A);
        // Inverted only after the clamp, so the alpha stays within 0 to 1 as well.
        A = line.alpha ? _mm_sub_ps(one, A) : A;
        if (quads && n == 4 && resStep == 4)
        {
            __m128 ch[4];
            ch[o1] = F1, ch[o2] = F2, ch[b] = Fb, ch[3] = A;
            IM_UltimatteUtil::storeQuad(res + size_t(x0) * 4, ch, stream);
            continue;
        }
        // The arrays are indexed by channel rather than role, which puts the colours back in red,
        // green, blue order whatever the backing is.
        _mm_store_ps(out[o1], F1);
        _mm_store_ps(out[o2], F2);
        _mm_store_ps(out[b], Fb);
        _mm_store_ps(out[3], A);
        for (int i = 0; i < n; ++i)
        {
            T *px = res + size_t(x0 + i) * resStep;
            px[0] = IM_UltimatteUtil::write<T>(out[0][i]);
            px[1] = IM_UltimatteUtil::write<T>(out[1][i]);
            px[2] = IM_UltimatteUtil::write<T>(out[2][i]);
            px[3] = IM_UltimatteUtil::write<T>(out[3][i]);
        }
    }
}

// The line address of a matte at its channel.
const void *
matteLine(const IM_Img *matte, int y, int channel)
{
    if (!matte)
        return nullptr;
    const char *p = static_cast<const char *>(matte->getLineAddr(y));
    // The channel offset is in bytes, hence the char pointer. Null can mean no matte or no line,
    // and the caller has to tell the two apart.
    return p ? p + size_t(channel) * size_t(matte->getBytesPerChannel()) : nullptr;
}

// A matte's channel kept within its channels.
int
clampChannel(const IM_Img *matte, int channel)
{
    if (!matte)
        return 0;
    // On a four-channel matte a setting of 7 selects channel 3 and -1 selects channel 0.
    return std::min(std::max(channel, 0), matte->getChannels() - 1);
}

} // namespace

// The band's lines of the foreground keyed into the result, with the
// mattes' lines at the same places.
struct IM_Ultimatte::Keyed
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &keyer = static_cast<const IM_Ultimatte &>(op);
        // The coefficients are published only while execute runs; without them there is nothing to
        // key with.
        if (!keyer.myControls)
            return false;
        const IM_Img *result = band.getResult(), *fg = band.getSource();
        const IM_Img *garbage = keyer.myGarbageMatte, *hold = keyer.myHoldOut;
        const int garbageChannel = clampChannel(garbage, keyer.myGarbageMatteChannel);
        const int holdChannel = clampChannel(hold, keyer.myHoldOutChannel);

        PFLine line;
        line.width = result->getWidth();
        line.matteOnly = result->getChannels() == 1;
        line.alpha = !keyer.myInvertMatte;
        // Used as the step between pixels; the keyer works from the first three channels and
        // ignores a fourth.
        line.fgChannels = fg->getChannels();
        line.resChannels = result->getChannels();
        line.garbageChannels = garbage ? garbage->getChannels() : 0;
        line.holdChannels = hold ? hold->getChannels() : 0;
        // Judged by the size of the whole result, so every band makes the same choice. The factors
        // are widened before the product to keep it from overflowing int.
        line.stream = IM_UltimatteUtil::streams(uint64_t(result->getBytesPerRow()) * uint64_t(result->getHeight()));
        int y;
        while (band.next(y))
        {
            line.fg = fg->getLineAddr(y);
            line.res = band.getResult()->getLineAddr(y);
            if (!line.fg || !line.res)
                return false;
            line.garbage = matteLine(garbage, y, garbageChannel);
            line.hold = matteLine(hold, y, holdChannel);
            // A matte that was given but yields no line fails the band; processForeground would
            // otherwise take the null line for an absent matte.
            if ((garbage && !line.garbage) || (hold && !line.hold))
                return false;
            processForeground<T>(*keyer.myControls, line);
        }
        IM_UltimatteUtil::endStream();
        return true;
    }
};

IM_Ultimatte::~IM_Ultimatte() = default;

bool
IM_Ultimatte::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    // The matte alone needs one channel; otherwise up to three channels are raised to four,
    // leaving room for the matte after the colours.
    if (myMatteOnly)
        result.setChannels(1);
    else if (result.getChannels() <= 3)
        result.setChannels(4);
    result.setWindow(inputDescs[0].getWindow());
    // The backing has been subtracted from the colours in proportion to the matte, so they are not
    // to be multiplied by it again.
    result.setPremultiplied(1);
    return true;
}

bool
IM_Ultimatte::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules rules;
    rules.sourceRequired = true;
    rules.resultName = "Result";
    rules.sourceName = "Foreground";
    // The result has its own channels (checkRun).
    rules.sameChannels = false;
    UltPFControls controls;
    prepareControls(controls);
    // Must be set before runLines, because checkRun reads both inputs to match them with the
    // result.
    myGarbageInput = inputs.size() > 1 ? inputs[1] : nullptr;
    myHoldInput = inputs.size() > 2 ? inputs[2] : nullptr;
    myControls = &controls;
    const bool ok = runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                             IM_DepthBands<Keyed>::theBands);
    // The record lives on this stack frame, so the pointer is cleared before it can dangle. The
    // mattes are released whether or not the run succeeded.
    myControls = nullptr;
    releaseBeside(myGarbageInput, myGarbageMatte);
    releaseBeside(myHoldInput, myHoldOut);
    myGarbageInput = nullptr;
    myHoldInput = nullptr;
    return ok;
}

bool
IM_Ultimatte::checkRun(const IM_Img &result, const IM_Img &source)
{
    const int wanted = myMatteOnly ? 1 : 4;
    // The conditions stop at the first failure, so no matte is matched until both channel counts
    // have passed.
    return checkChannelCount("Result", &result, wanted, wanted) &&
           checkChannelCount("Foreground", &source, 3) &&
           matchBeside(result, myGarbageInput, "Result", "Garbage Matte", myGarbageMatte) &&
           matchBeside(result, myHoldInput, "Result", "Hold Out", myHoldOut);
}

void
IM_Ultimatte::prepareControls(UltPFControls &c) const
{
    // Defaults go in first, so a control without a setting applied below would still have a
    // defined coefficient.
    for (const ControlRow &row : theControls)
        setControl(c, row.index, row.defaultValue);
    setPFBackingColor(c, myBackingColor[0], myBackingColor[1], myBackingColor[2]);
    setControl(c, MATTE_DENSITY, myMatteDensity);
    setControl(c, BLACK_GLOSS, myBlackGloss);
    setControl(c, BLACK_GLOSS_2, myBlackGloss2);
    setControl(c, SHADOW_NOISE, myShadowNoise);
    for (int i = 0; i < 3; ++i)
        setControl(c, DENSITY_RED + i, myDensity[i]);
    setControl(c, CLEAN_UP, myCleanUp);
    setControl(c, CLEAN_UP_BALANCE, myCleanUpBalance);
    setControl(c, LEVEL_BALANCE, myLevelBalance);
    setControl(c, WHITE_BALANCE, myWhiteBalance);
    setControl(c, GRAY_BALANCE, myGrayBalance);
    setControl(c, BLACK_BALANCE, myBlackBalance);
    setControl(c, GATE_13, myGate13);
    setControl(c, GATE_2, myGate2);
    for (int i = 0; i < 3; ++i)
        setControl(c, VEIL_RED + i, myVeil[i]);
    // Has to come last: the normalisers and clean-up factors are derived from the colour and the
    // controls set above.
    update(c);
}
