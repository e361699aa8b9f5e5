#ifndef IM_UnsharpMaskLoops_h
#define IM_UnsharpMaskLoops_h

// The post loops of the unsharp mask: they finish the separable blur's
// column pass by storing v = s + a * (s - f) instead of the blurred value
// f, with s the source value (its backing colour where the source has no
// data) and a the amount, weighed by a mask in the masked loops. Nothing
// blurred is kept beyond the pass's own column buffer.

#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_SepConvolveLoops.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <type_traits>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace IM_Unsharp {

// Whether the processor has AVX2.
inline bool
wide()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Copy's arithmetic on count floats, four at a time in double precision
// (the same operations, so the same values); answers the values done.
__attribute__((target("avx2"))) inline size_t
sharpenWide(float *out, const float *s, const float *f, size_t count, double amount)
{
    const __m256d a = _mm256_set1_pd(amount);
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d sv = _mm256_cvtps_pd(_mm_loadu_ps(s + i));
        const __m256d fv = _mm256_cvtps_pd(_mm_loadu_ps(f + i));
        _mm_storeu_ps(out + i, _mm256_cvtpd_ps(_mm256_add_pd(sv, _mm256_mul_pd(a, _mm256_sub_pd(sv, fv)))));
    }
    return i;
}

// A value on the pixel type's scale stored in it: integer levels limited
// to the level range and rounded to the nearest (NaN gives 0); floats
// rounded once to single precision, unlimited.
template <typename T> inline T store(double v);
template <> inline uint8_t store<uint8_t>(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return uint8_t(v + 0.5);
}
template <> inline uint16_t store<uint16_t>(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return uint16_t(v + 0.5);
}
template <> inline float store<float>(double v) { return float(v); }

// How the mask value of a pixel scales the sharpening.
struct Copy
{
    template <typename T, typename M> static T apply(T s, T f, const M *, double a)
    {
        return store<T>(double(s) + a * (double(s) - double(f)));
    }
};

struct OnOff
{
    template <typename T, typename M> static T apply(T s, T f, const M *m, double a)
    {
        if (*m == M(0))
            return s;
        return store<T>(double(s) + a * (double(s) - double(f)));
    }
};

struct Mix
{
    template <typename T, typename M> static T apply(T s, T f, const M *m, double a)
    {
        const double wa = double(IMtoFloat(*m)) * a;
        return store<T>(double(s) + wa * (double(s) - double(f)));
    }
};

// Pixels k0 ... k1 - 1 of a row: pixel k's source values at sp + (k - k0)
// * sstep, indexed by channel (sstep 0: one pixel of backing values).
template <typename T, typename M, typename Combine>
inline void
writeSpan(int k0, int k1, T *out, const T *b, const M *m, const T *sp, int sstep, int bstride,
          int first, int last, int cstride, int pstride, int maskStride, double amount)
{
    // Four whole channels side by side in the buffer (the usual RGBA
    // sweep): a fixed channel loop the compiler unrolls.
    if (first == 0 && last == 3 && pstride == 4 && cstride == 1)
    {
        // Float sources and buffers of whole pixels in a row, without a
        // mask: four values at a time.
        if constexpr (std::is_same<T, float>::value && std::is_same<Combine, Copy>::value)
            if (sstep == 4 && bstride == 4 && k1 > k0 && wide())
            {
                const size_t count = size_t(k1 - k0) * 4;
                const size_t done = sharpenWide(out + k0 * 4, sp, b + k0 * 4, count, amount);
                k0 += int(done / 4);
                sp += done;
            }
        for (int k = k0; k < k1; ++k, sp += sstep)
        {
            T *o = out + k * 4;
            const T *bk = b + k * bstride;
            const M *mk = m ? m + k * maskStride : nullptr;
            for (int c = 0; c < 4; ++c)
                o[c] = Combine::template apply<T, M>(sp[c], bk[c], mk, amount);
        }
        return;
    }
    for (int k = k0; k < k1; ++k, sp += sstep)
    {
        T *o = out + k * pstride;
        const T *bk = b + k * bstride;
        const M *mk = m ? m + k * maskStride : nullptr;
        for (int c = first; c <= last; ++c)
            o[c] = Combine::template apply<T, M>(sp[c], bk[(c - first) * cstride], mk, amount);
    }
}

// Channels first to last of the strip x0 ... x0 + n - 1, rows yT down to
// yB; channel c's buffered values lie cstride elements after those of
// channel c - 1, pixel k's bstride elements after pixel k - 1's. The mask
// (absent for Copy) is read at the same coordinates; where the source has
// no data its backing colour is s.
template <typename T, typename M, typename Combine>
inline void
write(int n, int x0, int yT, int yB, IM_Img &result, const T *buf, int bstride, int first,
      int last, int cstride, int pstride, const IM_Img &source, const IM_Img *mask,
      int maskChannel, double amount)
{
    if (n <= 0 || yT < yB || first < 0 || last < first)
        return;
    const int maskStride = mask ? mask->getChannels() : 0;
    // The backing colour by channel, for the channels written.
    enum { MAX_BACK = 64 };
    T back[MAX_BACK];
    const bool fewChannels = last < MAX_BACK;
    for (int c = first; c <= last && c < MAX_BACK; ++c)
        back[c] = IM_SC::backingValue<T>(source.getBackingColor(c));
    // The strip's pixels that the source covers: k from kIn to kEnd - 1.
    int inFirst = source.getX() > x0 ? source.getX() : x0;
    int inLast = source.getLastX() < x0 + n - 1 ? source.getLastX() : x0 + n - 1;
    for (int y = yT; y >= yB; --y)
    {
        T *out = static_cast<T *>(result.getPixelAddr(x0, y));
        const M *m = mask ? static_cast<const M *>(mask->getPixelAddr(x0, y)) + maskChannel
                          : nullptr;
        const T *b = buf + (yT - y);
        bool rowInside = y >= source.getY() && y <= source.getTopY() && inFirst <= inLast;
        int kIn = rowInside ? inFirst - x0 : n, kEnd = rowInside ? inLast - x0 + 1 : n;
        if (!fewChannels && (kIn > 0 || kEnd < n))
        {
            // Too many channels for the backing table: one pixel at a time.
            for (int k = 0; k < n; ++k)
                for (int c = first; c <= last; ++c)
                {
                    bool inside = k >= kIn && k < kEnd;
                    T s = inside ? static_cast<const T *>(source.getPixelAddr(x0 + k, y))[c]
                                 : IM_SC::backingValue<T>(source.getBackingColor(c));
                    out[k * pstride + c] = Combine::template apply<T, M>(
                        s, b[k * bstride + (c - first) * cstride],
                        m ? m + k * maskStride : nullptr, amount);
                }
            continue;
        }
        writeSpan<T, M, Combine>(0, kIn, out, b, m, back, 0, bstride, first, last, cstride,
                                 pstride, maskStride, amount);
        if (kIn < kEnd)
            writeSpan<T, M, Combine>(kIn, kEnd, out, b, m,
                                     static_cast<const T *>(source.getPixelAddr(inFirst, y)),
                                     pstride, bstride, first, last, cstride, pstride, maskStride,
                                     amount);
        writeSpan<T, M, Combine>(kEnd, n, out, b, m, back, 0, bstride, first, last, cstride,
                                 pstride, maskStride, amount);
    }
}

} // namespace IM_Unsharp

// The unsharp post loop of one pixel type, mask type and mask use
// (IM_Unsharp::Copy, OnOff or Mix). The amount is copied when the loop is
// made; the source and mask stay the operation's.
template <typename T, typename M, typename Combine>
class IM_UnsharpPost : public IM_SepConvolveVPostLoop
{
public:
    IM_UnsharpPost(const IM_Img *source, const IM_Img *mask, int maskChannel, float amount)
        : mySource(source), myMask(mask), myMaskChannel(maskChannel), myAmount(amount)
    {
    }
    ~IM_UnsharpPost() override = default;
    void writeColumns(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                      int bstride, int channel, int pstride) const override
    {
        IM_Unsharp::write<T, M, Combine>(n, x0, yT, yB, result, static_cast<const T *>(buffer),
                                         bstride, channel, channel, 0, pstride, *mySource, myMask,
                                         myMaskChannel, double(myAmount));
    }
    void writeChannels(int n, int x0, int yT, int yB, IM_Img &result, const void *buffer,
                       int bstride, int cstride, int pstride) const override
    {
        IM_Unsharp::write<T, M, Combine>(n, x0, yT, yB, result, static_cast<const T *>(buffer),
                                         bstride, 0, pstride - 1, cstride, pstride, *mySource,
                                         myMask, myMaskChannel, double(myAmount));
    }

private:
    const IM_Img *mySource;
    const IM_Img *myMask;
    int myMaskChannel;
    float myAmount;
};

template <typename T>
class IM_UnsharpPostCopy : public IM_UnsharpPost<T, uint8_t, IM_Unsharp::Copy>
{
public:
    IM_UnsharpPostCopy(const IM_Img *source, float amount)
        : IM_UnsharpPost<T, uint8_t, IM_Unsharp::Copy>(source, nullptr, 0, amount)
    {
    }
};

template <typename T, typename M>
using IM_UnsharpPostOnOff = IM_UnsharpPost<T, M, IM_Unsharp::OnOff>;
template <typename T, typename M>
using IM_UnsharpPostMix = IM_UnsharpPost<T, M, IM_Unsharp::Mix>;

#endif
