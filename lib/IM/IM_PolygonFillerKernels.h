/*
 * Blends a constant colour into the pixels under a row's coverage runs. fillSpans walks the tree
 * from left to right, clips each run to the line, converts its coverage to a weight once and
 * passes each pixel to the mode's blend. The integer and float arithmetic differ through Traits
 * and a few specialisations. setColor and setLine must come before fillSpans, which paints nothing
 * without channels or a line.
 */
#ifndef IM_PolygonFillerKernels_h
#define IM_PolygonFillerKernels_h

// The fill modes and the filler class templates behind
// IM_PolygonFiller::create. Integer pixels blend with integer weights
// 0 .. 255 or 0 .. 65535 and the rounded divisions; float pixels blend in
// double precision with the coverage as it is.

#include "IM_PolygonFiller.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace IM_PolygonFill {

// The weight of a coverage (or a colour value) for the pixel type.
template <typename T> struct Traits;
template <> struct Traits<uint8_t>
{
    typedef uint32_t Weight;
    static Weight convert(float v) { return IMquantize8(v); }
    static uint32_t div(uint32_t x) { return IMdiv255(x); }
    static constexpr int64_t top = 255;
};
// The largest product, 65535 x 65535 = 4294836225, still fits in the unsigned 32-bit weight type.
template <> struct Traits<uint16_t>
{
    typedef uint32_t Weight;
    static Weight convert(float v) { return IMquantize16(v); }
    static uint32_t div(uint32_t x) { return IMdiv65535(x); }
    static constexpr int64_t top = 65535;
};
// With no div or top here, the float versions of the mix, multiply, add and subtract code have to
// be specialised.
template <> struct Traits<float>
{
    typedef double Weight;
    static Weight convert(float v) { return double(v); }
};

// e moved towards v by w.
template <typename T> inline T mixTo(T e, T v, typename Traits<T>::Weight w)
{
    // Signed 64-bit arithmetic lets v lie below e. While w is at most top, the sum stays between 0
    // and top squared and so fits the cast. For 8 bits, e = 200, v = 100 and w = 128 give 51000 -
    // 12800 = 38200, which divides to 150.
    const int64_t x = int64_t(e) * Traits<T>::top + (int64_t(v) - int64_t(e)) * int64_t(w);
    return T(Traits<T>::div(uint32_t(x)));
}
template <> inline float mixTo<float>(float e, float v, double w)
{
    return float(double(e) + w * (double(v) - double(e)));
}

template <typename T> struct FillerMix
{
    T blend(T c, T e, typename Traits<T>::Weight w) const { return mixTo<T>(e, c, w); }
};
template <typename T> struct FillerMin
{
    // The minimum is chosen first and then mixed in by w, so a partly covered pixel moves only
    // part of the way and an already lower one stays put.
    T blend(T c, T e, typename Traits<T>::Weight w) const { return mixTo<T>(e, c > e ? e : c, w); }
};
template <typename T> struct FillerMax
{
    T blend(T c, T e, typename Traits<T>::Weight w) const { return mixTo<T>(e, c < e ? e : c, w); }
};
template <typename T> struct FillerMult
{
    T blend(T c, T e, typename Traits<T>::Weight w) const
    {
        // The cast keeps a 16-bit product out of signed int, where it could overflow. For 8 bits,
        // c = 128 and e = 200 give 25600, or 100 after division.
        return mixTo<T>(e, T(Traits<T>::div(uint32_t(c) * e)), w);
    }
};
template <> struct FillerMult<float>
{
    float blend(float c, float e, double w) const
    {
        return float(double(e) + w * (double(e) * double(c) - double(e)));
    }
};
template <typename T> struct FillerAdd
{
    T blend(T c, T e, typename Traits<T>::Weight w) const
    {
        // The sum is formed in 32 bits, so it can pass the top level before being cut back: 200
        // plus a fully covered 100 is 300 and becomes 255.
        const uint32_t s = uint32_t(e) + Traits<T>::div(uint32_t(c) * w);
        return T(std::min<uint32_t>(s, uint32_t(Traits<T>::top)));
    }
};
template <> struct FillerAdd<float>
{
    // Not clamped, so results may pass 1; subtraction may likewise go below 0.
    float blend(float c, float e, double w) const { return float(double(e) + double(c) * w); }
};
template <typename T> struct FillerSub
{
    T blend(T c, T e, typename Traits<T>::Weight w) const
    {
        const uint32_t d = Traits<T>::div(uint32_t(c) * w);
        // Compared first because the unsigned difference would wrap: taking 80 from 50 gives 0.
        return T(d >= e ? 0u : uint32_t(e) - d);
    }
};
template <> struct FillerSub<float>
{
    float blend(float c, float e, double w) const { return float(double(e) - double(c) * w); }
};

// Visits the runs of a tree in order of increasing x with an explicit
// stack (trees can be as deep as they have runs).
template <typename Paint>
inline void walkRuns(const IM_CoverageRun *root, std::vector<const IM_CoverageRun *> &stack,
                     Paint paint)
{
    // The caller's stack keeps its storage from row to row, which saves an allocation for each.
    stack.clear();
    for (const IM_CoverageRun *run = root; run; run = run->left)
        stack.push_back(run);
    while (!stack.empty())
    {
        const IM_CoverageRun *run = stack.back();
        stack.pop_back();
        paint(run);
        // After a run come the runs of its right subtree, beginning with the leftmost, which is
        // why the whole left chain is pushed. A null root leaves the stack empty and paints
        // nothing.
        for (const IM_CoverageRun *r = run->right; r; r = r->left)
            stack.push_back(r);
    }
}

// Shared state of both filler templates.
template <typename T, typename Mode> class FillerBase : public IM_PolygonFiller
{
public:
    void setColor(int count, const float *values) override
    {
        color.clear();
        for (int k = 0; k < count; ++k)
            color.push_back(IMfromFloat<T>(values[std::min(k, 4)]));
        // A negative count becomes zero, which fillSpans takes as nothing to paint.
        numChannels = count < 0 ? 0 : count;
    }
    void setLine(void *start) override { line = static_cast<T *>(start); }

protected:
    // The clipped index range of a run; false when nothing of it is left.
    bool clip(const IM_CoverageRun *run, int &i0, int &i1) const
    {
        // The subtraction is done in 64 bits since run columns and startX may lie far apart on
        // opposite sides of zero. With startX 10 and lastIndex 99, a run from 5 to 20 becomes
        // indices 0 to 10.
        const int64_t a = int64_t(run->firstX) - startX;
        const int64_t b = int64_t(run->lastX) - startX;
        i0 = int(std::max<int64_t>(a, 0));
        i1 = int(std::min<int64_t>(b, lastIndex));
        // Tests the wide values as well, because i0 and i1 may have been narrowed from values
        // outside int.
        return a <= lastIndex && b >= 0 && i0 <= i1;
    }

    T *line = nullptr;
    std::vector<T> color;
    int32_t numChannels = 0;
    Mode mode;
    std::vector<const IM_CoverageRun *> stack;
};

// Paints every channel.
template <typename T, typename Mode> class Filler : public FillerBase<T, Mode>
{
public:
    void setChannels(const std::vector<unsigned char> &) override {}
    void fillSpans(const IM_CoverageRun *root) override
    {
        const int nc = this->numChannels;
        if (nc == 0 || !this->line)
            return;
        walkRuns(root, this->stack, [&](const IM_CoverageRun *run) {
            int i0, i1;
            if (!this->clip(run, i0, i1))
                return;
            // Coverage is constant along a run, so one conversion serves all its pixels.
            const auto w = Traits<T>::convert(run->coverage);
            const T *c = this->color.data();
            T *p = this->line + size_t(i0) * size_t(nc);
            T *end = this->line + (size_t(i1) + 1) * size_t(nc);
            for (; p < end; p += nc)
                for (int k = 0; k < nc; ++k)
                    p[k] = this->mode.blend(c[k], p[k], w);
        });
    }
};

// Paints the channels whose flag is set.
template <typename T, typename Mode> class FillerChannel : public FillerBase<T, Mode>
{
public:
    void setChannels(const std::vector<unsigned char> &flags) override { channelFlags = flags; }
    void fillSpans(const IM_CoverageRun *root) override
    {
        const int nc = this->numChannels;
        if (nc == 0 || !this->line)
            return;
        // Channels past the end of the flag list are not visited and so count as off.
        const int flagged = std::min(nc, int(channelFlags.size()));
        walkRuns(root, this->stack, [&](const IM_CoverageRun *run) {
            int i0, i1;
            if (!this->clip(run, i0, i1))
                return;
            const auto w = Traits<T>::convert(run->coverage);
            // With channels in the outer loop, each flag is tested once per run and not once per
            // pixel.
            for (int k = 0; k < flagged; ++k)
            {
                if (!channelFlags[size_t(k)])
                    continue;
                const T c = this->color[size_t(k)];
                // Starts at channel k of pixel i0 and steps a whole pixel at a time. With 4
                // channels, indices 2 to 3 and k = 1, it touches elements 9 and 13 and stops
                // before 16.
                T *p = this->line + size_t(i0) * size_t(nc) + size_t(k);
                T *end = this->line + (size_t(i1) + 1) * size_t(nc);
                for (; p < end; p += nc)
                    *p = this->mode.blend(c, *p, w);
            }
        });
    }

private:
    std::vector<unsigned char> channelFlags;
};

} // namespace IM_PolygonFill

#endif
