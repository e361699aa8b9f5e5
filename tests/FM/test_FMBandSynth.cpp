// The synthesis of a band of an in-between frame: dense vectors from the
// node grid, the choice of a copy or a synthesis by time, the splatting of
// both vector fields with its hole filling, the layer assignment, and the
// warp and blend with its pixel-hole filling.

#include "FM_BandSynth.h"
#include "FM_Project.h"
#include "FM_Warp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Captures what the kernels print.
struct Printed
{
    Printed() { testing::internal::CaptureStdout(); }
    std::string text() { return testing::internal::GetCapturedStdout(); }
};

// Vector planes of one band with an origin relative to the output band.
struct Vectors
{
    int w, h, x, y;
    std::vector<int16_t> vh, vv;
    Vectors(int w_, int h_, int x_ = 0, int y_ = 0)
        : w(w_), h(h_), x(x_), y(y_), vh(size_t(w_) * h_), vv(size_t(w_) * h_)
    {
    }
    FM_VectorBand band() const { return {vh.data(), vv.data(), x, y, w, h}; }
    int16_t &h_(int c, int r) { return vh[size_t(r) * w + c]; }
    int16_t &v_(int c, int r) { return vv[size_t(r) * w + c]; }
};

// The carried vectors and byte plane of an output band.
struct Carried
{
    int w, h;
    std::vector<int16_t> vhm0, vvm0, vhp0, vvp0;
    std::vector<uint8_t> bytes;
    Carried(int w_, int h_, uint8_t fill = 1)
        : w(w_), h(h_), vhm0(size_t(w_) * h_), vvm0(size_t(w_) * h_), vhp0(size_t(w_) * h_),
          vvp0(size_t(w_) * h_), bytes(size_t(w_) * h_, fill)
    {
    }
    FM_CarriedBand band()
    {
        return {vhm0.data(), vvm0.data(), vhp0.data(), vvp0.data(), bytes.data(), w, h};
    }
};

// A source frame band of up to three channels.
struct Frame
{
    int w, h, channels;
    std::vector<int16_t> pix;
    std::vector<uint8_t> bytes;
    Frame(int w_, int h_, int ch, uint8_t layer = 1)
        : w(w_), h(h_), channels(ch), pix(size_t(w_) * h_ * ch), bytes(size_t(w_) * h_, layer)
    {
    }
    int16_t &at(int c, int x, int y) { return pix[(size_t(c) * h + y) * w + x]; }
    FM_PixelBand band(int dx = 0, int dy = 0)
    {
        FM_PixelBand b;
        for (int c = 0; c < channels; ++c)
            b.planes[c] = pix.data() + size_t(c) * w * h;
        b.bytes = bytes.data();
        b.w = w;
        b.h = h;
        b.dx = dx;
        b.dy = dy;
        return b;
    }
};

struct Output
{
    int w, h, channels;
    std::vector<int16_t> pix;
    Output(int w_, int h_, int ch) : w(w_), h(h_), channels(ch), pix(size_t(w_) * h_ * ch, -7) {}
    int16_t at(int c, int x, int y) const { return pix[(size_t(c) * h + y) * w + x]; }
    FM_OutputBand band(uint8_t *bytes)
    {
        FM_OutputBand b;
        for (int c = 0; c < channels; ++c)
            b.planes[c] = pix.data() + size_t(c) * w * h;
        b.bytes = bytes;
        b.w = w;
        b.h = h;
        return b;
    }
};

FM_BlendTimes
timesAt(float t)
{
    FM_BlendTimes times;
    times.dtc = (1.0f - t) - 0.5f;
    return times;
}

TEST(FMBandSynth, TimeChoosesCopyOrSynthesis)
{
    struct Case
    {
        int mode;
        float t;
        FM_BandSource expected;
    } cases[] = {
        {0, 0.0f, FM_COPY_EARLIER},   {0, 0.04f, FM_COPY_EARLIER}, {0, 0.05f, FM_SYNTHESISE},
        {0, 0.5f, FM_SYNTHESISE},     {0, 0.95f, FM_SYNTHESISE},   {0, 0.96f, FM_COPY_LATER},
        {0, 1.0f, FM_COPY_LATER},     {1, 0.5f, FM_SYNTHESISE},    {1, 0.04f, FM_COPY_EARLIER},
        {2, 0.06f, FM_COPY_EARLIER},  {2, 0.5f, FM_COPY_EARLIER},  {2, 0.5001f, FM_COPY_LATER},
        {2, 0.94f, FM_COPY_LATER},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FMbandSource(c.mode, c.t), c.expected) << "mode " << c.mode << " t " << c.t;
}

// The analysis pixel sizes and the vector scale, including the cap that
// keeps tiny motion from overflowing the 16-bit planes.
TEST(FMBandSynth, VectorScale)
{
    float hs = 0, vs = 0;
    // 13 / int(2 * 4 * 0.6 + 1.5) and 9 / int(2 * 3 * 0.5 + 1.5).
    FManalysisPixelSize(13, 9, 2, 5, 4, 0.6f, 0.5f, hs, vs);
    EXPECT_FLOAT_EQ(hs, 13.0f / 6.0f);
    EXPECT_FLOAT_EQ(vs, 9.0f / 4.0f);

    EXPECT_EQ(FMvectorScale(0, 0.0f, hs, vs, 2), 1.0f);
    EXPECT_EQ(FMvectorScale(1, 3.0f, hs, vs, 2), 1.0f);
    EXPECT_EQ(FMvectorScale(2, 3.0f, hs, vs, 2), 1.0f);
    EXPECT_FLOAT_EQ(FMvectorScale(0, 4.0f, 1.0f, 2.0f, 2), 16384.0f / 16.0f);
    // The longest vector 0.01 * 2 pixels would give 819200 units per pixel.
    EXPECT_EQ(FMvectorScale(0, 0.01f, 1.0f, 1.0f, 2), FM_MAX_VSCALE);
    EXPECT_EQ(FMbadCost(FM_MAX_VSCALE), 5 * 65536);
    EXPECT_EQ(FMbadCost(1.9f), 5);

    const float avh[] = {0.5f, -3.25f, 1.0f};
    const float avv[] = {2.0f, 0.0f, -1.0f};
    EXPECT_EQ(FMlargestNodeValue(avh, avv, 3), 3.25f);
}

// A 13 x 9 frame on a 5 x 4 node grid: analysis pixels of 13/6 by 9/4
// output pixels, so one uncovered row and column on every side.
struct NodeField
{
    static const int W = 13, H = 9, NH = 5, NV = 4, RHO = 2;
    float hs = 0, vs = 0;
    std::vector<float> avh, avv;
    NodeField() : avh(NH * NV), avv(NH * NV)
    {
        FManalysisPixelSize(W, H, RHO, NH, NV, 0.6f, 0.5f, hs, vs);
    }
    // A field linear in the node indices.
    void linear(float a, float b, float c, float d, float e, float f)
    {
        for (int j = 0; j < NV; ++j)
            for (int i = 0; i < NH; ++i)
            {
                avh[size_t(j) * NH + i] = a + b * float(i) + c * float(j);
                avv[size_t(j) * NH + i] = d + e * float(i) + f * float(j);
            }
    }
    void expand(const uint8_t *bytes, int16_t *oh, int16_t *ov, float vscale, int firstRow,
                int rows, int n) const
    {
        expandNodeVectors(bytes + size_t(firstRow) * W, avh.data(), avv.data(),
                          oh + size_t(firstRow) * W, ov + size_t(firstRow) * W, vscale, RHO, NH,
                          NV, W, H, hs, vs, 0, firstRow, W, rows, n);
    }
};

TEST(FMBandSynth, ExpandReproducesLinearFieldAndRepeatsEdges)
{
    NodeField g;
    g.linear(0.5f, 0.25f, -0.5f, -1.0f, 0.125f, 0.75f);
    const float vscale = 100.0f;
    const int W = NodeField::W, H = NodeField::H;
    std::vector<uint8_t> bytes(W * H, 1);
    std::vector<int16_t> oh(W * H), ov(W * H);
    g.expand(bytes.data(), oh.data(), ov.data(), vscale, 0, H, 1);

    const double dx = (W - g.hs) / (NodeField::NH - 1), dy = (H - g.vs) / (NodeField::NV - 1);
    const double ox = g.hs * 0.5 - 0.5, oy = g.vs * 0.5 - 0.5;
    const double su = g.hs * NodeField::RHO * vscale, sv = g.vs * NodeField::RHO * vscale;
    for (int y = 1; y < H - 1; ++y)
        for (int x = 1; x < W - 1; ++x)
        {
            const double fx = (x - ox) / dx, fy = (y - oy) / dy;
            // Rounded as int(v + 0.5), truncating toward zero.
            const double h = std::trunc((0.5 + 0.25 * fx - 0.5 * fy) * su + 0.5);
            const double v = std::trunc((-1.0 + 0.125 * fx + 0.75 * fy) * sv + 0.5);
            EXPECT_NEAR(oh[y * W + x], h, 1.0) << x << "," << y;
            EXPECT_NEAR(ov[y * W + x], v, 1.0) << x << "," << y;
        }
    // The uncovered border repeats the nearest covered pixel.
    auto clampi = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            if (x >= 1 && x < W - 1 && y >= 1 && y < H - 1)
                continue;
            const int s = clampi(y, 1, H - 2) * W + clampi(x, 1, W - 2);
            EXPECT_EQ(oh[y * W + x], oh[s]) << x << "," << y;
            EXPECT_EQ(ov[y * W + x], ov[s]) << x << "," << y;
        }

    // Rows expanded in two parts (as consecutive bands do) give the same.
    std::vector<int16_t> ph(W * H), pv(W * H);
    g.expand(bytes.data(), ph.data(), pv.data(), vscale, 0, 4, 1);
    g.expand(bytes.data(), ph.data(), pv.data(), vscale, 4, H - 4, 1);
    EXPECT_EQ(ph, oh);
    EXPECT_EQ(pv, ov);
}

TEST(FMBandSynth, ExpandWritesOnlyItsLayer)
{
    NodeField g;
    g.linear(1.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
    const int W = NodeField::W, H = NodeField::H;
    std::vector<uint8_t> bytes(W * H, 1);
    // A layer-2 block inside, one at the corner (which repetition would
    // otherwise write) and a pixel flagged as a boundary zone: the whole
    // byte must equal the layer.
    for (int y = 3; y < 6; ++y)
        for (int x = 4; x < 8; ++x)
            bytes[y * W + x] = 2;
    bytes[0] = 2;
    bytes[2 * W + 2] = 1 | 128;
    std::vector<int16_t> oh(W * H, 12345), ov(W * H, -12345);
    g.expand(bytes.data(), oh.data(), ov.data(), 10.0f, 0, H, 1);
    for (int o = 0; o < W * H; ++o)
    {
        if (bytes[o] == 1)
        {
            EXPECT_EQ(oh[o], int(1.0f * g.hs * 2 * 10.0f + 0.5f)) << o;
            EXPECT_EQ(ov[o], int(2.0f * g.vs * 2 * 10.0f + 0.5f)) << o;
        }
        else
        {
            EXPECT_EQ(oh[o], 12345) << o;
            EXPECT_EQ(ov[o], -12345) << o;
        }
    }
    // Zero node vectors: a scale of 1 and zero vectors everywhere.
    g.linear(0, 0, 0, 0, 0, 0);
    const float vscale = FMvectorScale(0, FMlargestNodeValue(g.avh.data(), g.avv.data(),
                                                                g.avh.size()),
                                       g.hs, g.vs, NodeField::RHO);
    EXPECT_EQ(vscale, 1.0f);
    std::fill(bytes.begin(), bytes.end(), 1);
    g.expand(bytes.data(), oh.data(), ov.data(), vscale, 0, H, 1);
    for (int o = 0; o < W * H; ++o)
        ASSERT_TRUE(oh[o] == 0 && ov[o] == 0) << o;
}

// With an analysis pixel equal to the output pixel the grid covers the
// frame from column 0 and no margin is filled.
TEST(FMBandSynth, ExpandWithoutMargins)
{
    const int W = 5, H = 4;
    const float avh[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    const float avv[20] = {};
    std::vector<uint8_t> bytes(W * H, 1);
    std::vector<int16_t> oh(W * H, 99), ov(W * H, 99);
    expandNodeVectors(bytes.data(), avh, avv, oh.data(), ov.data(), 1.0f, 1, 5, 4, W, H, 1.0f,
                      1.0f, 0, 0, W, H, 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            EXPECT_EQ(oh[y * W + x], x);
            EXPECT_EQ(ov[y * W + x], 0);
        }
}

// Analysis pixels of 4.25 by 4.67 output pixels leave margins of two
// columns and two rows: every pixel there repeats the nearest covered one.
TEST(FMBandSynth, ExpandRepeatsWideMargins)
{
    const int W = 17, H = 14, NH = 5, NV = 5;
    float hs = 0, vs = 0;
    FManalysisPixelSize(W, H, 1, NH, NV, 0.7f, 0.6f, hs, vs);
    ASSERT_FLOAT_EQ(hs, 17.0f / 4.0f);
    ASSERT_FLOAT_EQ(vs, 14.0f / 3.0f);
    std::vector<float> avh(NH * NV), avv(NH * NV);
    for (int k = 0; k < NH * NV; ++k)
    {
        avh[k] = float(k % NH) * 0.5f - float(k / NH) * 0.25f;
        avv[k] = float(k / NH) * 0.75f + float(k % NH) * 0.125f;
    }
    std::vector<uint8_t> bytes(W * H, 1);
    std::vector<int16_t> oh(W * H, 777), ov(W * H, 777);
    expandNodeVectors(bytes.data(), avh.data(), avv.data(), oh.data(), ov.data(), 50.0f, 1, NH, NV,
                      W, H, hs, vs, 0, 0, W, H, 1);
    auto clampi = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    // Covered: columns 2 .. 14 and rows 2 .. 11.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const int s = clampi(y, 2, H - 3) * W + clampi(x, 2, W - 3);
            EXPECT_NE(oh[s], 777);
            EXPECT_EQ(oh[y * W + x], oh[s]) << x << "," << y;
            EXPECT_EQ(ov[y * W + x], ov[s]) << x << "," << y;
        }
}

// Pass M on one 12-pixel row at t = 0.5, vscale 1: which earlier-frame
// vector is carried to pixel 4.
TEST(FMBandSynth, SplatKeepsLowerCostFirstOnTiesAndLeavingVectorsOverwrite)
{
    struct Case
    {
        const char *what;
        int16_t u3, u10; // earlier vectors of pixels 3 and 10 (both land on 4)
        int16_t laterAt5, laterAt4; // later vectors where their full steps end
        int16_t expected;
    } cases[] = {
        // Pixel 3 (U 2) ends at 5, pixel 4 (U 0) ends at 4, both land on 4.
        {"first cheaper", 2, 0, 2, 7, 2},
        {"second cheaper", 2, 0, 9, 0, 0},
        {"tie keeps first", 2, 0, 3, 1, 2},
        // Pixel 10 with U -13 lands on 4 and ends at -2, outside the later
        // band: it replaces even a vector of cost 0.
        {"leaving overwrites", 2, -13, 2, 7, -13},
    };
    for (const Case &c : cases)
    {
        const int W = 12;
        Vectors m(W, 1), p(W, 1);
        // Every other earlier pixel moves out of the band.
        for (int k = 0; k < W; ++k)
            m.h_(k, 0) = 100;
        m.h_(3, 0) = c.u3;
        m.h_(4, 0) = 0;
        m.h_(10, 0) = c.u10 ? c.u10 : 100;
        p.h_(5, 0) = c.laterAt5;
        p.h_(4, 0) = c.laterAt4;
        Carried out(W, 1);
        FM_ProjectWork work;
        Printed printed;
        projectVectors(m.band(), p.band(), 1.0f, out.band(), 0.5f, work);
        printed.text();
        EXPECT_EQ(out.vhm0[4], c.expected) << c.what;
        EXPECT_TRUE(out.bytes[4] & FM_HAS_EARLIER) << c.what;
    }
}

TEST(FMBandSynth, ZeroMotionCarriesBothVectorsWithoutHoles)
{
    const int W = 6, H = 4;
    Vectors m(W, H), p(W, H);
    Carried out(W, H);
    FM_ProjectWork work;
    Printed printed;
    projectVectors(m.band(), p.band(), 1.0f, out.band(), 0.5f, work);
    EXPECT_EQ(printed.text(), "");
    for (uint8_t b : out.bytes)
        EXPECT_EQ(b, 1 | FM_HAS_EARLIER | FM_HAS_LATER);
}

// The centre of a 3 x 3 band gets no earlier-frame vector (its own leaves
// the band); its eight neighbours stay in place at t = 0.1.
TEST(FMBandSynth, VectorHoleTakesTruncatedMeanOfNeighbours)
{
    Vectors m(3, 3), p(3, 3);
    const int16_t us[9] = {-7, -3, 1, 4, 0, -9, -2, 3, 0};
    const int16_t vs[9] = {2, 4, -1, 3, 0, 1, 4, 2, 2};
    for (int i = 0; i < 9; ++i)
    {
        m.vh[i] = us[i];
        m.vv[i] = vs[i];
    }
    m.vh[4] = 100; // the centre lands outside
    Carried out(3, 3);
    FM_ProjectWork work;
    Printed printed;
    projectVectors(m.band(), p.band(), 1.0f, out.band(), 0.1f, work);
    EXPECT_EQ(printed.text(), "");
    // Sums -13 and 17 over eight neighbours: truncated toward zero.
    EXPECT_EQ(out.vhm0[4], -1);
    EXPECT_EQ(out.vvm0[4], 2);
    for (uint8_t b : out.bytes)
        EXPECT_EQ(b, 1 | FM_HAS_EARLIER | FM_HAS_LATER);
}

TEST(FMBandSynth, BandWithoutEarlierVectorsPrintsItsHoles)
{
    const int W = 4, H = 3;
    Vectors m(W, H), p(W, H);
    std::fill(m.vh.begin(), m.vh.end(), int16_t(100)); // all land outside
    Carried out(W, H);
    FM_ProjectWork work;
    Printed printed;
    projectVectors(m.band(), p.band(), 1.0f, out.band(), 0.5f, work);
    EXPECT_EQ(printed.text(), "\nholes1 = 12\n");
    for (uint8_t b : out.bytes)
        EXPECT_EQ(b & (FM_HAS_EARLIER | FM_HAS_LATER), FM_HAS_LATER);
}

// Pixels of another layer are not projected into, and a hole is filled
// only from inside the band.
TEST(FMBandSynth, SplatSkipsOtherLayers)
{
    const int W = 5, H = 1;
    Vectors m(W, H), p(W, H);
    Carried out(W, H);
    out.bytes[2] = 2;
    out.vhm0[2] = 55;
    FM_ProjectWork work;
    Printed printed;
    projectVectors(m.band(), p.band(), 1.0f, out.band(), 0.5f, work);
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(out.bytes[2], 2);
    EXPECT_EQ(out.vhm0[2], 55);
}

TEST(FMBandSynth, AssignLayer)
{
    struct Case
    {
        const char *what;
        int n;
        uint8_t earlier, later; // layers of the two frame bands
        int laterWidth;         // later band columns, from 5 left of the pixel
        float t;
        uint8_t expected;
    } cases[] = {
        {"layer 1 pass", 1, 2, 2, 11, 0.5f, 1 | 96},
        {"both see layer 2", 2, 2, 2, 11, 0.5f, 2 | 96},
        {"both lower", 2, 1, 1, 11, 0.5f, 1 | 96},
        {"disagree on every offset", 2, 2, 1, 11, 0.01f, 1 | 96},
        // Only the outermost ring (dx = 5) leaves the later band.
        {"outermost ring decides", 2, 2, 1, 10, 0.01f, 2 | 96},
        {"later outside, earlier 2", 3, 3, 1, 0, 0.5f, 3 | 96},
    };
    for (const Case &c : cases)
    {
        Frame m(21, 21, 1, c.earlier);
        Frame p(std::max(c.laterWidth, 1), 21, 1, c.later);
        Carried out(1, 1, 1 | 96);
        const FM_LayerBand lm = {m.bytes.data(), -10, -10, 21, 21};
        const FM_LayerBand lp = {p.bytes.data(), c.laterWidth ? -5 : 50, -10,
                                 std::max(c.laterWidth, 1), 21};
        assignLayer(lm, lp, out.band(), 1.0f, c.t, c.n);
        EXPECT_EQ(out.bytes[0], c.expected) << c.what;
    }
}

// Warp of 3-channel frames at t = 0.5 with zero vectors: the mean rounded
// to the nearest code (the later frame lies beyond the film log codes, so
// nothing is mixed in linear light).
TEST(FMBandSynth, WarpBlendsByTime)
{
    const int W = 5, H = 3, C = 3;
    Frame m(W, H, C), p(W, H, C);
    for (int c = 0; c < C; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                m.at(c, x, y) = int16_t(1000 * c + 37 * x + 11 * y + 1);
                p.at(c, x, y) = int16_t(3000 + 500 * c - 29 * x + 7 * y);
            }
    Carried vec(W, H);
    Output out(W, H, C);
    FM_WarpWork work;
    for (float t : {0.5f, 0.25f})
    {
        const FM_BlendTimes times = timesAt(t);
        std::fill(vec.bytes.begin(), vec.bytes.end(), 1);
        EXPECT_EQ(warpAndBlend(times, vec.band(), 1.0f, m.band(), p.band(), out.band(vec.bytes.data()),
                               C, 2, 1, nullptr, work),
                  0);
        for (int c = 0; c < C; ++c)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                {
                    const double a = m.at(c, x, y), b = p.at(c, x, y);
                    if (t == 0.5f)
                    {
                        EXPECT_EQ(out.at(c, x, y), int(a + b + 1) / 2) << c << x << y;
                    }
                    else
                    {
                        EXPECT_NEAR(out.at(c, x, y), 0.75 * a + 0.25 * b, 1.0);
                    }
                }
    }
}

// Vectors of two pixels at t = 0.5 put both fetch positions on pixels;
// half-pixel vectors mix two; positions beyond the band clamp to its edge.
TEST(FMBandSynth, WarpSamplesAlongVectors)
{
    const int W = 6, H = 2;
    Frame m(W, H, 1), p(W, H, 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            m.at(0, x, y) = int16_t(100 * x + 1000);
            p.at(0, x, y) = int16_t(100 * x + 3000 + 10 * y);
        }
    auto clampi = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    struct Case
    {
        int16_t u;
        float vscale;
    } cases[] = {{2, 1.0f}, {256, 128.0f}, {1, 1.0f}, {-3, 1.0f}, {12, 1.0f}};
    for (const Case &c : cases)
    {
        Carried vec(W, H);
        std::fill(vec.vhm0.begin(), vec.vhm0.end(), c.u);
        std::fill(vec.vhp0.begin(), vec.vhp0.end(), c.u);
        Output out(W, H, 1);
        FM_WarpWork work;
        warpAndBlend(timesAt(0.5f), vec.band(), c.vscale, m.band(), p.band(),
                     out.band(vec.bytes.data()), 1, 2, 1, nullptr, work);
        const double shift = 0.5 * c.u / c.vscale;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                // Plain bilinear along x with the edge clamp of the warp.
                auto sample = [&](Frame &f, double X) {
                    if (X <= 0)
                        return double(f.at(0, 0, y));
                    if (X >= W - 1)
                        return double(f.at(0, W - 1, y));
                    const int b = int(X);
                    const double fr = X - b;
                    return (1 - fr) * f.at(0, b, y) + fr * f.at(0, clampi(b + 1, 0, W - 1), y);
                };
                const double expected = 0.5 * sample(m, x - shift) + 0.5 * sample(p, x + shift);
                EXPECT_NEAR(out.at(0, x, y), expected, 1.0) << "u " << c.u << " x " << x;
                if (shift == std::floor(shift))
                {
                    EXPECT_EQ(out.at(0, x, y), int(expected)) << "u " << c.u << " x " << x;
                }
            }
    }
}

TEST(FMBandSynth, WarpCapsAt16000)
{
    struct Case
    {
        int16_t a, b, expected;
    } cases[] = {{20000, 20000, 16000}, {20000, 12000, 16000}, {16001, 15999, 16000},
                 {16002, 15996, 15999}, {32767, -32768, 0}};
    for (const Case &c : cases)
    {
        Frame m(2, 2, 1), p(2, 2, 1);
        std::fill(m.pix.begin(), m.pix.end(), c.a);
        std::fill(p.pix.begin(), p.pix.end(), c.b);
        Carried vec(2, 2);
        Output out(2, 2, 1);
        FM_WarpWork work;
        warpAndBlend(timesAt(0.5f), vec.band(), 1.0f, m.band(), p.band(),
                     out.band(vec.bytes.data()), 1, 2, 1, nullptr, work);
        for (int16_t v : out.pix)
            EXPECT_EQ(v, c.expected) << c.a << " " << c.b;
    }
}

// At t = 0.95 a pixel whose later-frame taps all lie in another layer keeps
// only 0.05 of weight: it becomes a hole, filled from its own layer.
TEST(FMBandSynth, WarpHoleFromOtherLayerTaps)
{
    const int W = 5, H = 3, C = 2;
    Frame m(W, H, C), p(W, H, C);
    for (int c = 0; c < C; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                m.at(c, x, y) = int16_t(x == 2 ? 9000 : 100 * x + c);
                p.at(c, x, y) = int16_t(x == 2 ? 9000 : 100 * x + c);
            }
    for (int y = 0; y < H; ++y)
        p.bytes[y * W + 2] = 2;
    Carried vec(W, H);
    Output out(W, H, C);
    FM_WarpWork work;
    EXPECT_EQ(warpAndBlend(timesAt(0.95f), vec.band(), 1.0f, m.band(), p.band(),
                           out.band(vec.bytes.data()), C, 2, 1, nullptr, work),
              0);
    for (int c = 0; c < C; ++c)
        for (int y = 0; y < H; ++y)
        {
            EXPECT_NEAR(out.at(c, 1, y), 100 + c, 1);
            EXPECT_NEAR(out.at(c, 3, y), 300 + c, 1);
            // The truncated mean of its neighbours in columns 1 and 3.
            EXPECT_EQ(out.at(c, 2, y), int(float(out.at(c, 1, y) + out.at(c, 3, y)) / 2.0f))
                << c << "," << y;
        }
    for (uint8_t b : vec.bytes)
        EXPECT_EQ(b, 1);
}

// Two layers with borders of 1: the pixels on both sides of the boundary
// are never sampled, and the output pixels that needed them are filled from
// their own layer.
TEST(FMBandSynth, WarpKeepsLayersApart)
{
    const int W = 8, H = 3;
    Frame m(W, H, 1), p(W, H, 1);
    Carried vec(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const uint8_t layer = x < 4 ? 1 : 2;
            m.bytes[y * W + x] = p.bytes[y * W + x] = vec.bytes[y * W + x] = layer;
            m.at(0, x, y) = p.at(0, x, y) = int16_t(layer == 1 ? 500 : 7000);
        }
    // Boundary pixels hold values that must never appear.
    for (int y = 0; y < H; ++y)
        for (int x : {3, 4})
            m.at(0, x, y) = p.at(0, x, y) = 30000;
    Output out(W, H, 1);
    FM_WarpWork work;
    const int borders[3] = {1, 1, 1};
    EXPECT_EQ(warpAndBlend(timesAt(0.5f), vec.band(), 1.0f, m.band(), p.band(),
                           out.band(vec.bytes.data()), 1, 2, 2, borders, work),
              0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            EXPECT_EQ(out.at(0, x, y), x < 4 ? 500 : 7000) << x << "," << y;
            const bool zone = x == 3 || x == 4;
            EXPECT_EQ(bool(m.bytes[y * W + x] & 128), zone) << x;
            EXPECT_EQ(bool(p.bytes[y * W + x] & 128), zone) << x;
        }
}

TEST(FMBandSynth, AllHoleBandPrintsAndStaysZero)
{
    const int W = 4, H = 3, C = 3;
    Frame m(W, H, C, 2), p(W, H, C, 2);
    std::fill(m.pix.begin(), m.pix.end(), int16_t(800));
    std::fill(p.pix.begin(), p.pix.end(), int16_t(900));
    Carried vec(W, H);
    Output out(W, H, C);
    FM_WarpWork work;
    Printed printed;
    EXPECT_EQ(warpAndBlend(timesAt(0.5f), vec.band(), 1.0f, m.band(), p.band(),
                           out.band(vec.bytes.data()), C, 2, 1, nullptr, work),
              1);
    EXPECT_EQ(printed.text(), " fHoles = 12;");
    for (int16_t v : out.pix)
        EXPECT_EQ(v, 0);
}

// One band of a frame synthesised through the whole chain: the node grid
// expanded into both frames' dense planes, then FMsynthesiseBand. The
// output band is rows [top, top + rows) of a W x H frame; both frame bands
// extend it by margin rows on each side, clamped to the frame.
struct Chain
{
    int W, H, C, top, rows, first, extended;
    int nh, nv, rho = 1;
    float hs = 0, vs = 0, vscale = 1;
    std::vector<float> avh, avv; // one layer, both frames
    Frame m, p;
    Vectors vm, vp;
    Carried carried;
    Output out;
    FM_BlendTimes times;
    FM_BandWork work;

    Chain(int w, int h, int c, int top_, int rows_, int margin, int nh_, int nv_)
        : W(w), H(h), C(c), top(top_), rows(rows_), first(std::max(top_ - margin, 0)),
          extended(std::min(top_ + rows_ + margin, h) - first), nh(nh_), nv(nv_),
          avh(size_t(nh_) * nv_), avv(size_t(nh_) * nv_), m(w, extended, c), p(w, extended, c),
          vm(w, extended, 0, first - top), vp(w, extended, 0, first - top), carried(w, rows_),
          out(w, rows_, c)
    {
        FManalysisPixelSize(W, H, rho, nh, nv, 1.0f, 1.0f, hs, vs);
    }
    template <typename F, typename G>
    void frames(F earlier, G later)
    {
        for (int ch = 0; ch < C; ++ch)
            for (int y = 0; y < extended; ++y)
                for (int x = 0; x < W; ++x)
                {
                    m.at(ch, x, y) = int16_t(earlier(ch, x, first + y));
                    p.at(ch, x, y) = int16_t(later(ch, x, first + y));
                }
    }
    void motion(float u, float v)
    {
        std::fill(avh.begin(), avh.end(), u);
        std::fill(avv.begin(), avv.end(), v);
    }
    int run(float t, int mode = 0)
    {
        vscale = FMvectorScale(mode, FMlargestNodeValue(avh.data(), avv.data(), avh.size()), hs,
                               vs, rho);
        if (mode == 0)
        {
            expandNodeVectors(m.bytes.data(), avh.data(), avv.data(), vm.vh.data(), vm.vv.data(),
                              vscale, rho, nh, nv, W, H, hs, vs, 0, first, W, extended, 1);
            expandNodeVectors(p.bytes.data(), avh.data(), avv.data(), vp.vh.data(), vp.vv.data(),
                              vscale, rho, nh, nv, W, H, hs, vs, 0, first, W, extended, 1);
        }
        FM_BandPlanes b;
        b.mode = mode;
        b.channels = C;
        b.rho = rho;
        b.vscale = vscale;
        b.m = m.band(0, top - first);
        b.p = p.band(0, top - first);
        b.vm = vm.band();
        b.vp = vp.band();
        b.carried = carried.band();
        b.out = out.band(carried.bytes.data());
        b.times = &times;
        return FMsynthesiseBand(b, t, work);
    }
};

TEST(FMBandSynth, NearEitherFrameTheBandIsCopied)
{
    for (int mode : {0, 1, 2})
        for (float t : {0.0f, 0.04f, 0.96f, 1.0f, 0.3f, 0.7f})
        {
            if (mode != 2 && (t == 0.3f || t == 0.7f))
                continue;
            Chain ch(7, 12, 3, 4, 5, 3, 4, 4);
            ch.frames([](int c, int x, int y) { return 1000 * c + 50 * x + y; },
                      [](int c, int x, int y) { return 9000 - 1000 * c - 40 * x + 3 * y; });
            ch.motion(1.5f, -0.5f);
            EXPECT_EQ(ch.run(t, mode), 0);
            const bool earlier = t < 0.5f;
            for (int c = 0; c < 3; ++c)
                for (int y = 0; y < ch.rows; ++y)
                    for (int x = 0; x < ch.W; ++x)
                    {
                        const int fy = ch.top + y;
                        const int expected = earlier ? 1000 * c + 50 * x + fy
                                                     : 9000 - 1000 * c - 40 * x + 3 * fy;
                        ASSERT_EQ(ch.out.at(c, x, y), expected) << mode << " " << t;
                    }
            for (uint8_t b : ch.carried.bytes)
                ASSERT_EQ(b, 1);
        }
}

// A texture moving 2 pixels to the right: at t = 0.5 the synthesised band
// is the texture moved by 1, away from the frame's left and right edges,
// and far closer to it than the average of the two frames.
TEST(FMBandSynth, TranslatingTextureAtHalfTime)
{
    auto texture = [](int c, double x, int y) {
        return 2000.0 + 300.0 * c + 800.0 * std::sin(0.9 * x) + 500.0 * std::cos(0.7 * y + 0.3 * x);
    };
    Chain ch(40, 24, 3, 8, 8, 4, 11, 7);
    ch.frames([&](int c, int x, int y) { return int(texture(c, x, y)); },
              [&](int c, int x, int y) { return int(texture(c, x - 2, y)); });
    // 2 pixels in units of rho = 1, over analysis pixels of 40/11 by 24/7.
    ch.motion(2.0f / ch.hs, 0.0f);
    Printed printed;
    EXPECT_EQ(ch.run(0.5f), 0);
    EXPECT_EQ(printed.text(), "");
    double errSynth = 0, errMean = 0;
    int n = 0;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < ch.rows; ++y)
            for (int x = 3; x < ch.W - 3; ++x)
            {
                const int fy = ch.top + y;
                const double truth = int(texture(c, x - 1, fy));
                const double mean =
                    int((int(texture(c, x, fy)) + int(texture(c, x - 2, fy))) / 2);
                EXPECT_NEAR(ch.out.at(c, x, y), truth, 2.0) << c << " " << x << " " << y;
                errSynth += std::pow(ch.out.at(c, x, y) - truth, 2);
                errMean += std::pow(mean - truth, 2);
                ++n;
            }
    EXPECT_LT(errSynth * 100, errMean);
}

// Motion of a hundredth of a pixel: the scale stops at its cap, so neither
// vectors nor costs wrap, and the band is within one level of the band made
// without motion.
TEST(FMBandSynth, TinyMotionDoesNotWrap)
{
    auto texture = [](int c, int x, int y) {
        return int(1500 + 200 * c + 60 * std::sin(0.8 * x) + 25 * y);
    };
    Chain moving(16, 10, 3, 0, 10, 0, 5, 4);
    moving.frames(texture, texture);
    for (size_t k = 0; k < moving.avh.size(); ++k)
    {
        moving.avh[k] = (k % 2 ? 0.01f : -0.01f) / moving.hs;
        moving.avv[k] = (k % 3 ? 0.007f : -0.01f) / moving.vs;
    }
    Chain still(16, 10, 3, 0, 10, 0, 5, 4);
    still.frames(texture, texture);
    still.motion(0, 0);
    Printed printed;
    EXPECT_EQ(moving.run(0.5f), 0);
    EXPECT_EQ(still.run(0.5f), 0);
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(moving.vscale, FM_MAX_VSCALE);
    EXPECT_EQ(still.vscale, 1.0f);
    EXPECT_GT(FMbadCost(moving.vscale), 0);
    for (size_t o = 0; o < moving.vm.vh.size(); ++o)
        ASSERT_LE(std::abs(moving.vm.vh[o]), 700) << o;
    for (size_t o = 0; o < moving.out.pix.size(); ++o)
        ASSERT_NEAR(moving.out.pix[o], still.out.pix[o], 1) << o;
}
} // namespace
