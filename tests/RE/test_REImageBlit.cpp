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

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint8_t SENTINEL = 0xA5;

// A display image in memory with chosen byte offsets and origin.
class TEST_Display : public RE_DisplayImg
{
public:
    TEST_Display(int w, int h, const int offsets[4], int originX = 0, int originY = 0)
        : RE_DisplayImg(w, h, 4, offsets)
    {
        setOffset(originX, originY);
        if (getData())
            memset(getData(), SENTINEL, getDataSize());
    }
};

std::unique_ptr<IM_Img>
makeImage(int w, int h, int x, int y, int channels, std::vector<float> backing = {})
{
    IM_ImgDesc desc(IM_Region(w, h, x, y), IM_BitDepth::UINT8, channels);
    if (!backing.empty())
        desc.setBackingColor(backing);
    auto img = std::make_unique<IM_Img>(desc, "blit test");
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
    long long q = a / n;
    return (a % n != 0 && ((a < 0) != (n < 0))) ? q - 1 : q;
}

// The image coordinate shown at display coordinate d.
long long
toImage(long long d, int zoom, int pan)
{
    return zoom > 0 ? floorDiv(d - pan, zoom) : (d - pan) * -zoom;
}

// Whether display coordinate d lies inside image edges a0 .. a1 - 1 mapped.
bool
insideMapped(long long d, long long a0, long long a1, int zoom, int pan)
{
    long long d0, d1;
    if (zoom > 0)
    {
        d0 = a0 * zoom + pan;
        d1 = a1 * zoom + pan;
    }
    else
    {
        d0 = floorDiv(a0, -zoom) + pan;
        d1 = -floorDiv(-a1, -zoom) + pan;
    }
    return d >= d0 && d < d1;
}

struct BlitCase
{
    const char *name;
    int offsets[4];
    int dispW, dispH, originX, originY;
    int imgW, imgH, imgX, imgY, channels;
    IM_Region frame;
    int zoomX, zoomY, panX, panY;
    int view, lum;
};

int
roundedProduct(int c, int w)
{
    return (2 * c * w + 255) / 510;
}

// The display bytes a blit of one image must leave, pixel by pixel.
std::vector<uint8_t>
reference(const BlitCase &s, const IM_Img &img, const uint8_t backing[3], const IM_Region &clip)
{
    std::vector<uint8_t> out(size_t(s.dispW) * s.dispH * 4, SENTINEL);
    static const int weights[6][3] = {{85, 85, 85}, {76, 150, 29}, {54, 183, 18},
                                      {255, 0, 0},  {0, 255, 0},   {0, 0, 255}};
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
            uint8_t *px = &out[(size_t(s.originY + s.dispH - 1 - y) * s.dispW + size_t(x - s.originX)) * 4];
            bool inData = insideMapped(x, win.getX(), win.getX() + win.getWidth(), s.zoomX, s.panX) &&
                          insideMapped(y, win.getY(), win.getY() + win.getHeight(), s.zoomY, s.panY);
            bool inFrame =
                insideMapped(x, s.frame.getX(), s.frame.getX() + s.frame.getWidth(), s.zoomX, s.panX) &&
                insideMapped(y, s.frame.getY(), s.frame.getY() + s.frame.getHeight(), s.zoomY, s.panY);
            if (inData)
            {
                long long ix = toImage(x, s.zoomX, s.panX), iy = toImage(y, s.zoomY, s.panY);
                const uint8_t *p = static_cast<const uint8_t *>(img.getPixelAddr(int(ix), int(iy)));
                int r, g, b;
                if (s.view >= 0)
                    r = g = b = p[s.view];
                else if (s.channels == 1)
                    r = g = b = p[0];
                else if (s.view == -1)
                {
                    r = p[0];
                    g = p[1];
                    b = s.channels == 2 ? 0 : p[2];
                }
                else if (s.channels == 2)
                    r = g = b = (p[0] + p[1]) / 2;
                else
                {
                    const int *w = weights[s.lum];
                    r = g = b = (roundedProduct(p[0], w[0]) + roundedProduct(p[1], w[1]) +
                                 roundedProduct(p[2], w[2])) &
                                255;
                }
                if (s.view >= 0 && any)
                {
                    px[0] = px[1] = px[2] = px[3] = uint8_t(r);
                }
                else
                {
                    px[s.offsets[0]] = uint8_t(r);
                    px[s.offsets[1]] = uint8_t(g);
                    px[s.offsets[2]] = uint8_t(b);
                    if (s.view == -1 && s.zoomX == 1 && s.channels == 4 && !any && s.offsets[0] == 0)
                        px[3] = p[3]; // the block copy carries the fourth channel
                }
            }
            else if (inFrame)
            {
                px[s.offsets[0]] = backing[0];
                px[s.offsets[1]] = backing[1];
                px[s.offsets[2]] = backing[2];
            }
        }
    return out;
}

const int RGB4[4] = {0, 1, 2, 3};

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
    void SetUp() override { ASSERT_TRUE(RE_ImageOp::start(4)); }
    void TearDown() override { RE_ImageOp::stop(); }

    // Blits image A alone and returns the display bytes.
    static std::vector<uint8_t> run(const BlitCase &s, RE_ImageBlit &blit, IM_Img &img, const IM_Region *clip,
                                    bool &ok)
    {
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
        EXPECT_EQ(got, reference(s, *img, blit.getBackingBytesA(), all));
        // A clip inside the display image leaves the rest untouched.
        IM_Region clip(s.dispW / 2 + 1, s.dispH / 2 + 1, s.originX + 1, s.originY + 1);
        RE_ImageBlit clipped;
        got = run(s, clipped, *img, &clip, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(got, reference(s, *img, clipped.getBackingBytesA(), clip));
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
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(row0[x * 4 + 2], static_cast<const uint8_t *>(img->getPixelAddr(sources[x], 0))[0]) << x;
    EXPECT_EQ(row0[11 * 4 + 2], SENTINEL);
}

TEST_F(REImageBlit, SameBytesOnAnyNumberOfWorkers)
{
    std::vector<std::vector<uint8_t>> results;
    for (int workers : {1, 3, 16})
    {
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
    s.dispH = 3;
    auto img = makeImage(s.imgW, s.imgH, s.imgX, s.imgY, s.channels);
    RE_ImageBlit blit;
    bool ok = false;
    std::vector<uint8_t> got = run(s, blit, *img, nullptr, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, reference(s, *img, blit.getBackingBytesA(), IM_Region(s.dispW, 3, 0, 0)));
}

TEST_F(REImageBlit, BadInputWritesNothing)
{
    auto img = makeImage(4, 4, 0, 0, 3);
    RE_ImageBlit blit;
    EXPECT_FALSE(blit.blit(nullptr, img.get(), nullptr, nullptr));
    TEST_Display empty(4, 0, RGB4);
    EXPECT_FALSE(blit.blit(&empty, img.get(), nullptr, nullptr));
    TEST_Display disp(4, 4, RGB4);
    std::vector<uint8_t> before(disp.getData(), disp.getData() + disp.getDataSize());
    RE_ImageOp::stop();
    EXPECT_FALSE(blit.blit(&disp, img.get(), nullptr, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()), before);
    ASSERT_TRUE(RE_ImageOp::start(2));
    // No image: true, and nothing touched.
    EXPECT_TRUE(blit.blit(&disp, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(disp.getData(), disp.getData() + disp.getDataSize()), before);
    // A zoom of 0 is kept as 1.
    blit.setZoom(0, 0);
    EXPECT_EQ(blit.getZoomX(), 1);
    EXPECT_EQ(blit.getZoomY(), 1);
}

TEST_F(REImageBlit, ViewsThatCannotBeShownFallBack)
{
    auto img = makeImage(3, 2, 0, 0, 3);
    struct Case
    {
        int view, lum, wantView, wantLum;
    };
    for (Case c : {Case{5, 0, -1, 0}, Case{3, 0, -1, 0}, Case{-3, 0, -1, 0}, Case{-7, 0, -1, 0},
                   Case{2, 0, 2, 0}, Case{-2, 9, -2, 0}, Case{-2, -1, -2, 0}})
    {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.lum));
        RE_ImageBlit blit;
        blit.setChannelA(c.view);
        blit.setLuminanceTypeA(c.lum);
        TEST_Display disp(3, 2, RGB4);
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
    blit.getBackingColorA(none);
    EXPECT_EQ(none[0], 0.0f);
    blit.setBackgroundColor(UT_Color(UT_Color::RGB, 0.5f, 1.0f, 0.1f));
    EXPECT_EQ(blit.getBackgroundBytes()[0], 128);
    EXPECT_EQ(blit.getBackgroundBytes()[1], 255);
    EXPECT_EQ(blit.getBackgroundBytes()[2], 26);
}

TEST(REImageBlitNames, WipeNameTable)
{
    const char *names[9] = {"horizontal", "vertical", "top_diagonal", "bottom_diagonal", "blend",
                            "diamond",    "iris",     "region",       "none"};
    for (int i = 0; i < 9; ++i)
    {
        int type = -5;
        EXPECT_TRUE(RE_ImageBlit::wipeTypeFromName(names[i], type));
        EXPECT_EQ(type, i);
        const char *name = nullptr;
        EXPECT_TRUE(RE_ImageBlit::wipeNameFromType(i, name));
        EXPECT_STREQ(name, names[i]);
    }
    int type = 3;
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
        bg.clear();
        ba.clear();
        bb.clear();
        im.clear();
        EXPECT_TRUE(b.getDrawLists(bg, ba, bb, im, clip));
        // Paint the window (y down) from the lists: 1 background, 2 backing, 3 image.
        std::vector<int> window(80, 0);
        auto paint = [&window](const std::vector<int> &list, int code) {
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
        EXPECT_TRUE((asB ? ba : bb).empty());
        for (int wy = 0; wy < 8; ++wy)
            for (int x = 0; x < 10; ++x)
            {
                int y = 7 - wy; // display row
                int want = (x >= 2 && x < 6 && y >= 1 && y < 4) ? 3 : (x < 8 && y < 6) ? 2 : 1;
                EXPECT_EQ(window[size_t(wy * 10 + x)], want) << x << "," << y;
            }
    }
}
