#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The drawing context: pixels read back from a window's back buffer or the
// pick pixmap (never from the visible screen, so suites may run side by
// side), the pure helpers (Bezier flattening, pick ring search, float
// mappings, text baselines) and the pick pass.

#include "MSG_Address.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "RE_XRequest.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
const UT_Color theRed(UT_Color::RGB, 1, 0, 0);
const UT_Color theWhite(UT_Color::RGB, 1, 1, 1);
const UT_Color theBlack(UT_Color::RGB, 0, 0, 0);

class RERender : public RE_Fixture
{
protected:
    static constexpr int W = 64, H = 48;

    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
        ASSERT_TRUE(RE_Render::start());
        r = RE_Render::get();
        window = new TEST_TopWindow(owner.address(), 0, 0, W, H);
        window->open(nullptr);
        ASSERT_NE(window->getXWindow(), 0u);
    }
    void TearDown() override
    {
        delete window;
        RE_Render::stop();
        RE_BaseRender::setAllocColorHook(nullptr);
        RE_BaseRender::setIgnoreStandardColormap(false);
        RE_Fixture::TearDown();
    }
    // Starts a pass on the whole window with a white background.
    void beginWhite()
    {
        ASSERT_TRUE(r->begin(window, RE_Rect(), false));
        r->pushColor(theWhite);
        r->fillRectI(0, 0, W, H);
        r->popColor();
    }
    // Ends the pass and reads the back buffer.
    std::vector<unsigned long> endAndRead()
    {
        r->end();
        return readBack(dpy(), window->getBackPixmap(), W, H);
    }
    unsigned long pixelOf(const UT_Color &c)
    {
        r->begin(window, RE_Rect(), false);
        unsigned long p = r->colorToPixel(c);
        r->end();
        return p;
    }
    // The pixels set to black, as "x,y" of the set box and its count.
    static int count(const std::vector<unsigned long> &pixels, unsigned long value)
    {
        int n = 0;
        for (unsigned long p : pixels)
            n += p == value;
        return n;
    }
    static unsigned long at(const std::vector<unsigned long> &pixels, int x, int y)
    {
        return pixels[size_t(y) * W + size_t(x)];
    }

    TEST_Owner owner;
    TEST_TopWindow *window = nullptr;
    RE_Render *r = nullptr;
};

TEST_F(RERender, PassesAndQueries)
{
    EXPECT_FALSE(r->beginOverlay(nullptr));
    r->end();                                  // nothing was pushed
    EXPECT_FALSE(r->isDrawing());
    EXPECT_EQ(r->getClip().width, 0);

    ASSERT_TRUE(r->begin(window, RE_Rect{ 5, 6, 10, 12 }, false));
    EXPECT_TRUE(r->isDrawing());
    EXPECT_FALSE(r->isOverlay());
    EXPECT_EQ(r->getWindow(), window);
    EXPECT_EQ(r->getClip().x, 5);
    EXPECT_EQ(r->getClip().height, 12);
    EXPECT_FALSE(r->begin(window, RE_Rect(), false));     // passes do not nest
    r->end();
    EXPECT_FALSE(r->isDrawing());
    EXPECT_EQ(r->getWindow(), nullptr);

    ASSERT_TRUE(r->beginScreen(-1));
    EXPECT_TRUE(r->isOverlay());
    EXPECT_TRUE(r->isDrawing());
    EXPECT_EQ(r->getWindow(), nullptr);
    EXPECT_EQ(r->getClip().width, RE_Server::get()->getScreenWidth(-1));
    EXPECT_EQ(r->getClip().height, RE_Server::get()->getScreenHeight(-1));
    r->end();

    ASSERT_TRUE(r->beginOverlay(window));
    EXPECT_TRUE(r->isOverlay());
    EXPECT_EQ(r->getDrawable(), window->getXWindow());
    EXPECT_EQ(r->getClip().width, W);
    r->end();
    EXPECT_FALSE(r->isOverlay());
}

// Each shape in black on white: the number of black pixels and a few
// pixels that must (or must not) be black.
TEST_F(RERender, IntegerPrimitivesAndClamping)
{
    struct Case
    {
        const char *what;
        std::function<void(RE_Render *)> draw;
        int blackCount;
        std::vector<std::pair<int, int>> black, white;
    };
    const std::vector<Case> cases = {
        { "outline of width 1 draws nothing", [](RE_Render *r) { r->drawRectI(10, 10, 1, 5); }, 0,
          {}, {} },
        { "outline of height 1 draws nothing", [](RE_Render *r) { r->drawRectI(10, 10, 5, 1); },
          0, {}, {} },
        { "outline 4 x 3 spans 5 x 4", [](RE_Render *r) { r->drawRectI(10, 10, 4, 3); }, 14,
          { { 10, 10 }, { 14, 13 } }, { { 15, 13 }, { 12, 12 } } },
        { "fill of width 0 fills one column", [](RE_Render *r) { r->fillRectI(5, 5, 0, 3); }, 3,
          { { 5, 5 }, { 5, 7 } }, { { 6, 5 } } },
        { "fill of negative size fills one pixel", [](RE_Render *r) { r->fillRectI(7, 8, -4, -4); },
          1, { { 7, 8 } }, {} },
        { "fill 3 x 2", [](RE_Render *r) { r->fillRectI(1, 1, 3, 2); }, 6, { { 3, 2 } },
          { { 4, 2 } } },
        { "origin is added", [](RE_Render *r) {
              r->pushOrigin(20, 30);
              r->fillRectI(1, 1, 2, 2);
              r->popOrigin();
              r->fillRectI(0, 0, 1, 1);
          },
          5, { { 21, 31 }, { 22, 32 }, { 0, 0 } }, { { 1, 1 } } },
        // 65546 would wrap to 10 in 16 bits; clamped it lies off the pixmap.
        { "positions are clamped, not wrapped", [](RE_Render *r) {
              r->fillRectI(65546, 5, 3, 3);
              r->drawLineI(65541, 0, 65541, 40);
              r->pushOrigin(-70000, 0);
              r->fillRectI(70010, 20, 1, 1);
              r->popOrigin();
          },
          1, { { 10, 20 } }, {} },
        { "polyline is one open line", [](RE_Render *r) {
              r->beginLine();
              r->vertexI(0, 0);
              r->vertexI(4, 0);
              r->vertexI(4, 4);
              r->endLine();
          },
          // Butt caps of one-pixel lines leave the last point out.
          8, { { 0, 0 }, { 4, 3 } }, { { 0, 4 }, { 4, 4 } } },
        { "second endPolygon draws nothing", [](RE_Render *r) {
              r->beginPolygon(true);
              r->polyVertexI(10, 10);
              r->polyVertexI(20, 10);
              r->polyVertexI(20, 20);
              r->polyVertexI(10, 20);
              r->endPolygon();
              r->pushColor(UT_Color(UT_Color::RGB, 1, 0, 0));
              r->endPolygon();
              r->popColor();
          },
          100, { { 10, 10 }, { 19, 19 } }, { { 20, 20 } } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        beginWhite();
        unsigned long black = r->colorToPixel(theBlack);
        c.draw(r);
        std::vector<unsigned long> pixels = endAndRead();
        ASSERT_EQ(pixels.size(), size_t(W * H));
        EXPECT_EQ(count(pixels, black), c.blackCount);
        for (auto p : c.black)
            EXPECT_EQ(at(pixels, p.first, p.second), black) << p.first << "," << p.second;
        for (auto p : c.white)
            EXPECT_NE(at(pixels, p.first, p.second), black) << p.first << "," << p.second;
    }
}

TEST_F(RERender, ClipStack)
{
    beginWhite();
    unsigned long black = r->colorToPixel(theBlack);
    r->pushClip(10, 10, 20, 10);
    r->pushClip(25, 5, 20, 10);     // meets the first in (25..29, 10..14)
    EXPECT_EQ(r->getClip().x, 25);
    EXPECT_EQ(r->getClip().width, 5);
    EXPECT_EQ(r->getClip().height, 5);
    r->fillRectI(0, 0, W, H);
    r->pushClip(40, 40, 5, 5);      // outside: nothing drawable
    EXPECT_EQ(r->getClip().width, 0);
    r->fillRectI(0, 0, W, H);
    r->popClip();
    r->popClip();
    r->popClip();
    // Unbalanced pops keep the pass's own clip, the whole window.
    r->popClip();
    r->popClip();
    EXPECT_EQ(r->getClip().width, W);
    EXPECT_EQ(r->getClip().height, H);
    r->fillRectI(0, 40, 1, 1);
    std::vector<unsigned long> pixels = endAndRead();
    EXPECT_EQ(count(pixels, black), 26);
    EXPECT_EQ(at(pixels, 25, 10), black);
    EXPECT_EQ(at(pixels, 29, 14), black);
    EXPECT_EQ(at(pixels, 0, 40), black);
    EXPECT_NE(at(pixels, 24, 10), black);
    EXPECT_NE(at(pixels, 42, 42), black);
}

TEST_F(RERender, ColorStack)
{
    unsigned long red = pixelOf(theRed);
    unsigned long black = pixelOf(theBlack);
    beginWhite();
    r->pushColor(theRed);
    r->pushColor(UT_Color(UT_Color::RGB, 1.000001f, 0, 0)); // equal within tolerance
    EXPECT_EQ(r->getPixel(), red);
    r->popColor();
    r->fillRectI(0, 0, 1, 1);        // still red
    r->setColor(UT_Color(UT_Color::HSV, 240, 1, 1));
    r->fillRectI(1, 0, 1, 1);        // blue
    r->popColor();
    r->fillRectI(2, 0, 1, 1);        // black again
    r->popColor();                   // unbalanced: the pass's black stays
    r->popColor();
    r->fillRectI(3, 0, 1, 1);
    r->pushColor(theRed);
    r->fillRectI(4, 0, 1, 1);
    r->popColor();
    std::vector<unsigned long> pixels = endAndRead();
    EXPECT_EQ(at(pixels, 0, 0), red);
    EXPECT_EQ(at(pixels, 1, 0), pixelOf(UT_Color(UT_Color::RGB, 0, 0, 1)));
    EXPECT_EQ(at(pixels, 2, 0), black);
    EXPECT_EQ(at(pixels, 3, 0), black);
    EXPECT_EQ(at(pixels, 4, 0), red);
}

// Without a standard colormap the cells are allocated once per colour and
// cached; a cell that cannot be had is reported once and drawn with the
// nearest cached one.
TEST_F(RERender, PixelCacheAndFailedCells)
{
    RE_BaseRender::setIgnoreStandardColormap(true);
    static int calls;
    static bool refuse;
    calls = 0;
    refuse = false;
    RE_BaseRender::setAllocColorHook([](Display *d, RE_XID m, unsigned short red,
                                        unsigned short green, unsigned short blue,
                                        unsigned long &pixel) -> bool {
        ++calls;
        XColor cell{};
        cell.red = red;
        cell.green = green;
        cell.blue = blue;
        cell.flags = DoRed | DoGreen | DoBlue;
        if (refuse || !XAllocColor(d, m, &cell))
            return false;
        pixel = cell.pixel;
        return true;
    });
    beginWhite();
    for (int k = 0; k < 50; ++k)
        for (int i = 0; i < 16; ++i)
        {
            r->pushColor(UT_Color(UT_Color::RGB, i / 15.0f, 0, 0));
            r->fillRectI(i, 0, 1, 1);
            r->popColor();
        }
    EXPECT_EQ(calls, 17);   // 16 reds and the white background (black is red 0)
    unsigned long nearRed = r->colorToPixel(UT_Color(UT_Color::RGB, 1, 0, 0));
    refuse = true;
    testing::internal::CaptureStdout();
    for (int k = 0; k < 3; ++k)
    {
        r->pushColor(UT_Color(UT_Color::RGB, 0.95f, 0.02f, 0));
        r->fillRectI(20, 0, 1, 1);
        r->popColor();
    }
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<unsigned long> pixels = endAndRead();
    EXPECT_EQ(out, "Unable to alloc color cell\n");
    // The nearest cached colour is red 14/15, not 1.
    EXPECT_EQ(at(pixels, 20, 0), at(pixels, 14, 0));
    EXPECT_NE(at(pixels, 20, 0), nearRed);
    EXPECT_EQ(at(pixels, 15, 0), nearRed);
}

TEST_F(RERender, XorTwiceLeavesTheSurface)
{
    beginWhite();
    r->pushColor(theRed);
    r->fillRectI(5, 5, 30, 20);
    r->popColor();
    r->end();
    std::vector<unsigned long> before = readBack(dpy(), window->getBackPixmap(), W, H);
    // A new frame of the same window keeps the back buffer's pixels.
    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    r->beginXor();
    r->fillRectI(0, 0, 40, 40);
    std::vector<unsigned long> mid = readBack(dpy(), window->getBackPixmap(), W, H);
    r->fillRectI(0, 0, 40, 40);
    r->endXor();
    std::vector<unsigned long> after = endAndRead();
    EXPECT_NE(mid, before);
    EXPECT_EQ(after, before);
}

TEST_F(RERender, DashPatterns)
{
    const struct
    {
        int style;
        const char *row;   // first 24 pixels, '#' drawn
    } cases[] = {
        { 0, "########################" },
        { 1, "#######.....#######....." },
        { 2, "####....####....####...." },
        { 3, "#..#..#..#..#..#..#..#.." },
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.style);
        beginWhite();
        unsigned long black = r->colorToPixel(theBlack);
        r->pushLineStyle(c.style);
        r->drawLineI(0, 3, 40, 3);
        r->popLineStyle();
        r->drawLineI(0, 6, 40, 6);      // solid again
        std::vector<unsigned long> pixels = endAndRead();
        std::string row, solid;
        for (int x = 0; x < 24; ++x)
        {
            row += at(pixels, x, 3) == black ? '#' : '.';
            solid += at(pixels, x, 6) == black ? '#' : '.';
        }
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(solid, cases[0].row);
    }
}

TEST_F(RERender, PickPass)
{
    MSG_Address first(1), second(2), none(0);
    RE_Rect rect{ 20, 10, 21, 21 };      // centre (30, 20) in window coordinates
    ASSERT_TRUE(r->beginPick(window, rect));
    EXPECT_TRUE(r->isPicking());
    Pixmap pixmap = r->getPickPixmap();
    r->pushPickId(first, 11);
    r->pushColor(theRed);                // ignored while picking
    r->fillRectI(28, 18, 5, 5);
    r->popColor();
    r->pushPickId(second, 22);
    r->setColor(theWhite);
    r->fillRectI(29, 20, 2, 2);          // drawn later, also over the centre
    r->fillRectI(20, 10, 3, 3);
    MSG_Address address = none;
    int value = 0;
    EXPECT_TRUE(r->endPick(address, value));
    EXPECT_FALSE(r->isPicking());
    EXPECT_EQ(address, second);
    EXPECT_EQ(value, 22);

    // The first object over the centre wins when a later one is only near.
    RE_Rect smaller{ 0, 0, 11, 11 };
    ASSERT_TRUE(r->beginPick(window, smaller));
    EXPECT_EQ(r->getPickPixmap(), pixmap);   // reused
    r->pushPickId(first, 1);
    r->fillRectI(5, 5, 1, 1);
    r->pushPickId(second, 2);
    r->fillRectI(6, 5, 3, 3);
    EXPECT_TRUE(r->endPick(address, value));
    EXPECT_EQ(address, first);
    EXPECT_EQ(value, 1);

    // A larger rectangle replaces the pixmap; nothing drawn is no hit.
    RE_Rect larger{ 0, 0, 40, 40 };
    ASSERT_TRUE(r->beginPick(window, larger));
    EXPECT_NE(r->getPickPixmap(), pixmap);
    r->pushPickId(first, 3);
    EXPECT_FALSE(r->endPick(address, value));
    EXPECT_EQ(value, 1);
    // The render is idle again: a drawing pass works.
    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    int ox, oy;
    r->getOrigin(ox, oy);
    EXPECT_EQ(ox, 0);
    r->end();
}

TEST_F(RERender, TextAlignmentsAndUnknownCode)
{
    RE_Font *font = RE_Render::getFont("fixed");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(RE_xlib(font->getFontStruct()), nullptr);
    auto draw = [&](int alignment) {
        beginWhite();
        r->setFont(font);
        r->drawText(alignment, 4, 4, 56, 40, "Ab\nc");
        return endAndRead();
    };
    std::vector<unsigned long> left = draw(0);
    std::vector<unsigned long> right = draw(2);
    EXPECT_NE(left, right);
    testing::internal::CaptureStdout();
    std::vector<unsigned long> bad = draw(9);
    std::vector<unsigned long> bad2 = draw(-1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bad, left);
    EXPECT_EQ(bad2, left);
    // Reported once for the whole run (the first bad code seen).
    EXPECT_TRUE(out.empty() || out == "Unknown alignment 9: drawn as 0\n") << out;

    // Right, top: the right edge of the widest line sits at x + w.
    beginWhite();
    unsigned long black = r->colorToPixel(theBlack);
    r->setFont(font);
    r->drawText(8, 0, 0, 40, 40, "M");
    std::vector<unsigned long> pixels = endAndRead();
    int rightmost = -1, lowest = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (at(pixels, x, y) == black)
            {
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
            }
    EXPECT_LT(rightmost, 40);
    EXPECT_GE(rightmost, 40 - font->getCharWidth('M'));
    EXPECT_LT(lowest, font->getHeight() - font->getDescent());
}

// The float rectangle rules and a circle under unequal scales.
TEST_F(RERender, FloatShapes)
{
    beginWhite();
    unsigned long black = r->colorToPixel(theBlack);
    r->pushViewport(RE_Rect{ 0, 0, W, H });
    r->pushOrtho(0, 0, 6.4f, 4.8f);               // 10 pixels per unit
    r->drawRect(1.0f, 1.0f, 0.04f, 1.0f);         // one pixel column: nothing
    r->fillRect(3.0f, 1.0f, 0.04f, 1.0f);         // one column of 11 pixels
    std::vector<unsigned long> pixels = endAndRead();
    EXPECT_EQ(count(pixels, black), 11);
    EXPECT_EQ(at(pixels, 30, 10), black);
    EXPECT_EQ(at(pixels, 30, 20), black);

    beginWhite();
    r->pushOrtho(0, 0, 6.4f, 9.6f);               // 10 across, 5 down per unit
    r->fillCircle(3.2f, 4.8f, 2.0f);              // radii 20 and 10
    pixels = endAndRead();
    r->popOrtho();
    r->popOrtho();
    r->popViewport();
    EXPECT_EQ(at(pixels, 32 + 18, 24), black);
    EXPECT_NE(at(pixels, 32, 24 + 14), black);
    EXPECT_EQ(at(pixels, 32, 24 + 8), black);
}

// Float text takes its box as rectangles do: under a range with y growing
// upwards, bottom- and top-aligned text both lie inside the rectangle that
// drawRect outlines for the same numbers.
TEST_F(RERender, FloatTextInsideItsBoxWithYUp)
{
    RE_Font *font = RE_Render::getFont("fixed");
    ASSERT_NE(font, nullptr);
    unsigned long black = pixelOf(theBlack);
    // The rows holding black pixels, first and last.
    auto inkRows = [&](const std::function<void()> &draw) {
        beginWhite();
        r->setFont(font);
        r->pushViewport(RE_Rect{0, 0, W, H});
        r->pushOrtho(0, 1, 1, 0);
        draw();
        r->popOrtho();
        r->popViewport();
        std::vector<unsigned long> pixels = endAndRead();
        std::pair<int, int> rows(-1, -1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(pixels, x, y) == black)
                {
                    if (rows.first < 0)
                        rows.first = y;
                    rows.second = y;
                }
        return rows;
    };
    const std::pair<int, int> box = inkRows([&] { r->drawRect(0.1f, 0.2f, 0.8f, 0.4f); });
    ASSERT_GE(box.first, 0);
    ASSERT_GT(box.second - box.first, font->getHeight());
    for (int alignment : {3, 4, 6, 7})
    {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        const std::pair<int, int> text =
            inkRows([&] { r->drawText(alignment, 0.1f, 0.2f, 0.8f, 0.4f, "H"); });
        ASSERT_GE(text.first, 0);
        EXPECT_GE(text.first, box.first);
        EXPECT_LE(text.second, box.second);
        // Bottom-aligned text sits in the lower half, top-aligned in the upper.
        const int middle = (box.first + box.second) / 2;
        if (alignment < 6)
            EXPECT_GT(text.second, middle);
        else
            EXPECT_LT(text.first, middle);
    }
}

// A line far past the server's request size is drawn where the clip shows
// it, exactly as its visible characters drawn alone; the connection lives
// on. The fixed font is monospaced, so the visible characters are known.
TEST_F(RERender, LongLinesDrawTheirVisiblePart)
{
    RE_Font *font = RE_Render::getFont("fixed");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(RE_xlib(font->getFontStruct()), nullptr);
    const long long cw = font->getCharWidth('M');
    ASSERT_GT(cw, 0);
    struct Case
    {
        size_t length;
        int alignment;   // left, centred, right (vertically centred)
        const char *name;
    };
    const Case cases[] = {
        {300 * 1024, 0, "300 KB left"},
        {300 * 1024, 1, "300 KB centred"},
        {4 * 1024 * 1024, 0, "4 MB left"},
        {4 * 1024 * 1024, 2, "4 MB right"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string line(c.length, ' ');
        for (size_t i = 0; i < c.length; ++i)
            line[i] = "AbCdEfGhIj"[i % 10];
        const long long s = (long long)c.length * cw;
        // The box puts the line's middle (left) or its ends in the window.
        int x = 0;
        const int w = W;
        if (c.alignment == 0)
            x = int(2 - (long long)(c.length / 2) * cw);
        long long left = x;
        if (c.alignment == 1)
            left = x + w / 2 - s / 2;
        else if (c.alignment == 2)
            left = x + w - s;
        beginWhite();
        r->setFont(font);
        r->drawText(c.alignment, x, 4, w, 40, line.c_str());
        std::vector<unsigned long> got = endAndRead();

        // The same pixels from the characters that reach the window.
        const long long first = std::max(0LL, -left / cw - 1);
        const long long last = std::min((long long)c.length, (W - left) / cw + 2);
        ASSERT_LT(first, last);
        const std::string shown = line.substr(size_t(first), size_t(last - first));
        beginWhite();
        r->setFont(font);
        r->drawText(0, int(left + first * cw), 4, 8, 40, shown.c_str());
        std::vector<unsigned long> want = endAndRead();
        EXPECT_EQ(got, want);
        EXPECT_GT(count(got, pixelOf(theBlack)), 20) << "the text is drawn";
    }
    // A long line among short ones, and the server still answers.
    const std::string lines = "top\n" + std::string(1 << 20, 'x') + "\nbottom";
    beginWhite();
    r->setFont(font);
    r->drawText(3, 0, 0, W, H, lines.c_str());
    endAndRead();
    EXPECT_EQ(XSync(dpy(), False), 1);
}

// Point lists past one request's size are sent in parts: the lines drawn
// last and a filled polygon made of many repeated points still show.
TEST_F(RERender, PointListsPastTheRequestSize)
{
    const size_t most = RE_maxRequestPoints(dpy());
    ASSERT_GT(most, 1000u);
    const unsigned long black = pixelOf(theBlack);

    beginWhite();
    r->pushColor(theBlack);
    r->beginLine();
    for (size_t i = 0; i < most + 100; ++i)
        r->vertexI(1, 1);
    r->vertexI(0, 40);
    r->vertexI(60, 40);
    r->endLine();
    r->popColor();
    std::vector<unsigned long> pixels = endAndRead();
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ(at(pixels, x, 40), black) << "x " << x;

    // A rectangle whose corners repeat until the list is past the limit.
    beginWhite();
    r->pushColor(theBlack);
    r->beginPolygon(true);
    const std::pair<int, int> corners[] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
    for (const auto &corner : corners)
        for (size_t i = 0; i < most / 4 + 10; ++i)
            r->vertexI(corner.first, corner.second);
    r->endPolygon();
    r->popColor();
    pixels = endAndRead();
    EXPECT_EQ(at(pixels, 30, 20), black);
    EXPECT_EQ(at(pixels, 11, 11), black);
    EXPECT_NE(at(pixels, 5, 5), black);
    EXPECT_NE(at(pixels, 55, 35), black);
}

// A property longer than one request is written in parts and reads back
// whole.
TEST_F(RERender, LongPropertiesAreWrittenInParts)
{
    const size_t bytes = RE_maxRequestBytes(dpy()) + 4096;
    std::string text(bytes, 'v');
    text.back() = 'e';
    const Atom name = XInternAtom(dpy(), "VONK_TEST_LONG", False);
    RE_changeProperty(dpy(), window->getXWindow(), name, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(text.data()), text.size());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    ASSERT_EQ(XGetWindowProperty(dpy(), window->getXWindow(), name, 0, long(bytes / 4 + 1),
                                 False, XA_STRING, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(format, 8);
    EXPECT_EQ(count, bytes);
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(data[count - 1], 'e');
    XFree(data);
}

// ---------------------------------------------------------------------------
// Pure helpers

std::vector<RE_BaseRender::Vertex>
points(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<RE_BaseRender::Vertex> out;
    for (auto p : list)
        out.push_back(RE_BaseRender::Vertex{ short(p.first), short(p.second) });
    return out;
}

double
bezier(double a, double b, double c, double d, double t)
{
    double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

TEST(RERenderPure, BezierFlattening)
{
    std::vector<RE_BaseRender::Vertex> out;
    RE_BaseRender::flattenBezier(points({ { 0, 0 }, { 5, 5 }, { 9, 0 } }), out);
    EXPECT_TRUE(out.empty());

    // Two straight segments: each flat at once.
    RE_BaseRender::flattenBezier(
        points({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 } }), out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[3].x, 3);
    EXPECT_EQ(out[4].x, 3);
    EXPECT_EQ(out[7].x, 6);

    // Control points 65535 apart: every output point lies on the curve.
    const int c[4][2] = { { -32768, -32768 }, { 32767, -32768 }, { 32767, 32767 }, { -32768, 32767 } };
    out.clear();
    RE_BaseRender::flattenBezier(points({ { c[0][0], c[0][1] }, { c[1][0], c[1][1] },
                                          { c[2][0], c[2][1] }, { c[3][0], c[3][1] } }),
                                 out);
    ASSERT_GT(out.size(), 16u);
    EXPECT_EQ(out.front().x, -32768);
    EXPECT_EQ(out.back().y, 32767);
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i <= 20000; ++i)
    {
        double t = i / 20000.0;
        curve.emplace_back(bezier(c[0][0], c[1][0], c[2][0], c[3][0], t),
                           bezier(c[0][1], c[1][1], c[2][1], c[3][1], t));
    }
    double worst = 0;
    for (const RE_BaseRender::Vertex &p : out)
    {
        double best = 1e18;
        for (auto &q : curve)
            best = std::min(best, std::hypot(p.x - q.first, p.y - q.second));
        worst = std::max(worst, best);
    }
    EXPECT_LT(worst, 16.0);
}

TEST(RERenderPure, PickRingSearch)
{
    struct Case
    {
        int width, height;
        std::vector<std::pair<int, int>> set;    // (x, y) of values 1, 2, ...
        unsigned long expected;
    };
    const Case cases[] = {
        { 5, 5, {}, 0 },
        { 5, 5, { { 2, 2 } }, 1 },
        { 5, 5, { { 0, 0 }, { 3, 2 } }, 2 },           // ring 1 before ring 2
        { 5, 5, { { 4, 4 } }, 1 },                      // the last ring
        { 9, 3, { { 0, 1 } }, 0 },                      // past the last whole ring
        { 9, 3, { { 3, 0 } }, 1 },
        { 1, 1, { { 0, 0 } }, 1 },
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned long> pixels(size_t(c.width * c.height), 0);
        unsigned long v = 0;
        for (auto p : c.set)
            pixels[size_t(p.second * c.width + p.first)] = ++v;
        EXPECT_EQ(RE_BaseRender::searchPick(pixels.data(), c.width, c.height), c.expected)
            << c.width << "x" << c.height;
    }
}

TEST(RERenderPure, TextBaselines)
{
    const int H = 13, D = 2;
    struct Case
    {
        int alignment, lines, j, expected;
    };
    const Case cases[] = {
        { 0, 1, 1, 100 + 20 + 6 - 2 },        // y + h/2 + H/2 - 2
        { 1, 2, 1, 100 + 20 - 2 },            // first of two: y + h/2 - 2
        { 2, 2, 2, 100 + 20 + 13 - 2 },
        { 0, 3, 1, 6 + 100 + 20 - 2 - 13 },
        { 0, 3, 3, 6 + 100 + 20 - 2 + 13 },
        { 4, 2, 1, 100 + 40 - 13 - 2 },       // bottom
        { 5, 2, 2, 100 + 40 - 2 },
        { 8, 1, 1, 100 + 13 - 2 },            // top: y + H - descent
        { 6, 2, 2, 100 + 26 - 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RE_BaseRender::textBaseline(c.alignment, 100, 40, c.lines, c.j, H, D),
                  c.expected)
            << c.alignment << " " << c.lines << " " << c.j;
}

TEST(REFloatMapping, ViewportsRangesAndMatrices)
{
    ASSERT_TRUE(RE_Render::start());
    RE_Render *r = RE_Render::get();
    int px, py;
    r->pushViewport(RE_Rect{ 0, 0, 100, 50 });
    r->toPixel(0.5f, 0.5f, px, py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 25);

    r->pushViewport(RE_Rect{ 10, 20, 200, 100 });
    r->pushOrtho(0, 0, 2, 1);
    r->toPixel(1, 0.5f, px, py);
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    float x, y;
    r->fromPixel(110, 70, x, y);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);

    // A range with y2 < y1 turns the picture over.
    r->pushOrtho(0, 1, 2, 0);
    r->toPixel(0, 1, px, py);
    EXPECT_EQ(py, 20);
    r->popOrtho();

    r->popOrtho();                       // the last range
    float sx, sy, ox, oy;
    r->getScale(sx, sy);
    r->getOrthoOrigin(ox, oy);
    EXPECT_EQ(sx, 200);
    EXPECT_EQ(sy, 100);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);

    r->popViewport();                    // back to the first
    int vx, vy;
    r->getViewportOrigin(vx, vy);
    r->getScale(sx, sy);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(sx, 100);
    EXPECT_EQ(sy, 50);

    // A translation of 10 units comes before the range.
    r->pushOrtho(0, 0, 50, 25);          // 2 pixels per unit
    r->pushMatrix();
    EXPECT_TRUE(r->isIdentity());
    r->translate(10, 0, 0);
    EXPECT_FALSE(r->isIdentity());
    r->toPixel(5, 5, px, py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 10);
    r->fromPixel(30, 10, x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    int w, h;
    r->toPixelSize(0, 0, 3, -2, w, h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);

    // A matrix that cannot be inverted leaves the point as the range gives it.
    r->pushMatrix();
    r->scale(0, 0, 0);
    r->fromPixel(30, 10, x, y);
    EXPECT_FLOAT_EQ(x, 15);
    r->popMatrix();
    EXPECT_FALSE(r->isIdentity());
    r->popMatrix();
    EXPECT_TRUE(r->isIdentity());
    // Matrix operations on an empty stack do nothing.
    r->translate(1, 1, 0);
    r->popMatrix();
    EXPECT_TRUE(r->isIdentity());
    RE_Render::stop();
    EXPECT_EQ(RE_Render::get(), nullptr);
}
} // namespace
