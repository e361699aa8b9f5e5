// The per-pixel expression operation: what expressions compute (through
// the interpreter), how the results are stored at every depth, reads of
// inputs and of their backing colour, the order in which pixels are
// visited, and texts that do not compile.

#include "IMTestUtil.h"
#include "IM_Pixmath.h"
#include "IM_PixmathEmitter.h"
#include "IM_PixmathScanner.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using IMTest::ImgPtr;

ImgPtr image(int depth, int w, int h, int channels, int x = 0, int y = 0)
{
    IM_Region window(w, h);
    window.setX(x);
    window.setY(y);
    return ImgPtr(new IM_Img(IM_ImgDesc(window, depth, channels), "pixmath"));
}

// An operation held for one test.
struct Op
{
    IM_Pixmath *op;
    explicit Op(int depth, int inputs = 0)
    {
        op = new IM_Pixmath;
        op->setBitDepth(depth);
        op->setResolution(640, 480);
        op->setInputRegions(std::vector<IM_Region>(size_t(inputs), IM_Region(4, 4)));
    }
    ~Op() { IM_Op::decRef(op); }
    IM_Pixmath *operator->() { return op; }
};

class IMPixmath : public IMTest::ModuleTest
{
protected:
    // The result of the expression over a result of the given shape, or
    // null when it does not compile or run.
    ImgPtr run(const char *text, int depth, int w = 1, int h = 1, int channels = 1,
               const std::vector<IM_Img *> &inputs = {})
    {
        Op op(depth, int(inputs.size()));
        op->setScale(1.5f, 0.5f);
        op->setVariable("gain", 0.25f);
        if (!op->compile(text))
            return nullptr;
        ImgPtr result = image(depth, w, h, channels);
        if (!op->execute(result.get(), inputs))
            return nullptr;
        return result;
    }
    double value(const char *text, int depth = IM_BitDepth::FLOAT32)
    {
        ImgPtr r = run(text, depth);
        EXPECT_TRUE(r) << text;
        return r ? IMTest::stored(*r, 0, 0, 0) : -12345;
    }
};

TEST_F(IMPixmath, ExpressionValues)
{
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"7 / 2", 3.5},
        {"7 % 2", 1},
        {"-7 % 2", -1},
        {"max(1, 2.5)", 2.5},
        {"max(1, 2) % 2", 0},           // integer
        {"max(1, 5, 3) + min(4, 2, 3)", 7},
        {"0 < 0.5 < 1 ? 1 : 0", 1},      // the float range test
        {"1 < 1 < 2 ? 1 : 0", 0},
        {"1 <= 1 <= 2 ? 1 : 0", 1},
        {"prm(\"nope\")", 1},            // an unknown variable reads 1
        {"prm(\"gain\")", 0.25},
        {"prm(\"gain\") % 2", -12345},   // a variable is a float
        {"x >= 0 || y >= 0 ? 7 : 9", 7}, // both conditions hold
        {"x < 0 || y >= 0 ? 7 : 9", 7},
        {"x < 0 || y < 0 ? 7 : 9", 9},
        {"x >= 0 && y < 0 ? 7 : 9", 9},
        {"x >= 0 && y >= 0 ? 7 : 9", 7},
        {"if(x == 0, 3, 4.5)", 3},
        {"if(x != 0, 3, 4.5)", 4},       // the second value takes the first's type
        // A NaN compares unequal to everything and in no order.
        {"sqrt(-1) == sqrt(-1) ? 1 : 0", 0},
        {"sqrt(-1) != sqrt(-1) ? 1 : 0", 1},
        {"sqrt(-1) < 1 ? 1 : 0", 0},
        {"sqrt(-1) > 1 ? 1 : 0", 0},
        {"sqrt(-1) <= 1 ? 1 : 0", 0},
        {"sqrt(-1) >= 1 ? 1 : 0", 0},
        {"abs(-3) % 2", 1},
        {"abs(-2.5) + sign(-2)", 1.5},
        {"clamp(5, 0, 3) + clamp(0.5, 0, 1)", 3.5},
        {"wrap(17, 0, 10)", 17},
        {"-x - 1", -1},
        {"2 ** 10 + pow(4, 0.5)", 1026},
        {"hypot(3, 4) + atan(1, 0)", 95},
        {"sin(30) + cos(60)", 1},
        {"deg(rad(90))", 90},
        {"log(1) + sqrt(16)", 4},
        {"X + Y", 1120},
        {"Z + C", 2},
        {"SX * 2 + SY", 3.5},
        {"radius(0, 0, 3, 4) + angle(0, 0, 1, 0)", 95},
        {"RADIUS", 400},
        {"x % c", 0},                    // a remainder by 0 ends nothing
        {"2147483647 + 1 < 0 ? 1 : 0", 1},
        {"x + 0.5", 0.5},
    };
    for (const auto &c : cases)
    {
        ImgPtr r = run(c.text, IM_BitDepth::FLOAT32);
        double got = r ? IMTest::stored(*r, 0, 0, 0) : -12345;
        EXPECT_NEAR(got, c.expected, 1e-5) << c.text;
    }
}

TEST_F(IMPixmath, TextsThatDoNotCompile)
{
    std::string deep = "1";
    for (int i = 0; i < 20000; ++i)
        deep += "+1";
    const std::string texts[] = {
        "7.0 % 2", "0x1F", "99999999999", "2147483648", "x +", "x # no end", "a", "x ? 1 : 0",
        "{0} = prm(\"gain\") % 1.5", deep,
    };
    Op op(IM_BitDepth::UINT8);
    for (const std::string &text : texts)
        EXPECT_FALSE(op->compile(text.c_str())) << text.substr(0, 30);
    EXPECT_FALSE(op->compile(nullptr));
    EXPECT_FALSE(op->compile(""));
    EXPECT_FALSE(op->isCompiled());

    // Functions that parse but have no code print their kind.
    const struct
    {
        const char *text;
        const char *printed;
    } unknown[] = {
        {"round(x)", "Unknown xpression: 288 \n"},
        {"rand()", "Unknown xpression: 277 \n"},
        {"odd(x) ? 1 : 0", "Unknown xpression: 293 \n"},
        {"even(x) ? 1 : 0", "Unknown xpression: 294 \n"},
    };
    for (const auto &u : unknown)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(op->compile(u.text));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), u.printed);
    }

    // A result of unknown depth has no program.
    Op unknownDepth(IM_BitDepth::UNKNOWN);
    EXPECT_FALSE(unknownDepth->compile("1"));

    // The scanner running out of memory fails the compile; the next one
    // works.
    IM_PixmathScanner::cleanup();
    IM_PixmathScanner::setMemoryLimit(64);
    EXPECT_FALSE(op->compile("1"));
    IM_PixmathScanner::setMemoryLimit(SIZE_MAX);
    EXPECT_TRUE(op->compile("1"));

    // A long left-nested chain within the limit compiles and runs.
    std::string chain = "1";
    for (int i = 0; i < 2000; ++i)
        chain += "+1";
    EXPECT_NEAR(value(chain.c_str()), 2001, 0);
    // So does a tree just within the parser's depth, walked by the
    // generator one level at a time.
    std::string signs = std::string(9990, '-') + "3";
    EXPECT_NEAR(value(signs.c_str()), 3, 0);
}

TEST_F(IMPixmath, StoresAtEveryDepth)
{
    // The current pixel keeps the low bits; setPix clamps.
    const struct
    {
        const char *text;
        int depth;
        double expected;
    } cases[] = {
        {"300", IM_BitDepth::UINT8, 44},
        {"2.5", IM_BitDepth::UINT8, 2},
        {"3.5", IM_BitDepth::UINT8, 4},
        {"-1", IM_BitDepth::UINT8, 255},
        {"[0, x+0, y, c] = 300", IM_BitDepth::UINT8, 255},
        {"[0, x+0, y, c] = -5", IM_BitDepth::UINT8, 0},
        {"[0, x+0, y, c] = 2.6", IM_BitDepth::UINT8, 3},
        {"70000", IM_BitDepth::UINT16, 70000 - 65536},
        {"[0, x+0, y, c] = 70000", IM_BitDepth::UINT16, 65535},
        {"40000.0", IM_BitDepth::UINT16, 40000},
        {"Z", IM_BitDepth::UINT16, 65535},
        {"Z", IM_BitDepth::UINT8, 255},
        {"7 / 2", IM_BitDepth::FLOAT32, 3.5},
        {"[0, x+0, y, c] = 1.25", IM_BitDepth::FLOAT32, 1.25},
        {"{0} = 5", IM_BitDepth::UINT8, 0},  // a float target stores nothing
        {"[0, x+5, y, c] = 5", IM_BitDepth::UINT8, 0}, // outside the result
        {"x;", IM_BitDepth::UINT8, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(value(c.text, c.depth), c.expected) << c.text << " at depth " << c.depth;

    // x + 0.5 rounds to the nearest, ties to even.
    ImgPtr r = run("x + 0.5", IM_BitDepth::UINT8, 4);
    ASSERT_TRUE(r);
    const double halves[] = {0, 2, 2, 4};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(IMTest::stored(*r, x, 0, 0), halves[x]);
    // A conditional on x takes its first value for x = 4 and its second for
    // x = 3.
    r = run("x > 3 ? 10 : 20", IM_BitDepth::UINT8, 5);
    ASSERT_TRUE(r);
    EXPECT_EQ(IMTest::stored(*r, 3, 0, 0), 20);
    EXPECT_EQ(IMTest::stored(*r, 4, 0, 0), 10);
}

TEST_F(IMPixmath, ReadsInputsAndBackingColour)
{
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        ImgPtr in = image(depth, 2, 1, 2);
        in->setBackingColor(std::vector<float>{0.5f, 0.999f});
        IMTest::setStored(*in, 0, 0, 0, 0);
        IMTest::setStored(*in, 1, 0, 0, depth == IM_BitDepth::FLOAT32 ? 1 : 255);
        IMTest::setStored(*in, 0, 0, 1, 9);
        double top = depth == IM_BitDepth::UINT16 ? 65535 : 255;
        double half = depth == IM_BitDepth::UINT8 ? 128 : depth == IM_BitDepth::UINT16 ? 32768 : 0.5;
        double nearTop = depth == IM_BitDepth::FLOAT32 ? 0.999 : depth == IM_BitDepth::UINT16 ? 65469 : top;

        ImgPtr r = run("[1, x - 100000, y, c]", depth, 2, 1, 2, {in.get()});
        ASSERT_TRUE(r);
        EXPECT_NEAR(IMTest::stored(*r, 0, 0, 0), half, 1e-6) << depth;
        EXPECT_NEAR(IMTest::stored(*r, 1, 0, 1), nearTop, 1e-6) << depth;

        // Image 0, an image beyond the inputs, an unconnected input and a
        // channel beyond the image's read 0.
        r = run("[0] + [2] + [1, x, y, 5] + 7", depth, 1, 1, 1, {in.get()});
        ASSERT_TRUE(r);
        EXPECT_EQ(IMTest::stored(*r, 0, 0, 0), 7);
        r = run("[1] + 7", depth, 1, 1, 1, {nullptr});
        ASSERT_TRUE(r);
        EXPECT_EQ(IMTest::stored(*r, 0, 0, 0), 7);

        // Bilinear reads: the sample itself at whole coordinates, the mean
        // half-way (127.5 on the 8-bit scale, stored doubled).
        r = run("{1}", depth, 2, 1, 2, {in.get()});
        ASSERT_TRUE(r);
        EXPECT_EQ(IMTest::stored(*r, 1, 0, 0), depth == IM_BitDepth::FLOAT32 ? 1 : 255);
        EXPECT_EQ(IMTest::stored(*r, 0, 0, 1), 9);
        if (depth == IM_BitDepth::UINT8)
        {
            r = run("{1, x + 0.5, y, 0} * 2", depth, 1, 1, 1, {in.get()});
            ASSERT_TRUE(r);
            EXPECT_EQ(IMTest::stored(*r, 0, 0, 0), 255);
            // Half-way between 0 and 255 is 127.5: not 127 or 128.
            r = run("{1, 0.5, 0, 0} == 127.5 ? 1 : 0", depth, 1, 1, 1, {in.get()});
            ASSERT_TRUE(r);
            EXPECT_EQ(IMTest::stored(*r, 0, 0, 0), 1);
        }
    }
}

// Reads and writes away from the current pixel, on windows that start
// away from 0 and span several rows, the input a part of a larger image
// (its rows padded), as machine code and interpreted: the pixel a plain
// lookup gives, the backing colour outside the window, 0 for a channel
// the image lacks or an image of another depth; writes land where they
// point, and nothing outside the result.
TEST_F(IMPixmath, ReadsAndWritesAwayFromThePixel)
{
    const int F = IM_BitDepth::FLOAT32;
    ImgPtr whole = image(F, 9, 7, 2, -5, 1);
    for (int y = 1; y < 8; ++y)
        for (int x = -5; x < 4; ++x)
            for (int c = 0; c < 2; ++c)
                IMTest::setStored(*whole, x, y, c, 100 * c + 10 * y + x);
    IM_Region part(5, 4);
    part.setX(-3);
    part.setY(2);
    ImgPtr in(whole->getSubImage(part));
    ASSERT_TRUE(in && in->getPadding() > 0);
    in->setBackingColor(std::vector<float>{-1.0f, -2.0f});
    ImgPtr bytes = image(IM_BitDepth::UINT8, 5, 4, 2, -3, 2);
    IMTest::setStored(*bytes, -3, 2, 0, 9);

    const struct
    {
        const char *text;
        int dx, dy, dc; // the pixel of the input read; dc -9: 0
    } reads[] = {
        {"[1]", 0, 0, 0},
        {"[1, x + 2, y - 1, c]", 2, -1, 0},
        {"[1, x - 1, y + 3, c]", -1, 3, 0},
        {"[1, x + 6, y, c]", 6, 0, 0},
        {"[1, x, y - 5, c]", 0, -5, 0},
        {"[1, x, y, c - 1]", 0, 0, -1},
        {"[1, x, y, c + 1]", 0, 0, 1},
        {"[2] + [1, x, y, 2]", 0, 0, -9},
    };
    for (bool emitted : {true, false})
        for (const auto &r : reads)
        {
            IM_PixmathEmitter::setEnabled(emitted);
            Op op(F, 2);
            ASSERT_TRUE(op->compile(r.text));
            ASSERT_EQ(op->isEmitted(), emitted);
            ImgPtr out = image(F, 4, 3, 2, -2, 3);
            ASSERT_TRUE(op->execute(out.get(), {in.get(), bytes.get()}));
            for (int y = 3; y < 6; ++y)
                for (int x = -2; x < 2; ++x)
                    for (int c = 0; c < 2; ++c)
                    {
                        int sx = x + r.dx, sy = y + r.dy, sc = c + r.dc;
                        double expected = 0;
                        if (sc >= 0 && sc < 2)
                            expected = part.contains(sx, sy) ? 100 * sc + 10 * sy + sx : -1 - sc;
                        EXPECT_EQ(IMTest::stored(*out, x, y, c), expected)
                            << r.text << " " << emitted << " at " << x << "," << y << "," << c;
                    }
        }

    // Each pixel writes the one to its right, the last column none.
    for (bool emitted : {true, false})
    {
        IM_PixmathEmitter::setEnabled(emitted);
        Op op(F, 0);
        ASSERT_TRUE(op->compile("[0, x + 1, y, c] = 10 * y + x + c"));
        ImgPtr out = image(F, 4, 3, 2, -2, 3);
        ASSERT_TRUE(op->execute(out.get(), {}));
        for (int y = 3; y < 6; ++y)
            for (int x = -2; x < 2; ++x)
                for (int c = 0; c < 2; ++c)
                    EXPECT_EQ(IMTest::stored(*out, x, y, c), x == -2 ? 0 : 10 * y + x - 1 + c)
                        << emitted << " at " << x << "," << y << "," << c;
    }
    IM_PixmathEmitter::setEnabled(true);
}

// Reads of every input number, the first inputs and those after them,
// an unconnected one and one of another depth, around and far outside the
// window and beyond the channels, at every depth: machine code gives the
// interpreter's bytes, and the plain pixel where the read lies inside.
TEST_F(IMPixmath, ReadsOfAnyInputMatchTheInterpreter)
{
    auto sample = [](int k, int x, int y, int c) { return 20 * k + 6 * (y + 1) + 2 * x + c; };
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        // Inputs 1 to 6 of three channels on a 3x2 window at (1, -1): 3
        // unconnected, 5 of another depth; the result has two channels.
        std::vector<ImgPtr> owned;
        std::vector<IM_Img *> inputs;
        for (int k = 1; k <= 6; ++k)
        {
            if (k == 3)
            {
                inputs.push_back(nullptr);
                continue;
            }
            int d = k != 5 ? depth : depth == IM_BitDepth::UINT8 ? IM_BitDepth::UINT16 : IM_BitDepth::UINT8;
            owned.push_back(image(d, 3, 2, 3, 1, -1));
            owned.back()->setBackingColor(std::vector<float>{0.25f * float(k % 4), 1.0f, 0.5f});
            for (int y = -1; y < 1; ++y)
                for (int x = 1; x < 4; ++x)
                    for (int c = 0; c < 3; ++c)
                        IMTest::setStored(*owned.back(), x, y, c, sample(k, x, y, c));
            inputs.push_back(owned.back().get());
        }
        std::vector<std::string> texts = {"[1, 2147483647, y, c]", "[2, x, -2147483647 - 1, c]",
                                          "[4, x, y, 2147483647]", "[-2147483647 - 1]", "[-1]"};
        for (int k = 0; k <= 7; ++k)
            for (int dx : {-3, -1, 0, 2, 3})
                for (int dy : {-2, 0, 1})
                    for (int dc : {-1, 0, 1, 2})
                        texts.push_back("[" + std::to_string(k) + ", x + " + std::to_string(dx) +
                                        ", y + " + std::to_string(dy) + ", c + " +
                                        std::to_string(dc) + "]");
        for (const std::string &text : texts)
        {
            ImgPtr out[2];
            for (int emitted : {0, 1})
            {
                IM_PixmathEmitter::setEnabled(emitted != 0);
                Op op(depth, int(inputs.size()));
                ASSERT_TRUE(op->compile(text.c_str())) << text;
                ASSERT_EQ(op->isEmitted(), emitted != 0);
                out[emitted] = image(depth, 3, 2, 2, 1, -1);
                ASSERT_TRUE(op->execute(out[emitted].get(), inputs)) << text;
            }
            ASSERT_EQ(IMTest::bytesOf(*out[1]), IMTest::bytesOf(*out[0])) << text << " depth " << depth;
            int k, dx, dy, dc;
            if (std::sscanf(text.c_str(), "[%d, x + %d, y + %d, c + %d]", &k, &dx, &dy, &dc) != 4)
                continue;
            for (int y = -1; y < 1; ++y)
                for (int x = 1; x < 4; ++x)
                    for (int c = 0; c < 2; ++c)
                    {
                        bool inside = x + dx >= 1 && x + dx < 4 && y + dy >= -1 && y + dy < 1;
                        bool present = k >= 1 && k <= 6 && k != 3 && k != 5 && c + dc >= 0 && c + dc < 3;
                        if (!present)
                        {
                            EXPECT_EQ(IMTest::stored(*out[1], x, y, c), 0) << text;
                        }
                        else if (inside)
                        {
                            EXPECT_EQ(IMTest::stored(*out[1], x, y, c), sample(k, x + dx, y + dy, c + dc))
                                << text << " depth " << depth;
                        }
                    }
        }
    }
    IM_PixmathEmitter::setEnabled(true);
}

TEST_F(IMPixmath, VisitsLinesTopFirstAndPixelsLeftToRight)
{
    // The result is also input 1, so each pixel sees what was written
    // before it.
    const int x0 = 2, y0 = 5, w = 4, h = 3, n = 3;
    const struct
    {
        const char *text;
        int (*expected)(int x, int y, int c);
    } cases[] = {
        {"[1, x-1, y, c] + 1", [](int x, int, int) { return x - x0 + 1; }},
        {"[1, x, y, c-1] + 1", [](int, int, int c) { return c + 1; }},
        {"[1, x, y+1, c] + 1", [](int, int y, int) { return y0 + h - 1 - y + 1; }},
    };
    for (const auto &c : cases)
    {
        ImgPtr r = image(IM_BitDepth::UINT8, w, h, n, x0, y0);
        Op op(IM_BitDepth::UINT8, 1);
        ASSERT_TRUE(op->compile(c.text));
        ASSERT_TRUE(op->execute(r.get(), {r.get()}));
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int ch = 0; ch < n; ++ch)
                    EXPECT_EQ(IMTest::stored(*r, x, y, ch), c.expected(x, y, ch))
                        << c.text << " at " << x << "," << y << "," << ch;
    }
}

TEST_F(IMPixmath, SameBytesWithAnyPool)
{
    ImgPtr in = image(IM_BitDepth::FLOAT32, 7, 5, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 3; ++c)
                IMTest::setStored(*in, x, y, c, 0.1 * x + 0.01 * y + c);
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr r = run("sin(x * 40) * 0.5 + {1, x + 0.25, y - 0.5, c} * 0.25 + y", IM_BitDepth::FLOAT32,
                       7, 5, 3, {in.get()});
        ASSERT_TRUE(r);
        std::vector<uint8_t> bytes = IMTest::bytesOf(*r);
        if (first.empty())
            first = bytes;
        EXPECT_EQ(bytes, first) << workers;
    }
}

TEST_F(IMPixmath, MatchesAPlainComputationAtEveryDepth)
{
    // 3x7 pixels of 3 channels at an offset window; the expression mixes an
    // input read, float and integer arithmetic and a function.
    const int x0 = -1, y0 = 4, w = 3, h = 7, n = 3;
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        ImgPtr in = image(depth, w, h, n, x0, y0);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int c = 0; c < n; ++c)
                    IMTest::setStored(*in, x, y, c,
                                      depth == IM_BitDepth::FLOAT32 ? 0.125 * (x + 2 * y + c) : 11 * (x + 2) + 3 * y + c);
        ImgPtr r = image(depth, w, h, n, x0, y0);
        Op op(depth, 1);
        ASSERT_TRUE(op->compile("[1] * 0.75 + max(x * 3 - y, c) + (x % 2 == 0 ? 0.5 : 2)"));
        ASSERT_TRUE(op->execute(r.get(), {in.get()}));
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int c = 0; c < n; ++c)
                {
                    float v = float(IMTest::stored(*in, x, y, c)) * 0.75f +
                              float(std::max(x * 3 - y, c)) + (x % 2 == 0 ? 0.5f : 2.0f);
                    double expected = v;
                    if (depth == IM_BitDepth::UINT8)
                        expected = uint8_t(int(std::nearbyint(v)));
                    else if (depth == IM_BitDepth::UINT16)
                        expected = uint16_t(int(std::nearbyint(v)));
                    EXPECT_EQ(IMTest::stored(*r, x, y, c), expected)
                        << depth << " at " << x << "," << y << "," << c;
                }
    }
}

TEST_F(IMPixmath, RefusesWhatItCannotRun)
{
    Op op(IM_BitDepth::UINT8, 1);
    ImgPtr r8 = image(IM_BitDepth::UINT8, 2, 2, 1);
    ImgPtr r16 = image(IM_BitDepth::UINT16, 2, 2, 1);
    EXPECT_FALSE(op->execute(r8.get(), {}));           // no program
    ASSERT_TRUE(op->compile("[1] + 1"));
    EXPECT_FALSE(op->execute(r16.get(), {r16.get()})); // another depth
    EXPECT_TRUE(op->execute(r8.get(), {r16.get()}));   // an input of another depth reads 0
    EXPECT_EQ(IMTest::stored(*r8, 1, 1, 0), 1);
    EXPECT_EQ(op->getNumInputs(), 1);
    std::vector<IM_Region> needed;
    EXPECT_TRUE(op->computeInputDescs(IM_Region(1, 1), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>(1, IM_Region(4, 4)));
}

// A refused result is named; an aborted run fails before its first line
// and writes nothing.
TEST_F(IMPixmath, RefusalsNamedAndAbortStopsTheLines)
{
    Op op(IM_BitDepth::UINT8);
    ASSERT_TRUE(op->compile("7"));
    ImgPtr r16 = image(IM_BitDepth::UINT16, 2, 2, 1);
    EXPECT_FALSE(op->execute(r16.get(), {}));
    EXPECT_NE(messages().find("Image result"), std::string::npos);
    EXPECT_FALSE(op->execute(nullptr, {}));
    EXPECT_EQ(messages(), "Image result is NULL");

    ImgPtr r8 = image(IM_BitDepth::UINT8, 3, 4, 2);
    const std::vector<uint8_t> before = IMTest::bytesOf(*r8);
    IM_Op::setAbort();
    EXPECT_FALSE(op->execute(r8.get(), {}));
    IM_Op::clearAbort();
    EXPECT_EQ(IMTest::bytesOf(*r8), before);
    ASSERT_TRUE(op->execute(r8.get(), {}));
    EXPECT_EQ(IMTest::stored(*r8, 2, 3, 1), 7);
    EXPECT_EQ(messages(), "");
}

TEST(IMPixmathDeathTest, NeverRunsOnThePool)
{
    IM_Pixmath *op = new IM_Pixmath;
    // The report goes to the standard output.
    EXPECT_DEATH((dup2(2, 1), op->threadedExecute(0)),
                 "File lib/IM/IM_Pixmath, line 141 should not have been reached:\n\tPixmath "
                 "doesn't multi-thread");
    delete op;
}

TEST(IMPixmathThreads, CompilesOneAtATime)
{
    std::vector<std::thread> threads;
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t, &good] {
            for (int i = 0; i < 50; ++i)
            {
                IM_Pixmath *op = new IM_Pixmath;
                op->setBitDepth(IM_BitDepth::UINT8);
                std::string text = "x + " + std::to_string(t * 100 + i) + (i % 2 ? "" : " +");
                bool ok = op->compile(text.c_str());
                good[size_t(t)] += ok == (i % 2 == 1);
                IM_Op::decRef(op);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(good, std::vector<int>(4, 50));
}

} // namespace
