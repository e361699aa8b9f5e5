#include <gtest/gtest.h>

// The blitter's line converters, fills and row blend as pure functions on
// synthetic rows, each compared with a plain reference loop: every
// destination layout by every display mode by every zoom kind, with the
// bytes the converters must leave alone checked too.

#include "RE_ImageBlit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Dest
{
    const char *name;
    int dps;
    int red, green, blue;
    RE_ImageBlit::Layout layout;
    int startByte;
};

const Dest theDests[] = {
    {"rgb4", 4, 0, 1, 2, RE_ImageBlit::LAYOUT_RGB, 0},
    {"rgb4+1", 4, 1, 2, 3, RE_ImageBlit::LAYOUT_RGB, 1},
    {"bgr4", 4, 2, 1, 0, RE_ImageBlit::LAYOUT_BGR, 0},
    {"bgr4+1", 4, 3, 2, 1, RE_ImageBlit::LAYOUT_BGR, 1},
    {"rgb3", 3, 0, 1, 2, RE_ImageBlit::LAYOUT_RGB, 0},
    {"bgr3", 3, 2, 1, 0, RE_ImageBlit::LAYOUT_BGR, 0},
    {"any4_130", 4, 1, 3, 0, RE_ImageBlit::LAYOUT_ANY, 0},
    {"any4_302", 4, 3, 0, 2, RE_ImageBlit::LAYOUT_ANY, 0},
    {"any4_012_shifted", 4, 0, 2, 1, RE_ImageBlit::LAYOUT_ANY, 0},
    {"any3_102", 3, 1, 0, 2, RE_ImageBlit::LAYOUT_ANY, 0},
};

// The destination of that name; null when there is none.
const Dest *
findDest(const char *name)
{
    for (const Dest &c : theDests)
        if (std::string(c.name) == name)
            return &c;
    return nullptr;
}

const int theWeights[6][3] = {{85, 85, 85}, {76, 150, 29}, {54, 183, 18},
                              {255, 0, 0},  {0, 255, 0},   {0, 0, 255}};

const uint8_t SENTINEL = 0xA5;

int
roundedProduct(int c, int w)
{
    // c x w / 255 to the nearest (never exactly half way: 255 is odd).
    return (2 * c * w + 255) / 510;
}

// The grey or colour of source pixel s in a view (-1 colour, -2 luminance,
// else a channel).
void
referenceColour(const uint8_t *s, int sps, int view, int lum, int rgb[3])
{
    if (view >= 0)
    {
        rgb[0] = rgb[1] = rgb[2] = s[view];
    }
    else if (sps == 1)
    {
        rgb[0] = rgb[1] = rgb[2] = s[0];
    }
    else if (view == -1)
    {
        rgb[0] = s[0];
        rgb[1] = s[1];
        rgb[2] = sps == 2 ? 0 : s[2];
    }
    else if (sps == 2)
    {
        rgb[0] = rgb[1] = rgb[2] = (s[0] + s[1]) / 2;
    }
    else
    {
        const int *w = theWeights[(lum >= 0 && lum < 6) ? lum : 0];
        int g = (roundedProduct(s[0], w[0]) + roundedProduct(s[1], w[1]) + roundedProduct(s[2], w[2])) &
                255;
        rgb[0] = rgb[1] = rgb[2] = g;
    }
}

struct ZoomCase
{
    int zoom, count, lead, trail;
    std::vector<int> sources; // the source pixel of each destination pixel
};

const ZoomCase theZooms[] = {
    {1, 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {4, 3, 2, 1, {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}},
    {-3, 10, 0, 0, {0, 3, 6, 9}},
    {3, 2, 0, 0, {0, 0, 0, 1, 1, 1}},
    {-2, 5, 0, 0, {0, 2, 4}},
};

std::vector<uint8_t>
sourceRow(int sps)
{
    std::vector<uint8_t> src(size_t(16 * sps));
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i * 37 + 11 + (i * i) % 7);
    return src;
}

// The row a converter must leave: pixels at the destination's offsets (a
// channel view on the Any layout fills every byte), the rest untouched; the
// 1:1 colour conversion into the RGB layout from pixels of the same size is
// one block copy from the start byte.
std::vector<uint8_t>
referenceRow(const Dest &d, const std::vector<uint8_t> &src, int sps, int view, int lum,
             const ZoomCase &z, size_t rowBytes)
{
    std::vector<uint8_t> row(rowBytes, SENTINEL);
    if (view == -1 && z.zoom == 1 && d.layout == RE_ImageBlit::LAYOUT_RGB && sps == d.dps)
    {
        memcpy(row.data() + d.startByte, src.data(), size_t(sps * z.count - d.startByte));
        return row;
    }
    for (size_t p = 0; p < z.sources.size(); ++p)
    {
        int rgb[3];
        referenceColour(&src[size_t(z.sources[p] * sps)], sps, view, lum, rgb);
        uint8_t *px = &row[p * size_t(d.dps)];
        if (view >= 0 && d.layout == RE_ImageBlit::LAYOUT_ANY)
        {
            for (int k = 0; k < d.dps; ++k)
                px[k] = uint8_t(rgb[0]);
        }
        else
        {
            px[d.red] = uint8_t(rgb[0]);
            px[d.green] = uint8_t(rgb[1]);
            px[d.blue] = uint8_t(rgb[2]);
        }
    }
    return row;
}

std::string
describe(const Dest &d, int sps, int view, int lum, const ZoomCase &z)
{
    return std::string(d.name) + " sps " + std::to_string(sps) + " view " + std::to_string(view) +
           " lum " + std::to_string(lum) + " zoom " + std::to_string(z.zoom);
}

} // namespace

TEST(REConverters, LayoutsFromOffsets)
{
    for (const Dest &d : theDests)
    {
        int start = -1;
        EXPECT_EQ(RE_ImageBlit::layoutFor(d.dps, d.red, d.green, d.blue, start), d.layout) << d.name;
        EXPECT_EQ(start, d.startByte) << d.name;
    }
    int start = -1;
    // Three-byte pixels have no start byte 1.
    EXPECT_EQ(RE_ImageBlit::layoutFor(3, 1, 2, 3, start), RE_ImageBlit::LAYOUT_ANY);
    EXPECT_EQ(start, 0);
}

// Every layout x mode x zoom kind, through the table the blitter chooses
// from, against the reference loop; the whole destination buffer is compared
// so that bytes outside the written pixels (the spare byte, the row's end)
// must stay untouched.
TEST(REConverters, EveryLayoutModeAndZoomMatchesReference)
{
    int checked = 0;
    for (const Dest &d : theDests)
    {
        for (const ZoomCase &z : theZooms)
        {
            RE_ImageBlit blit;
            blit.setDestinationLayout(d.dps, d.red, d.green, d.blue);
            blit.setZoom(z.zoom, 1);
            ASSERT_EQ(blit.getLayout(), d.layout);
            for (int sps = 1; sps <= 5; ++sps)
            {
                std::vector<uint8_t> src = sourceRow(sps);
                std::vector<int> views = {-1};
                for (int k = 0; k < sps; ++k)
                    views.push_back(k);
                views.push_back(-2);
                for (int view : views)
                {
                    std::vector<int> lums = {0};
                    if (view == -2)
                        lums = {0, 1, 2, 3, 4, 5};
                    for (int lum : lums)
                    {
                        size_t rowBytes = size_t(d.dps) * (z.sources.size() + 2);
                        std::vector<uint8_t> got(rowBytes, SENTINEL);
                        RE_ImageBlit::Converter conv = RE_ImageBlit::getConverter(
                            RE_ImageBlit::modeFor(view), RE_ImageBlit::zoomKindFor(z.zoom), d.layout);
                        (blit.*conv)(got.data() + blit.getStartByte(), src.data(), d.dps, sps, z.count,
                                     view, lum, z.lead, z.trail);
                        std::vector<uint8_t> want = referenceRow(d, src, sps, view, lum, z, rowBytes);
                        ASSERT_EQ(got, want) << describe(d, sps, view, lum, z);
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// The 1:1 colour copy of four-byte pixels into a four-byte BGR display at
// start bytes 0 and 1, over rows of every length from 1 to 40 pixels (so
// that the four-pixel steps end a row at every phase). Each row is written
// once into a buffer with a guard pixel after it, which must stay as it is,
// and once into a buffer that ends at the row's last byte, so that a read
// or write past the row shows under the address sanitizer.
TEST(REConverters, ColourBGROfEveryLength)
{
    for (const char *name : {"bgr4", "bgr4+1"})
    {
        const Dest *d = findDest(name);
        ASSERT_NE(d, nullptr);
        RE_ImageBlit blit;
        blit.setDestinationLayout(d->dps, d->red, d->green, d->blue);
        const RE_ImageBlit::Converter conv =
            RE_ImageBlit::getConverter(RE_ImageBlit::MODE_COLOR, RE_ImageBlit::ZOOM_ONE, d->layout);
        for (int n = 1; n <= 40; ++n)
        {
            std::vector<uint8_t> src(size_t(n) * 4);
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = uint8_t(i * 37 + 11);
            std::vector<uint8_t> want(size_t(n + 1) * 4, SENTINEL);
            for (int p = 0; p < n; ++p)
            {
                want[size_t(p * 4 + d->red)] = src[size_t(p * 4)];
                want[size_t(p * 4 + d->green)] = src[size_t(p * 4 + 1)];
                want[size_t(p * 4 + d->blue)] = src[size_t(p * 4 + 2)];
            }
            std::vector<uint8_t> guarded(want.size(), SENTINEL);
            (blit.*conv)(guarded.data() + d->startByte, src.data(), 4, 4, n, -1, 0, 0, 0);
            EXPECT_EQ(guarded, want) << name << " " << n << " pixels";
            std::vector<uint8_t> exact(size_t(n) * 4, SENTINEL);
            (blit.*conv)(exact.data() + d->startByte, src.data(), 4, 4, n, -1, 0, 0, 0);
            EXPECT_TRUE(std::equal(exact.begin(), exact.end(), want.begin())) << name << " " << n << " pixels";
        }
    }
}

// The whole-vector colour copy of four-byte pixels into a four-byte BGR
// display against the plain per-pixel loop of the Any layout with the same
// offsets, on random rows: widths from 1 to 700 pixels, mostly odd, source
// and destination starting at every address phase within a vector, at start
// bytes 0 and 1. Both must write the colour bytes alike and leave byte 3 of
// each pixel and everything past the row as they were.
TEST(REConverters, VectorColourBGRMatchesThePlainLoop)
{
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const char *name : {"bgr4", "bgr4+1"})
    {
        const Dest *d = findDest(name);
        ASSERT_NE(d, nullptr);
        RE_ImageBlit vector, plain;
        vector.setDestinationLayout(4, d->red, d->green, d->blue);
        ASSERT_EQ(vector.getLayout(), RE_ImageBlit::LAYOUT_BGR);
        const RE_ImageBlit::Converter fast =
            RE_ImageBlit::getConverter(RE_ImageBlit::MODE_COLOR, RE_ImageBlit::ZOOM_ONE, d->layout);
        // The same offsets through the Any layout's loop, which writes each
        // byte through its offset.
        plain.setDestinationLayout(4, d->red, d->green, d->blue);
        for (int trial = 0; trial < 200; ++trial)
        {
            const int n = trial < 40 ? int(next() % 64) * 2 + 1 : 1 + int(next() % 700);
            const size_t srcPhase = next() % 32, dstPhase = next() % 32;
            std::vector<uint8_t> src(srcPhase + size_t(n) * 4);
            for (uint8_t &b : src)
                b = uint8_t(next());
            std::vector<uint8_t> start(dstPhase + size_t(n + 2) * 4);
            for (uint8_t &b : start)
                b = uint8_t(next());
            std::vector<uint8_t> got(start), want(start);
            (vector.*fast)(got.data() + dstPhase + d->startByte, src.data() + srcPhase, 4, 4, n, -1,
                           0, 0, 0);
            // The Any layout's offsets count from the pixel's first byte.
            plain.convertColorAny(want.data() + dstPhase, src.data() + srcPhase, 4, 4, n, -1, 0, 0,
                                  0);
            ASSERT_EQ(got, want) << name << ", " << n << " pixels, source phase " << srcPhase
                                 << ", destination phase " << dstPhase;
            // And the plain loop is the reference: red, green and blue at
            // their offsets, nothing else touched.
            std::vector<uint8_t> ref(start);
            for (int p = 0; p < n; ++p)
            {
                uint8_t *px = ref.data() + dstPhase + size_t(p) * 4;
                const uint8_t *sp = src.data() + srcPhase + size_t(p) * 4;
                px[d->red] = sp[0];
                px[d->green] = sp[1];
                px[d->blue] = sp[2];
            }
            ASSERT_EQ(want, ref) << name << ", " << n << " pixels";
        }
    }
}

// The named operations are the table's entries.
TEST(REConverters, NamedConvertersAreTheTableEntries)
{
    using B = RE_ImageBlit;
    EXPECT_TRUE(B::getConverter(B::MODE_COLOR, B::ZOOM_ONE, B::LAYOUT_RGB) == &B::convertColorRGB);
    EXPECT_TRUE(B::getConverter(B::MODE_LUM, B::ZOOM_IN, B::LAYOUT_BGR) == &B::convertLumZoomInBGR);
    EXPECT_TRUE(B::getConverter(B::MODE_CHANNEL, B::ZOOM_OUT, B::LAYOUT_ANY) ==
                &B::convertChannelZoomOutAny);
    EXPECT_TRUE(B::getConverter(B::MODE_COLOR, B::ZOOM_OUT, B::LAYOUT_BGR) == &B::convertColorZoomOutBGR);
    EXPECT_TRUE(B::getFiller(B::LAYOUT_BGR) == &B::fillBGR);
}

TEST(REConverters, LuminanceValuesAndBadType)
{
    RE_ImageBlit blit;
    uint8_t white[3] = {255, 255, 255}, grey[3] = {100, 100, 100};
    uint8_t out[4] = {0, 0, 0, 7};
    blit.convertLumRGB(out, white, 4, 3, 1, 0, 1, 0, 0);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[3], 7);
    blit.convertLumRGB(out, grey, 4, 3, 1, 0, 1, 0, 0);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2], 100);

    // A type outside 0-5 is shown as type 0 rather than ending the program.
    uint8_t px[3] = {200, 10, 40};
    uint8_t a[3], b[3];
    blit.convertLumRGB(a, px, 3, 3, 1, 0, 9, 0, 0);
    blit.convertLumRGB(b, px, 3, 3, 1, 0, 0, 0, 0);
    EXPECT_EQ(0, memcmp(a, b, 3));
    blit.convertLumRGB(a, px, 3, 3, 1, 0, -4, 0, 0);
    EXPECT_EQ(0, memcmp(a, b, 3));
}

// A zoom of 0 is kept as 1; a zoom kind that does not fit the stored zoom
// still ends.
TEST(REConverters, ZoomZeroAndMismatchedZoomEnd)
{
    RE_ImageBlit blit;
    blit.setZoom(0, 1);
    EXPECT_EQ(blit.getZoomX(), 1);
    uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<uint8_t> out(64, SENTINEL);
    blit.convertColorZoomOutBGR(out.data(), src, 4, 3, 4, 0, 0, 0, 0);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[12], 12); // every pixel taken once
    EXPECT_EQ(out[16], SENTINEL);
    std::fill(out.begin(), out.end(), SENTINEL);
    blit.convertColorZoomInRGB(out.data(), src, 4, 3, 4, 0, 0, 0, 0);
    EXPECT_EQ(out[12], 10);
    EXPECT_EQ(out[16], SENTINEL);
}

TEST(REConverters, FillsWriteTheColourAtTheLayoutOffsets)
{
    const uint8_t colour[3] = {10, 20, 30};
    for (const Dest &d : theDests)
    {
        RE_ImageBlit blit;
        blit.setDestinationLayout(d.dps, d.red, d.green, d.blue);
        std::vector<uint8_t> got(size_t(d.dps) * 7, SENTINEL), want(got);
        (blit.*RE_ImageBlit::getFiller(d.layout))(got.data() + blit.getStartByte(), d.dps, 5, colour);
        for (int p = 0; p < 5; ++p)
        {
            want[size_t(p * d.dps + d.red)] = 10;
            want[size_t(p * d.dps + d.green)] = 20;
            want[size_t(p * d.dps + d.blue)] = 30;
        }
        EXPECT_EQ(got, want) << d.name;
    }
}

TEST(REConverters, BlendLinesRoundsAndLeavesTheSpareByte)
{
    // Every pair of bytes at a few weights, against (a w + b (255 - w)) / 255
    // rounded.
    std::vector<uint8_t> a(256 * 256 * 4), b(a.size()), got(a.size(), SENTINEL);
    for (int i = 0; i < 256 * 256; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            a[size_t(i * 4 + k)] = uint8_t(i >> 8);
            b[size_t(i * 4 + k)] = uint8_t(i & 255);
        }
    }
    for (int w : {128, 255, 0, 77, 1, 254})
    {
        std::fill(got.begin(), got.end(), SENTINEL);
        RE_ImageBlit::blendLines(got.data(), a.data(), b.data(), w, 4, 256 * 256);
        for (int i = 0; i < 256 * 256; ++i)
        {
            int av = i >> 8, bv = i & 255;
            int want = (2 * (av * w + bv * (255 - w)) + 255) / 510;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(got[size_t(i * 4 + k)], want) << "a " << av << " b " << bv << " w " << w;
            ASSERT_EQ(got[size_t(i * 4 + 3)], SENTINEL);
        }
    }
    uint8_t one[3] = {255, 255, 255}, zero[3] = {0, 0, 0}, out[3];
    RE_ImageBlit::blendLines(out, one, zero, 128, 3, 1);
    EXPECT_EQ(out[0], 128);
}

// Rows of every length from 1 to 40 pixels and a few longer, so that each
// step width of the blend ends a row somewhere, over all 65,536 byte pairs
// (packed 3- and 4-byte pixels, and a wider pixel). Odd rows take the
// other weight 255 - w and the rows are blended from the last to the
// first, so a row that wrote past its end would spoil a row already done;
// the buffers end at the last pixel's byte 2, so a read past the last
// row's end shows under the address sanitizer.
TEST(REConverters, BlendLinesOfEveryLengthAndPixelSize)
{
    for (int dps : {3, 4, 5})
    {
        // Colour byte j of the stream holds the pair (j >> 8, j & 255),
        // scrambled so that neighbouring lanes see unrelated pairs.
        const int pixels = (65536 + 2) / 3;
        const size_t bytes = size_t(pixels - 1) * size_t(dps) + 3;
        std::vector<uint8_t> a(bytes, 0), b(bytes, 0);
        std::vector<size_t> colour;
        for (size_t p = 0; p < size_t(pixels); ++p)
            for (size_t k = 0; k < 3; ++k)
                colour.push_back(p * size_t(dps) + k);
        for (size_t j = 0; j < colour.size(); ++j)
        {
            const unsigned pair = unsigned(j * 40503u) & 0xffffu;
            a[colour[j]] = uint8_t(pair >> 8);
            b[colour[j]] = uint8_t(pair & 255);
        }
        for (int w : {0, 1, 77, 128, 254, 255})
        {
            std::vector<int> lengths;
            for (int n = 1; n <= 40; ++n)
                lengths.push_back(n);
            for (int n : {63, 64, 65, 1000, pixels})
                lengths.push_back(n);
            for (int n : lengths)
            {
                auto weight = [n, w](size_t pixel) { return (pixel / size_t(n)) % 2 ? 255 - w : w; };
                std::vector<uint8_t> want(bytes, SENTINEL), got(bytes, SENTINEL);
                for (size_t i : colour)
                {
                    const int v = weight(i / size_t(dps));
                    want[i] = uint8_t((2 * (a[i] * v + b[i] * (255 - v)) + 255) / 510);
                }
                for (int first = (pixels - 1) / n * n; first >= 0; first -= n)
                {
                    const size_t at = size_t(first) * size_t(dps);
                    RE_ImageBlit::blendLines(got.data() + at, a.data() + at, b.data() + at,
                                             weight(size_t(first)), dps, std::min(n, pixels - first));
                }
                if (got != want)
                {
                    size_t i = 0;
                    while (got[i] == want[i])
                        ++i;
                    FAIL() << "dps " << dps << " weight " << w << " rows of " << n << ": byte " << i
                           << " is " << int(got[i]) << ", not " << int(want[i]);
                }
            }
        }
    }
}
