#include "RE_ImageBlit.h"

#include "IM_UtilLuminance.h"
#include "RE_DisplayImg.h"

#include <cstring>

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
        r = g = b = uint8_t(lumTerm(s[0], w[0]) + lumTerm(s[1], w[1]) + lumTerm(s[2], w[2]));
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

} // namespace

RE_ImageBlit::RE_ImageBlit() = default;
RE_ImageBlit::~RE_ImageBlit() = default;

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
        // A lead-in to a multiple of four, then four pixels a step.
        for (; i < (count & 3); ++i, d += dps, s += sps)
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
        const int z = myXZoom > 1 ? myXZoom : 1;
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
        const int n = myXZoom < -1 ? -myXZoom : 1;
        const long long step = (long long)n * sps;
        for (int i = 0; i < count; i += n, d += dps, s += step)
        {
            readPixel<M, S>(s, channel, w, r, g, b);
            writePixel<L, M>(d, dps, off, r, g, b);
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
    const uint8_t *w = IM_UtilLuminance::getUInt8Weights(
        unsigned(lum) < unsigned(IM_UtilLuminance::NUM_TYPES) ? unsigned(lum) : 0u);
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
    if (!dst || !a || !b)
        return;
    const int w = weight < 0 ? 0 : (weight > 255 ? 255 : weight);
    for (int i = 0; i < count; ++i, dst += dps, a += dps, b += dps)
    {
        for (int k = 0; k < 3; ++k)
        {
            int h = (int(a[k]) - int(b[k])) * w + int(b[k]) * 255 + 128;
            dst[k] = uint8_t((h + (h >> 8)) >> 8);
        }
    }
}
