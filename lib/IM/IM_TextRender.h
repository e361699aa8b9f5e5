#ifndef IM_TextRender_h
#define IM_TextRender_h

#include "IM_MaskOpLine.h"
#include "IM_TextGlyph.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

// The line workers of the text operation. Each copies the source row into
// the result row and composites onto it, in list order, every glyph bitmap
// row that crosses the row: a written channel becomes
// colour * a + pixel * (1 - a), a being the glyph's coverage (0..255 as a
// fraction) times the opacity. The premultiplied colour and the inverse are
// recomputed only where the coverage changes along the row; integer pixels
// then cost one multiply and add per channel, with the rounded divisions of
// IM_UtilPixel.h. Workers only read the glyph list, which the operation
// keeps unchanged while they run.

namespace IM_TextRenderDetail {

template <typename T> struct Traits;
template <> struct Traits<uint8_t>
{
    static constexpr uint32_t FULL = 255;
    static uint32_t div(uint32_t x) { return IMdiv255(x); }
};
template <> struct Traits<uint16_t>
{
    static constexpr uint32_t FULL = 65535;
    static uint32_t div(uint32_t x) { return IMdiv65535(x); }
};

// The mask's weight of the mix workers: integer samples through the level
// tables, float samples as they are.
inline float weight(uint8_t m) { return IMtoFloat(m); }
inline float weight(uint16_t m) { return IMtoFloat(m); }
inline float weight(float m) { return m; }

// over composited onto d, mixed by the mask sample m.
template <typename T, typename M> inline T mix(T d, T over, M m)
{
    float w = weight(m);
    if constexpr (std::is_same<T, float>::value)
        return d + (over - d) * w;
    else
    {
        // Rounded to the nearest level and limited to the range; a float
        // mask outside 0..1 or NaN cannot leave it.
        double v = double(d) + double(w) * (double(over) - double(d));
        if (!(v > 0.0))
            return T(0);
        if (v >= double(Traits<T>::FULL))
            return T(Traits<T>::FULL);
        return T(uint32_t(v + 0.5));
    }
}
template <> inline uint8_t mix<uint8_t, uint8_t>(uint8_t d, uint8_t over, uint8_t m)
{
    int32_t x = int32_t(d) * 255 + int32_t(m) * (int32_t(over) - int32_t(d)) + 128;
    return uint8_t((x + (x >> 8)) >> 8);
}
template <> inline uint16_t mix<uint16_t, uint16_t>(uint16_t d, uint16_t over, uint16_t m)
{
    int64_t x = int64_t(d) * 65535 + int64_t(m) * (int64_t(over) - int64_t(d)) + 32768;
    return uint16_t((x + (x >> 16)) >> 16);
}

// What the mask does to a pixel: nothing, switch it on or off, or mix.
struct NoMask
{
    template <typename M> static bool skip(const M *) { return false; }
    template <typename T, typename M> static T store(T, T over, const M *) { return over; }
};
struct OnOffMask
{
    template <typename M> static bool skip(const M *m) { return IMmaskIsZero(*m); }
    template <typename T, typename M> static T store(T, T over, const M *) { return over; }
};
struct MixMask
{
    template <typename M> static bool skip(const M *) { return false; }
    template <typename T, typename M> static T store(T d, T over, const M *m)
    {
        return mix<T, M>(d, over, *m);
    }
};

// The shared body of the 21 workers.
template <typename T, typename M, typename Mode>
class Worker : public IM_MaskOpLine
{
public:
    Worker(const std::vector<IM_TextGlyph> *glyphs, const std::vector<float> &color,
           float opacity, int startX)
        : myGlyphs(glyphs), myColor(color), myOpacity(opacity), myStartX(startX)
    {
    }

    void process(void *result, const void *source, const void *mask, int y, int width,
                 int resultChannels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        int nc = resultChannels;
        if (width <= 0 || nc <= 0)
            return;
        if (dst != src)
            std::memcpy(dst, src, size_t(width) * size_t(nc) * sizeof(T));
        // Without a colour there is nothing to composite.
        if (!myGlyphs || myColor.empty())
            return;
        if (!myPremult || myPremultChannels != nc)
        {
            myPremult.reset(new T[size_t(nc)]);
            myPremultChannels = nc;
            while (myColor.size() < size_t(nc))
                myColor.push_back(myColor.back());
        }
        for (int k = 0; k < nc; ++k)
            myPremult[size_t(k)] = T(0);
        Cache cache;

        // The no-mask workers never read the mask row.
        const M *maskRow =
            std::is_same<Mode, NoMask>::value ? nullptr : static_cast<const M *>(mask);
        bool all = flags.empty() || flags.size() < size_t(nc);
        for (const IM_TextGlyph &g : *myGlyphs)
        {
            const FT_BitmapGlyph bg = g.myBitmap;
            if (!bg || !bg->bitmap.buffer)
                continue;
            const FT_Bitmap &bm = bg->bitmap;
            int top = bg->top;
            int rows = int(bm.rows);
            int gw = int(bm.width);
            if (!(int64_t(top) - rows < y && y <= top))
                continue;
            int left = bg->left;
            if (int64_t(left) + gw < myStartX || int64_t(left) >= int64_t(myStartX) + width)
                continue;
            int first = left > myStartX ? left : myStartX;
            int64_t end = std::min(int64_t(left) + gw, int64_t(myStartX) + width);
            int count = int(end - first);
            if (count <= 0)
                continue;
            const uint8_t *cov = bm.buffer + size_t(top - y) * size_t(gw) + size_t(first - left);
            T *d = dst + size_t(first - myStartX) * size_t(nc);
            const M *m = maskRow ? maskRow + size_t(first - myStartX) * size_t(maskChannels) +
                                       size_t(maskChannel)
                                 : nullptr;
            size_t mstep = size_t(maskChannels);
            if (all && nc == 4)
                compose<true, 4>(cov, d, m, mstep, count, nc, flags, cache);
            else if (all)
                compose<true>(cov, d, m, mstep, count, nc, flags, cache);
            else
                compose<false>(cov, d, m, mstep, count, nc, flags, cache);
        }
    }

private:
    struct Cache
    {
        int p = 0;
        T inv = full();
    };

    static constexpr T full()
    {
        if constexpr (std::is_same<T, float>::value)
            return 1.0f;
        else
            return T(Traits<T>::FULL);
    }

    // The premultiplied colour and the inverse for coverage c.
    template <bool ALL>
    void update(int c, int nc, const std::vector<uint8_t> &flags, Cache &cache)
    {
        double a = double(IMuint8LevelTable[c]) * double(myOpacity);
        if constexpr (std::is_same<T, float>::value)
        {
            cache.inv = float(1.0 - a);
            for (int k = 0; k < nc; ++k)
                if (ALL || flags[size_t(k)])
                    myPremult[size_t(k)] = float(a * double(myColor[size_t(k)]));
        }
        else
        {
            cache.inv = IMfromWide<T>(1.0 - a);
            double af = double(float(a));
            for (int k = 0; k < nc; ++k)
                if (ALL || flags[size_t(k)])
                    myPremult[size_t(k)] = IMfromWide<T>(af * double(myColor[size_t(k)]));
        }
        cache.p = c;
    }

    // NC > 0 fixes the channel count (the common RGBA case) so that the
    // channel loop unrolls.
    template <bool ALL, int NC = 0>
    void compose(const uint8_t *cov, T *d, const M *m, size_t mstep, int count, int ncAny,
                 const std::vector<uint8_t> &flags, Cache &cache)
    {
        const int nc = NC > 0 ? NC : ncAny;
        // A local copy of the premultiplied colour, which the row's stores
        // cannot alias.
        T local[NC > 0 ? NC : 1];
        const T *premult = myPremult.get();
        if (NC > 0)
        {
            for (int k = 0; k < NC; ++k)
                local[k] = myPremult[size_t(k)];
            premult = local;
        }
        for (int x = 0; x < count; ++x, d += nc, m += (m ? mstep : 0))
        {
            if (Mode::skip(m))
                continue;
            int c = cov[x];
            if (c != cache.p)
            {
                update<ALL>(c, nc, flags, cache);
                if (NC > 0)
                    for (int k = 0; k < NC; ++k)
                        local[k] = myPremult[size_t(k)];
            }
            T inv = cache.inv;
            for (int k = 0; k < nc; ++k)
            {
                if (!ALL && !flags[size_t(k)])
                    continue;
                T dv = d[k];
                T over;
                if constexpr (std::is_same<T, float>::value)
                    over = dv * inv + premult[k];
                else
                {
                    uint32_t o = uint32_t(premult[k]) +
                                 Traits<T>::div(uint32_t(dv) * uint32_t(inv));
                    over = T(o > Traits<T>::FULL ? Traits<T>::FULL : o);
                }
                d[k] = Mode::template store<T, M>(dv, over, m);
            }
        }
    }

    const std::vector<IM_TextGlyph> *myGlyphs;
    std::vector<float> myColor;
    std::unique_ptr<T[]> myPremult;
    int myPremultChannels = 0;
    float myOpacity;
    int myStartX;
};

} // namespace IM_TextRenderDetail

// No mask: the text over every pixel.
template <typename T>
using IM_TextRenderNone = IM_TextRenderDetail::Worker<T, uint8_t, IM_TextRenderDetail::NoMask>;
// A mask sample of 0 keeps the copied pixel.
template <typename T, typename M>
using IM_TextRenderOnOff = IM_TextRenderDetail::Worker<T, M, IM_TextRenderDetail::OnOffMask>;
// The mask weighs between the copied pixel and the composited one.
template <typename T, typename M>
using IM_TextRenderMix = IM_TextRenderDetail::Worker<T, M, IM_TextRenderDetail::MixMask>;

// The worker for a result depth, a mask depth and a mask mode (mode 2, or
// mask depth 3: no mask), made for their pixel types through the one
// dispatch; null for a combination outside them.
IM_MaskOpLine *IMcreateTextRender(int resultDepth, int maskDepth, int maskMode,
                                  const std::vector<IM_TextGlyph> *glyphs,
                                  const std::vector<float> &color, float opacity, int startX);

#endif
