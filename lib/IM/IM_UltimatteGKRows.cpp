/*
 * Holds the per-line arithmetic of the screen smoothing, free of images and threads. Controls are
 * created with defaults, set one by one, and completed by updateGains, whose gains classifyLine
 * uses to turn each pixel into a matte and then a class. filterLine packs the classes around a
 * pixel into a 25-bit mask, picks the window shape to average by comparing masks, and writes the
 * mean or the untouched pixel. Integer samples are scaled through a table for classing but
 * averaged as they are.
 */
#include "IM_UltimatteGKRows.h"

#include "IM_UltimatteUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace {

// {index, minimum, maximum, default} of each control; indices 6 and 7 are
// not used.
struct ControlRow
{
    int index;
    float lo, hi, def;
};
const ControlRow theControls[] = {
    {0, 0, 100, 50}, {1, 0, 100, 0}, {2, 0, 100, 25}, {3, 0, 100, 0},
    {4, 0, 100, 0},  {5, 0, 100, 0}, {8, 0, 1, 0},
};

// Returns null for an index without a row, which makes setControl ignore it.
const ControlRow *
findControl(int index)
{
    for (const ControlRow &row : theControls)
        if (row.index == index)
            return &row;
    return nullptr;
}

// Overloads pick the scaling by sample type: a float is used as it is and the table is not read,
// while integers index the table directly, so it must have an entry for each value a sample can
// take.
inline float valueOf(const float *, float v) { return v; }
inline float valueOf(const float *table, uint8_t v) { return table[v]; }
inline float valueOf(const float *table, uint16_t v) { return table[v]; }

// The shapes as row and column bounds of the window.
struct Shape
{
    int r0, r1, c0, c1;
};
// In order of falling size: 25, 9, 5, 5, 3 and 3 pixels. filterLine takes the first shape that
// fits, so the order makes it the largest, and it treats entries 0 and 3 specially by index;
// reordering the table would break both.
const Shape theShapes[6] = {{0, 4, 0, 4}, {1, 3, 1, 3}, {2, 2, 0, 4}, {0, 4, 2, 2}, {2, 2, 1, 3}, {1, 3, 2, 2}};

} // namespace

// Returns controls owned by the caller, to be released with freeControls, or null with nothing
// left allocated. maxValue must be above 0, as the table divides by it: with 255 there are 256
// entries and entry 51 is 0.2. The sample colour and gains start at zero.
UltGKControls *
IM_UltimatteGKRows::createControls(int maxValue)
{
    UltGKControls *k = static_cast<UltGKControls *>(std::calloc(1, sizeof(UltGKControls)));
    if (!k)
        return nullptr;
    for (const ControlRow &row : theControls)
        setControl(k, row.index, row.def);
    const int count = maxValue + 1;
    k->myTable = static_cast<float *>(std::calloc(size_t(count), sizeof(float)));
    if (!k->myTable)
    {
        std::free(k);
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        k->myTable[i] = float(double(i) / double(maxValue));
    k->myMaxValue = uint16_t(maxValue);
    return k;
}

void
IM_UltimatteGKRows::freeControls(UltGKControls *k)
{
    if (!k)
        return;
    std::free(k->myTable);
    std::free(k);
}

// Clamps a value to its row and stores it in the unit the kernels use: a gloss of 250 becomes 100
// and is stored as 0.2. The gains are not refreshed here, so updateGains must follow a change of
// density, gloss or matte gain.
void
IM_UltimatteGKRows::setControl(UltGKControls *k, int index, float value)
{
    const ControlRow *row = findControl(index);
    if (!row)
        return;
    float v = value;
    // NaN fails every comparison and would slip through the clamp, so it is tested by name and
    // becomes the minimum.
    if (std::isnan(v) || v < row->lo)
        v = row->lo;
    if (v > row->hi)
        v = row->hi;
    const double x = v;
    switch (index)
    {
    case DENSITY:
        k->myDensity = float(x * 0.02);
        break;
    case GLOSS:
        k->myGloss = float(x * 0.002);
        break;
    case MATTE_GAIN:
        k->myMatteGain = float(x * 0.002 + 0.9);
        break;
    case FILTER_ORPHANS:
        k->myFilterOrphans = int(v);
        break;
    default:
        // The three filter indices must be consecutive from FILTER_RED, since their distance from
        // it selects the channel.
        k->myScreenFilter[index - FILTER_RED] = float(x * 0.003921569);
        break;
    }
}

// Stores the reciprocals of the sample colour's own matte terms, so that at a matte gain of 1 the
// sample gets a matte of 1. For a sample of 0.1, 0.2, 0.8 with blue backing, density 1 and no
// gloss, the terms 0.7, 0.6 and 0.8 give gains of about 1.43, 1.67 and 1.25. classifyLine must
// pair gains and channels in the same order.
void
IM_UltimatteGKRows::updateGains(UltGKControls *k)
{
    if (k->myBackingColor < 0 || k->myBackingColor > 2)
        return;
    const int *roles = IM_UltimatteUtil::theRoles[k->myBackingColor];
    const double S[3] = {k->mySampleColor[0], k->mySampleColor[1], k->mySampleColor[2]};
    const double A = S[roles[0]] - double(k->myGloss);
    const double D = k->myDensity, M = k->myMatteGain;
    // Keeps a sample with little or no backing excess from dividing by zero or turning the gain
    // negative; no gain exceeds about 1000. NaN also ends at the floor.
    auto floored = [](double v) { return v > 0.001 ? v : 0.001; };
    k->myGain[0] = float(1.0 / floored(M * (A - D * S[roles[1]])));
    k->myGain[1] = float(1.0 / floored(M * (A - D * S[roles[2]])));
    k->myGain[2] = float(1.0 / floored(A));
}

// Takes the smallest of three scaled terms as the matte, so either other channel can pull it down.
// With the sample 0.1, 0.2, 0.8 and density 1, the pixel 0.3, 0.2, 0.8 gets 0.71 from red and 1
// from the rest, so its matte is 0.71. step is the number of channels per pixel and must be at
// least 3; myBackingColor must be a valid index.
template <typename T>
void
IM_UltimatteGKRows::classifyLine(const UltGKControls &k, int width, int step, const T *src,
                                 uint8_t *classes)
{
    const int *roles = IM_UltimatteUtil::theRoles[k.myBackingColor];
    const int b = roles[0], o1 = roles[1], o2 = roles[2];
    const double g0 = k.myGain[0], g1 = k.myGain[1], g2 = k.myGain[2];
    const double D = k.myDensity, G = k.myGloss;
    const double S[3] = {k.mySampleColor[0], k.mySampleColor[1], k.mySampleColor[2]};
    const double F[3] = {k.myScreenFilter[0], k.myScreenFilter[1], k.myScreenFilter[2]};
    for (int x = 0; x < width; ++x)
    {
        const T *p = src + size_t(x) * size_t(step);
        const double v[3] = {valueOf(k.myTable, p[0]), valueOf(k.myTable, p[1]), valueOf(k.myTable, p[2])};
        const double bk = v[b] - G;
        double m = std::min(std::min(g0 * (bk - D * v[o1]), g1 * (bk - D * v[o2])), g2 * bk);
        // Negated so that a NaN matte counts as foreground too.
        if (!(m > 0.0))
        {
            classes[x] = FOREGROUND;
            continue;
        }
        if (m > 1.0)
            m = 1.0;
        uint8_t cls = CLEAN;
        for (int c = 0; c < 3; ++c)
        {
            // What is left of the channel once the screen's share is taken out. In the example
            // above red keeps 0.3 - 0.071 = 0.229, so a threshold of 0.098 makes the pixel detail.
            // A remainder equal to the threshold is still clean.
            const double p0 = std::min(std::max(v[c] - m * S[c], 0.0), 1.0);
            if (p0 - F[c] > 0.0)
                cls = DETAIL;
        }
        classes[x] = cls;
    }
}

// Mean of one of the six shapes over a window indexed by row, then column. Integer means are cut,
// not rounded: nine samples adding up to 1000 give 111.
template <typename T>
T
IM_UltimatteGKRows::averageKernel(int shape, const T window[5][5])
{
    const Shape &s = theShapes[shape];
    const int n = (s.r1 - s.r0 + 1) * (s.c1 - s.c0 + 1);
    if (std::is_same<T, float>::value)
    {
        double sum = 0;
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                sum += double(window[r][c]);
        return T(sum / n);
    }
    uint64_t sum = 0;
    for (int r = s.r0; r <= s.r1; ++r)
        for (int c = s.c0; c <= s.c1; ++c)
            sum += uint64_t(window[r][c]);
    return T(sum / uint64_t(n));
}

// First condenses each source column into a clean mask and three sums, then builds every pixel's
// window from five neighbouring columns, so that overlapping windows share the work. src and cls
// hold five lines, the middle one being the line filtered, and start at the source's left edge;
// result starts at source column resultX.
template <typename T>
void
IM_UltimatteGKRows::filterLine(const UltGKControls &k, int width, int resultX, int srcWidth,
                               int channels, const T *const src[5], const uint8_t *const cls[5],
                               T *result, bool nearLeft, bool nearRight, void *scratch)
{
    // 32 bits are enough for integers: 25 samples of 65535 add up to 1638375. Floats are summed in
    // double.
    typedef typename std::conditional<std::is_same<T, float>::value, double, uint32_t>::type Acc;
    const size_t ch = size_t(channels);
    // Per source column the line's window: which of rows 0 to 4 are clean
    // (bit r) and the five rows' sum of each colour channel.
    uint8_t *colMask = static_cast<uint8_t *>(scratch);
    Acc *colSum = reinterpret_cast<Acc *>(static_cast<char *>(scratch) + getScratchAlign(srcWidth));
    // Two columns either side of the result, cut to the source: resultX 10 and width 20 give
    // columns 8 to 31. The folds below stay inside this range, so no unfilled entry is read.
    const int s0 = std::max(resultX - 2, 0), s1 = std::min(resultX + width + 1, srcWidth - 1);
    for (int sx = s0; sx <= s1; ++sx)
    {
        uint8_t m = 0;
        for (int r = 0; r < 5; ++r)
            m = uint8_t(m | ((cls[r][sx] == CLEAN) << r));
        colMask[sx] = m;
        for (int c = 0; c < 3; ++c)
        {
            Acc sum = 0;
            for (int r = 0; r < 5; ++r)
                sum += Acc(src[r][size_t(sx) * ch + size_t(c)]);
            colSum[size_t(sx) * 3 + size_t(c)] = sum;
        }
    }
    // Bit 5 j + r of a window mask stands for row r of window column j.
    auto box = [](int r0, int r1, int c0, int c1) {
        uint32_t m = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m |= 1u << (5 * c + r);
        return m;
    };
    uint32_t shapeMask[6];
    for (int i = 0; i < 6; ++i)
        shapeMask[i] = box(theShapes[i].r0, theShapes[i].r1, theShapes[i].c0, theShapes[i].c1);
    // Column 2, row 2: 5 * 2 + 2 = 12.
    const uint32_t centreBit = 1u << 12;
    const uint32_t innerRing = box(1, 3, 1, 3) & ~centreBit;
    const uint32_t outerRing = box(0, 4, 0, 4) & ~box(1, 3, 1, 3);

    for (int x = 0; x < width; ++x)
    {
        // The five source columns of this pixel: the near-side rules at the
        // ends, then kept inside the source.
        int col[5];
        // Away from the ends all five columns exist, because a side that is not near has at least
        // two more source columns beyond the result. The mask can then be packed without folding
        // or clamping.
        const bool inside = (!nearLeft || x >= 2) && (!nearRight || x <= width - 3);
        uint32_t mask;
        if (inside)
        {
            const int base = resultX + x - 2;
            col[0] = base, col[1] = base + 1, col[2] = base + 2, col[3] = base + 3, col[4] = base + 4;
            const uint8_t *cm = colMask + base;
            mask = uint32_t(cm[0]) | uint32_t(cm[1]) << 5 | uint32_t(cm[2]) << 10 | uint32_t(cm[3]) << 15 |
                   uint32_t(cm[4]) << 20;
        }
        else
        {
            // At a near left side the first pixel uses offsets 1, 0, 0, 1, 2 and the second -1,
            // -1, 0, 1, 2; the right side mirrors this. A folded column enters mask and sum twice.
            // In a very narrow result both sides can fold the same pixel, which is why the column
            // is clamped afterwards.
            mask = 0;
            for (int j = 0; j < 5; ++j)
            {
                int off = j - 2;
                if (nearLeft && x == 0 && off < 0)
                    off = off == -2 ? 1 : 0;
                else if (nearLeft && x == 1 && off == -2)
                    off = -1;
                if (nearRight && x == width - 1 && off > 0)
                    off = off == 2 ? -1 : 0;
                else if (nearRight && x == width - 2 && off == 2)
                    off = 1;
                col[j] = std::min(std::max(resultX + x + off, 0), srcWidth - 1);
                mask |= uint32_t(colMask[col[j]]) << (5 * j);
            }
        }

        // Stays -1 for a pixel to be copied: foreground or detail that is no filtered orphan, or a
        // clean pixel for which no shape is wholly clean. An orphan needs all 16 outer or all 8
        // inner neighbours clean, and its 5 by 5 mean includes the pixel itself.
        int shape = -1;
        if (mask & centreBit)
        {
            for (int i = 0; i < 6; ++i)
                if ((mask & shapeMask[i]) == shapeMask[i])
                {
                    shape = i;
                    break;
                }
        }
        else if (k.myFilterOrphans && ((mask & outerRing) == outerRing || (mask & innerRing) == innerRing))
            shape = 0;

        const T *centre = src[2] + size_t(resultX + x) * ch;
        T *out = result + size_t(x) * ch;
        if (shape < 0)
        {
            for (size_t c = 0; c < ch; ++c)
                out[c] = centre[c];
            continue;
        }
        // The full window is just five column sums. Integer division cuts: a sum of 3012 gives
        // 120.
        if (shape == 0)
        {
            const Acc *a = colSum + size_t(col[0]) * 3, *b = colSum + size_t(col[1]) * 3;
            const Acc *m = colSum + size_t(col[2]) * 3, *d = colSum + size_t(col[3]) * 3;
            const Acc *e = colSum + size_t(col[4]) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = T((a[c] + b[c] + m[c] + d[c] + e[c]) / Acc(25));
            for (size_t c = 3; c < ch; ++c)
                out[c] = centre[c];
            continue;
        }
        const Shape &sh = theShapes[shape];
        const int n = (sh.r1 - sh.r0 + 1) * (sh.c1 - sh.c0 + 1);
        for (int c = 0; c < 3; ++c)
        {
            // Shape 3 is the whole middle column, whose sum is ready. The shapes with fewer rows
            // can't use the column sums and are added from the source lines: shape 4 takes row 2,
            // columns 1 to 3, and divides by 3.
            Acc sum = 0;
            if (shape == 0)
                for (int j = 0; j < 5; ++j)
                    sum += colSum[size_t(col[j]) * 3 + size_t(c)];
            else if (shape == 3)
                sum = colSum[size_t(col[2]) * 3 + size_t(c)];
            else
                for (int r = sh.r0; r <= sh.r1; ++r)
                    for (int j = sh.c0; j <= sh.c1; ++j)
                        sum += Acc(src[r][size_t(col[j]) * ch + size_t(c)]);
            out[c] = T(sum / Acc(n));
        }
        for (size_t c = 3; c < ch; ++c)
            out[c] = centre[c];
    }
}

// Rounds the mask bytes up to a multiple of 16, so the sums behind them stay aligned: 100 columns
// take 112 bytes.
size_t
IM_UltimatteGKRows::getScratchAlign(int srcWidth)
{
    return (size_t(srcWidth) + 15) & ~size_t(15);
}

// Counts the sums as doubles, the larger accumulator, so one size serves every sample type. 100
// columns need 112 + 2400 = 2512 bytes.
size_t
IM_UltimatteGKRows::getScratchSize(int srcWidth)
{
    return getScratchAlign(srcWidth) + size_t(srcWidth) * 3 * sizeof(double);
}

// Writes four channels per pixel, so channels must be at least 4. The last of them is at the
// maximum for every class, detail included.
template <typename T>
void
IM_UltimatteGKRows::showFilterArea(const UltGKControls &k, int width, const uint8_t *classes,
                                   int channels, T *view)
{
    const T max = T(k.myMaxValue);
    const size_t ch = size_t(channels);
    for (int x = 0; x < width; ++x)
    {
        T *p = view + size_t(x) * ch;
        const uint8_t c = classes[x];
        p[0] = c == CLEAN ? max : T(0);
        p[1] = c == CLEAN || c == FOREGROUND ? max : T(0);
        p[2] = c == CLEAN ? max : T(0);
        p[3] = max;
    }
}

// The templates are defined in this source file, so code elsewhere can link only to the types
// instantiated here. A further sample type needs a line below and a fitting valueOf.
#define IM_ULT_GK_INSTANCE(T)                                                                      \
    template void IM_UltimatteGKRows::classifyLine<T>(const UltGKControls &, int, int, const T *,  \
                                                      uint8_t *);                                  \
    template void IM_UltimatteGKRows::filterLine<T>(const UltGKControls &, int, int, int, int,     \
                                                    const T *const[5], const uint8_t *const[5],    \
                                                    T *, bool, bool, void *);                      \
    template void IM_UltimatteGKRows::showFilterArea<T>(const UltGKControls &, int,                \
                                                        const uint8_t *, int, T *);                \
    template T IM_UltimatteGKRows::averageKernel<T>(int, const T[5][5]);

IM_ULT_GK_INSTANCE(uint8_t)
IM_ULT_GK_INSTANCE(uint16_t)
IM_ULT_GK_INSTANCE(float)
