/*
 * Keys a foreground with a matte over a background, one row per call, in four stages that pass
 * rows on through D, S and T. compositeRow fills D and marks matte edges in S, verticalEdges
 * compares rows of D and completes S, smoothRow blurs the marked pixels of S into T, and finishRow
 * blends rows of T into the result. The fourth component of S and T carries the mark: 0 none, 1
 * correction, 2 fine, 3 vertical. Rows above and below must have passed the earlier stage before
 * verticalEdges or finishRow combines them.
 */
#include "IM_UltimatteAERows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace {

// {index, minimum, maximum, default} of each control.
const float theControlTable[IM_UltimatteAERows::NUM_CONTROLS][4] = {
    {0, 0, 100, 0},  {1, 3, 9, 5},  {2, 3, 9, 5},  {3, 0, 100, 0}, {4, 0, 100, 0}, {5, 0, 100, 50},
    {6, 0, 1, 0},    {7, 0, 1, 1},  {8, 0, 1, 1},  {9, 0, 1, 1},   {10, 0, 1, 1},  {11, 0, 1, 1},
    {12, 0, 1, 1},   {13, 0, 1, 1}, {14, 0, 1, 0}, {15, 0, 1, 0},
};

// The order must match the controls from OVERLAY_ON on, because setControl stores a switch at
// index - OVERLAY_ON: INTERLACE is 14 - 6 = 8, which is SW_INTERLACE.
enum
{
    SW_OVERLAY = 0,
    SW_CORRECT,
    SW_H_CORRECT,
    SW_H_FINE,
    SW_V_CORRECT,
    SW_SMOOTH,
    SW_H_SMOOTH,
    SW_V_SMOOTH,
    SW_INTERLACE,
    SW_INVERT
};

// A computed value as a sample: integers truncated toward zero and kept
// inside [0, max] (NaN gives 0); floats stored as computed.
template <typename T>
inline T
toPixel(double v, double max)
{
    if (std::is_same<T, float>::value)
        return T(v);
    if (!(v > 0.0))
        return T(0);
    if (v >= max)
        return T(max);
    return T(v);
}

// The matte factor of a sample: the table entry for integers, the value
// itself for floats.
inline float factor(const float *, float v) { return v; }
inline float factor(const float *table, uint8_t v) { return table[v]; }
inline float factor(const float *table, uint16_t v) { return table[v]; }

// A mark or a count as an integer (a float one rounded toward zero).
template <typename T> inline long markOf(T v) { return long(v); }

// The median of three: p and r, put in order, bound q. For 9, 5, 2 the first branch gives max(2,
// min(9, 5)) = 5.
template <typename T>
inline T
med(T p, T q, T r)
{
    if (p > r)
        return std::max(r, std::min(p, q));
    return std::min(r, std::max(p, q));
}

// Four colour components and the auxiliary one per ring pixel.
const int RING = 4;

} // namespace

UltAEControls *
IM_UltimatteAERows::createControls(int maxValue)
{
    UltAEControls *k = static_cast<UltAEControls *>(std::calloc(1, sizeof(UltAEControls)));
    if (!k)
        return nullptr;
    for (int i = 0; i < NUM_CONTROLS; ++i)
        setControl(k, i, theControlTable[i][3]);
    k->myOverlayColor[0] = 1;
    k->myOverlayColor[1] = 0;
    k->myOverlayColor[2] = 0;
    const int count = maxValue + 1;
    k->myNormTable = static_cast<float *>(std::calloc(size_t(count), sizeof(float)));
    if (!k->myNormTable)
    {
        std::free(k);
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        k->myNormTable[i] = float((long double)i / (long double)(count - 1));
    k->myMaxValue = uint16_t(maxValue);
    return k;
}

void
IM_UltimatteAERows::freeControls(UltAEControls *k)
{
    if (!k)
        return;
    std::free(k->myNormTable);
    std::free(k);
}

void
IM_UltimatteAERows::setControl(UltAEControls *k, int index, float value)
{
    if (index < 0 || index >= NUM_CONTROLS)
        return;
    const float lo = theControlTable[index][1], hi = theControlTable[index][2];
    float v = value;
    if (std::isnan(v) || v < lo)
        v = lo;
    else if (v > hi)
        v = hi;
    const long double x = v;
    switch (index)
    {
    case POSITION:
        k->myPosition = float(x / 200);
        break;
    case WIDTH:
        // The width is cut to a whole number first: 5 gives half 2, fine half 3 and 2 rows, while
        // 9 gives half 4 and still 2 rows, because verticalEdges has just two rows on either side
        // of its centre.
        k->myWidth = int(v);
        k->myWidthHalf = short((k->myWidth - 1) / 2);
        k->myFineHalf = short(k->myWidthHalf + 1);
        k->myVWidthRows = short(std::min<int>(k->myWidthHalf, 2));
        break;
    case CORRECTION:
        k->myCorrection = int(v);
        k->myCorrectHalf = short((k->myCorrection - 1) / 2);
        k->myFineSpacing = 1;
        k->myVCorrectRows = short(std::min<int>(k->myCorrectHalf, 2));
        break;
    case SMOOTH_H:
        k->mySmoothH = v;
        // Two side weights and the centre weight add up to 1, apart from rounding, so smoothing
        // does not scale the brightness; 100 gives 0.25, 0.5, 0.25.
        k->mySideWeightH = float(x / 400);
        k->myCentreWeightH = float(1 - x / 200);
        break;
    case SMOOTH_V:
        k->mySmoothV = v;
        k->mySideWeightV = float(x / 400);
        k->myCentreWeightV = float(1 - x / 200);
        break;
    case TRANSPARENCY:
        k->myTransparency = float(x / 100);
        break;
    default:
        k->mySwitches[index - OVERLAY_ON] = int(v);
        break;
    }
}

template <typename T>
void
IM_UltimatteAERows::compositeRow(const UltAEControls &k, int w, const T *fg, int fgChannels,
                                 const T *bg, int bgChannels, T *d, T *s, bool leftBorder,
                                 bool rightBorder)
{
    const double max = k.myMaxValue;
    // A matte at or above thr counts as inside. Position 0 puts it at the maximum, position 100 at
    // half of that, 127.5 for 8 bits.
    const double thr = max * (1.0 - double(k.myPosition));
    const size_t fs = size_t(fgChannels), bs = size_t(bgChannels);
    const int e = k.myCorrectHalf, h = k.myWidthHalf, h1 = k.myFineHalf;
    const bool correctH = k.mySwitches[SW_CORRECT] && k.mySwitches[SW_H_CORRECT];
    const bool correctFine = k.mySwitches[SW_CORRECT] && k.mySwitches[SW_H_FINE];
    auto matte = [&](int x) { return fg[ptrdiff_t(x) * ptrdiff_t(fs) + 3]; };
    auto straddles = [&](T a, T b) { return (double(a) >= thr) != (double(b) >= thr); };

    // Every mark of the row starts at 0.
    for (int x = 0; x < w; ++x)
        s[x * RING + 3] = T(0);

    // Composite and crossing count.
    const int xs = leftBorder ? 0 : -MARGIN, xe = rightBorder ? w - 1 : w + MARGIN - 1;
    // count adds up matte crossings that lie close together, and n is how many more pixels it
    // survives without a new one. With e = 2 a crossing sets n to 5, so a second one up to 6
    // pixels later raises count to 2; without one, that sixth pixel sets it back to 0.
    T count = T(0);
    int n = 0;
    for (int x = xs; x <= xe; ++x)
    {
        const T *f = fg + ptrdiff_t(x) * ptrdiff_t(fs);
        T *px = d + ptrdiff_t(x) * RING;
        if (bg)
        {
            const T *b = bg + ptrdiff_t(x) * ptrdiff_t(bs);
            const double o = float(1.0f - factor(k.myNormTable, f[3]));
            for (int c = 0; c < 3; ++c)
            {
                // The foreground is added unweighted, so it must already be multiplied by its
                // matte. In 8 bits, 100 with matte 51 over 200 gives 100 + 0.8 * 200 = 260, cut to
                // 255.
                double v = double(f[c]) + o * double(b[c]);
                if (!(v < max))
                    v = max;
                px[c] = toPixel<T>(v, max);
            }
        }
        else
        {
            px[0] = f[0];
            px[1] = f[1];
            px[2] = f[2];
        }
        if (x > xs)
        {
            if (straddles(f[3 - ptrdiff_t(fs)], f[3]))
            {
                count = T(count + T(1));
                n = 2 * e + 1;
            }
            else if (n > 0)
                --n;
            else
                count = T(0);
        }
        px[3] = count;
    }

    // Correction pass: marks 1 outside thin structures, medians kept in S
    // until the whole row is scanned.
    const int l1 = std::max(h, e);
    // At a border the scan stops l1 columns short, so that x - l1 and x + l1 stay in the row;
    // elsewhere it reads into the margin, as h and e are at most 4. A row too narrow for this
    // leaves the loop empty.
    const int c0 = leftBorder ? l1 : 0, c1 = rightBorder ? w - 1 - l1 : w - 1;
    for (int x = c0; x <= c1; ++x)
    {
        T *m = s + ptrdiff_t(x) * RING;
        m[3] = T(0);
        // The count read e columns ahead covers the crossings around x: 2 or more means a thin
        // structure, which a median could erase, so it stays unmarked here.
        if (markOf(d[(x + e) * RING + 3]) <= 1 && straddles(matte(x - h), matte(x + h)))
        {
            // The mark is set even with the correction switched off, since smoothing and overlay
            // depend on it.
            m[3] = T(1);
            if (correctH)
                for (int c = 0; c < 3; ++c)
                    m[c] = med(d[(x - e) * RING + c], d[x * RING + c], d[(x + e) * RING + c]);
        }
    }
    if (correctH)
        for (int x = c0; x <= c1; ++x)
            if (markOf(s[x * RING + 3]) == 1)
                for (int c = 0; c < 3; ++c)
                    d[x * RING + c] = s[x * RING + c];

    // Fine pass; from here on D's auxiliary component is the matte.
    for (int x = 0; x < w; ++x)
        d[x * RING + 3] = matte(x);
    const int l2 = std::max(h1, e);
    const int f0 = leftBorder ? l2 : 0, f1 = rightBorder ? w - 1 - l2 : w - 1;
    for (int x = f0; x <= f1; ++x)
    {
        if (!straddles(matte(x - h1), matte(x + h1)))
            continue;
        T *m = s + ptrdiff_t(x) * RING;
        // Replaces a mark of 1. There is no test of the crossing count, so thin structures can be
        // marked here too.
        m[3] = T(2);
        if (correctFine)
            for (int c = 0; c < 3; ++c)
                m[c] = med(d[(x - 1) * RING + c], d[x * RING + c], d[(x + 1) * RING + c]);
    }
    if (correctFine)
        for (int x = f0; x <= f1; ++x)
            if (markOf(s[x * RING + 3]) == 2)
                for (int c = 0; c < 3; ++c)
                    d[x * RING + c] = s[x * RING + c];
}

template <typename T>
void
IM_UltimatteAERows::verticalEdges(const UltAEControls &k, int w, T *const d[5], T *s)
{
    const double thr = double(k.myMaxValue) * (1.0 - double(k.myPosition));
    const bool interlace = k.mySwitches[SW_INTERLACE] != 0;
    const bool correctV = k.mySwitches[SW_CORRECT] && k.mySwitches[SW_V_CORRECT];
    // Rows 0 and 4 lie two lines from the centre, which in interlaced material is the same field;
    // rows 1 and 3 serve a half width of 1 without interlace.
    const T *ta = (k.myVWidthRows > 1 || interlace) ? d[0] : d[1];
    const T *tb = (k.myVWidthRows > 1 || interlace) ? d[4] : d[3];
    const T *ma = (k.myVCorrectRows > 1 || interlace) ? d[0] : d[1];
    const T *mb = (k.myVCorrectRows > 1 || interlace) ? d[4] : d[3];
    const T *centre = d[2];
    for (int x = 0; x < w; ++x)
    {
        const int i = x * RING;
        T *m = s + i;
        if ((double(ta[i + 3]) >= thr) != (double(tb[i + 3]) >= thr))
        {
            m[3] = T(3);
            if (correctV)
            {
                for (int c = 0; c < 3; ++c)
                    m[c] = med(ma[i + c], mb[i + c], centre[i + c]);
                continue;
            }
        }
        // Pixels without a vertical median take their colour from D, which replaces any median
        // compositeRow left in S, while their mark stays. smoothRow relies on finding a full
        // colour in each pixel.
        m[0] = centre[i];
        m[1] = centre[i + 1];
        m[2] = centre[i + 2];
    }
}

template <typename T>
void
IM_UltimatteAERows::smoothRow(const UltAEControls &k, int w, T *t, const T *s, bool leftBorder,
                              bool rightBorder)
{
    int x0 = 0, x1 = w - 1;
    // The outermost pixel has no neighbour to blend with, so it is copied with its mark. Without
    // the flag, s must hold valid colours one column beyond the row.
    if (leftBorder)
    {
        for (int c = 0; c < RING; ++c)
            t[c] = s[c];
        x0 = 1;
    }
    if (rightBorder)
    {
        for (int c = 0; c < RING; ++c)
            t[(w - 1) * RING + c] = s[(w - 1) * RING + c];
        x1 = w - 2;
    }
    const double max = k.myMaxValue;
    const bool on = k.mySwitches[SW_SMOOTH] && k.mySwitches[SW_H_SMOOTH] && k.mySideWeightH != 0.0f;
    const double side = k.mySideWeightH, centre = k.myCentreWeightH;
    for (int x = x0; x <= x1; ++x)
    {
        const T *p = s + ptrdiff_t(x) * RING;
        T *q = t + ptrdiff_t(x) * RING;
        if (on && markOf(p[3]) != 0)
        {
            // Neighbours come from s and not from t, so a smoothed value does not feed into the
            // next pixel. At smoothing 100, integer samples 10, 20, 200 give 2.5 + 10 + 50 = 62.5,
            // stored as 62.
            for (int c = 0; c < 3; ++c)
                q[c] = toPixel<T>(side * double(p[c - RING]) + centre * double(p[c]) +
                                      side * double(p[c + RING]),
                                  max);
        }
        else
        {
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
        q[3] = p[3];
    }
}

template <typename T>
void
IM_UltimatteAERows::finishRow(const UltAEControls &k, int w, T *result, int resultChannels,
                              const T *bg, int bgChannels, T *const t[5], const T *garbage,
                              int garbageStep)
{
    const double max = k.myMaxValue;
    const float tr = k.myTransparency;
    const double keep = float(1.0f - tr);
    const bool vSmooth = k.mySwitches[SW_SMOOTH] && k.mySwitches[SW_V_SMOOTH] && k.mySmoothV != 0.0f;
    const bool interlace = k.mySwitches[SW_INTERLACE] != 0;
    const bool overlay = k.mySwitches[SW_OVERLAY] != 0;
    const bool invert = k.mySwitches[SW_INVERT] != 0;
    const double side = k.mySideWeightV, centre = k.myCentreWeightV;
    double ov[3];
    // The overlay's share is the same for each pixel. Full red at transparency 0.5 gives 127.5,
    // stored as 127 in 8 bits, and a red of 200 then becomes 100 + 127 = 227.
    for (int c = 0; c < 3; ++c)
        ov[c] = double(toPixel<T>(max * double(k.myOverlayColor[c]) * double(tr), max));
    const T *first = interlace ? t[0] : t[1];
    const T *second = interlace ? t[4] : t[3];
    const T *mid = t[2];
    const size_t rs = size_t(resultChannels), bs = size_t(bgChannels), gs = size_t(garbageStep);
    const int outChannels = resultChannels < 4 ? resultChannels : 4;
    for (int x = 0; x < w; ++x)
    {
        const int i = x * RING;
        const long mark = markOf(mid[i + 3]);
        T out[4];
        if (mark != 0 && vSmooth)
            for (int c = 0; c < 3; ++c)
                out[c] = toPixel<T>(side * double(first[i + c]) + centre * double(mid[i + c]) +
                                        side * double(second[i + c]),
                                    max);
        else
            for (int c = 0; c < 3; ++c)
                out[c] = mid[i + c];
        // Without invert the unmarked pixels are tinted, which leaves the edges in their own
        // colour; with invert the marked ones are.
        if (overlay && ((mark == 0) != invert))
            for (int c = 0; c < 3; ++c)
                out[c] = toPixel<T>(keep * double(out[c]) + ov[c], max);
        if (garbage)
        {
            const T g = garbage[size_t(x) * gs];
            if (g != T(0))
            {
                // A garbage row needs a background row beside it, as bg is read here. A sample at
                // the maximum gives the background alone; in 8 bits, 51 with background 200 and
                // colour 100 gives 0.2 * 200 + 0.8 * 100 = 120.
                const float F = factor(k.myNormTable, g);
                const double rest = float(1.0f - F);
                const T *b = bg + size_t(x) * bs;
                for (int c = 0; c < 3; ++c)
                    out[c] = toPixel<T>(double(F) * double(b[c]) + rest * double(out[c]), max);
            }
        }
        out[3] = T(max);
        T *r = result + size_t(x) * rs;
        for (int c = 0; c < outChannels; ++c)
            r[c] = out[c];
    }
}

#define IM_ULT_AE_INSTANCE(T)                                                                      \
    template void IM_UltimatteAERows::compositeRow<T>(const UltAEControls &, int, const T *, int,  \
                                                      const T *, int, T *, T *, bool, bool);       \
    template void IM_UltimatteAERows::verticalEdges<T>(const UltAEControls &, int, T *const[5],    \
                                                       T *);                                       \
    template void IM_UltimatteAERows::smoothRow<T>(const UltAEControls &, int, T *, const T *,     \
                                                   bool, bool);                                    \
    template void IM_UltimatteAERows::finishRow<T>(const UltAEControls &, int, T *, int,           \
                                                   const T *, int, T *const[5], const T *, int);

// The templates are defined in this file, so a sample type used elsewhere must be instantiated
// here; a new type also needs a factor overload.
IM_ULT_AE_INSTANCE(uint8_t)
IM_ULT_AE_INSTANCE(uint16_t)
IM_ULT_AE_INSTANCE(float)
