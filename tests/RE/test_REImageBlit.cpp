/*
 * Checks RE_ImageBlit byte by byte. Small patterned or flat images are blitted into a TEST_Display
 * filled with a sentinel, and the bytes found there are compared with a slow model: reference()
 * for one image, showsB() for the side of a wipe a pixel falls on. Display rows count upward from
 * the origin while memory begins with the top row, so the helpers that look up a pixel flip y. A
 * blit needs the RE_ImageOp pool running, so the fixture starts it with four workers and stops it
 * afterwards; tests that want another number stop it first and start it again.
 */
#include <gtest/gtest.h>

// The image blitter into display images held in memory: placement by zoom
// and pan, clipping, backing colours, channel views, and the row bands on
// the display-image pool, each compared with a plain per-pixel reference.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "RE_DisplayImg.h"
#include "RE_ImageBlit.h"
#include "RE_ImageOp.h"
#include "UT_Color.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills a display before a blit, so a byte that should stay untouched can be told from a written
// one. A written 165 looks the same as an untouched byte, so keep that value out of flat test
// images.
const uint8_t SENTINEL = 0xA5;

// A display image in memory with chosen byte offsets and origin.
class TEST_Display : public RE_DisplayImg
{
public:
    // The origin is the display coordinate of the lowest, leftmost pixel: with origin (-3, 2) and
    // size 9 x 7 the columns are -3 to 5 and the rows 2 to 8.
    TEST_Display(int w, int h, const int offsets[4], int originX = 0, int originY = 0)
        : RE_DisplayImg(w, h, 4, offsets)
    {
        setOffset(originX, originY);
        // A display without rows, as BadInputWritesNothing builds, may have no memory to fill.
        if (getData())
            memset(getData(), SENTINEL, getDataSize());
    }
};

// Builds an 8-bit image whose bytes depend on column, row and channel, so a shifted, flipped or
// channel-swapped copy shows up as different bytes. Pixel (0, 0) holds 5, 58, 111 and pixel (1, 0)
// holds 34, 87, 140. The callers that give a backing colour give one value per channel.
std::unique_ptr<IM_Img>
makeImage(int w, int h, int x, int y, int channels, std::vector<float> backing = {})
{
    IM_ImgDesc desc(IM_Region(w, h, x, y), IM_BitDepth::UINT8, channels);
    if (!backing.empty())
        desc.setBackingColor(backing);
    auto img = std::make_unique<IM_Img>(desc, "blit test");
    // Pixels are addressed by window coordinates, which start at (x, y) and may be negative. The
    // cast wraps modulo 256, so channel 0 at (-1, 0) is -24 and is stored as 232.
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
        {
            uint8_t *p = static_cast<uint8_t *>(img->getPixelAddr(px, py));
            for (int c = 0; c < channels; ++c)
                p[c] = uint8_t(px * 29 + py * 71 + c * 53 + 5);
        }
    return img;
}

long long
floorDiv(long long a, long long n)
{
    // C++ division rounds toward zero, which would map the display columns on both sides of 0 to
    // the same source pixel. Taking one off when the signs differ and a remainder is left rounds
    // down instead: -1 / 3 gives -1, while -3 / 3 stays -1. n must not be 0.
    long long q = a / n;
    return (a % n != 0 && ((a < 0) != (n < 0))) ? q - 1 : q;
}

// The image coordinate shown at display coordinate d.
long long
toImage(long long d, int zoom, int pan)
{
    // A positive zoom repeats source pixels: zoom 3 and pan -1 take display column 1 to floor(2 /
    // 3) = 0 and column 2 to 1. A negative zoom skips them and gives the first source pixel of the
    // box: zoom -3 takes column 2 to 6, the start of 6 to 8.
    return zoom > 0 ? floorDiv(d - pan, zoom) : (d - pan) * -zoom;
}

// Whether display coordinate d lies inside image edges a0 .. a1 - 1 mapped.
bool
insideMapped(long long d, long long a0, long long a1, int zoom, int pan)
{
    long long d0, d1;
    if (zoom > 0)
    {
        // Magnified edges fall exactly on display pixels: edges 0 and 4 at zoom 3 and pan -1
        // become -1 and 11, so columns up to 10 are covered.
        d0 = a0 * zoom + pan;
        d1 = a1 * zoom + pan;
    }
    else
    {
        // When shrinking, the low edge rounds down and the high edge rounds up, so a display pixel
        // that covers part of the image counts as inside. The double negation is a ceiling: an
        // edge of 7 at zoom -2 gives -floorDiv(-7, 2) = 4, so columns 0 to 3 are covered.
        d0 = floorDiv(a0, -zoom) + pan;
        d1 = -floorDiv(-a1, -zoom) + pan;
    }
    return d >= d0 && d < d1;
}

// One blit with a single image: the display, the image, its frame, and the settings run() hands to
// the blitter. The setup tables fill it by position, so a new field belongs at the end or every
// initializer has to change.
struct BlitCase
{
    const char *name;
    // Byte positions of red, green, blue and the fourth byte within a display pixel; {2, 1, 0, 3}
    // stores blue first.
    int offsets[4];
    int dispW, dispH, originX, originY;
    int imgW, imgH, imgX, imgY, channels;
    // The area that gets the backing colour where the image has no data. It may be larger than the
    // image window; outside it the display keeps its bytes.
    IM_Region frame;
    // A zoom of n above 0 repeats a source pixel n times, -n averages n source pixels into one.
    // The pan is added after zooming, in display pixels.
    int zoomX, zoomY, panX, panY;
    // View -1 is colour, -2 is luminance, and 0 or above shows that one channel as grey. lum picks
    // the luminance weights and matters only for view -2 with three or more channels.
    int view, lum;
};

int
roundedProduct(int c, int w)
{
    // c * w / 255 rounded to nearest in integers, for values that are not negative. For 128 and 85
    // the quotient is 42.67, and (21760 + 255) / 510 gives 43.
    return (2 * c * w + 255) / 510;
}

// The display bytes a blit of one image must leave, pixel by pixel.
std::vector<uint8_t>
reference(const BlitCase &s, const IM_Img &img, const uint8_t backing[3], const IM_Region &clip)
{
    // Starts from the same sentinel as TEST_Display, so pixels the loop skips are expected to be
    // untouched.
    std::vector<uint8_t> out(size_t(s.dispW) * s.dispH * 4, SENTINEL);
    // Red, green and blue weights for each luminance type. Each row adds up to 255, so white stays
    // 255; the last three rows pick out a single channel.
    static const int weights[6][3] = {{85, 85, 85}, {76, 150, 29}, {54, 183, 18},
                                      {255, 0, 0},  {0, 255, 0},   {0, 0, 255}};
    // True for byte layouts in which red, green and blue are not three neighbouring bytes in
    // rising or falling order. It changes what is expected of the fourth byte below.
    bool any = !((s.offsets[0] == 0 && s.offsets[1] == 1 && s.offsets[2] == 2) ||
                 (s.offsets[0] == 2 && s.offsets[1] == 1 && s.offsets[2] == 0) ||
                 (s.offsets[0] == 1 && s.offsets[1] == 2 && s.offsets[2] == 3) ||
                 (s.offsets[0] == 3 && s.offsets[1] == 2 && s.offsets[2] == 1));
    const IM_Region &win = img.getWindow();
    for (int y = s.originY; y < s.originY + s.dispH; ++y)
        for (int x = s.originX; x < s.originX + s.dispW; ++x)
        {
            if (!clip.contains(x, y))
                continue;
            // The top display row comes first in memory. With originY 0 and dispH 6, row 0 is
            // memory row 5.
            uint8_t *px = &out[(size_t(s.originY + s.dispH - 1 - y) * s.dispW + size_t(x - s.originX)) * 4];
            bool inData = insideMapped(x, win.getX(), win.getX() + win.getWidth(), s.zoomX, s.panX) &&
                          insideMapped(y, win.getY(), win.getY() + win.getHeight(), s.zoomY, s.panY);
            // Tested apart from the data, since the frame can reach beyond the image window. Data
            // wins where both hold, which is why inFrame is looked at second.
            bool inFrame =
                insideMapped(x, s.frame.getX(), s.frame.getX() + s.frame.getWidth(), s.zoomX, s.panX) &&
                insideMapped(y, s.frame.getY(), s.frame.getY() + s.frame.getHeight(), s.zoomY, s.panY);
            if (inData)
            {
                long long ix = toImage(x, s.zoomX, s.panX), iy = toImage(y, s.zoomY, s.panY);
                // Zoomed out, the rounded mean of the source pixels the
                // display pixel covers.
                const int nx = s.zoomX < -1 ? -s.zoomX : 1, ny = s.zoomY < -1 ? -s.zoomY : 1;
                uint8_t mean[4] = {0, 0, 0, 0};
                // The box is cut at the right and top edges of the window, so a partly covered
                // pixel averages only the source pixels that exist. The lower ends are not
                // clamped: a shrunk case needs a window that starts on a multiple of the factor,
                // as the ones starting at 0 do.
                const long long x1 = std::min<long long>(ix + nx, win.getX() + win.getWidth());
                const long long y1 = std::min<long long>(iy + ny, win.getY() + win.getHeight());
                for (int c = 0; c < s.channels; ++c)
                {
                    int sum = 0, area = 0;
                    for (long long py = iy; py < y1; ++py)
                        for (long long px = ix; px < x1; ++px, ++area)
                            sum += static_cast<const uint8_t *>(img.getPixelAddr(int(px), int(py)))[c];
                    // Adding half the area rounds to nearest, with halves going up: sum 1020 over
                    // 8 pixels is 127.5 and gives 128. The area is at least 1 because inData holds
                    // here.
                    mean[c] = uint8_t((sum + area / 2) / area);
                }
                const uint8_t *p = mean;
                int r, g, b;
                // The channel view comes first, since it overrides colour and luminance; a
                // one-channel image is grey in all of its views.
                if (s.view >= 0)
                    r = g = b = p[s.view];
                else if (s.channels == 1)
                    r = g = b = p[0];
                else if (s.view == -1)
                {
                    r = p[0];
                    g = p[1];
                    // Two channels fill red and green and leave blue at 0.
                    b = s.channels == 2 ? 0 : p[2];
                }
                else if (s.channels == 2)
                    r = g = b = (p[0] + p[1]) / 2;
                else
                {
                    const int *w = weights[s.lum];
                    // Each product is rounded before adding, and the order matters for the bytes:
                    // with weights of 85, the pixel (1, 1, 1) gives 0 + 0 + 0 = 0, where rounding
                    // the sum would give 1.
                    r = g = b = (roundedProduct(p[0], w[0]) + roundedProduct(p[1], w[1]) +
                                 roundedProduct(p[2], w[2])) &
                                255;
                }
                if (s.view >= 0 && any)
                {
                    // A channel view on such a layout fills the whole pixel, so the fourth byte is
                    // expected to change as well.
                    px[0] = px[1] = px[2] = px[3] = uint8_t(r);
                }
                else
                {
                    px[s.offsets[0]] = uint8_t(r);
                    px[s.offsets[1]] = uint8_t(g);
                    px[s.offsets[2]] = uint8_t(b);
                    // In the remaining cases the fourth byte keeps the sentinel, so a stray write
                    // to it fails the comparison.
                    if (s.view == -1 && s.zoomX == 1 && s.channels == 4 && !any && s.offsets[0] == 0)
                        px[3] = p[3]; // the block copy carries the fourth channel
                }
            }
            else if (inFrame)
            {
                // Backing pixels leave the fourth byte alone, even in the channel view that fills
                // all four bytes of its data pixels.
                px[s.offsets[0]] = backing[0];
                px[s.offsets[1]] = backing[1];
                px[s.offsets[2]] = backing[2];
            }
        }
    return out;
}

// Red first and the fourth byte last, so tests using it read red at byte 0 and look for the
// sentinel at byte 3.
const int RGB4[4] = {0, 1, 2, 3};

// Later tests pick entries 0, 2, 9 and 13 by index and rely on their numbers, so add new cases at
// the end. Entries 0, 9 and 13 must also keep three channels, because one test gives them a
// backing colour of three values.
const BlitCase theSetups[] = {
    // Backing spans on both sides, backing rows above and below the data,
    // rows and columns outside the frame untouched.
    {"zoom1 frame", {0, 1, 2, 3}, 10, 8, 0, 0, 4, 3, 2, 1, 3, IM_Region(8, 6, 0, 0), 1, 1, 0, 0, -1, 0},
    {"zoom1 4ch block copy", {0, 1, 2, 3}, 6, 4, 0, 0, 5, 3, 0, 0, 4, IM_Region(6, 4, 0, 0), 1, 1, 0, 0, -1, 0},
    // Source pixel 0 over columns 0-1, pixels 1 and 2 three each, 3 over 8-10.
    {"zoom3 pan-1 bgr", {2, 1, 0, 3}, 12, 6, 0, 0, 4, 2, 0, 0, 3, IM_Region(4, 2, 0, 0), 3, 3, -1, 0, -1, 0},
    {"zoom-2 any", {1, 3, 0, 2}, 5, 4, 0, 0, 7, 5, 0, 0, 3, IM_Region(7, 5, 0, 0), -2, -2, 0, 0, -1, 0},
    {"zoom-3 frame rgb+1", {1, 2, 3, 0}, 6, 5, 0, 0, 9, 6, 0, 0, 3, IM_Region(15, 12, 0, 0), -3, -3, 0, 0, -1, 0},
    {"2ch colour", {2, 1, 0, 3}, 5, 3, 0, 0, 5, 3, 0, 0, 2, IM_Region(5, 3, 0, 0), 1, 1, 0, 0, -1, 0},
    {"2ch luminance", {2, 1, 0, 3}, 5, 3, 0, 0, 5, 3, 0, 0, 2, IM_Region(5, 3, 0, 0), 1, 1, 0, 0, -2, 0},
    {"luminance type 1", {0, 1, 2, 3}, 5, 3, 0, 0, 5, 3, 0, 0, 3, IM_Region(5, 3, 0, 0), 1, 1, 0, 0, -2, 1},
    {"channel any", {3, 0, 2, 1}, 8, 6, 0, 0, 3, 2, 0, 0, 4, IM_Region(4, 3, 0, 0), 2, 2, 1, 1, 2, 0},
    {"zoom2 offset origin", {1, 2, 3, 0}, 9, 7, -3, 2, 6, 5, -2, 1, 3, IM_Region(8, 7, -2, 0), 2, 2, 1, -1, -1, 0},
    {"zoom4x1 magnify", {2, 1, 0, 3}, 14, 4, 0, 0, 4, 4, 0, 0, 3, IM_Region(5, 4, 0, 0), 4, 1, -2, 0, -1, 0},
    // Rows below 0 under a vertical magnify (the source row rounds down).
    {"zoom2x3 negative rows", {0, 1, 2, 3}, 6, 8, 0, -5, 3, 3, 0, -2, 3, IM_Region(3, 3, 0, -2), 2, 3, 0, 1, -1, 0},
    // One source pixel, partly visible, wider than the display.
    {"zoom5 one pixel", {2, 1, 0, 3}, 2, 2, 0, 0, 3, 2, 0, 0, 3, IM_Region(3, 2, 0, 0), 5, 1, -1, 0, -1, 0},
    {"zoom1x3 rows", {0, 1, 2, 3}, 5, 10, 0, 0, 5, 3, 0, 0, 3, IM_Region(5, 4, 0, 0), 1, 3, 0, -1, -1, 0},
};

class REImageBlit : public testing::Test
{
protected:
    // The assertion stops a test whose pool did not start, since its blits would then fail for a
    // reason unrelated to the test.
    void SetUp() override { ASSERT_TRUE(RE_ImageOp::start(4)); }
    void TearDown() override { RE_ImageOp::stop(); }

    // Blits image A alone and returns the display bytes.
    static std::vector<uint8_t> run(const BlitCase &s, RE_ImageBlit &blit, IM_Img &img, const IM_Region *clip,
                                    bool &ok)
    {
        // The display lives only for this call, so its bytes are copied out before returning. The
        // blitter belongs to the caller, who can still ask it for the backing bytes that
        // reference() needs.
        TEST_Display disp(s.dispW, s.dispH, s.offsets, s.originX, s.originY);
        blit.setZoom(s.zoomX, s.zoomY);
        blit.setPan(s.panX, s.panY);
        blit.setChannelA(s.view);
        blit.setLuminanceTypeA(s.lum);
        ok = blit.blit(&disp, &img, s.frame, nullptr, IM_Region(), clip);
        return std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize());
    }
};

} // namespace

// Runs each setup twice, over the whole display and through a clip, with a new blitter for each so
// that no state carries over.
TEST_F(REImageBlit, OneImageMatchesReference)
{
    for (const BlitCase &s : theSetups)
    {
        SCOPED_TRACE(s.name);
        auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels, std::vector<float>(size_t(s.channels), 0.3f));
        RE_ImageBlit blit;
        bool ok = false;
        std::vector<uint8_t> got = run(s, blit, *img, nullptr, ok);
        ASSERT_TRUE(ok);
        IM_Region all(s.dispW, s.dispH, s.originX, s.originY);
        // The expected backing bytes are taken from the blitter itself, after the blit. A wrong
        // conversion of the backing colour would pass here; BackingAndBackgroundBytes is what pins
        // those values.
        EXPECT_EQ(got, reference(s, *img, blit.getBackingBytesA(), all));
        // A clip inside the display image leaves the rest untouched.
        IM_Region clip(s.dispW / 2 + 1, s.dispH / 2 + 1, s.originX + 1, s.originY + 1);
        RE_ImageBlit clipped;
        got = run(s, clipped, *img, &clip, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(got, reference(s, *img, clipped.getBackingBytesA(), clip));
    }
}

TEST_F(REImageBlit, MinifiedPixelsAverageTheirSource)
{
    // Expected bytes from a numpy box filter of the same sources
    // (a.reshape(rows, n, cols, n).mean(axis=(1, 3)), rounded half up):
    // at 1/4 a one-pixel line keeps its share (a quarter of white) instead
    // of vanishing or showing whole, and a one-pixel checker is an even
    // grey instead of one of its colours.
    struct Case
    {
        const char *name;
        int zoom;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        uint8_t (*source)(int x, int y);
        int dispW, dispH;
        std::vector<int> expected; // display rows from the bottom
    };
    // For lines at 1/4, the box over columns 4-7 and rows 0-3 holds 4 + 4 - 1 = 7 white pixels,
    // and 7 * 255 / 16 = 111.6 gives 112; a box crossed by one line gives 4 * 255 / 16, rounded to
    // 64. At 1/3 the last column covers source column 15 alone, yet still gives 85, because one of
    // its three rows is white.
    const Case cases[] = {
        {"lines at 1/4", -4, [](int x, int y) { return uint8_t(x == 5 || y == 2 ? 255 : 0); }, 4, 2,
         {64, 112, 64, 64, 0, 64, 0, 0}},
        {"checker at 1/4", -4, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); }, 4, 2,
         {128, 128, 128, 128, 128, 128, 128, 128}},
        {"checker at 1/2", -2, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); }, 8, 4,
         std::vector<int>(32, 128)},
        // Boxes of nine, the last column and row of them cut by the edge.
        {"lines at 1/3", -3, [](int x, int y) { return uint8_t(x == 5 || y == 2 ? 255 : 0); }, 6, 3,
         {85, 142, 85, 85, 85, 85, 0, 85, 0, 0, 0, 0, 0, 85, 0, 0, 0, 0}},
    };
    for (const Case &c : cases)
    {
        // The same grey goes into every channel, so three and four channels must give equal
        // results.
        for (int channels : {3, 4})
        {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(channels) + " channels");
            auto img = makeImage(16, 8, 0, 0, channels);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    memset(img->getPixelAddr(x, y), c.source(x, y), size_t(channels));
            RE_ImageBlit blit;
            TEST_Display disp(c.dispW, c.dispH, RGB4);
            blit.setZoom(c.zoom, c.zoom);
            ASSERT_TRUE(blit.blit(&disp, img.get(), IM_Region(16, 8, 0, 0), nullptr, IM_Region(), nullptr));
            for (int y = 0; y < c.dispH; ++y)
                for (int x = 0; x < c.dispW; ++x)
                {
                    // The expected values run from the bottom row up and memory from the top row
                    // down, hence the flipped row index.
                    const uint8_t *px = disp.getData() + (size_t(c.dispH - 1 - y) * size_t(c.dispW) + size_t(x)) * 4;
                    const int want = c.expected[size_t(y * c.dispW + x)];
                    // Bytes 0 and 2 are the two ends of the colour triple, so a filter that
                    // handled only the first channel would be caught.
                    EXPECT_EQ(int(px[0]), want) << x << ", " << y;
                    EXPECT_EQ(int(px[2]), want) << x << ", " << y;
                }
        }
    }
}

TEST_F(REImageBlit, MagnifySpanGeometry)
{
    // Zoom 3, pan -1: display columns 0-10 from source pixels 0,0,1,1,1,2,2,2,3,3,3.
    const BlitCase &s = theSetups[2];
    auto img = makeImage(4, 2, 0, 0, 3);
    RE_ImageBlit blit;
    bool ok = false;
    std::vector<uint8_t> got = run(s, blit, *img, nullptr, ok);
    ASSERT_TRUE(ok);
    const int sources[11] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    const uint8_t *row0 = &got[size_t(5) * 12 * 4]; // display row 0 is the last memory row
    // This setup stores blue first, so byte 2 is red and is compared with source channel 0.
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(row0[x * 4 + 2], static_cast<const uint8_t *>(img->getPixelAddr(sources[x], 0))[0]) << x;
    // The frame ends at 4 * 3 - 1 = 11, so column 11 is the first one outside and keeps its bytes.
    EXPECT_EQ(row0[11 * 4 + 2], SENTINEL);
}

TEST_F(REImageBlit, SameBytesOnAnyNumberOfWorkers)
{
    // Holds three results for each worker count, in the order of the setups, so result i belongs
    // to setup i % 3 and the first three come from a single worker.
    std::vector<std::vector<uint8_t>> results;
    for (int workers : {1, 3, 16})
    {
        // The fixture has already started the pool, so it is stopped before starting with another
        // number of workers.
        RE_ImageOp::stop();
        ASSERT_TRUE(RE_ImageOp::start(workers));
        for (const BlitCase &s : {theSetups[0], theSetups[9], theSetups[13]})
        {
            auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels, {0.2f, 0.4f, 0.6f});
            RE_ImageBlit blit;
            bool ok = false;
            results.push_back(run(s, blit, *img, nullptr, ok));
            EXPECT_TRUE(ok);
        }
    }
    for (size_t i = 3; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[i % 3]) << i;
    // Three rows on four workers.
    RE_ImageOp::stop();
    ASSERT_TRUE(RE_ImageOp::start(4));
    BlitCase s = theSetups[0];
    // The display now ends at row 2 while the data covers rows 1 to 3, so the image is also cut at
    // the top: row 0 is backing only, and rows 1 and 2 show data.
    s.dispH = 3;
    auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels);
    RE_ImageBlit blit;
    bool ok = false;
    std::vector<uint8_t> got = run(s, blit, *img, nullptr, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, reference(s, *img, blit.getBackingBytesA(), IM_Region(s.dispW, 3, 0, 0)));
}

// The rows go to the threads in runs of several rows; every height, on any
// number of workers, must give every row once, with a vertical magnify's
// copied rows and a shrink's skipped ones right where one run ends and the
// next begins.
TEST_F(REImageBlit, RowRunsCoverEveryRowOnce)
{
    struct Zoom
    {
        int zoomX, zoomY, panX, panY;
    };
    // Plain copy, two magnifications with pans that cut into a repeated row or leave row 0 empty,
    // and two shrinks, one of them vertical only. At zoomY 5 with pan 1, source row 0 covers
    // display rows 1 to 5.
    const Zoom zooms[] = {{1, 1, 0, 0}, {3, 3, -1, -2}, {2, 5, 0, 1}, {-2, -2, 0, 0}, {1, -3, 0, 0}};
    for (int workers : {1, 2, 5})
    {
        RE_ImageOp::stop();
        ASSERT_TRUE(RE_ImageOp::start(workers));
        for (int h : {1, 2, 7, 13, 37, 64})
            for (const Zoom &z : zooms)
            {
                // A frame wider than the data and taller, so that backing
                // spans and backing rows fall into runs too.
                const int imgH = std::max(1, h / 2);
                // Three times the display height keeps the frame filling the display even at zoomY
                // -3: with h = 64, the 32 image rows cover display rows 0 to 10 and the 192 frame
                // rows cover all 64.
                BlitCase s = {"runs", {2, 1, 0, 3}, 9, h, 0, 0, 7, imgH, 0, 0, 3,
                              IM_Region(9, 3 * h, 0, 0), z.zoomX, z.zoomY, z.panX, z.panY, -1, 0};
                auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels, {0.1f, 0.5f, 0.9f});
                RE_ImageBlit blit;
                bool ok = false;
                std::vector<uint8_t> got = run(s, blit, *img, nullptr, ok);
                ASSERT_TRUE(ok);
                EXPECT_EQ(got, reference(s, *img, blit.getBackingBytesA(), IM_Region(s.dispW, h, 0, 0)))
                    << h << " rows, zoom " << z.zoomX << "x" << z.zoomY << " on " << workers << " workers";
            }
    }
}

// A blit that reports its rows as they are drawn: every row once, each
// final when reported, one report at a time, and the bytes of a plain
// blit.
TEST_F(REImageBlit, ReportedRowsAreFinalAndOnce)
{
    const int offsets[4] = {2, 1, 0, 3};
    for (int workers : {1, 3, 8})
    {
        RE_ImageOp::stop();
        ASSERT_TRUE(RE_ImageOp::start(workers));
        for (int h : {1, 37, 600})
        {
            SCOPED_TRACE(std::to_string(h) + " rows on " + std::to_string(workers) + " workers");
            auto img = makeImage(11, h, 1, 0, 3, {0.1f, 0.5f, 0.9f});
            // The data covers columns 1 to 11, so columns 0 and 12 are backing and reported rows
            // hold both kinds of pixel.
            const IM_Region frame(13, h, 0, 0);
            TEST_Display plain(13, h, offsets), reported(13, h, offsets);
            RE_ImageBlit blit;
            blit.setZoom(1, -1);
            // Drawn first without a callback, so the finished bytes are there to compare with
            // while the second blit is still running.
            ASSERT_TRUE(blit.blit(&plain, img.get(), frame, nullptr, IM_Region(), nullptr));
            const size_t rowBytes = size_t(13) * 4;
            // This vector and the plain counters below are changed inside the callback without a
            // lock. That holds only as long as reports come one at a time, which is what the
            // atomic counter checks.
            std::vector<int> times(size_t(h), 0);
            std::atomic<int> inside{0};
            int wrong = 0, outside = 0, overlapping = 0;
            ASSERT_TRUE(blit.blit(&reported, img.get(), frame, nullptr, IM_Region(), nullptr,
                                  [&](int first, int count) {
                                      // fetch_add returns the value before adding, so anything but
                                      // 0 means another report has not finished yet.
                                      if (inside.fetch_add(1) != 0)
                                          ++overlapping;
                                      // Checked before indexing, so a bad range is counted instead
                                      // of reaching past the vector or the display memory.
                                      if (first < 0 || count <= 0 || first + count > h)
                                          ++outside;
                                      else
                                      {
                                          for (int y = first; y < first + count; ++y)
                                              ++times[size_t(y)];
                                          // Rows are counted in memory order, from the top of the
                                          // display. Comparing at the moment of the report shows
                                          // that the rows were finished by then.
                                          wrong += std::memcmp(reported.getData() + first * rowBytes,
                                                               plain.getData() + first * rowBytes,
                                                               size_t(count) * rowBytes) != 0;
                                      }
                                      inside.fetch_sub(1);
                                  }));
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(overlapping, 0);
            // Counting the entries equal to 1 catches rows left out and rows reported twice alike.
            EXPECT_EQ(std::count(times.begin(), times.end(), 1), h) << "rows not reported exactly once";
            EXPECT_EQ(wrong, 0);
            // Compares the whole display once more after the blit, which catches a row that was
            // right when reported and changed later.
            EXPECT_EQ(std::memcmp(reported.getData(), plain.getData(), reported.getDataSize()), 0);
        }
    }
}

TEST_F(REImageBlit, BadInputWritesNothing)
{
    auto img = makeImage(4, 4, 0, 0, 3);
    RE_ImageBlit blit;
    EXPECT_FALSE(blit.blit(nullptr, img.get(), nullptr, nullptr));
    // A display with a width but no rows is refused just like a null one.
    TEST_Display empty(4, 0, RGB4);
    EXPECT_FALSE(blit.blit(&empty, img.get(), nullptr, nullptr));
    TEST_Display disp(4, 4, RGB4);
    std::vector<uint8_t> before(disp.getData(), disp.getData() + disp.getDataSize());
    // Without a running pool the blit must fail and leave the display alone. The pool is started
    // again below because the later checks need blits that could succeed.
    RE_ImageOp::stop();
    EXPECT_FALSE(blit.blit(&disp, img.get(), nullptr, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()), before);
    ASSERT_TRUE(RE_ImageOp::start(2));
    // No image: true, and nothing touched.
    EXPECT_TRUE(blit.blit(&disp, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()), before);
    // Images that are not 8-bit are refused with a message, in either
    // place, and the display keeps its bytes.
    for (int depth : {IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        SCOPED_TRACE(depth);
        IM_Img deep(IM_ImgDesc(IM_Region(4, 4, 0, 0), depth, 3), "deep");
        // With the deep image as B, image A could be shown on its own, so unchanged bytes mean
        // that neither image was drawn when one is refused.
        for (bool asB : {false, true})
        {
            testing::internal::CaptureStdout();
            EXPECT_FALSE(asB ? blit.blit(&disp, img.get(), &deep, nullptr)
                             : blit.blit(&disp, &deep, nullptr, nullptr));
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out, std::string("Cannot show image ") + (asB ? "B" : "A") + ": it is " +
                               IM_BitDepth::getName(depth) + ", only 8 bit images can be shown\n");
            EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()),
                      before);
        }
    }
    // A zoom of 0 is kept as 1.
    blit.setZoom(0, 0);
    EXPECT_EQ(blit.getZoomX(), 1);
    EXPECT_EQ(blit.getZoomY(), 1);
}

// Sets views and luminance types the three-channel image cannot give and checks what the blitter
// settles on, what it prints and what it draws.
TEST_F(REImageBlit, ViewsThatCannotBeShownFallBack)
{
    auto img = makeImage(3, 2, 0, 0, 3);
    struct Case
    {
        int view, lum, wantView, wantLum;
    };
    // The image has channels 0 to 2, so views 3 and 5 are too high and -3 and -7 lie below the
    // luminance view -2; these become colour without a message. Luminance types 9 and -1 become 0
    // with one.
    for (Case c : {Case{5, 0, -1, 0}, Case{3, 0, -1, 0}, Case{-3, 0, -1, 0}, Case{-7, 0, -1, 0},
                   Case{2, 0, 2, 0}, Case{-2, 9, -2, 0}, Case{-2, -1, -2, 0}})
    {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.lum));
        RE_ImageBlit blit;
        blit.setChannelA(c.view);
        blit.setLuminanceTypeA(c.lum);
        TEST_Display disp(3, 2, RGB4);
        // Capturing starts after the setters, so the message has to come from a blit. Two blits
        // and a single expected line mean the replaced type is kept and not reported again.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(blit.blit(&disp, img.get(), nullptr, nullptr));
        ASSERT_TRUE(blit.blit(&disp, img.get(), nullptr, nullptr));
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(blit.getChannelA(), c.wantView);
        EXPECT_EQ(blit.getLuminanceTypeA(), c.wantLum);
        if (c.lum != c.wantLum)
            EXPECT_EQ(printed, "Unknown luminance type " + std::to_string(c.lum) + ": shown as type 0\n");
        else
            EXPECT_EQ(printed, "");
        // The pixels are those of the view it falls back to.
        BlitCase s = {"", {0, 1, 2, 3}, 3, 2, 0, 0, 3, 2, 0, 0, 3, IM_Region(3, 2, 0, 0), 1, 1, 0, 0, c.wantView,
                   c.wantLum};
        EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()),
                  reference(s, *img, blit.getBackingBytesA(), IM_Region(3, 2, 0, 0)));
    }
}

TEST_F(REImageBlit, BackingAndBackgroundBytes)
{
    struct Case
    {
        std::vector<float> backing;
        int view;
        uint8_t want[3];
    };
    // Values are multiplied by 255, rounded to nearest and clamped: 0.5 gives 127.5 and so 128,
    // 1.2 gives 255, -0.1 gives 0. The pair 0.99803925 and 0.998 lies just either side of 254.5.
    // Views apply to the backing as well: 51 and 153 in luminance give 102, and red alone with
    // weight 85 gives 85.
    const Case cases[] = {
        {{0.5f, 1.2f, -0.1f}, -1, {128, 255, 0}},
        {{0.99803925f, 0.998f, 0.0f}, -1, {255, 254, 0}},
        {{0.2f, 0.6f}, -1, {51, 153, 0}},
        {{0.2f, 0.6f}, -2, {102, 102, 102}},
        {{0.2f, 0.6f, 0.4f}, 1, {153, 153, 153}},
        {{1.0f, 0.0f, 0.0f}, -2, {85, 85, 85}},
    };
    for (const Case &c : cases)
    {
        // The number of backing values sets the number of channels, so the two-value cases are
        // two-channel images.
        auto img = makeImage(2, 2, 1, 1, int(c.backing.size()), c.backing);
        RE_ImageBlit blit;
        blit.setChannelA(c.view);
        TEST_Display disp(4, 4, RGB4);
        ASSERT_TRUE(blit.blit(&disp, img.get(), nullptr, nullptr));
        EXPECT_EQ(0, memcmp(blit.getBackingBytesA(), c.want, 3))
            << int(blit.getBackingBytesA()[0]) << " " << int(blit.getBackingBytesA()[1]) << " "
            << int(blit.getBackingBytesA()[2]);
        // The frame from the origin puts the backing at display (0, 0).
        const uint8_t *corner = disp.getImagePixel(0, 0);
        EXPECT_EQ(0, memcmp(corner, c.want, 3));
    }
    RE_ImageBlit blit;
    UT_Color none;
    // Before a first blit there is no backing colour from an image, and black is expected.
    blit.getBackingColorA(none);
    EXPECT_EQ(none[0], 0.0f);
    // The background bytes are read without a blit, so the setter alone must bring them up to
    // date. 0.1 gives 25.5, rounded to 26.
    blit.setBackgroundColor(UT_Color(UT_Color::RGB, 0.5f, 1.0f, 0.1f));
    EXPECT_EQ(blit.getBackgroundBytes()[0], 128);
    EXPECT_EQ(blit.getBackgroundBytes()[1], 255);
    EXPECT_EQ(blit.getBackgroundBytes()[2], 26);
}

TEST(REImageBlitNames, WipeNameTable)
{
    // The position in this table is the wipe's number, the same number that showsB() switches on
    // and the wipe tests pass to setWipeType(). Moving a name would break both.
    const char *names[9] = {"horizontal", "vertical", "top_diagonal", "bottom_diagonal", "blend",
                            "diamond",    "iris",     "region",       "none"};
    for (int i = 0; i < 9; ++i)
    {
        // Starts from a number outside the table, so a call that returned true without writing
        // would be noticed.
        int type = -5;
        EXPECT_TRUE(RE_ImageBlit::wipeTypeFromName(names[i], type));
        EXPECT_EQ(type, i);
        const char *name = nullptr;
        EXPECT_TRUE(RE_ImageBlit::wipeNameFromType(i, name));
        EXPECT_STREQ(name, names[i]);
    }
    int type = 3;
    // Names must match exactly, including case and trailing blanks, and a failed lookup leaves the
    // caller's value as it was.
    for (const char *bad : {"Iris", "IRIS", "iris ", "", "wipe"})
    {
        EXPECT_FALSE(RE_ImageBlit::wipeTypeFromName(bad, type)) << bad;
        EXPECT_EQ(type, 3);
    }
    EXPECT_FALSE(RE_ImageBlit::wipeTypeFromName(nullptr, type));
    const char *name = "kept";
    EXPECT_FALSE(RE_ImageBlit::wipeNameFromType(9, name));
    EXPECT_FALSE(RE_ImageBlit::wipeNameFromType(-1, name));
    EXPECT_STREQ(name, "kept");
}

// The lists cover the clip once: the image where its data lies, its backing
// colour over the rest of its frame, the background elsewhere.
TEST_F(REImageBlit, DrawListsCoverTheClipOnce)
{
    RE_ImageBlit blit;
    std::vector<int> bg, ba, bb, im;
    // x, y, width and height in window coordinates. The lists hold groups of four in the same
    // order.
    const int clip[4] = {0, 0, 10, 8};
    // Never blitted: nothing.
    EXPECT_TRUE(blit.getDrawLists(bg, ba, bb, im, clip));
    EXPECT_TRUE(bg.empty() && ba.empty() && bb.empty() && im.empty());

    // No image: the whole clip is background.
    TEST_Display disp(10, 8, RGB4);
    ASSERT_TRUE(blit.blit(&disp, nullptr, nullptr, nullptr));
    EXPECT_TRUE(blit.getDrawLists(bg, ba, bb, im, clip));
    EXPECT_EQ(bg, (std::vector<int>{0, 0, 10, 8}));
    EXPECT_TRUE(ba.empty() && bb.empty() && im.empty());

    for (bool asB : {false, true})
    {
        SCOPED_TRACE(asB ? "image B alone" : "image A");
        // Data 4x3 at (2, 1) in a frame 8x6 from the origin, zoom 1.
        const BlitCase &s = theSetups[0];
        auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels);
        RE_ImageBlit b;
        ASSERT_TRUE(asB ? b.blit(&disp, nullptr, IM_Region(), img.get(), s.frame, nullptr)
                        : b.blit(&disp, img.get(), s.frame, nullptr, IM_Region(), nullptr));
        // Emptied so that rectangles from the earlier blit cannot be counted here.
        bg.clear();
        ba.clear();
        bb.clear();
        im.clear();
        EXPECT_TRUE(b.getDrawLists(bg, ba, bb, im, clip));
        // Paint the window (y down) from the lists: 1 background, 2 backing, 3 image.
        std::vector<int> window(80, 0);
        auto paint = [&window](const std::vector<int> &list, int code) {
            // Rectangles take four numbers each, so any other length means a broken list. The
            // assertion leaves only this lambda, not the test.
            ASSERT_EQ(list.size() % 4, 0u);
            for (size_t i = 0; i < list.size(); i += 4)
                for (int y = list[i + 1]; y < list[i + 1] + list[i + 3]; ++y)
                    for (int x = list[i]; x < list[i] + list[i + 2]; ++x)
                    {
                        ASSERT_TRUE(x >= 0 && x < 10 && y >= 0 && y < 8);
                        EXPECT_EQ(window[size_t(y * 10 + x)], 0) << "painted twice at " << x << "," << y;
                        window[size_t(y * 10 + x)] = code;
                    }
        };
        paint(bg, 1);
        paint(asB ? bb : ba, 2);
        paint(im, 3);
        // The backing must go into the list of the image that was blitted, with the other image's
        // list left empty.
        EXPECT_TRUE((asB ? ba : bb).empty());
        for (int wy = 0; wy < 8; ++wy)
            for (int x = 0; x < 10; ++x)
            {
                // The lists count rows downward and the display counts them upward, so window row
                // 0 is display row 7.
                int y = 7 - wy; // display row
                // The image is tested before its frame because the frame contains it: columns 2-5
                // and rows 1-3 are data, the rest of columns 0-7 and rows 0-5 is backing.
                int want = (x >= 2 && x < 6 && y >= 1 && y < 4) ? 3 : (x < 8 && y < 6) ? 2 : 1;
                EXPECT_EQ(window[size_t(wy * 10 + x)], want) << x << "," << y;
            }
    }
}

// ---- Wipes between two images ----
namespace {

// An image of one value in every channel.
std::unique_ptr<IM_Img>
makeFlat(int w, int h, int x, int y, uint8_t v)
{
    // makeImage() provides the window and the three channels; its pattern is then overwritten.
    auto img = makeImage(w, h, x, y, 3);
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            memset(img->getPixelAddr(px, py), v, 3);
    return img;
}

// Inverts every byte, so that B's pixels differ from A's at equal coordinates.
void
invert(IM_Img &img)
{
    const IM_Region &w = img.getWindow();
    // The last column and the top row belong to the window, hence the inclusive comparisons.
    for (int py = w.getY(); py <= w.getTopY(); ++py)
        for (int px = w.getX(); px <= w.getLastX(); ++px)
        {
            uint8_t *p = static_cast<uint8_t *>(img.getPixelAddr(px, py));
            for (int c = 0; c < img.getChannels(); ++c)
                p[c] = uint8_t(255 - p[c]);
        }
}

// Display pixel (x, y), y upward, of an RGB4 display image.
const uint8_t *
pixelAt(const std::vector<uint8_t> &bytes, int w, int h, int ox, int oy, int x, int y)
{
    // Subtracting the origin comes first, then the flip: with h = 13 and oy = 2, row 2 is memory
    // row 12 and row 14 is memory row 0.
    return &bytes[(size_t(h - 1 - (y - oy)) * size_t(w) + size_t(x - ox)) * 4];
}

// Whether image B shows at (x, y) of a W x H clip, worked out per pixel.
bool
showsB(int type, float amount, const IM_Region &region, int W, int H, int x, int y)
{
    // Halves are integer divisions, so with an odd size the centre of the diamond and the iris
    // lies on a whole pixel: W = 11 gives 5.
    const int hw = W / 2, hh = H / 2;
    switch (type)
    {
    case 0:
        // The edge is rounded to nearest: 0.45 of 11 columns is 4.95, so columns 0 to 4 show B.
        return x < int(std::floor(amount * W + 0.5f));
    case 1:
        return y < int(std::floor(amount * H + 0.5f));
    case 2:
    case 3:
    {
        // The diagonal travels W + H steps. Type 2 is widest in the top row and type 3 in the
        // bottom row: with 11 x 9 and 0.4, t is 8, so type 2 shows 8 columns of B in row 8 and
        // none in row 0, while type 3 shows 7 columns in row 0.
        const int t = int(std::floor(amount * float(W + H) + 0.5f));
        const int v = type == 2 ? t + y - H + 1 : t - y - 1;
        return x < std::min(std::max(v, 0), W);
    }
    case 5:
    {
        // The left edge of B moves one column per row toward the middle row. For a 10 x 10 clip at
        // 0.3, q is 7 and row 3 starts at 7 - 1 - 3 = 3, so B covers columns 3 to 6.
        const int q = int(std::floor(W * (1.0f - amount) + 0.5f));
        const int s = y < hh ? q - 1 - y : q - (H - 1 - y);
        const int L = std::max(0, std::min(s, W));
        // The span mirrors its left edge around 2 * hw, which for an odd W stops short of the last
        // columns. A left edge of 0 therefore takes the whole row, and one at or past the middle
        // gives no B at all.
        return L < hw && (L == 0 || (x >= L && x < 2 * hw - L));
    }
    case 6:
    {
        // The radius at amount 1 is half the diagonal, so the circle reaches the corners. A 10 x
        // 10 clip gives sqrt(50) = 7.07, rounded to 7.
        const int full = int(std::floor(std::sqrt(float(hw * hw + hh * hh)) + 0.5f));
        const int r = int(std::floor(full * amount + 0.5f));
        const int dy = std::abs(y - hh);
        // Rows at a distance of r or more are skipped first, which also keeps the value under the
        // root below positive.
        if (dy >= r)
            return false;
        const int dx = int(std::floor(std::sqrt(float(r * r - dy * dy)) + 0.5f));
        // Once the left end reaches column 0 the whole row is B, whatever the right end is.
        // Otherwise the right end is included and cut at the last column.
        return hw - dx < 1 || (x >= hw - dx && x <= std::min(hw + dx, W - 1));
    }
    case 7:
        return !region.isEmpty() && x >= region.getX() && x <= region.getLastX() && y >= region.getY() &&
               y <= region.getTopY();
    // The blend (4) ends up here too, but no pixel of it belongs to one image, so callers must
    // work it out separately.
    default:
        return false;
    }
}

struct WipeCase
{
    int type;
    float amount;
    IM_Region region;
};

// The blend is missing because showsB() cannot describe it. The last entry has a region reaching
// past both sides of the display and an amount of 0, so it passes only if a region wipe ignores
// the amount and clips the region.
const WipeCase theWipes[] = {
    {0, 0.45f, {}},  {0, 1.0f, {}},  {1, 0.3f, {}},  {1, 1.0f, {}},  {2, 0.4f, {}}, {2, 1.0f, {}},
    {3, 0.4f, {}},   {3, 0.8f, {}},  {5, 0.3f, {}},  {5, 0.6f, {}},  {5, 0.9f, {}}, {6, 0.5f, {}},
    {6, 1.0f, {}},   {6, 0.2f, {}},  {7, 0.5f, IM_Region(4, 3, 2, 3)},
    {7, 0.0f, IM_Region(30, 2, -5, 7)},
};

// The display bytes after a blit of two images through one wipe.
std::vector<uint8_t>
wipeBlit(RE_ImageBlit &blit, const WipeCase &w, int dw, int dh, int ox, int oy, IM_Img *a,
         const IM_Region &fa, IM_Img *b, const IM_Region &fb, bool &ok)
{
    // Zoom, pan and background are left as the caller set them on the blitter; only the wipe
    // settings change here.
    TEST_Display disp(dw, dh, RGB4, ox, oy);
    blit.setWipeType(w.type);
    blit.setWipeAmount(w.amount);
    // Set for every wipe type, although only type 7 depends on it. An empty region is passed on as
    // it is.
    blit.setWipeRegion(w.region.getX(), w.region.getY(), w.region.getWidth(), w.region.getHeight());
    ok = blit.blit(&disp, a, fa, b, fb, nullptr);
    return std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize());
}

} // namespace

// Flat images A (40) and B (200) over the whole display: which one every
// pixel shows is the wipe's geometry.
TEST_F(REImageBlit, WipeGeometry)
{
    const int W = 11, H = 9;
    auto a = makeFlat(W, H, 0, 0, 40);
    auto b = makeFlat(W, H, 0, 0, 200);
    const IM_Region frame(W, H, 0, 0);
    for (const WipeCase &w : theWipes)
    {
        SCOPED_TRACE("wipe " + std::to_string(w.type) + " amount " + std::to_string(w.amount));
        RE_ImageBlit blit;
        bool ok = false;
        std::vector<uint8_t> got = wipeBlit(blit, w, W, H, 0, 0, a.get(), frame, b.get(), frame, ok);
        ASSERT_TRUE(ok);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const uint8_t *p = pixelAt(got, W, H, 0, 0, x, y);
                // With one flat value per image, red alone tells which image was drawn.
                const uint8_t want = showsB(w.type, w.amount, w.region, W, H, x, y) ? 200 : 40;
                ASSERT_EQ(p[0], want) << x << "," << y;
                // Blits of two images must leave the fourth byte alone, just like the colour bytes
                // outside a frame in a blit of one.
                ASSERT_EQ(p[3], SENTINEL);
            }
    }
}

TEST_F(REImageBlit, WipeEdgeCases)
{
    bool ok = false;
    // Red values of one display row from left to right, for a display with its origin at (0, 0).
    auto rowOf = [](const std::vector<uint8_t> &bytes, int w, int h, int y) {
        std::vector<int> r;
        for (int x = 0; x < w; ++x)
            r.push_back(pixelAt(bytes, w, h, 0, 0, x, y)[0]);
        return r;
    };
    {
        // Horizontal at 0.5 over 101 columns: B over 0-50, A over 51-100.
        auto a = makeFlat(101, 2, 0, 0, 40), b = makeFlat(101, 2, 0, 0, 200);
        RE_ImageBlit blit;
        auto got = wipeBlit(blit, {0, 0.5f, {}}, 101, 2, 0, 0, a.get(), IM_Region(101, 2), b.get(),
                            IM_Region(101, 2), ok);
        // 0.5 * 101 = 50.5 rounds up to 51 columns of B.
        std::vector<int> want(101, 40);
        std::fill(want.begin(), want.begin() + 51, 200);
        EXPECT_EQ(rowOf(got, 101, 2, 1), want);
    }
    auto a = makeFlat(10, 10, 0, 0, 40), b = makeFlat(10, 10, 0, 0, 200);
    const IM_Region f(10, 10);
    {
        // Diamond, W = 10, row 3 has L = 3: A 0-2, B 3-6, A 7-9.
        RE_ImageBlit blit;
        auto got = wipeBlit(blit, {5, 0.3f, {}}, 10, 10, 0, 0, a.get(), f, b.get(), f, ok);
        EXPECT_EQ(rowOf(got, 10, 10, 3), (std::vector<int>{40, 40, 40, 200, 200, 200, 200, 40, 40, 40}));
    }
    {
        // An iris reaching the left edge makes its middle row all B.
        RE_ImageBlit blit;
        auto got = wipeBlit(blit, {6, 1.0f, {}}, 10, 10, 0, 0, a.get(), f, b.get(), f, ok);
        EXPECT_EQ(rowOf(got, 10, 10, 5), std::vector<int>(10, 200));
    }
    {
        // A region wipe without a region draws A alone.
        RE_ImageBlit blit;
        auto got = wipeBlit(blit, {7, 0.5f, {}}, 10, 10, 0, 0, a.get(), f, b.get(), f, ok);
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(rowOf(got, 10, 10, y), std::vector<int>(10, 40));
    }
    {
        // Blend at 0.5 of 255 and 0 gives 128 in every colour byte.
        auto white = makeFlat(10, 10, 0, 0, 255), black = makeFlat(10, 10, 0, 0, 0);
        RE_ImageBlit blit;
        auto got = wipeBlit(blit, {4, 0.5f, {}}, 10, 10, 0, 0, white.get(), f, black.get(), f, ok);
        EXPECT_TRUE(ok);
        // Image A gets the rounded weight 128 out of 255, so white over black gives (255 * 128 +
        // 127) / 255 = 128.
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], i % 4 == 3 ? SENTINEL : 128) << i;
    }
}

// Two patterned images with their own frames, magnified and panned: each
// pixel is what a blit of the image it belongs to shows alone (its data,
// its backing colour in its frame, the background elsewhere), and the
// blend mixes those two.
TEST_F(REImageBlit, WipesMatchOneImageBlits)
{
    struct Setup
    {
        int dw, dh, ox, oy;
        // Only types whose result can be predicted for the display of that setup; the one with a
        // shifted origin leaves out the diagonals, the diamond and the iris.
        std::vector<int> types;
        int zoom = 2;
    };
    const Setup setups[] = {
        {21, 15, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        // A display whose first column and row are not 0.
        {17, 13, -3, 2, {0, 1, 4, 7}},
        // The blend at 1:1, rows with and without data of each image mixed.
        {11, 9, 0, 0, {4}, 1},
    };
    auto a = makeImage(6, 5, 1, 1, 3, {0.3f, 0.5f, 0.7f});
    auto b = makeImage(7, 4, -1, 0, 3, {0.9f, 0.1f, 0.4f});
    // The two images come from the same formula, so without this a pixel taken from the wrong
    // image could go unnoticed where their data overlaps.
    invert(*b);
    const IM_Region fa(8, 7, 0, 0), fb(9, 5, -2, 0);
    const UT_Color background(UT_Color::RGB, 0.0f, 0.2f, 1.0f);
    for (const Setup &s : setups)
    {
        RE_ImageBlit alone;
        alone.setZoom(s.zoom, s.zoom);
        alone.setPan(1, -1);
        alone.setBackgroundColor(background);
        // One image alone over a display pre-filled with the background.
        auto oneImage = [&](IM_Img *img, const IM_Region &frame) {
            TEST_Display disp(s.dw, s.dh, RGB4, s.ox, s.oy);
            // A blit of one image leaves pixels outside its frame alone, while a blit of two
            // paints the background there. Filling it in beforehand makes both comparable; the
            // fourth byte keeps the sentinel.
            for (size_t i = 0; i < disp.getDataSize(); i += 4)
                memcpy(disp.getData() + i, alone.getBackgroundBytes(), 3);
            EXPECT_TRUE(alone.blit(&disp, img, frame, nullptr, IM_Region(), nullptr));
            return std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize());
        };
        const std::vector<uint8_t> onlyA = oneImage(a.get(), fa), onlyB = oneImage(b.get(), fb);
        for (int type : s.types)
        {
            SCOPED_TRACE("origin " + std::to_string(s.ox) + " zoom " + std::to_string(s.zoom) + " wipe " +
                         std::to_string(type));
            // The region covers columns 3 to 7 and rows 2 to 5, which lies inside every display
            // used here.
            const WipeCase w = {type, 0.45f, IM_Region(5, 4, 3, 2)};
            RE_ImageBlit blit;
            blit.setZoom(s.zoom, s.zoom);
            blit.setPan(1, -1);
            blit.setBackgroundColor(background);
            bool ok = false;
            std::vector<uint8_t> got =
                wipeBlit(blit, w, s.dw, s.dh, s.ox, s.oy, a.get(), fa, b.get(), fb, ok);
            ASSERT_TRUE(ok);
            const int W = s.dw, H = s.dh;
            for (int y = s.oy; y < s.oy + H; ++y)
                for (int x = s.ox; x < s.ox + W; ++x)
                {
                    const uint8_t *p = pixelAt(got, W, H, s.ox, s.oy, x, y);
                    const uint8_t *pa = pixelAt(onlyA, W, H, s.ox, s.oy, x, y);
                    const uint8_t *pb = pixelAt(onlyB, W, H, s.ox, s.oy, x, y);
                    uint8_t want[4] = {0, 0, 0, SENTINEL};
                    if (type == 4)
                    {
                        // The amount is the share of B, so A weighs 1 - 0.45 = 0.55, which becomes
                        // 140 of 255 and leaves 115 for B. Rounding A's weight first and taking
                        // B's as the rest keeps the sum at exactly 255.
                        const int alpha = int(std::floor(0.55f * 255.0f + 0.5f));
                        for (int c = 0; c < 3; ++c)
                            want[c] = uint8_t((pa[c] * alpha + pb[c] * (255 - alpha) + 127) / 255);
                    }
                    else
                    {
                        // Columns and rows left of or below the clip's 0 belong to
                        // no span of the geometric wipes.
                        const bool inB = showsB(type, w.amount, w.region, W, H, x, y);
                        // Wipe edges count from column 0, not from the display's origin. In the
                        // 17-wide display starting at -3, 0.45 * 17 rounds to 8, so columns 0 to 7
                        // show B, 8 to 13 show A, and -3 to -1 the background.
                        if (type == 0 && x < 0)
                            memcpy(want, blit.getBackgroundBytes(), 3);
                        else
                            memcpy(want, inB ? pb : pa, 3);
                    }
                    ASSERT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(want, want + 4))
                        << x << "," << y;
                }
        }
    }
}

TEST_F(REImageBlit, WipesGiveTheSameBytesOnAnyNumberOfWorkers)
{
    auto a = makeImage(6, 5, 1, 1, 3, {0.3f, 0.5f, 0.7f});
    auto b = makeImage(7, 4, -1, 0, 3, {0.9f, 0.1f, 0.4f});
    invert(*b);
    const IM_Region fa(8, 7, 0, 0), fb(9, 5, -2, 0);
    // The results of the single worker, one per wipe type. The worker count 1 must stay first in
    // the loop, because the others compare against this list.
    std::vector<std::vector<uint8_t>> first;
    for (int workers : {1, 3, 16})
    {
        RE_ImageOp::stop();
        ASSERT_TRUE(RE_ImageOp::start(workers));
        size_t i = 0;
        // Types 0 to 7, the blend included. The vertical zoom of 3 repeats rows, and 17 rows do
        // not divide evenly among 3 or 16 workers.
        for (int type = 0; type < 8; ++type)
        {
            RE_ImageBlit blit;
            blit.setZoom(2, 3);
            blit.setPan(1, -2);
            bool ok = false;
            auto got = wipeBlit(blit, {type, 0.45f, IM_Region(5, 4, 3, 2)}, 21, 17, 0, 0, a.get(), fa,
                                b.get(), fb, ok);
            EXPECT_TRUE(ok);
            if (workers == 1)
                first.push_back(got);
            else
                EXPECT_EQ(got, first[i]) << "wipe " << type << " on " << workers << " workers";
            ++i;
        }
    }
}

// With two images, the lists show what the wipe left visible.
TEST_F(REImageBlit, DrawListsOfTwoImages)
{
    auto a = makeImage(4, 3, 2, 1, 3);
    auto b = makeImage(3, 2, 5, 4, 3);
    const IM_Region fa(8, 6, 0, 0), fb(9, 7, 0, 0);
    const int clip[4] = {0, 0, 10, 8};
    struct Case
    {
        // showA and showB state which images the wipe leaves visible at all, and the expected
        // lists follow from them.
        int type;
        float amount;
        bool showA, showB;
    };
    // The tiny amount rounds to no columns of B, so only A shows even though the amount is not 0.
    // The amount 1 covers all 10 columns with B, and 0.5 leaves both visible.
    for (const Case &c : {Case{3, 0.000005f, true, false}, Case{0, 1.0f, false, true}, Case{0, 0.5f, true, true}})
    {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.amount));
        TEST_Display disp(10, 8, RGB4);
        RE_ImageBlit blit;
        blit.setWipeType(c.type);
        blit.setWipeAmount(c.amount);
        ASSERT_TRUE(blit.blit(&disp, a.get(), fa, b.get(), fb, nullptr));
        std::vector<int> bg, ba, bb, im;
        EXPECT_TRUE(blit.getDrawLists(bg, ba, bb, im, clip));
        // Paint the window: 1 background, 2 A's backing, 3 B's backing, 4 image.
        std::vector<int> window(80, 0);
        auto paint = [&window](const std::vector<int> &list, int code) {
            for (size_t i = 0; i + 3 < list.size(); i += 4)
                for (int y = list[i + 1]; y < list[i + 1] + list[i + 3]; ++y)
                    for (int x = list[i]; x < list[i] + list[i + 2]; ++x)
                    {
                        EXPECT_EQ(window[size_t(y * 10 + x)], 0) << x << "," << y;
                        window[size_t(y * 10 + x)] = code;
                    }
        };
        paint(bg, 1);
        paint(ba, 2);
        paint(bb, 3);
        paint(im, 4);
        for (int wy = 0; wy < 8; ++wy)
            for (int x = 0; x < 10; ++x)
            {
                const int y = 7 - wy;
                const bool inA = x >= 2 && x < 6 && y >= 1 && y < 4;
                const bool inB = x >= 5 && x < 8 && y >= 4 && y < 6;
                int want = 1;
                // An image that shows anywhere counts with its whole data area, whichever side of
                // the wipe edge that lies on. At 0.5, B is drawn over columns 0 to 4, yet its data
                // at columns 5 to 7 is still expected in the image list.
                if ((c.showA && inA) || (c.showB && inB))
                    want = 4;
                else if (c.showA && !c.showB && x < 8 && y < 6)
                    want = 2;
                else if (c.showB && !c.showA && x < 9 && y < 7)
                    want = 3;
                EXPECT_EQ(window[size_t(wy * 10 + x)], want) << x << "," << y;
            }
    }
}
