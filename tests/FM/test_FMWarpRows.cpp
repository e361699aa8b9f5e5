// The row kernels of the synthesis work on four pixels at a time with a
// tail: the warp over rows of every length, channel count and frame size
// (down to one sample) must give each pixel exactly as the plain per-pixel
// rule does, and the expansion over bands of every width and offset exactly
// what the whole frame's expansion gives.

#include "FM_BandSynth.h"
#include "FM_Project.h"
#include "FM_Warp.h"
#include "FM_WarpPrivate.h"
#include "FMTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// The reference below must round every product and sum on its own, as the
// FM library (built with -ffp-contract=off) does, even where the tests are
// built for a target with fused multiply-add.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace
{
struct Plane3
{
    int w, h;
    std::vector<int16_t> pix[FM_MAX_CHANNELS];
    std::vector<uint8_t> bytes;
    Plane3(int w_, int h_) : w(w_), h(h_), bytes(size_t(w_) * h_)
    {
        for (auto &p : pix)
            p.resize(size_t(w_) * h_);
    }
};

// Two frames of `channels` channels warped half way, as one band of the
// whole frame, under the same horizontal motion everywhere: the output's
// planes one after the other.
std::vector<int16_t>
warpHalfWay(Plane3 &m, Plane3 &p, int channels, float motion, float vscale, bool refine = false)
{
    const int W = m.w, H = m.h;
    const size_t n = size_t(W) * H;
    std::vector<int16_t> vhm(n, int16_t(motion * vscale)), vvm(n, 0), vhp(vhm), vvp(n, 0);
    std::vector<uint8_t> bytes(n, 1);
    std::vector<int16_t> outPix(n * channels, 0);
    FM_OutputBand out;
    for (int ch = 0; ch < channels; ++ch)
        out.planes[ch] = outPix.data() + ch * n;
    out.bytes = bytes.data();
    out.w = W;
    out.h = H;
    FM_CarriedBand cv{vhm.data(), vvm.data(), vhp.data(), vvp.data(), bytes.data(), W, H};
    auto band = [channels](Plane3 &f) {
        FM_PixelBand b;
        for (int ch = 0; ch < channels; ++ch)
            b.planes[ch] = f.pix[ch].data();
        b.bytes = f.bytes.data();
        b.w = f.w;
        b.h = f.h;
        return b;
    };
    FM_BlendTimes times; // t = 0.5
    FM_WarpWork work;
    EXPECT_EQ(warpAndBlend(times, cv, vscale, band(m), band(p), out, channels, 2, 1, nullptr,
                           work, refine),
              0);
    return outPix;
}

// The plain rule for one frame: a coordinate split into a tap and a
// fraction clamped into n samples, four taps counting only where the whole
// byte equals the layer.
void
split(float c, int n, int &base, float &frac)
{
    if (n < 2 || c < 0.0f)
    {
        base = 0;
        frac = 0.0f;
    }
    else if (c > float(n - 2))
    {
        base = n - 2;
        frac = std::min(c, float(n - 1)) - float(n - 2);
    }
    else
    {
        base = int(c);
        frac = c - float(base);
    }
}

float
taps(const Plane3 &f, int channels, float weight, float X, float Y, uint8_t l, float *sums)
{
    int bx, by;
    float fx, fy;
    split(X, f.w, bx, fx);
    split(Y, f.h, by, fy);
    const int xs[4] = {bx, f.w > 1 ? bx + 1 : bx, bx, f.w > 1 ? bx + 1 : bx};
    const int ys[4] = {by, by, f.h > 1 ? by + 1 : by, f.h > 1 ? by + 1 : by};
    const float ws[4] = {weight * (1.0f - fx) * (1.0f - fy), weight * fx * (1.0f - fy),
                         weight * (1.0f - fx) * fy, weight * fx * fy};
    float total = 0.0f;
    float wk[4];
    for (int k = 0; k < 4; ++k)
    {
        const size_t i = size_t(ys[k]) * f.w + xs[k];
        wk[k] = f.bytes[i] == l ? ws[k] : 0.0f;
    }
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < 4; ++k)
            sums[c] += wk[k] * float(f.pix[c][size_t(ys[k]) * f.w + xs[k]]);
    for (int k = 0; k < 4; ++k)
        total += wk[k];
    return total;
}

void
fillRandom(Plane3 &f, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> value(-2000, 17000), layer(0, 9);
    for (auto &p : f.pix)
        for (auto &v : p)
            v = int16_t(value(rng));
    // Mostly layer 1, some layer 2, some zone-marked layer 1 (never equal
    // to a pixel's layer).
    for (auto &b : f.bytes)
    {
        const int r = layer(rng);
        b = r < 7 ? 1 : r < 9 ? 2 : uint8_t(1 | FM_PIXEL_HOLE);
    }
}
} // namespace

TEST(FMWarpRows, EveryRowLengthMatchesThePlainRule)
{
    std::mt19937 rng(82);
    std::uniform_int_distribution<int> vec(-900, 900), layer(0, 5);
    const float vscale = 128.0f;
    const float ts[] = {0.3f, 0.5f, 0.9f};
    // Frame sizes relative to the output band: wider with an offset, the
    // same, and collapsed to one sample.
    struct FrameShape
    {
        int extraW, extraH, dx, dy;
        bool single;
    } shapes[] = {{6, 4, 3, 2, false}, {0, 0, 0, 0, false}, {0, 0, 0, 0, true}};
    int compared = 0, holes = 0, mixed = 0;
    for (int W = 1; W <= 13; ++W)
        for (int H : {1, 2, 5})
            for (int channels = 1; channels <= FM_MAX_CHANNELS; ++channels)
                for (const FrameShape &shape : shapes)
                    for (float t : ts)
                    {
                        const int fw = shape.single ? 1 : W + shape.extraW;
                        const int fh = shape.single ? 1 : H + shape.extraH;
                        Plane3 m(fw, fh), p(fw, fh);
                        fillRandom(m, rng);
                        fillRandom(p, rng);
                        const size_t n = size_t(W) * H;
                        std::vector<int16_t> vhm(n), vvm(n), vhp(n), vvp(n);
                        std::vector<uint8_t> bytes(n);
                        for (size_t i = 0; i < n; ++i)
                        {
                            vhm[i] = int16_t(vec(rng));
                            vvm[i] = int16_t(vec(rng));
                            vhp[i] = int16_t(vec(rng));
                            vvp[i] = int16_t(vec(rng));
                            bytes[i] = layer(rng) == 0 ? 2 : 1;
                        }
                        const std::vector<uint8_t> layers = bytes;
                        std::vector<int16_t> outPix(n * channels, 0);
                        FM_OutputBand out;
                        for (int c = 0; c < channels; ++c)
                            out.planes[c] = outPix.data() + c * n;
                        out.bytes = bytes.data();
                        out.w = W;
                        out.h = H;
                        FM_CarriedBand cv{vhm.data(), vvm.data(), vhp.data(), vvp.data(),
                                          bytes.data(), W, H};
                        auto band = [&](Plane3 &f) {
                            FM_PixelBand b;
                            for (int c = 0; c < channels; ++c)
                                b.planes[c] = f.pix[c].data();
                            b.bytes = f.bytes.data();
                            b.w = f.w;
                            b.h = f.h;
                            b.dx = shape.dx;
                            b.dy = shape.dy;
                            return b;
                        };
                        FM_BlendTimes times;
                        times.dtc = (1.0f - t) - 0.5f;
                        FM_WarpWork work;
                        testing::internal::CaptureStdout();
                        warpAndBlend(times, cv, vscale, band(m), band(p), out, channels, 2, 1,
                                     nullptr, work);
                        testing::internal::GetCapturedStdout();

                        // The reference, pixel by pixel.
                        const float wm = std::fabs(times.dtm - times.dtc);
                        const float wp = std::fabs(times.dtp + times.dtc);
                        const float A = wp / (wm + wp), B = wm / (wm + wp);
                        const float gm = times.dtm - times.dtc, gp = times.dtp + times.dtc;
                        for (int y = 0; y < H; ++y)
                            for (int x = 0; x < W; ++x)
                            {
                                const size_t o = size_t(y) * W + x;
                                const uint8_t l = layers[o] & FM_LAYER_BITS;
                                const float XM = float(x + shape.dx) - float(vhm[o]) * gm / vscale;
                                const float YM = float(y + shape.dy) - float(vvm[o]) * gm / vscale;
                                const float XP = float(x + shape.dx) + float(vhp[o]) * gp / vscale;
                                const float YP = float(y + shape.dy) + float(vvp[o]) * gp / vscale;
                                float sums[FM_MAX_CHANNELS] = {};
                                const float wa = taps(m, channels, A, XM, YM, l, sums);
                                const float wb = taps(p, channels, B, XP, YP, l, sums);
                                const float wn = (wa + wb) / (A + B);
                                if (!(wn > 0.1f))
                                {
                                    ++holes; // filled from neighbours afterwards
                                    continue;
                                }
                                float em[FM_MAX_CHANNELS] = {};
                                taps(m, channels, A, XM, YM, l, em);
                                for (int c = 0; c < channels; ++c)
                                {
                                    const float value = sums[c] / wn;
                                    // Film log codes of the two frames more than 8
                                    // apart are mixed in linear light; the rest is
                                    // rounded to the nearest code.
                                    const double cm = double(em[c]) / wa;
                                    const double cp = double(sums[c] - em[c]) / wb;
                                    const bool far = wa > 0.0f && wb > 0.0f &&
                                                     std::fabs(cm - cp) > 8.0 && cm >= 0.0 &&
                                                     cm <= 1023.0 && cp >= 0.0 && cp <= 1023.0;
                                    const int expected = value > float(FM_SAMPLE_CAP)
                                                             ? FM_SAMPLE_CAP
                                                             : int(value + 0.5f);
                                    if (far)
                                    {
                                        ASSERT_NEAR(outPix[c * n + o],
                                                    fmtest::lightMix(cm, cp, wa, wb), 1.0)
                                            << "W " << W << " H " << H << " t " << t;
                                        ++mixed;
                                    }
                                    else
                                        ASSERT_EQ(outPix[c * n + o], int16_t(expected))
                                            << "W " << W << " H " << H << " channels "
                                            << channels << " frame " << fw << "x" << fh << " t "
                                            << t << " at " << x << "," << y << " channel " << c;
                                    ++compared;
                                }
                            }
                    }
    // The random layers leave both blended pixels and holes; some samples
    // are mixed in linear light.
    EXPECT_GT(compared, 10000);
    EXPECT_GT(holes, 100);
    EXPECT_GT(mixed, 10);
}

// The expansion of a layer over bands of every width and column offset
// (so cell rows start and end at every position of the four-column steps):
// inside the covered area each pixel of the layer equals the expansion of
// the whole frame, and every other pixel keeps what it held.
TEST(FMWarpRows, ExpansionOverEveryBandWidthMatchesTheWholeFrame)
{
    const int W = 37, H = 9, NH = 5, NV = 3, RHO = 2;
    const float hs = 4.0f, vs = 4.0f, vscale = 100.0f;
    std::mt19937 rng(1556);
    std::uniform_real_distribution<float> node(-3.0f, 3.0f);
    std::vector<float> avh(NH * NV), avv(NH * NV);
    for (size_t k = 0; k < avh.size(); ++k)
    {
        avh[k] = node(rng);
        avv[k] = node(rng);
    }
    const int n = 2;
    std::vector<uint8_t> all(size_t(W) * H, n);
    std::vector<int16_t> fullH(all.size()), fullV(all.size());
    expandNodeVectors(all.data(), avh.data(), avv.data(), fullH.data(), fullV.data(), vscale, RHO,
                      NH, NV, W, H, hs, vs, 0, 0, W, H, n);
    const int cx = 2, cy = 2; // ceil(hs / 2 - 0.5)
    std::uniform_int_distribution<int> pick(0, 3);
    int compared = 0;
    for (int bandX = 0; bandX <= 6; ++bandX)
        for (int bw = 1; bw <= 13; ++bw)
        {
            const size_t count = size_t(bw) * H;
            std::vector<uint8_t> bytes(count);
            for (auto &b : bytes)
                b = pick(rng) == 0 ? 1 : n;
            std::vector<int16_t> oh(count, -12345), ov(count, -12345);
            expandNodeVectors(bytes.data(), avh.data(), avv.data(), oh.data(), ov.data(), vscale,
                              RHO, NH, NV, W, H, hs, vs, bandX, 0, bw, H, n);
            for (int y = cy; y < H - cy; ++y)
                for (int q = 0; q < bw; ++q)
                {
                    const int x = bandX + q;
                    if (x < cx || x >= W - cx)
                        continue;
                    const size_t o = size_t(y) * bw + q, f = size_t(y) * W + x;
                    const int16_t eh = bytes[o] == n ? fullH[f] : int16_t(-12345);
                    const int16_t ev = bytes[o] == n ? fullV[f] : int16_t(-12345);
                    ASSERT_EQ(oh[o], eh) << "band " << bandX << "+" << bw << " at " << x << "," << y;
                    ASSERT_EQ(ov[o], ev) << "band " << bandX << "+" << bw << " at " << x << "," << y;
                    ++compared;
                }
        }
    EXPECT_GT(compared, 2000);
}

// Vectors measured over a node grid spread a moving block's motion onto a
// still edge beside it. Where the two frames show the same in place (within
// a few log codes a channel) and at least as alike as along the carried
// vectors, the pixel is blended in place and the edge stays sharp; the
// block and the background it uncovers are still fetched along the vectors.
// Earlier frame: 200 left of column 18, 800 from it, a block of 5000 at
// columns 4..7; later frame: the same with the block at 8..11 and the
// right part raised by the offset. Every pixel carries the block's motion
// of 4 columns.
TEST(FMWarpRows, StillPixelsAreBlendedInPlace)
{
    const int W = 24, H = 3;
    const float vscale = 64.0f;
    const struct
    {
        int offset;   // added to the later frame's right part
        int edge[4];  // expected at columns 16..19 (-1: 200 and 807 mixed)
    } cases[] = {
        {0, {200, 200, 800, 800}},
        {6, {200, 200, 803, 803}},
        // Apart by more than a few codes: fetched along the vectors, from
        // columns x - 2 of the earlier frame and x + 2 of the later one,
        // 200 and 807, far apart: mixed in linear light.
        {7, {200, 200, -1, -1}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.offset);
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                m.pix[0][i] = int16_t(x >= 4 && x < 8 ? 5000 : x < 18 ? 200 : 800);
                p.pix[0][i] = int16_t(x >= 8 && x < 12 ? 5000 : x < 18 ? 200 : 800 + c.offset);
                m.bytes[i] = p.bytes[i] = 1;
            }
        const std::vector<int16_t> outPix = warpHalfWay(m, p, 1, 4, vscale);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const int edge = x >= 16 && x < 20 ? c.edge[x - 16] : 0;
                const int expected = edge < 0 ? int(std::lround(fmtest::lightMix(200, 807)))
                                     : x >= 16 && x < 20 ? edge
                                     : x >= 6 && x < 10 ? 5000
                                     : x < 18           ? 200
                                                        : 800 + (c.offset + 1) / 2;
                EXPECT_EQ(outPix[size_t(y) * W + x], expected) << "column " << x << " row " << y;
            }
    }
}

// A thin block moving further than its own width leaves, at the time
// between, pixels that both frames show as background in place, while
// along the carried vectors both show the block. Where both frames agree
// along the vectors too, the vectors win: the block is drawn whole at its
// place between, not cut out by the background behind it. So they do where
// the block brightens between the frames and the two fetches differ by
// more than a still pixel may: neither fetch is the background its frame
// shows in place. Earlier frame: 200 with a block at columns 4..6; later
// frame: the block at 12..14, raised by the offset; every pixel carries the
// block's motion of 8 columns, so at t = 0.5 the block lies at 8..10.
TEST(FMWarpRows, ABlockMovingBeyondItsWidthIsDrawnWhole)
{
    const int W = 20, H = 3;
    const float vscale = 64.0f;
    for (const int offset : {0, 4, 100})
    {
        SCOPED_TRACE(offset);
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                m.pix[0][i] = int16_t(x >= 4 && x < 7 ? 5000 : 200);
                p.pix[0][i] = int16_t(x >= 12 && x < 15 ? 5000 + offset : 200);
                m.bytes[i] = p.bytes[i] = 1;
            }
        const std::vector<int16_t> outPix = warpHalfWay(m, p, 1, 8, vscale);
        for (int y = 0; y < H; ++y)
            for (int x = 8; x < 11; ++x)
                EXPECT_EQ(outPix[size_t(y) * W + x], 5000 + offset / 2) << "column " << x;
    }
}

// Vectors of a node grid fall short of a sharp shape's whole motion: the
// two fractional fetches soften its edges and put them apart, drawing each
// edge twice. With the whole motions tried (as the warp of motion vectors
// does), the pixels whose fetches disagree take the whole motion near the
// vectors under which both frames match, and the shape is drawn once,
// sharp, at its place between. A smooth ramp whose fractional motion the
// vectors give well keeps its fetches as they are. Every frame is 32 by 16
// pixels of one channel or three (the same ramp in each); each row the
// same.
TEST(FMWarpRows, PixelsWhoseFetchesDisagreeTakeTheWholeMotionTheFramesMatchUnder)
{
    const int W = 32, H = 16;
    const float vscale = 64.0f;
    // shape: a block of 5000 on 200, at columns 6..11 of the earlier frame
    // and moved by 8 columns in the later one; ramp: 100 a column.
    enum Scene
    {
        Block,
        Ramp
    };
    const struct
    {
        Scene scene;
        float carried; // the carried vectors' motion in columns
        int channels;
    } cases[] = {{Block, 6.6f, 1}, {Block, 6.6f, 3}, {Block, 9.4f, 3}, {Ramp, 6.6f, 1},
                 {Ramp, 6.6f, 3}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " motion " << c.carried
                                        << " channels " << c.channels);
        // The value of channel ch at column x of a frame whose shape has
        // moved by `moved` columns.
        auto value = [&](float x, float moved, int ch) {
            if (c.scene == Block)
                return x >= 6 + moved && x < 12 + moved ? 5000 - 300 * ch : 200 + 50 * ch;
            return int(1000 + 100 * (x - moved)) + 30 * ch;
        };
        const float moved = c.scene == Block ? 8.0f : c.carried;
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                for (int ch = 0; ch < c.channels; ++ch)
                {
                    m.pix[ch][i] = int16_t(value(float(x), 0.0f, ch));
                    p.pix[ch][i] = int16_t(value(float(x), moved, ch));
                }
                m.bytes[i] = p.bytes[i] = 1;
            }
        const size_t n = size_t(W) * H;
        auto warp = [&](bool refine) {
            return warpHalfWay(m, p, c.channels, float(c.carried), vscale, refine);
        };
        const std::vector<int16_t> plain = warp(false), refined = warp(true);
        if (c.scene == Ramp)
        {
            EXPECT_EQ(refined, plain);
            continue;
        }
        // The block at columns 10..15 between; away from the frame's sides.
        int ghosts = 0;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int y = 0; y < H; ++y)
                for (int x = 4; x < W - 4; ++x)
                {
                    const int16_t expected = int16_t(value(float(x), 4.0f, ch));
                    EXPECT_EQ(refined[ch * n + size_t(y) * W + x], expected)
                        << "column " << x << " row " << y << " channel " << ch;
                    ghosts += std::abs(plain[ch * n + size_t(y) * W + x] - expected) > 100;
                }
        // Without the whole motions, both edges come out doubled.
        EXPECT_GE(ghosts, 4 * H * c.channels);
    }
}

// A still title beside a moving shape: the shape's motion, spread by the
// node grid, carries the title's strokes onto plain ground in both frames,
// where the frames agree along the vectors as well as in place. Detail
// that both frames hold the same in place stays: the stroke at column 15
// (on 200, the same in both frames) is blended in place, while plain
// ground that both frames show alike (the moving block's case above)
// keeps its vectors. Every pixel carries a motion of 8 columns.
TEST(FMWarpRows, StillDetailStaysWhereTheVectorsLandOnPlainGround)
{
    const int W = 24, H = 3;
    const float vscale = 64.0f;
    const struct
    {
        int stroke; // the stroke's value at column 15 (200: no stroke)
        int expected;
    } cases[] = {{3000, 3000},
                 {260, 260},
                 // Too faint to be detail: fetched along the vectors, from
                 // the plain ground at columns 11 and 19.
                 {203, 200}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.stroke);
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                m.pix[0][i] = p.pix[0][i] = int16_t(x == 15 ? c.stroke : 200);
                m.bytes[i] = p.bytes[i] = 1;
            }
        const std::vector<int16_t> outPix = warpHalfWay(m, p, 1, 8, vscale);
        for (int y = 0; y < H; ++y)
            EXPECT_EQ(outPix[size_t(y) * W + 15], c.expected) << "row " << y;
    }
}

// The end of a plain bar moving over plain ground: the carried vectors
// stay still (the bar's inside matches under any motion), and the columns
// the end sweeps over between the frames show the bar in one frame and the
// ground in the other. Each of them takes the one frame whose colour the
// end has left there half way: the bar where the end has not yet passed,
// the ground where it has. A run whose ground matches neither frame (the
// bar changing colour where it stands) or too short to be a moving end
// keeps the blend. Bar 5000 on ground 200, one channel, every row alike;
// where a stripe of 900 from column 4 meets the bar, the stripe's own end
// may lie in the run in either frame.
TEST(FMWarpRows, TheGroundAnEndSweepsOverTakesTheFrameItShowsHalfWay)
{
    const int W = 40, H = 4;
    const float vscale = 64.0f;
    const struct
    {
        const char *name;
        int m0, m1, mv;  // the earlier frame's bar columns [m0, m1) and value
        int p0, p1, pv;  // the later frame's
        int e0, e1;      // the bar's columns half way; -1: the blend is kept
        int sm, sp, se;  // the stripe's end in each frame and half way (4: none)
    } cases[] = {
        {"left end moving right", 10, 30, 5000, 18, 30, 5000, 14, 30, 4, 4, 4},
        {"right end moving left", 10, 30, 5000, 10, 22, 5000, 10, 26, 4, 4, 4},
        {"left end moving left", 18, 30, 5000, 10, 30, 5000, 14, 30, 4, 4, 4},
        {"stripe growing after the end", 10, 30, 5000, 18, 30, 5000, 14, 30, 10, 12, 12},
        {"stripe shrinking after the end", 12, 30, 5000, 18, 30, 5000, 14, 30, 12, 10, 10},
        {"bar changing colour", 10, 18, 5000, 10, 18, 3000, -1, -1, 4, 4, 4},
        {"end moving 4 columns", 10, 30, 5000, 14, 30, 5000, -1, -1, 4, 4, 4},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                m.pix[0][i] = int16_t(x >= c.m0 && x < c.m1 ? c.mv : x >= 4 && x < c.sm ? 900 : 200);
                p.pix[0][i] = int16_t(x >= c.p0 && x < c.p1 ? c.pv : x >= 4 && x < c.sp ? 900 : 200);
                m.bytes[i] = p.bytes[i] = 1;
            }
        auto warp = [&](bool refine) { return warpHalfWay(m, p, 1, 0, vscale, refine); };
        const std::vector<int16_t> plain = warp(false), refined = warp(true);
        if (c.e0 < 0)
        {
            EXPECT_EQ(refined, plain);
            continue;
        }
        int halfTones = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const int16_t expected =
                    int16_t(x >= c.e0 && x < c.e1 ? 5000 : x >= 4 && x < c.se ? 900 : 200);
                EXPECT_EQ(refined[size_t(y) * W + x], expected) << "column " << x << " row " << y;
                halfTones += plain[size_t(y) * W + x] != expected;
            }
        // The plain blend draws the swept columns half way between.
        EXPECT_EQ(halfTones, 8 * H);
    }
}

// The same end with the vectors of a shape moving nearby spread over it (4
// columns a frame pair): along the vectors the two frames differ over too
// few columns to tell a sweep, but in place they show it whole, and the
// pixels whose fetches differ take the frame the sweep gives them there.
TEST(FMWarpRows, AnEndSweepIsToldInPlaceWhereSpreadVectorsCutItShort)
{
    const int W = 40, H = 4;
    const float vscale = 64.0f;
    Plane3 m(W, H), p(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t i = size_t(y) * W + x;
            m.pix[0][i] = int16_t(x >= 10 && x < 30 ? 5000 : 200);
            p.pix[0][i] = int16_t(x >= 18 && x < 30 ? 5000 : 200);
            m.bytes[i] = p.bytes[i] = 1;
        }
    auto warp = [&](bool refine) { return warpHalfWay(m, p, 1, 4, vscale, refine); };
    const std::vector<int16_t> plain = warp(false), refined = warp(true);
    // The bar from column 14 half way; its still right end, where the
    // spread vectors fetch it apart, is left out.
    int halfTones = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 4; x < 26; ++x)
        {
            const int16_t expected = int16_t(x >= 14 ? 5000 : 200);
            EXPECT_EQ(refined[size_t(y) * W + x], expected) << "column " << x << " row " << y;
            halfTones += plain[size_t(y) * W + x] != expected;
        }
    EXPECT_EQ(halfTones, 4 * H);
}

// A title whose strokes change in two columns, under vectors carried from
// a shape moving nearby (10 columns a frame pair): along the vectors the
// title is fetched from places where the frames differ, and no whole
// motion near the vectors matches. The still columns are blended in place
// as any still pixel is; the blocks whose carried fetches lie inside both
// frames also take the frames in place for the changing columns, which
// match better there than along the vectors, so that the title's new
// strokes are the blend of the two frames where they stand rather than
// what the vectors fetch from elsewhere. Title at columns 8..23, on
// ground 200.
TEST(FMWarpRows, ContentChangingInPlaceUnderCarriedVectorsIsBlendedInPlace)
{
    const int W = 32, H = 8;
    const float vscale = 64.0f;
    const int title[16] = {3000, 200, 1400, 2600, 200, 900, 3300, 500,
                           1800, 200, 2900, 700, 2200, 400, 3100, 1200};
    auto earlier = [&](int x) { return x >= 8 && x < 24 ? title[x - 8] : 200; };
    auto later = [&](int x) { return x == 16 || x == 17 ? 2500 : earlier(x); };
    Plane3 m(W, H), p(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t i = size_t(y) * W + x;
            m.pix[0][i] = int16_t(earlier(x));
            p.pix[0][i] = int16_t(later(x));
            m.bytes[i] = p.bytes[i] = 1;
        }
    auto warp = [&](int motion, bool refine) {
        return warpHalfWay(m, p, 1, float(motion), vscale, refine);
    };
    const std::vector<int16_t> carried = warp(10, true), inPlace = warp(0, false);
    for (int y = 0; y < H; ++y)
        for (int x = 8; x < 24; ++x)
            EXPECT_EQ(carried[size_t(y) * W + x], inPlace[size_t(y) * W + x])
                << "column " << x << " row " << y;
}

// A thin band at a slant of one row in three, drawn in whole pixels over
// two still stripes, moving 20 rows down between the frames: shifted 3 or
// 6 columns left and 1 or 2 rows up along its own edge it matches itself as
// well, and the carried vectors lead the block search to such a shift
// (4 columns left, 18 rows down), or, where the band's colour runs along
// it so that no shift matches, short of the band's motion (3 columns left,
// 19 rows down: the motion lies beyond the search). Where the band reaches
// the frame's side the shift fetches from beyond it and the band's own
// motion alone matches: the blocks along the band take that motion. A band
// that stops short of the sides has no such block, and its blocks keep
// what their own search found.
TEST(FMWarpRows, BlocksAlongASteppedBandTakeTheMotionThatMatchesAloneAtTheFramesSide)
{
    const int W = 96, H = 80, D = 20;
    const float vscale = 64.0f;
    struct Case
    {
        int vx, vy;  // the carried vectors, in pixels
        int grade;   // the band's rise in codes a column
        int last;    // the band's last column + 1
        bool anchored;
    };
    const Case cases[] = {
        {-4, 18, 0, W, true},
        {-4, 18, 0, W - 24, false},
        {-3, 19, 150, W, true},
        {-3, 19, 150, W - 24, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "vectors " << c.vx << "," << c.vy << " grade "
                                        << c.grade << " band to column " << c.last);
        // The band in the earlier frame: rows 10 to 21 below the step of
        // column x, columns 24 to last - 1.
        auto value = [&](int x, int y, int moved) {
            const int top = x / 3 + 10 + moved;
            if (x >= 24 && x < c.last && y >= top && y < top + 12)
                return 4000 + c.grade * (x - 24);
            return x < 48 ? 1000 : 3000;
        };
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                m.pix[0][i] = int16_t(value(x, y, 0));
                p.pix[0][i] = int16_t(value(x, y, D));
                m.bytes[i] = p.bytes[i] = 1;
            }
        const size_t n = size_t(W) * H;
        std::vector<int16_t> vh(n, int16_t(float(c.vx) * vscale));
        std::vector<int16_t> vv(n, int16_t(float(c.vy) * vscale));
        std::vector<int16_t> outPix(n);
        std::vector<uint8_t> outBytes(n, 1);
        FM_CarriedBand cv{vh.data(), vv.data(), vh.data(), vv.data(), outBytes.data(), W, H};
        FM_OutputBand out;
        out.planes[0] = outPix.data();
        out.bytes = outBytes.data();
        out.w = W;
        out.h = H;
        auto band = [](Plane3 &f) {
            FM_PixelBand b;
            b.planes[0] = f.pix[0].data();
            b.bytes = f.bytes.data();
            b.w = f.w;
            b.h = f.h;
            return b;
        };
        const FM_PixelBand bm = band(m), bp = band(p);
        FM_WarpParts::WarpSetup s{&cv, &bm, &bp, &out, vscale, 0.5f, 0.5f, 0.5f, 0.5f,
                                  0.0f, 0.0f, 0, 0, true, true};
        std::vector<float> table;
        int across = 0;
        FM_WarpParts::chooseBlockMotions<1>(s, table, across);
        ASSERT_EQ(across, W / 8);
        // Where the band reaches the side no block keeps a shift and the
        // blocks along its edges take the band's motion; short of the
        // sides they keep the shift, or nothing where none matches.
        int own = 0, shifted = 0;
        for (size_t b = 0; b < table.size(); b += 2)
        {
            own += table[b] == 0.0f && table[b + 1] == float(D);
            // Any shift along the steps: 3 columns left a row up.
            shifted += table[b] < 0.0f && table[b] == 3.0f * (table[b + 1] - float(D));
        }
        if (c.anchored)
        {
            EXPECT_GE(own, 6);
            EXPECT_EQ(shifted, 0);
        }
        else
        {
            EXPECT_EQ(own, 0);
            EXPECT_GE(shifted, c.grade == 0 ? 6 : 0);
        }
    }
}

// Noise redrawn every frame over a still ground (columns 8 to 23, film
// grain or a pattern of noise): neither frame predicts the other, and each
// noise pixel takes the mean of the blends of the noise around it along
// its row, which varies far less from pixel to pixel than the blends do.
// The still ground beside it, a change that is the same over its
// neighbourhood (a fade over the whole frame) and a blend without motion
// keep their blends; every row warped as a band of its own gives what the
// whole frame gives.
TEST(FMWarpRows, NoiseRedrawnEveryFrameTakesTheMeanOfTheNoiseAlongItsRow)
{
    const int W = 32, H = 4;
    const float vscale = 64.0f;
    const struct
    {
        const char *name;
        bool noise;    // noise in columns 8 to 23, else the frames' fade
        bool refine;
    } cases[] = {{"noise", true, true}, {"fade", false, true}, {"noise, no motion", true, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> codes(600, 1400);
        Plane3 m(W, H), p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                const bool inNoise = c.noise && x >= 8 && x < 24;
                const int ground = 500 + 37 * (x % 5);
                m.pix[0][i] = int16_t(inNoise ? codes(random) : ground);
                p.pix[0][i] = int16_t(inNoise ? codes(random) : c.noise ? ground : ground + 300);
                m.bytes[i] = p.bytes[i] = 1;
            }
        const std::vector<int16_t> plain = warpHalfWay(m, p, 1, 0, vscale, false);
        const std::vector<int16_t> warped = warpHalfWay(m, p, 1, 0, vscale, c.refine);
        int plainSteps = 0, steps = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                if (!c.noise || x < 8 || x >= 24 || !c.refine)
                {
                    EXPECT_EQ(warped[i], plain[i]) << "column " << x << " row " << y;
                    continue;
                }
                if (x > 8)
                {
                    plainSteps += std::abs(plain[i] - plain[i - 1]);
                    steps += std::abs(warped[i] - warped[i - 1]);
                }
            }
        if (c.noise && c.refine)
        {
            EXPECT_LT(3 * steps, plainSteps);
        }
        for (int y = 0; y < H; ++y)
        {
            Plane3 rm(W, 1), rp(W, 1);
            for (int x = 0; x < W; ++x)
            {
                const size_t i = size_t(y) * W + x;
                rm.pix[0][size_t(x)] = m.pix[0][i];
                rp.pix[0][size_t(x)] = p.pix[0][i];
                rm.bytes[size_t(x)] = rp.bytes[size_t(x)] = 1;
            }
            const std::vector<int16_t> row = warpHalfWay(rm, rp, 1, 0, vscale, c.refine);
            EXPECT_TRUE(std::equal(row.begin(), row.end(), warped.begin() + std::ptrdiff_t(y) * W))
                << "row " << y;
        }
    }
}
