// The screen-area filter: the classes it draws, the 5 by 5 filter on
// hand-built screens, the whole operation against a plain double-precision
// model at the three depths (with the line and column rules at the
// source's edges), chained passes, the checks and equal bytes on any
// number of workers.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteGK.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace IMTest;

namespace {

const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

double maxOf(int depth) { return depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0; }
double clampD(double v, double lo, double hi) { return !(v >= lo) ? lo : v > hi ? hi : v; }

struct Settings
{
    float sample[3] = {0.1f, 0.2f, 0.9f};
    float filter[3] = {10, 10, 10};
    float density = 50;
    float gloss = 0;
    bool orphans = true;
};

IM_UltimatteGK *
makeOp(const Settings &s, bool view = false)
{
    IM_UltimatteGK *op = new IM_UltimatteGK;
    op->setSampleColor(s.sample[0], s.sample[1], s.sample[2]);
    op->setScreenFilter(s.filter[0], s.filter[1], s.filter[2]);
    op->setMatteDensity(s.density);
    op->setBlackGloss(s.gloss);
    op->setFilterOrphans(s.orphans);
    op->setShowFilterArea(view);
    op->setRegion(IM_Region(10000, 10000, -5000, -5000));
    return op;
}

ImgPtr
makeImage(const IM_Region &w, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(w, depth, channels), "test"));
}

bool
filter(const Settings &s, IM_Img *result, IM_Img *source, bool view = false)
{
    IM_UltimatteGK *op = makeOp(s, view);
    const bool ok = op->execute(result, {source});
    IM_Op::decRef(op);
    return ok;
}

// Classes of every source pixel by the matte and the residuals, in double.
std::vector<int>
modelClasses(const Settings &s, const IM_Img &src)
{
    static const int roles[3][3] = {{0, 2, 1}, {1, 0, 2}, {2, 0, 1}};
    double S[3];
    for (int i = 0; i < 3; ++i)
        S[i] = float(clampD(s.sample[i], 0, 1));
    const int b = S[0] > S[1] && S[0] > S[2] ? 0 : S[1] > S[0] && S[1] > S[2] ? 1 : 2;
    const double D = float(clampD(s.density, 0, 100) * 0.02), G = float(clampD(s.gloss, 0, 100) * 0.002);
    const double A = S[b] - G;
    auto gainOf = [](double v) { return double(float(1 / std::max(v, 0.001))); };
    const double g0 = gainOf(A - D * S[roles[b][1]]), g1 = gainOf(A - D * S[roles[b][2]]), g2 = gainOf(A);
    const int depth = src.getBitDepth();
    std::vector<int> cls;
    for (int y = src.getY(); y <= src.getTopY(); ++y)
        for (int x = src.getX(); x <= src.getLastX(); ++x)
        {
            double v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = depth == 2 ? stored(src, x, y, c) : double(float(stored(src, x, y, c) / maxOf(depth)));
            const double bk = v[b] - G;
            double m = std::min({g0 * (bk - D * v[roles[b][1]]), g1 * (bk - D * v[roles[b][2]]), g2 * bk});
            if (!(m > 0))
            {
                cls.push_back(1);
                continue;
            }
            m = std::min(m, 1.0);
            int k = 4;
            for (int c = 0; c < 3; ++c)
                if (clampD(v[c] - m * S[c], 0, 1) - double(float(clampD(s.filter[c], 0, 100) * 0.003921569)) > 0)
                    k = 2;
            cls.push_back(k);
        }
    return cls;
}

// One filter pass over the result's window, every read folded and clamped
// into the source's window.
std::vector<double>
modelFilter(const Settings &s, const IM_Img &src, const IM_Region &rw)
{
    const std::vector<int> cls = modelClasses(s, src);
    const IM_Region &sw = src.getWindow();
    const int depth = src.getBitDepth(), ch = src.getChannels();
    auto classAt = [&](int x, int y) { return cls[size_t(y - sw.getY()) * size_t(sw.getWidth()) + size_t(x - sw.getX())]; };
    const bool nearLeft = rw.getX() - 2 < sw.getX(), nearRight = sw.getLastX() < rw.getLastX() + 2;
    std::vector<double> out;
    for (int y = rw.getY(); y <= rw.getTopY(); ++y)
    {
        const int y0 = sw.getY(), y1 = sw.getTopY();
        int rows[5] = {y == y1 ? y - 1 : y == y1 - 1 ? y : y + 2, y == y1 ? y : y + 1, y, y == y0 ? y : y - 1,
                       y == y0 ? y + 1 : y == y0 + 1 ? y : y - 2};
        for (int &r : rows)
            r = std::min(std::max(r, y0), y1);
        for (int x = rw.getX(); x <= rw.getLastX(); ++x)
        {
            const int i = x - rw.getX(), w = rw.getWidth();
            int cols[5];
            for (int j = 0; j < 5; ++j)
            {
                int off = j - 2;
                if (nearLeft && i == 0 && off < 0)
                    off = off == -2 ? 1 : 0;
                if (nearLeft && i == 1 && off == -2)
                    off = -1;
                if (nearRight && i == w - 1 && off > 0)
                    off = off == 2 ? -1 : 0;
                if (nearRight && i == w - 2 && off == 2)
                    off = 1;
                cols[j] = std::min(std::max(x + off, sw.getX()), sw.getLastX());
            }
            auto clean = [&](int r0, int r1, int c0, int c1, int skipR = -1, int skipC = -1) {
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        if (!(r == skipR && c == skipC) && classAt(cols[c], rows[r]) != 4)
                            return false;
                return true;
            };
            static const int shapes[6][4] = {{0, 4, 0, 4}, {1, 3, 1, 3}, {2, 2, 0, 4}, {0, 4, 2, 2}, {2, 2, 1, 3}, {1, 3, 2, 2}};
            int shape = -1;
            if (classAt(x, y) == 4)
            {
                for (int k = 0; k < 6 && shape < 0; ++k)
                    if (clean(shapes[k][0], shapes[k][1], shapes[k][2], shapes[k][3]))
                        shape = k;
            }
            else if (s.orphans)
            {
                bool outer = clean(0, 0, 0, 4) && clean(4, 4, 0, 4) && clean(1, 3, 0, 0) && clean(1, 3, 4, 4);
                bool inner = clean(1, 3, 1, 3, 2, 2);
                if (outer || inner)
                    shape = 0;
            }
            for (int c = 0; c < ch; ++c)
            {
                if (shape < 0 || c > 2)
                {
                    out.push_back(stored(src, x, y, c));
                    continue;
                }
                const int *sh = shapes[shape];
                double sum = 0;
                int n = 0;
                for (int r = sh[0]; r <= sh[1]; ++r)
                    for (int k = sh[2]; k <= sh[3]; ++k, ++n)
                        sum += stored(src, cols[k], rows[r], c);
                out.push_back(depth == 2 ? double(float(sum / n)) : std::floor(sum / n));
            }
        }
    }
    return out;
}

// A screen near the sample colour with a little noise; rectangles and
// single pixels of foreground (red) and detail.
void
fillScreen(IM_Img &img, std::mt19937 &rng, double foreground)
{
    for (int y = img.getY(); y <= img.getTopY(); ++y)
        for (int x = img.getX(); x <= img.getLastX(); ++x)
        {
            const double r = double(rng() % 1000) / 1000.0;
            const bool fg = ((x / 4 + y / 5) % 3 == 0) && r < foreground * 3;
            for (int c = 0; c < img.getChannels(); ++c)
            {
                double v = c == 0 ? 0.1 : c == 1 ? 0.2 : 0.9;
                v += double(int(rng() % 200) - 100) / 1000.0;
                if (fg && c < 3)
                    v = c == 0 ? 0.8 : 0.3 * r;
                if (c >= 3)
                    v = r;
                setValue(img, x, y, c, float(clampD(v, 0, 1)));
            }
        }
}

class IMUltimatteGK : public ModuleTest
{
};

class IMUltimatteGKThreads : public ModuleTest
{
};

void
expectModel(const IM_Img &res, const std::vector<double> &want, const char *name)
{
    const double tol = res.getBitDepth() == 2 ? 1e-6 : 0.0;
    size_t i = 0;
    int bad = 0;
    for (int y = res.getY(); y <= res.getTopY(); ++y)
        for (int x = res.getX(); x <= res.getLastX(); ++x)
            for (int c = 0; c < res.getChannels(); ++c, ++i)
                if (std::fabs(stored(res, x, y, c) - want[i]) > tol && bad++ < 5)
                    ADD_FAILURE() << name << " depth " << res.getBitDepth() << " at " << x << "," << y << " " << c
                                  << ": " << stored(res, x, y, c) << " want " << want[i];
}

} // namespace

// Random screens against the model at the three depths: results of the
// source's window (the line and column rules at every edge), results with
// a margin of one and of two, a one-column result and a one-line source.
TEST_F(IMUltimatteGK, RandomScreensMatchTheModel)
{
    struct Case
    {
        const char *name;
        IM_Region sw, rw;
        int channels;
        bool orphans;
    };
    const Case cases[] = {
        {"same window", IM_Region(23, 17, 2, -3), IM_Region(23, 17, 2, -3), 4, true},
        {"margin of two", IM_Region(23, 17), IM_Region(19, 13, 2, 2), 5, true},
        {"margin of one", IM_Region(23, 17), IM_Region(21, 15, 1, 1), 3, false},
        {"one column", IM_Region(1, 9), IM_Region(1, 9), 4, true},
        {"one line", IM_Region(12, 1), IM_Region(12, 1), 3, true},
        {"two lines", IM_Region(12, 2), IM_Region(10, 2, 1, 0), 3, true},
    };
    for (const Case &cs : cases)
        for (int depth : theDepths)
        {
            std::mt19937 rng{unsigned(depth + 11)};
            ImgPtr src = makeImage(cs.sw, depth, cs.channels), res = makeImage(cs.rw, depth, cs.channels);
            fillScreen(*src, rng, 0.25);
            Settings s;
            s.orphans = cs.orphans;
            ASSERT_TRUE(filter(s, res.get(), src.get())) << cs.name << " " << messages();
            expectModel(*res, modelFilter(s, *src, cs.rw), cs.name);
        }
    EXPECT_EQ(messages(), "");
}

// Three passes in a chain: each classes the result of the pass before.
TEST_F(IMUltimatteGK, ChainedPassesReclassify)
{
    for (int depth : theDepths)
    {
        IM_Region w(20, 16);
        std::mt19937 rng{4};
        ImgPtr a = makeImage(w, depth, 4), b = makeImage(w, depth, 4);
        fillScreen(*a, rng, 0.2);
        Settings s;
        s.filter[0] = s.filter[1] = s.filter[2] = 6;
        ImgPtr model = makeImage(w, depth, 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                for (int c = 0; c < 4; ++c)
                    setStored(*model, x, y, c, stored(*a, x, y, c));
        for (int pass = 0; pass < 3; ++pass)
        {
            ASSERT_TRUE(filter(s, b.get(), a.get()));
            std::swap(a, b);
            const std::vector<double> want = modelFilter(s, *model, w);
            size_t i = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 20; ++x)
                    for (int c = 0; c < 4; ++c)
                        setStored(*model, x, y, c, want[i++]);
            expectModel(*a, want, "pass");
        }
    }
}

namespace {

// A 9 by 9 8-bit screen of the sample colour with a ramp of noise in it,
// all clean screen at a screen filter of 30, with foreground (pure red)
// pixels where asked.
ImgPtr
cleanScreen(const std::vector<std::pair<int, int>> &foreground)
{
    ImgPtr img = makeImage(IM_Region(9, 9), 0, 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const int n = (x * 7 + y * 3) % 11;
            setStored(*img, x, y, 0, 25 + n);
            setStored(*img, x, y, 1, 51 - n);
            setStored(*img, x, y, 2, 229 + n / 2);
        }
    for (auto p : foreground)
    {
        setStored(*img, p.first, p.second, 0, 255);
        setStored(*img, p.first, p.second, 1, 0);
        setStored(*img, p.first, p.second, 2, 0);
    }
    return img;
}

// The rounded-down mean of channel c over a box of the image.
double
boxMean(const IM_Img &img, int x0, int x1, int y0, int y1, int c)
{
    double sum = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            sum += stored(img, x, y, c);
    return std::floor(sum / ((x1 - x0 + 1) * (y1 - y0 + 1)));
}

} // namespace

// Hand-built neighbourhoods of pixel (4, 4): clean screen takes its 5 by 5
// mean; a single foreground pixel is an orphan (the 5 by 5 mean, itself
// included) only with orphans on; a foreground pixel whose inner ring is
// clean is an orphan even when its outer ring is not; a clean pixel with
// foreground above falls back to its line of 5; with foreground on all
// four sides it keeps its value.
TEST_F(IMUltimatteGK, Neighbourhoods)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> foreground;
        bool orphans;
        int x0, x1, y0, y1; // the box averaged; x0 > x1 for an unchanged pixel
    };
    const Case cases[] = {
        {"clean", {}, true, 2, 6, 2, 6},
        {"orphan", {{4, 4}}, true, 2, 6, 2, 6},
        {"orphans off", {{4, 4}}, false, 1, 0, 0, 0},
        {"inner-ring orphan", {{4, 4}, {2, 2}, {6, 5}}, true, 2, 6, 2, 6},
        {"neither ring clean", {{4, 4}, {2, 2}, {3, 4}}, true, 1, 0, 0, 0},
        {"line of 5", {{4, 5}}, false, 2, 6, 4, 4},
        {"column of 5", {{3, 4}}, false, 4, 4, 2, 6},
        {"row of 3", {{4, 5}, {2, 4}}, false, 3, 5, 4, 4},
        {"no shape", {{4, 5}, {4, 3}, {3, 4}, {5, 4}}, false, 1, 0, 0, 0},
    };
    for (const Case &cs : cases)
    {
        ImgPtr src = cleanScreen(cs.foreground), res = makeImage(src->getWindow(), 0, 3);
        Settings s;
        s.orphans = cs.orphans;
        s.filter[0] = s.filter[1] = s.filter[2] = 30;
        ASSERT_TRUE(filter(s, res.get(), src.get()));
        for (int c = 0; c < 3; ++c)
        {
            const double want = cs.x0 > cs.x1 ? stored(*src, 4, 4, c) : boxMean(*src, cs.x0, cs.x1, cs.y0, cs.y1, c);
            EXPECT_EQ(stored(*res, 4, 4, c), want) << cs.name << " channel " << c;
        }
    }
}

// The drawn classes: green foreground, white clean screen, black detail,
// channel 3 at the maximum; a green backing weighs each channel's residual
// against its own threshold; a black sample takes the blue backing.
TEST_F(IMUltimatteGK, FilterAreaView)
{
    for (int depth : theDepths)
    {
        const double max = maxOf(depth);
        IM_Region w(4, 1, 3, 7);
        ImgPtr src = makeImage(w, depth, 3), view = makeImage(w, depth, 4);
        // Green screen; a pixel with 0.1 of red left over (under the red
        // threshold, over the blue one); one with 0.2 of blue; pure red
        // (foreground).
        const float px[4][3] = {{0.1f, 0.8f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.1f, 0.8f, 0.4f}, {1.0f, 0.0f, 0.0f}};
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                setValue(*src, x + 3, 7, c, px[x][c]);
        Settings s;
        s.sample[0] = 0.1f, s.sample[1] = 0.8f, s.sample[2] = 0.2f;
        s.density = 20;
        s.filter[0] = 30, s.filter[1] = 15, s.filter[2] = 10; // red keeps up to 0.118, green 0.059, blue 0.039
        ASSERT_TRUE(filter(s, view.get(), src.get(), true));
        const int classes[4] = {4, 4, 2, 1};
        for (int x = 0; x < 4; ++x)
        {
            const double drawn[3] = {classes[x] == 4 ? max : 0, classes[x] != 2 ? max : 0, classes[x] == 4 ? max : 0};
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(stored(*view, x + 3, 7, c), drawn[c]) << depth << " pixel " << x << " channel " << c;
            EXPECT_EQ(stored(*view, x + 3, 7, 3), max);
        }
        // Default settings (black sample): blue backing; a frame of pure red
        // has matte 0 everywhere and draws all green.
        Settings black;
        black.sample[0] = black.sample[1] = black.sample[2] = 0;
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                setValue(*src, x + 3, 7, c, c == 0 ? 1.0f : 0.0f);
        ASSERT_TRUE(filter(black, view.get(), src.get(), true));
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(stored(*view, x + 3, 7, c), c == 0 || c == 2 ? 0 : max) << depth;
    }
}

// The checks in their order; nothing is written on a failure.
TEST_F(IMUltimatteGK, Checks)
{
    IM_Region w(6, 5), inner(4, 3, 1, 1), shifted(6, 5, 1, 0);
    ImgPtr src = makeImage(w, 0, 4), res = makeImage(inner, 0, 4), res3 = makeImage(inner, 0, 3);
    ImgPtr res16 = makeImage(inner, 1, 4), outside = makeImage(shifted, 0, 4), empty = makeImage(IM_Region(), 0, 4);
    ImgPtr src2 = makeImage(w, 0, 2), res2 = makeImage(inner, 0, 2);
    ImgPtr view = makeImage(w, 0, 4), view3 = makeImage(w, 0, 3), view16 = makeImage(w, 1, 4);
    ImgPtr small = makeImage(inner, 0, 4), moved = makeImage(shifted, 0, 4);
    struct Case
    {
        bool view;
        IM_Img *result, *source;
        const char *want; // "" for a failure without a message
    };
    const Case cases[] = {
        {false, nullptr, src.get(), ""},
        {false, res.get(), nullptr, ""},
        {false, res3.get(), src.get(), "Images Result and Source don't have the same number of channels"},
        {false, res16.get(), src.get(), "Images Result and Source don't have the same bit depth"},
        {false, outside.get(), src.get(), "Image Result is not inside of image Source"},
        {false, empty.get(), src.get(), "Image Result is not inside of image Source"},
        {false, res2.get(), src2.get(), "Image Source needs 3 channels"},
        {true, view3.get(), src.get(), "Image Filter Area needs 4 channels"},
        {true, nullptr, src.get(), "Image Filter Area needs 4 channels"},
        {true, view.get(), nullptr, ""},
        {true, view16.get(), src.get(), "Images Filter Area and Source don't have the same bit depth"},
        {true, small.get(), src.get(), "Images Filter Area and Source are not the same size"},
        {true, view.get(), src2.get(), "Image Source needs 3 channels"},
        {true, moved.get(), src.get(), "Image Filter Area is not inside of image Source"},
    };
    for (const Case &c : cases)
    {
        std::vector<uint8_t> before = c.result ? bytesOf(*c.result) : std::vector<uint8_t>();
        EXPECT_FALSE(filter(Settings(), c.result, c.source, c.view)) << c.want;
        const std::string text = messages();
        if (*c.want)
        {
            EXPECT_NE(text.find(c.want), std::string::npos) << text;
        }
        else
        {
            EXPECT_EQ(text, "");
        }
        if (c.result)
        {
            EXPECT_EQ(bytesOf(*c.result), before) << c.want;
        }
    }
    // Descriptors: the region limits the window; the view has four
    // channels; the filter asks for 2 more pixels on every side.
    IM_UltimatteGK *op = new IM_UltimatteGK;
    op->setRegion(IM_Region(3, 3, 2, 2));
    IM_ImgDesc d(IM_Region(6, 5), 1, 5), r;
    ASSERT_TRUE(op->computeResultDesc({d}, r));
    EXPECT_TRUE(r.getWindow() == IM_Region(3, 3, 2, 2));
    EXPECT_EQ(r.getChannels(), 5);
    std::vector<IM_Region> needed;
    op->computeInputDescs(IM_Region(3, 3, 2, 2), needed);
    EXPECT_TRUE(needed.at(0) == IM_Region(7, 7, 0, 0));
    op->setShowFilterArea(true);
    ASSERT_TRUE(op->computeResultDesc({d}, r));
    EXPECT_EQ(r.getChannels(), 4);
    needed.clear();
    op->computeInputDescs(IM_Region(3, 3, 2, 2), needed);
    EXPECT_TRUE(needed.at(0) == IM_Region(3, 3, 2, 2));
    IM_Op::decRef(op);
}

// Equal bytes on 1, 2, 3 and 8 workers, filtering and drawing: the class
// lines are all in place before any band reads them.
TEST_F(IMUltimatteGKThreads, WorkersGiveEqualBytes)
{
    IM_Region sw(37, 41, -2, 3), rw(33, 37, 0, 5);
    std::vector<std::vector<uint8_t>> first;
    for (int workers : {1, 2, 3, 8})
    {
        restart(workers);
        size_t i = 0;
        for (int depth : theDepths)
            for (bool view : {false, true})
            {
                std::mt19937 rng{unsigned(depth)};
                ImgPtr src = makeImage(sw, depth, 4), res = makeImage(view ? sw : rw, depth, 4);
                fillScreen(*src, rng, 0.2);
                ASSERT_TRUE(filter(Settings(), res.get(), src.get(), view));
                if (workers == 1)
                    first.push_back(bytesOf(*res));
                else
                    EXPECT_EQ(bytesOf(*res), first[i]) << depth << " workers " << workers;
                ++i;
            }
    }
}
