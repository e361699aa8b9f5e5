#include "RE_ImageBlit.h"

#include "IM_UtilLuminance.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// Source pixel kinds: one channel, two channels, three or more.
enum
{
    SRC_1 = 1,
    SRC_2 = 2,
    SRC_3 = 3
};

inline uint8_t
lumTerm(unsigned c, unsigned w)
{
    unsigned h = c * w + 128;
    return uint8_t((h + (h >> 8)) >> 8);
}

// The colour of one source pixel in a display mode.
template <int M, int S>
inline void
readPixel(const uint8_t *s, int channel, const uint8_t *w, uint8_t &r, uint8_t &g, uint8_t &b)
{
    if (M == RE_ImageBlit::MODE_CHANNEL)
    {
        r = g = b = s[channel];
    }
    else if (S == SRC_1)
    {
        r = g = b = s[0];
    }
    else if (M == RE_ImageBlit::MODE_COLOR)
    {
        r = s[0];
        g = s[1];
        b = S == SRC_2 ? 0 : s[2];
    }
    else if (S == SRC_2)
    {
        r = g = b = uint8_t((unsigned(s[0]) + unsigned(s[1])) >> 1);
    }
    else
    {
        // w holds the three weighted terms of every byte value.
        r = g = b = uint8_t(w[s[0]] + w[256 + s[1]] + w[512 + s[2]]);
    }
}

// Writes one destination pixel. The grey of the channel view on the Any
// layout goes into every byte of the pixel.
template <int L, int M>
inline void
writePixel(uint8_t *d, int dps, const int *off, uint8_t r, uint8_t g, uint8_t b)
{
    if (L == RE_ImageBlit::LAYOUT_RGB)
    {
        d[0] = r;
        d[1] = g;
        d[2] = b;
    }
    else if (L == RE_ImageBlit::LAYOUT_BGR)
    {
        d[0] = b;
        d[1] = g;
        d[2] = r;
    }
    else if (M == RE_ImageBlit::MODE_CHANNEL)
    {
        d[0] = r;
        d[1] = r;
        d[2] = r;
        if (dps > 3)
            d[3] = r;
    }
    else
    {
        d[off[0]] = r;
        d[off[1]] = g;
        d[off[2]] = b;
    }
}

// Writes n copies of one pixel.
template <int L, int M>
inline uint8_t *
writeCopies(uint8_t *d, int dps, const int *off, int n, uint8_t r, uint8_t g, uint8_t b)
{
    for (int i = 0; i < n; ++i, d += dps)
        writePixel<L, M>(d, dps, off, r, g, b);
    return d;
}

// The blend of one colour byte, b + (a - b) w / 255 rounded: with
// h = a w + b (255 - w) + 128, (h + (h >> 8)) >> 8.
inline uint8_t
blendByte(unsigned a, unsigned b, unsigned w)
{
    const unsigned h = a * w + b * (255 - w) + 128;
    return uint8_t((h + (h >> 8)) >> 8);
}

// The same on whole vectors of packed pixels, in 16-bit lanes: h is at most
// 255 x 255 + 128 and fits an unsigned lane, and (h + (h >> 8)) >> 8 is the
// high half of h x 257, so the lanes give the bytes of blendByte. With
// KEEP, byte 3 of every 4-byte pixel keeps the destination's value.
#ifdef __SSE2__
template <bool KEEP>
size_t
blendVectors16(uint8_t *d, const uint8_t *a, const uint8_t *b, unsigned w, size_t i, size_t n)
{
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), k257 = _mm_set1_epi16(257);
    const __m128i wa = _mm_set1_epi16(short(w)), wb = _mm_set1_epi16(short(255 - w));
    const __m128i colour = _mm_set1_epi32(0x00ffffff);
    for (; i + 16 <= n; i += 16)
    {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        lo = _mm_mulhi_epu16(_mm_add_epi16(lo, half), k257);
        hi = _mm_mulhi_epu16(_mm_add_epi16(hi, half), k257);
        __m128i out = _mm_packus_epi16(lo, hi);
        __m128i *to = reinterpret_cast<__m128i *>(d + i);
        if (KEEP)
            out = _mm_or_si128(_mm_and_si128(colour, out), _mm_andnot_si128(colour, _mm_loadu_si128(to)));
        _mm_storeu_si128(to, out);
    }
    return i;
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define RE_BLIT_AVX2 1
// Thirty-two bytes a step, on processors with AVX2 (chosen at run time, as
// for the red and blue swap below). The unpacks and the pack work within
// each 128-bit half, so the bytes come back in their order.
template <bool KEEP>
__attribute__((target("avx2"))) size_t
blendVectors32(uint8_t *d, const uint8_t *a, const uint8_t *b, unsigned w, size_t i, size_t n)
{
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128),
                  k257 = _mm256_set1_epi16(257);
    const __m256i wa = _mm256_set1_epi16(short(w)), wb = _mm256_set1_epi16(short(255 - w));
    const __m256i colour = _mm256_set1_epi32(0x00ffffff);
    for (; i + 32 <= n; i += 32)
    {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(b + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(va, zero), wa),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, zero), wb));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(va, zero), wa),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, zero), wb));
        lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, half), k257);
        hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, half), k257);
        __m256i out = _mm256_packus_epi16(lo, hi);
        __m256i *to = reinterpret_cast<__m256i *>(d + i);
        if (KEEP)
            out = _mm256_blendv_epi8(_mm256_loadu_si256(to), out, colour);
        _mm256_storeu_si256(to, out);
    }
    return i;
}

bool
hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Blends bytes 0 .. n - 1 of packed rows a vector at a time while whole
// vectors fit; answers the first byte not done. KEEP: 4-byte pixels whose
// byte 3 is left as it is.
template <bool KEEP>
size_t
blendVectors(uint8_t *d, const uint8_t *a, const uint8_t *b, unsigned w, size_t n)
{
    size_t i = 0;
#ifdef RE_BLIT_AVX2
    if (hasAvx2())
        i = blendVectors32<KEEP>(d, a, b, w, i, n);
#endif
#ifdef __SSE2__
    i = blendVectors16<KEEP>(d, a, b, w, i, n);
#endif
    return i;
}

// Four-byte source pixels into four-byte BGR pixels a vector at a time:
// bytes 0 and 2 of each pixel change places and the destination's byte 3
// stays. The vectors end at byte 2 of the last pixel, whose byte 3 may lie
// past the row (a start byte of 1); each answers the pixels done.
#ifdef __SSE2__
int
swapRedBlue4x4(uint8_t *d, const uint8_t *s, int i, int count)
{
    const __m128i low = _mm_set1_epi32(0xff), green = _mm_set1_epi32(0xff00),
                  spare = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 < count; i += 4)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + size_t(i) * 4));
        __m128i *to = reinterpret_cast<__m128i *>(d + size_t(i) * 4);
        const __m128i swapped =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low), _mm_and_si128(v, green)),
                         _mm_slli_epi32(_mm_and_si128(v, low), 16));
        _mm_storeu_si128(to, _mm_or_si128(swapped, _mm_and_si128(spare, _mm_loadu_si128(to))));
    }
    return i;
}
#endif

#ifdef RE_BLIT_AVX2
__attribute__((target("avx2"))) int
swapRedBlue4x8(uint8_t *d, const uint8_t *s, int i, int count)
{
    const __m256i low = _mm256_set1_epi32(0xff), green = _mm256_set1_epi32(0xff00),
                  spare = _mm256_set1_epi32(int(0xff000000u));
    for (; i + 8 < count; i += 8)
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + size_t(i) * 4));
        __m256i *to = reinterpret_cast<__m256i *>(d + size_t(i) * 4);
        const __m256i swapped = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, 16), low), _mm256_and_si256(v, green)),
            _mm256_slli_epi32(_mm256_and_si256(v, low), 16));
        _mm256_storeu_si256(to, _mm256_or_si256(swapped, _mm256_and_si256(spare, _mm256_loadu_si256(to))));
    }
    return i;
}
#endif

int
swapRedBlue4(uint8_t *d, const uint8_t *s, int count)
{
    int i = 0;
#ifdef RE_BLIT_AVX2
    if (hasAvx2())
        i = swapRedBlue4x8(d, s, i, count);
#endif
#ifdef __SSE2__
    i = swapRedBlue4x4(d, s, i, count);
#else
    (void)d;
    (void)s;
    (void)count;
#endif
    return i;
}

} // namespace

template <int L, int M, int Z, int S>
void
RE_ImageBlit::convertRow(uint8_t *d, const uint8_t *s, int dps, int sps, int count, int channel,
                         const uint8_t *w, int lead, int trail) const
{
    const int *off = myOffsets;
    uint8_t r, g, b;
    if (Z == ZOOM_ONE)
    {
        int i = 0;
        if (L == LAYOUT_BGR && M == MODE_COLOR && S == SRC_3 && sps == 4 && dps == 4)
        {
            // The usual frame on the usual display: whole vectors.
            i = swapRedBlue4(d, s, count);
            d += size_t(i) * 4;
            s += size_t(i) * 4;
        }
        // A lead-in to a multiple of four, then four pixels a step.
        for (; i < count && ((count - i) & 3); ++i, d += dps, s += sps)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            writePixel<L, M>(d, dps, off, r, g, b);
        }
        for (; i < count; i += 4)
        {
            for (int k = 0; k < 4; ++k, d += dps, s += sps)
            {
                readPixel<M, S>(s, channel, w, r, g, b);
                writePixel<L, M>(d, dps, off, r, g, b);
            }
        }
    }
    else if (Z == ZOOM_IN)
    {
        const int z = myZoomX > 1 ? myZoomX : 1;
        if (lead > 0)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            d = writeCopies<L, M>(d, dps, off, lead, r, g, b);
            s += sps;
        }
        for (int i = 0; i < count; ++i, s += sps)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            d = writeCopies<L, M>(d, dps, off, z, r, g, b);
        }
        if (trail > 0)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            writeCopies<L, M>(d, dps, off, trail, r, g, b);
        }
    }
    else
    {
        const int n = myZoomX < -1 ? -myZoomX : 1;
        const long long step = (long long)n * sps;
        for (int i = 0; i < count; i += n, d += dps, s += step)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            writePixel<L, M>(d, dps, off, r, g, b);
        }
        // Display columns past the last sample show the last source pixel.
        if (trail > 0 && count > 0)
        {
            readPixel<M, S>(s - step + (long long)((count - 1) % n) * sps, channel, w, r, g, b);
            writeCopies<L, M>(d, dps, off, trail, r, g, b);
        }
    }
}

template <int L, int M, int Z>
void
RE_ImageBlit::convertLine(uint8_t *dst, const uint8_t *src, int dps, int sps, int count, int channel,
                          int lum, int lead, int trail) const
{
    if (!dst || !src || (count <= 0 && lead <= 0 && trail <= 0))
        return;
    if (count < 0)
        count = 0;
    if (L == LAYOUT_RGB && M == MODE_COLOR && Z == ZOOM_ONE && sps == dps)
    {
        // The pixels already have the display's layout: one block copy.
        size_t bytes = size_t(sps) * size_t(count);
        memcpy(dst, src, bytes - size_t(myStartByte));
        return;
    }
    // The luminance terms c x weight / 255 (rounded) of every byte value,
    // one table per colour, so the pixel loop only adds.
    uint8_t terms[3 * 256];
    const uint8_t *w = terms;
    if (M == MODE_LUM && sps >= 3)
    {
        const uint8_t *weights = IM_UtilLuminance::getUInt8Weights(
            unsigned(lum) < unsigned(IM_UtilLuminance::NUM_TYPES) ? unsigned(lum) : 0u);
        for (int k = 0; k < 3; ++k)
            for (unsigned c = 0; c < 256; ++c)
                terms[k * 256 + int(c)] = lumTerm(c, weights[k]);
    }
    if (M == MODE_CHANNEL || sps >= 3)
        convertRow<L, M, Z, SRC_3>(dst, src, dps, sps, count, channel, w, lead, trail);
    else if (sps == 2)
        convertRow<L, M, Z, SRC_2>(dst, src, dps, sps, count, channel, w, lead, trail);
    else
        convertRow<L, M, Z, SRC_1>(dst, src, dps, sps, count, channel, w, lead, trail);
}

#define RE_CONVERTER_DEF(NAME, L, M, Z)                                                            \
    void RE_ImageBlit::NAME(uint8_t *dst, const uint8_t *src, int dps, int sps, int count,         \
                            int channel, int lum, int lead, int trail) const                       \
    {                                                                                              \
        convertLine<L, M, Z>(dst, src, dps, sps, count, channel, lum, lead, trail);                \
    }
#define RE_CONVERTER_ROW(MODE, KIND, M, Z)                                                         \
    RE_CONVERTER_DEF(convert##MODE##KIND##RGB, LAYOUT_RGB, M, Z)                                  \
    RE_CONVERTER_DEF(convert##MODE##KIND##BGR, LAYOUT_BGR, M, Z)                                  \
    RE_CONVERTER_DEF(convert##MODE##KIND##Any, LAYOUT_ANY, M, Z)
RE_CONVERTER_ROW(Color, , MODE_COLOR, ZOOM_ONE)
RE_CONVERTER_ROW(Color, ZoomIn, MODE_COLOR, ZOOM_IN)
RE_CONVERTER_ROW(Color, ZoomOut, MODE_COLOR, ZOOM_OUT)
RE_CONVERTER_ROW(Lum, , MODE_LUM, ZOOM_ONE)
RE_CONVERTER_ROW(Lum, ZoomIn, MODE_LUM, ZOOM_IN)
RE_CONVERTER_ROW(Lum, ZoomOut, MODE_LUM, ZOOM_OUT)
RE_CONVERTER_ROW(Channel, , MODE_CHANNEL, ZOOM_ONE)
RE_CONVERTER_ROW(Channel, ZoomIn, MODE_CHANNEL, ZOOM_IN)
RE_CONVERTER_ROW(Channel, ZoomOut, MODE_CHANNEL, ZOOM_OUT)
#undef RE_CONVERTER_ROW
#undef RE_CONVERTER_DEF

RE_ImageBlit::Converter
RE_ImageBlit::getConverter(Mode mode, ZoomKind zoom, Layout layout)
{
#define RE_CONVERTER_ROW(MODE, KIND)                                                               \
    {                                                                                              \
        &RE_ImageBlit::convert##MODE##KIND##RGB, &RE_ImageBlit::convert##MODE##KIND##BGR,          \
            &RE_ImageBlit::convert##MODE##KIND##Any                                                \
    }
    static const Converter theTable[NUM_MODES][NUM_ZOOMS][NUM_LAYOUTS] = {
        {RE_CONVERTER_ROW(Color, ), RE_CONVERTER_ROW(Color, ZoomIn), RE_CONVERTER_ROW(Color, ZoomOut)},
        {RE_CONVERTER_ROW(Lum, ), RE_CONVERTER_ROW(Lum, ZoomIn), RE_CONVERTER_ROW(Lum, ZoomOut)},
        {RE_CONVERTER_ROW(Channel, ), RE_CONVERTER_ROW(Channel, ZoomIn),
         RE_CONVERTER_ROW(Channel, ZoomOut)},
    };
#undef RE_CONVERTER_ROW
    if (unsigned(mode) >= NUM_MODES)
        mode = MODE_COLOR;
    if (unsigned(zoom) >= NUM_ZOOMS)
        zoom = ZOOM_ONE;
    if (unsigned(layout) >= NUM_LAYOUTS)
        layout = LAYOUT_ANY;
    return theTable[mode][zoom][layout];
}

template <int L>
void
RE_ImageBlit::fillLine(uint8_t *d, int dps, int count, const uint8_t *rgb) const
{
    if (!d || !rgb)
        return;
    for (int i = 0; i < count; ++i, d += dps)
        writePixel<L, MODE_COLOR>(d, dps, myOffsets, rgb[0], rgb[1], rgb[2]);
}

void
RE_ImageBlit::fillRGB(uint8_t *dst, int dps, int count, const uint8_t *rgb) const
{
    fillLine<LAYOUT_RGB>(dst, dps, count, rgb);
}

void
RE_ImageBlit::fillBGR(uint8_t *dst, int dps, int count, const uint8_t *rgb) const
{
    fillLine<LAYOUT_BGR>(dst, dps, count, rgb);
}

void
RE_ImageBlit::fillAny(uint8_t *dst, int dps, int count, const uint8_t *rgb) const
{
    fillLine<LAYOUT_ANY>(dst, dps, count, rgb);
}

RE_ImageBlit::Filler
RE_ImageBlit::getFiller(Layout layout)
{
    static const Filler theFills[NUM_LAYOUTS] = {&RE_ImageBlit::fillRGB, &RE_ImageBlit::fillBGR,
                                                 &RE_ImageBlit::fillAny};
    return theFills[unsigned(layout) < NUM_LAYOUTS ? layout : LAYOUT_ANY];
}

void
RE_ImageBlit::blendLines(uint8_t *dst, const uint8_t *a, const uint8_t *b, int weight, int dps,
                         int count)
{
    if (!dst || !a || !b || count <= 0)
        return;
    const unsigned w = unsigned(weight < 0 ? 0 : (weight > 255 ? 255 : weight));
    if (dps == 3)
    {
        // Every byte is a colour byte.
        const size_t n = size_t(count) * 3;
        for (size_t i = blendVectors<false>(dst, a, b, w, n); i < n; ++i)
            dst[i] = blendByte(a[i], b[i], w);
        return;
    }
    if (dps == 4)
    {
        // The vectors end at byte 2 of the last pixel: its byte 3 may lie
        // past the row (a start byte of 1).
        const size_t done = blendVectors<true>(dst, a, b, w, size_t(count - 1) * 4 + 3) / 4;
        dst += done * 4;
        a += done * 4;
        b += done * 4;
        count -= int(done);
    }
    for (int i = 0; i < count; ++i, dst += dps, a += dps, b += dps)
    {
        for (int k = 0; k < 3; ++k)
            dst[k] = blendByte(a[k], b[k], w);
    }
}
