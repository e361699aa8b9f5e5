#include "RE_ImageBlit.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"
#include "OS_Printf.h"
#include "RE_DisplayImg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {
// A blit that reports its rows reports at least so many at a time.
constexpr long long theReportRows = 128;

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

long long
floorDiv(long long a, long long n)
{
    long long q = a / n;
    return (a % n != 0 && ((a < 0) != (n < 0))) ? q - 1 : q;
}

long long
ceilDiv(long long a, long long n)
{
    return -floorDiv(-a, n);
}

int
clampInt(long long v)
{
    return int(std::max<long long>(INT_MIN / 2, std::min<long long>(INT_MAX / 2, v)));
}

// A region from its edges x0 .. x1 - 1 and y0 .. y1 - 1.
IM_Region
fromEdges(long long x0, long long x1, long long y0, long long y1)
{
    IM_Region r;
    if (x1 > x0 && y1 > y0)
        r.set(clampInt(x1 - x0), clampInt(y1 - y0), clampInt(x0), clampInt(y0));
    return r;
}

// Lower and upper display edges of image edges a0 < a1 under a zoom and pan.
void
mapEdges(long long a0, long long a1, int zoom, int pan, long long &d0, long long &d1)
{
    if (zoom > 0)
    {
        d0 = a0 * zoom + pan;
        d1 = a1 * zoom + pan;
    }
    else
    {
        d0 = floorDiv(a0, -zoom) + pan;
        d1 = ceilDiv(a1, -zoom) + pan;
    }
}

// The inverse: the image edges whose pixels cover display edges d0 < d1.
void
unmapEdges(long long d0, long long d1, int zoom, int pan, long long &a0, long long &a1)
{
    if (zoom > 0)
    {
        a0 = floorDiv(d0 - pan, zoom);
        a1 = ceilDiv(d1 - pan, zoom);
    }
    else
    {
        a0 = (d0 - pan) * -zoom;
        a1 = (d1 - pan) * -zoom;
    }
}

uint8_t
backingByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 0.99803925f)
        return 255;
    return uint8_t(int(c * 255.0f + 0.5f));
}

struct WipeName
{
    const char *name;
    int type;
};

const WipeName theWipeNames[] = {
    {"horizontal", 0}, {"vertical", 1}, {"top_diagonal", 2}, {"bottom_diagonal", 3}, {"blend", 4},
    {"diamond", 5},    {"iris", 6},     {"region", 7},       {"none", 8},
};
const int theNumWipeNames = 9;

} // namespace

// What one shown image needs in the row loop.
struct RE_ImageBlit::Shown
{
    const IM_Img *img;
    IM_Region data, frame;
    Converter convert;
    const uint8_t *backing;
    int view, lum;
};

RE_ImageBlit::RE_ImageBlit() = default;

RE_ImageBlit::~RE_ImageBlit()
{
    myDisplayImage = nullptr;
    myImageA = nullptr;
    myImageB = nullptr;
}

void
RE_ImageBlit::setBackgroundColor(const UT_Color &color)
{
    myBackground = color;
    myBackground.toRGB();
    for (int i = 0; i < 3; ++i)
        myBackgroundBytes[i] = uint8_t(int(std::floor(myBackground[i] * 255.0f + 0.5f)));
}

int
RE_ImageBlit::checkedLuminance(int type) const
{
    if (type >= 0 && type < IM_UtilLuminance::NUM_TYPES)
        return type;
    if (!myReportedLuminance.exchange(true))
        OSprintf("Unknown luminance type %d: shown as type 0\n", type);
    return 0;
}

void
RE_ImageBlit::shownBacking(const IM_Img *img, int view, int lum, float out[3]) const
{
    out[0] = out[1] = out[2] = 0.0f;
    if (!img)
        return;
    const std::vector<float> &c = img->getBackingColor();
    auto at = [&c](size_t i) { return i < c.size() ? c[i] : 0.0f; };
    if (view >= 0)
    {
        out[0] = out[1] = out[2] = at(size_t(view));
    }
    else if (view == VIEW_LUMINANCE)
    {
        float g;
        if (c.size() <= 1)
            g = at(0);
        else if (c.size() == 2)
            g = (c[0] + c[1]) * 0.5f;
        else
        {
            const float *w = IM_UtilLuminance::getFloatWeights(unsigned(checkedLuminance(lum)));
            g = w[0] * c[0] + w[1] * c[1] + w[2] * c[2];
        }
        out[0] = out[1] = out[2] = g;
    }
    else
    {
        out[0] = at(0);
        out[1] = at(1);
        out[2] = at(2);
    }
}

void
RE_ImageBlit::getBackingColorA(UT_Color &out) const
{
    float c[3];
    shownBacking(myImageA, myChannelA, myLuminanceTypeA, c);
    out = UT_Color(UT_Color::RGB, c[0], c[1], c[2]);
}

void
RE_ImageBlit::getBackingColorB(UT_Color &out) const
{
    float c[3];
    shownBacking(myImageB, myChannelB, myLuminanceTypeB, c);
    out = UT_Color(UT_Color::RGB, c[0], c[1], c[2]);
}

RE_ImageBlit::Layout
RE_ImageBlit::layoutFor(int bytesPerPixel, int red, int green, int blue, int &startByte)
{
    startByte = 0;
    if (bytesPerPixel == 3 || bytesPerPixel == 4)
    {
        if (red == 0 && green == 1 && blue == 2)
            return LAYOUT_RGB;
        if (red == 2 && green == 1 && blue == 0)
            return LAYOUT_BGR;
        if (bytesPerPixel == 4 && red == 1 && green == 2 && blue == 3)
        {
            startByte = 1;
            return LAYOUT_RGB;
        }
        if (bytesPerPixel == 4 && red == 3 && green == 2 && blue == 1)
        {
            startByte = 1;
            return LAYOUT_BGR;
        }
    }
    return LAYOUT_ANY;
}

void
RE_ImageBlit::setDestinationLayout(int bytesPerPixel, int red, int green, int blue)
{
    myLayout = layoutFor(bytesPerPixel, red, green, blue, myStartByte);
    myOffsets[0] = red;
    myOffsets[1] = green;
    myOffsets[2] = blue;
}

void
RE_ImageBlit::setDestination(const RE_BaseDisplayImg *img)
{
    if (img)
        setDestinationLayout(img->getBytesPerPixel(), img->getRedOffset(), img->getGreenOffset(),
                             img->getBlueOffset());
}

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

IM_Region
RE_ImageBlit::toDisplay(const IM_Region &r) const
{
    if (r.isEmpty())
        return IM_Region();
    long long x0, x1, y0, y1;
    mapEdges(r.getX(), (long long)r.getX() + r.getWidth(), myZoomX, myPanX, x0, x1);
    mapEdges(r.getY(), (long long)r.getY() + r.getHeight(), myZoomY, myPanY, y0, y1);
    return fromEdges(x0, x1, y0, y1);
}

bool
RE_ImageBlit::displayToSource(const IM_Img *img, const IM_Region &d, IM_Region &src,
                              IM_Region &srcOnDisplay) const
{
    src = IM_Region();
    srcOnDisplay = IM_Region();
    if (d.isEmpty())
        return false;
    long long x0, x1, y0, y1;
    unmapEdges(d.getX(), (long long)d.getX() + d.getWidth(), myZoomX, myPanX, x0, x1);
    unmapEdges(d.getY(), (long long)d.getY() + d.getHeight(), myZoomY, myPanY, y0, y1);
    src = fromEdges(x0, x1, y0, y1);
    srcOnDisplay = toDisplay(src);
    return src.intersect(img->getWindow());
}

void
RE_ImageBlit::prepare(IM_Img *img, const IM_Region &frame, IM_Region &data, IM_Region &frameOut)
{
    const IM_Region box(myDisplayImage->getWidth(), myDisplayImage->getHeight(), myOriginX, myOriginY);
    data = toDisplay(img->getWindow());
    frameOut = toDisplay(frame);
    for (IM_Region *r : {&data, &frameOut})
    {
        if (r->isEmpty() || !r->intersect(box) || !r->intersect(myClip))
            *r = IM_Region();
    }
}

unsigned char *
RE_ImageBlit::displayRow(int y) const
{
    unsigned char *data = myDisplayImage->getData();
    int memRow = myOriginY + myDisplayImage->getHeight() - 1 - y;
    return data + size_t(memRow) * size_t(myDisplayImage->getWidth()) *
                      size_t(myDisplayImage->getBytesPerPixel()) +
           size_t(myStartByte);
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, IM_Img *imageB, const IM_Region *clip)
{
    return blit(display, imageA, imageFrame(imageA), imageB, imageFrame(imageB), clip);
}

IM_Region
RE_ImageBlit::imageFrame(const IM_Img *img)
{
    if (!img)
        return IM_Region();
    const IM_Region &w = img->getWindow();
    IM_Region f;
    f.setBounds(0, w.getX() + w.getWidth() - 1, 0, w.getY() + w.getHeight() - 1);
    return f;
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
                   const IM_Region &frameB, const IM_Region *clip)
{
    return blit(display, imageA, frameA, imageB, frameB, clip, RowsDone());
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
                   const IM_Region &frameB, const IM_Region *clip, const RowsDone &done)
{
    if (!display || display->getHeight() <= 0 || !display->getData() || RE_ImageOp::getNumThreads() <= 0)
        return false;
    // The converters read one byte a channel: deeper images are the
    // caller's to convert, who is told instead of seeing their raw bytes.
    for (const IM_Img *img : {imageA, imageB})
        if (img && img->getBitDepth() != IM_BitDepth::UINT8)
        {
            const int depth = img->getBitDepth();
            OSprintf("Cannot show image %c: it is %s, only 8 bit images can be shown\n",
                     img == imageA ? 'A' : 'B',
                     IM_BitDepth::getName(depth >= 0 && depth <= IM_BitDepth::UNKNOWN
                                              ? depth
                                              : IM_BitDepth::UNKNOWN));
            return false;
        }
    myDisplayImage = display;
    myImageA = imageA;
    myImageB = imageB;
    myOriginX = 0;
    myOriginY = 0;
    if (const RE_DisplayImg *img = dynamic_cast<const RE_DisplayImg *>(display))
    {
        myOriginX = img->getXOffset();
        myOriginY = img->getYOffset();
    }
    myClip = clip ? *clip : IM_Region(display->getWidth(), display->getHeight(), myOriginX, myOriginY);
    myConvertA = nullptr;
    myConvertB = nullptr;
    // Views the images cannot show fall back to colour.
    auto checkView = [](int &view, const IM_Img *img) {
        if (img && (view >= img->getChannels() || view < VIEW_LUMINANCE))
            view = VIEW_COLOR;
    };
    checkView(myChannelA, imageA);
    checkView(myChannelB, imageB);

    myDataOnDisplayA = myFrameOnDisplayA = myDataOnDisplayB = myFrameOnDisplayB = IM_Region();
    if (imageA)
        prepare(imageA, frameA, myDataOnDisplayA, myFrameOnDisplayA);
    if (imageB && (!imageA || myWipeType != 8))
        prepare(imageB, frameB, myDataOnDisplayB, myFrameOnDisplayB);

    setDestination(display);
    myFillSpan = getFiller(myLayout);
    auto choose = [this](const IM_Img *img, int view, int &lum, uint8_t bytes[3]) {
        if (view == VIEW_LUMINANCE)
            lum = checkedLuminance(lum);
        float c[3];
        shownBacking(img, view, lum, c);
        for (int i = 0; i < 3; ++i)
            bytes[i] = backingByte(c[i]);
        return getConverter(modeFor(view), zoomKindFor(myZoomX), myLayout);
    };
    if (imageA)
        myConvertA = choose(imageA, myChannelA, myLuminanceTypeA, myBackingBytesA);
    if (imageB)
        myConvertB = choose(imageB, myChannelB, myLuminanceTypeB, myBackingBytesB);
    // About four runs of rows per thread.
    const long long threads = std::max(1, RE_ImageOp::getNumThreads());
    const long long height = display->getHeight();
    myChunkRows = std::max(1LL, (height + 4 * threads - 1) / (4 * threads));
    myNextChunk.store(0, std::memory_order_relaxed);
    myRowsDone = done ? &done : nullptr;
    if (!myRowsDone)
        return RE_ImageOp::run(this);
    // The caller's share reports the runs the pool has drawn, in order, and
    // draws runs itself meanwhile; what it has not reported when the run
    // ends (when its share ran elsewhere) is reported after it. One run of
    // the pool keeps its workers awake over the whole display image.
    myCaller = std::this_thread::get_id();
    myNumChunks = (height + myChunkRows - 1) / myChunkRows;
    myChunkDone.reset(new std::atomic<unsigned char>[size_t(myNumChunks)]);
    for (long long k = 0; k < myNumChunks; ++k)
        myChunkDone[size_t(k)].store(0, std::memory_order_relaxed);
    myReported = 0;
    // One processor is left to the X server, which copies the rows
    // reported while the others are drawn.
    myDrawingShares = threads > 2 ? int(threads) - 2 : int(threads) - 1;
    const bool ok = RE_ImageOp::run(this);
    reportRows(true);
    myRowsDone = nullptr;
    return ok;
}

bool
RE_ImageBlit::reportRows(bool all)
{
    long long ready = myReported;
    while (ready < myNumChunks && myChunkDone[size_t(ready)].load(std::memory_order_acquire))
        ++ready;
    // Puts of a few rows each cost more than they save: at least
    // theReportRows rows at a time, and what is left at the end.
    const long long least = std::max(1LL, theReportRows / myChunkRows);
    if (ready > myReported && (ready == myNumChunks || ready - myReported >= least || all))
    {
        const long long height = myDisplayImage->getHeight();
        const long long first = myReported * myChunkRows;
        const long long last = std::min(height, ready * myChunkRows);
        (*myRowsDone)(int(first), int(last - first));
        myReported = ready;
    }
    return myReported == myNumChunks;
}

// The rows are handed out in runs of myChunkRows, top first, to whichever
// thread asks next, rather than one fixed band per thread: the pool's
// workers wake one after the other, and a worker that started early keeps
// taking rows instead of leaving the rest to the caller. The bytes do not
// depend on which thread draws which run.
bool
RE_ImageBlit::doWork(int threadIndex)
{
    if (myRowsDone && threadIndex > myDrawingShares)
        return true;
    if (!myDisplayImage || myDisplayImage->getHeight() <= 0 || !myDisplayImage->getData())
        return false;
    const long long top = (long long)myOriginY + myDisplayImage->getHeight() - 1;
    const bool reporter = myRowsDone && std::this_thread::get_id() == myCaller;
    bool ok = true;
    for (;;)
    {
        if (reporter)
            reportRows(false);
        const long long k = myNextChunk.fetch_add(1, std::memory_order_relaxed);
        const long long hi = top - k * myChunkRows;
        if (hi < myOriginY)
            break;
        const long long lo = std::max<long long>(myOriginY, hi - myChunkRows + 1);
        if (!drawRows(int(hi), int(lo)))
            ok = false;
        if (myRowsDone)
            myChunkDone[size_t(k)].store(1, std::memory_order_release);
    }
    // The last runs are being drawn on other threads: reported as they end.
    if (reporter)
        while (!reportRows(false))
            std::this_thread::yield();
    return ok;
}

bool
RE_ImageBlit::drawRows(int hi, int lo) const
{
    if (!myImageA)
    {
        if (myImageB && !myDataOnDisplayB.isEmpty())
            drawAlone(shownB(), hi, lo);
    }
    else if (!myImageB || myWipeType == 8 || (myWipeType == 7 && myWipeRegion.isEmpty()) ||
             (myWipeType != 7 && myWipeAmount > -0.00001f && myWipeAmount < 0.00001f))
    {
        if (!myDataOnDisplayA.isEmpty())
            drawAlone(shownA(), hi, lo);
    }
    else
        return drawWipe(hi, lo);
    return true;
}

// The source columns and magnify counts of a display span.
struct RE_ImageBlit::Geometry
{
    bool has = false;
    IM_Region src, srcOnDisplay;
    size_t colOffset = 0;
    int count = 0, lead = 0, trail = 0;
};

void
RE_ImageBlit::spanGeometry(const IM_Img *img, const IM_Region &d, Geometry &g) const
{
    g = Geometry();
    g.has = displayToSource(img, d, g.src, g.srcOnDisplay);
    if (!g.has)
        return;
    const IM_Region &win = img->getWindow();
    g.colOffset = size_t(std::max(0, (g.src.getX() - win.getX()) * img->getChannels()));
    g.count = g.src.getWidth();
    if (myZoomX > 1 && g.count > 0)
    {
        const int z = myZoomX;
        g.lead = z - (d.getX() - g.srcOnDisplay.getX());
        --g.count;
        if (g.count == 0)
            g.lead = std::min(g.lead, d.getWidth());
        if (g.count > 0)
        {
            g.trail = z - (g.srcOnDisplay.getX() + g.srcOnDisplay.getWidth() - d.getX() - d.getWidth());
            --g.count;
            if (g.count == 0 && g.lead + g.trail > d.getWidth())
                g.trail = d.getWidth() - g.lead;
        }
    }
    else if (myZoomX < -1 && g.count > 0)
    {
        // Samples every n-th source pixel from the first; when the data
        // window does not start on a multiple of n the samples fall one
        // short of the displayed width, and the rest of the width repeats
        // the last source pixel.
        const int n = -myZoomX;
        g.trail = std::max(0, d.getWidth() - (g.count + n - 1) / n);
    }
}

bool
RE_ImageBlit::sourceRow(const IM_Region &data, const IM_Region &src, int y, long long &sy) const
{
    if (src.isEmpty() || y < data.getY() || y > data.getTopY())
        return false;
    if (myZoomY == 1)
        sy = (long long)y - myPanY;
    else if (myZoomY > 1)
        sy = floorDiv((long long)y - myPanY, myZoomY);
    else
        sy = std::max<long long>(src.getY(),
                                 std::min<long long>(src.getTopY(), ((long long)y - myPanY) * -myZoomY));
    return sy >= src.getY() && sy <= src.getTopY();
}

void
RE_ImageBlit::drawAlone(const Shown &s, int hi, int lo) const
{
    if (hi < lo)
        return;
    const int bpp = myDisplayImage->getBytesPerPixel();
    const int nch = s.img->getChannels();
    const IM_Region &data = s.data;
    IM_Region frame = s.frame;
    const IM_Region band(myDisplayImage->getWidth(), hi - lo + 1, myOriginX, lo);
    const bool frameCounts = !frame.isEmpty() && frame.intersect(band);

    // The span geometry is the same for every row.
    Geometry g;
    spanGeometry(s.img, data, g);

    // The columns a row copy covers: the frame's where it reaches further.
    int copyX0 = data.getX(), copyX1 = data.getLastX();
    if (frameCounts)
    {
        copyX0 = std::min(copyX0, frame.getX());
        copyX1 = std::max(copyX1, frame.getLastX());
    }
    long long copyBytes = (long long)(copyX1 - copyX0 + 1) * bpp;
    const long long rowEnd = (long long)(myDisplayImage->getWidth() - (copyX0 - myOriginX)) * bpp - myStartByte;
    copyBytes = std::max(0LL, std::min(copyBytes, rowEnd));

    auto column = [&](unsigned char *row, int x) { return row + size_t(x - myOriginX) * size_t(bpp); };
    int lastSource = INT_MIN;
    const unsigned char *lastRow = nullptr;
    for (int y = hi; y >= lo; --y)
    {
        unsigned char *row = displayRow(y);
        long long sy = 0;
        if (g.has && sourceRow(data, g.src, y, sy))
        {
            if (myZoomY > 1 && lastRow && sy == lastSource)
            {
                memcpy(column(row, copyX0), lastRow, size_t(copyBytes));
                continue;
            }
            if (frameCounts && frame.getX() < data.getX())
                (this->*myFillSpan)(column(row, frame.getX()), bpp, data.getX() - frame.getX(), s.backing);
            const uint8_t *srcRow =
                static_cast<const uint8_t *>(s.img->getLineAddr(int(sy))) + g.colOffset;
            (this->*s.convert)(column(row, data.getX()), srcRow, bpp, nch, g.count, s.view, s.lum, g.lead,
                               g.trail);
            if (frameCounts && frame.getLastX() > data.getLastX())
                (this->*myFillSpan)(column(row, data.getLastX() + 1), bpp, frame.getLastX() - data.getLastX(),
                                    s.backing);
            lastSource = int(sy);
            lastRow = column(row, copyX0);
        }
        else if (frameCounts && y >= frame.getY() && y <= frame.getTopY())
        {
            (this->*myFillSpan)(column(row, frame.getX()), bpp, frame.getWidth(), s.backing);
        }
    }
}

RE_ImageBlit::Shown
RE_ImageBlit::shownA() const
{
    return {myImageA, myDataOnDisplayA, myFrameOnDisplayA, myConvertA, myBackingBytesA, myChannelA,
            myLuminanceTypeA};
}

RE_ImageBlit::Shown
RE_ImageBlit::shownB() const
{
    return {myImageB, myDataOnDisplayB, myFrameOnDisplayB, myConvertB, myBackingBytesB, myChannelB,
            myLuminanceTypeB};
}

void
RE_ImageBlit::fillColumns(unsigned char *row, int x0, int x1, const uint8_t *bytes) const
{
    x0 = std::max(x0, myOriginX);
    x1 = std::min(x1, myOriginX + myDisplayImage->getWidth() - 1);
    if (x1 < x0)
        return;
    const int bpp = myDisplayImage->getBytesPerPixel();
    (this->*myFillSpan)(row + size_t(x0 - myOriginX) * size_t(bpp), bpp, x1 - x0 + 1, bytes);
}

void
RE_ImageBlit::preFill(int hi, int lo, const std::vector<IM_Region> &keep) const
{
    const IM_Region band(myDisplayImage->getWidth(), hi - lo + 1, myOriginX, lo);
    std::vector<IM_Region> keepList, boxes;
    for (const IM_Region &r : keep)
        if (!r.isEmpty())
            keepList.push_back(r);
    IM_Region::combineLists(IM_Region::DIFFERENCE, {band}, keepList, boxes, true);
    for (const IM_Region &b : boxes)
    {
        if (b.isEmpty())
            continue;
        for (int y = b.getY(); y <= b.getTopY(); ++y)
            fillColumns(displayRow(y), b.getX(), b.getLastX(), myBackgroundBytes);
    }
}

// One row's run of columns x0 .. x1 from one image: its data where it has
// a source, its backing colour over the rest of its frame, the background
// elsewhere.
void
RE_ImageBlit::drawSpan(const Shown &s, int y, int x0, int x1) const
{
    x0 = std::max(x0, myOriginX);
    x1 = std::min(x1, myOriginX + myDisplayImage->getWidth() - 1);
    if (x1 < x0 || y < myOriginY || y >= myOriginY + myDisplayImage->getHeight())
        return;
    const IM_Region span(x1 - x0 + 1, 1, x0, y);
    IM_Region f = s.frame, d = s.data;
    const bool hasF = !f.isEmpty() && f.intersect(span);
    const bool hasD = !d.isEmpty() && d.intersect(span);
    unsigned char *row = displayRow(y);
    const uint8_t *bg = myBackgroundBytes;
    Geometry g;
    if (hasD)
        spanGeometry(s.img, d, g);
    if (hasD && g.has)
    {
        if (x0 < d.getX())
        {
            if (hasF && f.getX() < d.getX())
            {
                fillColumns(row, x0, f.getX() - 1, bg);
                fillColumns(row, f.getX(), d.getX() - 1, s.backing);
            }
            else
                fillColumns(row, x0, d.getX() - 1, bg);
        }
        // The one-row span maps to exactly the source row of y.
        const int sy = g.src.getY();
        const uint8_t *srcRow = static_cast<const uint8_t *>(s.img->getLineAddr(sy)) + g.colOffset;
        const int bpp = myDisplayImage->getBytesPerPixel();
        (this->*s.convert)(row + size_t(d.getX() - myOriginX) * size_t(bpp), srcRow, bpp,
                           s.img->getChannels(), g.count, s.view, s.lum, g.lead, g.trail);
        if (x1 > d.getLastX())
        {
            if (hasF && f.getLastX() > d.getLastX())
            {
                fillColumns(row, d.getLastX() + 1, f.getLastX(), s.backing);
                fillColumns(row, f.getLastX() + 1, x1, bg);
            }
            else
                fillColumns(row, d.getLastX() + 1, x1, bg);
        }
    }
    else if (!hasF)
        fillColumns(row, x0, x1, bg);
    else
    {
        fillColumns(row, x0, f.getX() - 1, bg);
        fillColumns(row, f.getX(), f.getLastX(), s.backing);
        fillColumns(row, f.getLastX() + 1, x1, bg);
    }
}

bool
RE_ImageBlit::drawWipe(int hi, int lo) const
{
    const Shown a = shownA(), b = shownB();
    const int W = myClip.getWidth(), H = myClip.getHeight();
    const IM_Region box(myDisplayImage->getWidth(), myDisplayImage->getHeight(), myOriginX, myOriginY);
    const bool dataDiffer = !(myDataOnDisplayA == myDataOnDisplayB);
    auto clipped = [&box](IM_Region r, const IM_Region &part) {
        if (r.isEmpty() || !r.intersect(part) || !r.intersect(box))
            return IM_Region();
        return r;
    };
    switch (myWipeType)
    {
    case 0: // horizontal: B left of the split
    case 1: // vertical: B below the split
    {
        const bool horiz = myWipeType == 0;
        const int split = int(std::floor(myWipeAmount * float(horiz ? W : H) + 0.5f));
        IM_Region partA, partB;
        if (horiz)
        {
            partA = fromEdges(split, W, 0, H);
            partB = fromEdges(0, split, 0, H);
        }
        else
        {
            partA = fromEdges(0, W, split, H);
            partB = fromEdges(0, W, 0, split);
        }
        Shown sa = a, sb = b;
        sa.data = clipped(a.data, partA);
        sa.frame = clipped(a.frame, partA);
        sb.data = clipped(b.data, partB);
        sb.frame = clipped(b.frame, partB);
        if (horiz || !(sa.data == sb.data))
            preFill(hi, lo, {sa.data, sb.data});
        if (horiz)
        {
            drawAlone(sa, hi, lo);
            drawAlone(sb, hi, lo);
        }
        else
        {
            drawAlone(a, hi, std::max(lo, split));
            drawAlone(b, std::min(hi, split - 1), lo);
        }
        return true;
    }
    case 4:
        return drawBlend(hi, lo);
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        break;
    default:
        return true;
    }

    IM_Region region = myWipeRegion;
    if (myWipeType == 7 && (region.isEmpty() || !region.intersect(box)))
    {
        drawAlone(a, hi, lo);
        return true;
    }
    if (dataDiffer)
        preFill(hi, lo, {myFrameOnDisplayA, myFrameOnDisplayB});

    const float amount = myWipeAmount;
    const int t = int(std::floor(amount * float(W + H) + 0.5f));
    const int hw = W / 2, hh = H / 2;
    const int q = int(std::floor(float(W) * (1.0f - amount) + 0.5f));
    const int fullRadius = int(std::floor(std::sqrt(float(hw) * float(hw) + float(hh) * float(hh)) + 0.5f));
    const int radius = int(std::floor(float(fullRadius) * amount + 0.5f));
    const int boxX0 = myOriginX, boxX1 = myOriginX + myDisplayImage->getWidth() - 1;
    for (int y = hi; y >= lo; --y)
    {
        switch (myWipeType)
        {
        case 2:
        case 3:
        {
            // B covers columns 0 .. bw - 1 along a 45-degree edge.
            const long long v = myWipeType == 2 ? std::max<long long>((long long)t + y - H + 1, 0)
                                                : std::max<long long>((long long)t - y - 1, 0);
            const int bw = int(std::min<long long>(v, W));
            if (bw < W)
                drawSpan(a, y, bw, W - 1);
            if (bw > 0)
                drawSpan(b, y, 0, bw - 1);
            break;
        }
        case 5:
        {
            // Each row's edge follows from its distance to the middle row,
            // so every band gives the same diamond.
            const int s = y < hh ? q - 1 - y : q - (H - 1 - y);
            const int L = std::max(0, std::min(s, W));
            if (L >= hw)
                drawSpan(a, y, 0, W - 1);
            else if (L == 0)
                drawSpan(b, y, 0, W - 1);
            else
            {
                const int u = 2 * hw - 2 * L;
                drawSpan(a, y, 0, L - 1);
                drawSpan(b, y, L, L + u - 1);
                drawSpan(a, y, L + u, W - 1);
            }
            break;
        }
        case 6:
        {
            const int dy = std::abs(y - hh);
            if (dy >= radius)
            {
                drawSpan(a, y, 0, W - 1);
                break;
            }
            const int dx = int(std::floor(std::sqrt(float(radius * radius - dy * dy)) + 0.5f));
            const int first = hw - dx, last = std::min(hw + dx, W - 1);
            if (first < 1)
                drawSpan(b, y, 0, W - 1);
            else
            {
                drawSpan(a, y, 0, first - 1);
                drawSpan(b, y, first, last);
                drawSpan(a, y, last + 1, W - 1);
            }
            break;
        }
        default: // 7, region
            if (y < region.getY() || y > region.getTopY())
                drawSpan(a, y, boxX0, boxX1);
            else
            {
                if (region.getX() > boxX0)
                    drawSpan(a, y, boxX0, region.getX() - 1);
                drawSpan(b, y, region.getX(), region.getLastX());
                if (region.getLastX() < boxX1)
                    drawSpan(a, y, region.getLastX() + 1, boxX1);
            }
            break;
        }
    }
    return true;
}

// Mixes the two images row by row through two row buffers of the band.
bool
RE_ImageBlit::drawBlend(int hi, int lo) const
{
    const int bpp = myDisplayImage->getBytesPerPixel();
    const int width = myDisplayImage->getWidth();
    const size_t rowBytes = size_t(width) * size_t(bpp);
    const int alpha = int(std::floor((1.0f - myWipeAmount) * 255.0f + 0.5f));
    const Shown shown[2] = {shownA(), shownB()};
    // Per image: the row outside its frame's rows (background only), the
    // row inside them (backing over the frame's columns) and the working
    // row. Choosing the template by row keeps every band's result the
    // same whatever the band division.
    std::vector<unsigned char> plain[2], framed[2], buf[2];
    try
    {
        for (int i = 0; i < 2; ++i)
        {
            plain[i].resize(rowBytes + size_t(myStartByte));
            framed[i].resize(rowBytes + size_t(myStartByte));
            buf[i].resize(rowBytes + size_t(myStartByte));
        }
    }
    catch (const std::bad_alloc &)
    {
        // The band stays as it was; the blit reports failure so that the
        // owner blits again.
        return false;
    }
    Geometry g[2];
    const int lastX = myOriginX + width - 1;
    for (int i = 0; i < 2; ++i)
    {
        fillColumns(plain[i].data() + myStartByte, myOriginX, lastX, myBackgroundBytes);
        framed[i] = plain[i];
        const IM_Region &f = shown[i].frame;
        if (!f.isEmpty())
            fillColumns(framed[i].data() + myStartByte, f.getX(), f.getLastX(), shown[i].backing);
        if (!shown[i].data.isEmpty())
            spanGeometry(shown[i].img, shown[i].data, g[i]);
    }

    // A row's key per image: its source row, or which template it shows.
    const long long PLAIN = LLONG_MIN, FRAMED = LLONG_MIN + 1;
    long long last[2] = {PLAIN, PLAIN};
    // The template each working row holds outside the data's columns.
    const std::vector<unsigned char> *bufFrom[2] = {nullptr, nullptr};
    const unsigned char *prevRow = nullptr;
    for (int y = hi; y >= lo; --y)
    {
        unsigned char *row = displayRow(y);
        long long key[2];
        bool has[2];
        for (int i = 0; i < 2; ++i)
        {
            long long sy = 0;
            has[i] = g[i].has && sourceRow(shown[i].data, g[i].src, y, sy);
            const IM_Region &f = shown[i].frame;
            const bool inFrame = !f.isEmpty() && y >= f.getY() && y <= f.getTopY();
            key[i] = has[i] ? sy : (inFrame ? FRAMED : PLAIN);
        }
        if (myZoomY > 1 && prevRow && key[0] == last[0] && key[1] == last[1])
        {
            memcpy(row, prevRow, rowBytes - size_t(myStartByte));
            continue;
        }
        const unsigned char *mixed[2];
        for (int i = 0; i < 2; ++i)
        {
            const Shown &s = shown[i];
            const IM_Region &f = s.frame;
            const bool inFrame = !f.isEmpty() && y >= f.getY() && y <= f.getTopY();
            const std::vector<unsigned char> &pattern = inFrame ? framed[i] : plain[i];
            if (!has[i])
            {
                mixed[i] = pattern.data();
                continue;
            }
            // The converter writes every pixel of the data's columns and
            // nothing else, so the working row keeps the rest of its
            // template from one row to the next.
            if (bufFrom[i] != &pattern)
            {
                buf[i] = pattern;
                bufFrom[i] = &pattern;
            }
            unsigned char *b = buf[i].data() + myStartByte;
            const uint8_t *srcRow =
                static_cast<const uint8_t *>(s.img->getLineAddr(int(key[i]))) + g[i].colOffset;
            (this->*s.convert)(b + size_t(s.data.getX() - myOriginX) * size_t(bpp), srcRow, bpp,
                               s.img->getChannels(), g[i].count, s.view, s.lum, g[i].lead, g[i].trail);
            mixed[i] = buf[i].data();
        }
        blendLines(row, mixed[0] + myStartByte, mixed[1] + myStartByte, alpha, bpp, width);
        last[0] = key[0];
        last[1] = key[1];
        prevRow = row;
    }
    return true;
}

bool
RE_ImageBlit::wipeTypeFromName(const char *name, int &type)
{
    if (!name)
        return false;
    for (int i = 0; i < theNumWipeNames; ++i)
    {
        if (strcmp(theWipeNames[i].name, name) == 0)
        {
            type = theWipeNames[i].type;
            return true;
        }
    }
    return false;
}

bool
RE_ImageBlit::wipeNameFromType(int type, const char *&name)
{
    for (int i = 0; i < theNumWipeNames; ++i)
    {
        if (theWipeNames[i].type == type)
        {
            name = theWipeNames[i].name;
            return true;
        }
    }
    return false;
}

bool
RE_ImageBlit::getDrawLists(std::vector<int> &background, std::vector<int> &backingA,
                           std::vector<int> &backingB, std::vector<int> &image, const int clip[4]) const
{
    if (!clip)
        return true;
    // Which images the last blit showed: a wipe at 0 shows only A, one at
    // 1 only B; with one data window shown, its own frame counts.
    const bool hasWipe = myWipeType != 8;
    const bool notFull = hasWipe && std::fabs(myWipeAmount - 1.0f) >= 0.00001f;
    const bool notZero = hasWipe && std::fabs(myWipeAmount) >= 0.00001f;
    const bool showA = myImageA && !(hasWipe && !notFull && myImageB);
    const bool showB = myImageB && (notZero || !myImageA);
    const IM_Region clipR(std::max(0, clip[2]), std::max(0, clip[3]), clip[0], clip[1]);
    const int H = myClip.getHeight();
    auto append = [H](std::vector<int> &out, const std::vector<IM_Region> &boxes) {
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        {
            if (it->isEmpty())
                continue;
            out.push_back(it->getX());
            out.push_back(H - (it->getY() + it->getHeight()));
            out.push_back(it->getWidth());
            out.push_back(it->getHeight());
        }
    };
    if (!showA && !showB)
    {
        if (myDisplayImage)
            append(background, {clipR});
        return true;
    }
    const std::vector<IM_Region> clipList = {clipR};
    std::vector<IM_Region> data;
    if (showA)
        data.push_back(myDataOnDisplayA);
    if (showB)
        data.push_back(myDataOnDisplayB);
    std::vector<IM_Region> shown, rest, back, backing;
    IM_Region::combineLists(IM_Region::INTERSECT, clipList, data, shown, true);
    IM_Region::combineLists(IM_Region::DIFFERENCE, clipList, data, rest, true);
    const bool toA = showA;
    if (data.size() == 1)
    {
        // While two images are shown, the areas between their data windows
        // and frames show the background.
        const std::vector<IM_Region> frame = {toA ? myFrameOnDisplayA : myFrameOnDisplayB};
        IM_Region::combineLists(IM_Region::DIFFERENCE, rest, frame, back, true);
        IM_Region::combineLists(IM_Region::INTERSECT, rest, frame, backing, true);
    }
    else
        back = rest;
    append(background, back);
    append(toA ? backingA : backingB, backing);
    append(image, shown);
    return true;
}
