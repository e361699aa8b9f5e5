// Whole retimes along motion vectors: 16-bit log sources of three
// channels, vector files of a known motion, every interval executed, the
// written frames compared with frames computed plainly here.

#include "FMTestSupport.h"

#include "FC_Curve.h"
#include "FM_Interp.h"
#include "FM_VectorFile.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace fmtest;

namespace
{
typedef std::unique_ptr<FM_Interp, OpRelease> InterpPtr;
typedef std::function<int(int frame, int x, int y, int c)> Source;

FC_Curve
line(float a, float ta, float b, float tb)
{
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(ta), UT_Frame(a), FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(tb), UT_Frame(b), FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

std::string
numbered(const std::string &stem, int n, const char *ext)
{
    char name[64];
    snprintf(name, sizeof(name), "%s.%04d.%s", stem.c_str(), n, ext);
    return name;
}

// A smooth texture moving (mx, my) pixels per frame, within log codes.
double
texture(double x, double y, int c)
{
    return 500 + 60 * c + 250 * std::sin(0.45 * x + 0.8 * c) * std::cos(0.35 * y) +
           120 * std::cos(0.2 * (x + y));
}

// The 16-bit samples of a written 16-bit "cdi" frame, top row first, pixel
// by pixel; empty when the file is not one.
std::vector<uint16_t>
readFrame(const std::string &path, int width, int height, int channels)
{
    const std::string bytes = readFile(path);
    const size_t n = size_t(width) * size_t(height) * size_t(channels);
    if (bytes.size() != 24 + 2 * n || bytes.compare(0, 4, "VCDI") != 0 || bytes[7] != 16)
        return {};
    std::vector<uint16_t> out(n);
    memcpy(out.data(), bytes.data() + 24, 2 * n);
    return out;
}

class FMRetime : public Fixture
{
protected:
    // The smallest frames the vector files' 9 x 9 node grid fits.
    static const int C = 3;
    int W = 0, H = 0;

    void writeSources(int first, int last, const Source &s)
    {
        for (int f = first; f <= last; ++f)
            writeRawLog(path(numbered("src", f, "raw")), W, H, C,
                        [&](int x, int y, int c) { return s(f, x, y, c); });
    }
    // Vector files for first .. last - 1 holding the same motion of (mx,
    // my) pixels at every node of both frames.
    void writeVectors(int first, int last, float mx, float my)
    {
        AnalysisPtr a(new FM_Analysis);
        a->setVectorPath(path("vec.$F4.cimf").c_str(), theFM);
        ASSERT_EQ(layOut(*a, W, H), 0);
        FM_Engine &e = a->engine();
        const float u = mx / float(e.rho), v = my / float(e.rho);
        for (int s = 0; s < 2; ++s)
        {
            FM_ArsData &r = a->state().arsd[size_t(s)];
            for (size_t k = 1; k < e.nnd; ++k)
            {
                r.avh[k] = u;
                r.avv[k] = v;
            }
        }
        e.minH = e.maxH = u;
        e.minV = e.maxV = v;
        for (int f = first; f < last; ++f)
        {
            a->state().imgd[0].vectorPath = path(numbered("vec", f, "cimf")).c_str();
            ASSERT_EQ(writeVectorFile(*a, 0, 1), 0);
        }
    }
    InterpPtr makeInterp(int first, int last, const FC_Curve &curve, int n0, int n1, int bands,
                         float apertureIn = 0, float apertureOut = 0)
    {
        InterpPtr op(new FM_Interp);
        op->setMotionBlur(apertureOut > 0, apertureIn, apertureOut);
        op->setInterpMode(0);
        op->setSource(first, last, path("src.$F4.raw").c_str(), theFM, "", "");
        op->setVectorPath(path("vec.$F4.cimf").c_str(), theFM);
        std::vector<FM_RetimePair> pairs;
        for (int n = n0; n <= n1; ++n)
        {
            UT_Value v(0.0f);
            curve.evaluate(v, UT_Frame(float(n)));
            pairs.push_back({n, v.getFloat()});
        }
        op->setRetimeCurve(pairs, &curve);
        op->setOutput(path("out.$F4.cdi").c_str(), theFM, "cdi");
        op->setBandCount(bands);
        return op;
    }
    // Runs every interval; true when all succeeded. What was printed goes
    // to printed.
    bool runAll(FM_Interp &op, int first, int last, std::string &printed)
    {
        bool ok = true;
        testing::internal::CaptureStdout();
        for (int u = first; u < last; ++u)
            ok = op.execute(nullptr, {}) && ok;
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    std::vector<uint16_t> frame(int n) { return readFrame(path(numbered("out", n, "cdi")), W, H, C); }
};

TEST_F(FMRetime, IdentityCurveAndFlatFrames)
{
    W = 64;
    H = 48;
    // The identity curve copies every source, whatever the motion.
    const Source moving = [](int f, int x, int y, int c) {
        return int(texture(x - 2.0 * f, y - 1.0 * f, c));
    };
    writeSources(1, 3, moving);
    writeVectors(1, 3, 2.0f, 1.0f);
    std::string printed;
    InterpPtr op = makeInterp(1, 3, line(0, 0, 10, 10), 1, 3, 2);
    ASSERT_TRUE(runAll(*op, 1, 3, printed));
    for (int n = 1; n <= 3; ++n)
    {
        const std::vector<uint16_t> out = frame(n);
        ASSERT_EQ(out.size(), size_t(W * H * C)) << n;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < C; ++c)
                    ASSERT_EQ(out[(size_t(y) * W + x) * C + c], moving(n, x, y, c)) << n;
    }

    // Flat frames 400 and 600 at times 1, 1.5 and 2: the middle frame holds
    // the mean of their light.
    writeSources(1, 2, [](int f, int, int, int) { return f == 1 ? 400 : 600; });
    writeVectors(1, 2, 0.0f, 0.0f);
    op = makeInterp(1, 2, line(1, 1, 3, 2), 1, 3, 2);
    ASSERT_TRUE(runAll(*op, 1, 2, printed));
    EXPECT_EQ(printed, "");
    const int expected[] = {400, int(std::lround(lightMix(400, 600))), 600};
    for (int n = 1; n <= 3; ++n)
    {
        const std::vector<uint16_t> out = frame(n);
        ASSERT_EQ(out.size(), size_t(W * H * C)) << n;
        for (uint16_t v : out)
            ASSERT_EQ(v, expected[n - 1]) << n;
    }
}

// Doubling the frame rate of a translating texture: the frames made along
// the vectors are far closer to the true middle frames than the average of
// their neighbours.
TEST_F(FMRetime, DoublingBeatsFrameAveraging)
{
    W = 64;
    H = 48;
    const double mx = 3.0, my = 1.0;
    writeSources(1, 3, [&](int f, int x, int y, int c) {
        return int(texture(x - mx * f, y - my * f, c));
    });
    writeVectors(1, 3, float(mx), float(my));
    std::string printed;
    InterpPtr op = makeInterp(1, 3, line(0, 0, 20, 10), 2, 6, 2); // s = n / 2
    ASSERT_TRUE(runAll(*op, 1, 3, printed));
    for (int n : {3, 5})
    {
        const double s = n / 2.0;
        const std::vector<uint16_t> out = frame(n);
        ASSERT_EQ(out.size(), size_t(W * H * C)) << n;
        double errSynth = 0, errMean = 0;
        for (int y = 3; y < H - 3; ++y)
            for (int x = 4; x < W - 4; ++x)
                for (int c = 0; c < C; ++c)
                {
                    const double truth = int(texture(x - mx * s, y - my * s, c));
                    const int a = int(texture(x - mx * std::floor(s), y - my * std::floor(s), c));
                    const int b = int(texture(x - mx * std::ceil(s), y - my * std::ceil(s), c));
                    errSynth += std::pow(out[(size_t(y) * W + x) * C + c] - truth, 2);
                    errMean += std::pow((a + b) / 2 - truth, 2);
                }
        const int count = (H - 6) * (W - 8) * C;
        const double psnrSynth = 10 * std::log10(1023.0 * 1023.0 * count / errSynth);
        const double psnrMean = 10 * std::log10(1023.0 * 1023.0 * count / errMean);
        EXPECT_GT(psnrSynth, psnrMean + 15) << "frame " << n;
    }
}

// The same frames on 1, 3 and 8 workers for one band count; with one band
// and with four the frames differ only next to the band edges.
TEST_F(FMRetime, WorkersAndBandEdges)
{
    W = 64;
    H = 48;
    writeSources(1, 2, [](int f, int x, int y, int c) {
        return int(texture(x - 2.0 * f, y - 1.5 * f, c));
    });
    writeVectors(1, 2, 2.0f, 1.5f);
    const FC_Curve curve = line(0, 0, 30, 10); // s = n / 3
    std::map<int, std::vector<uint16_t>> first;
    std::string printed;
    for (int workers : {1, 3, 8})
    {
        SCOPED_TRACE(workers);
        IM_Op::stop();
        IM_Op::start(workers);
        InterpPtr op = makeInterp(1, 2, curve, 4, 5, 4);
        ASSERT_TRUE(runAll(*op, 1, 2, printed));
        for (int n = 4; n <= 5; ++n)
        {
            const std::vector<uint16_t> out = frame(n);
            ASSERT_EQ(out.size(), size_t(W * H * C));
            if (workers == 1)
                first[n] = out;
            else
                EXPECT_EQ(out, first[n]) << "frame " << n;
        }
    }
    InterpPtr op = makeInterp(1, 2, curve, 4, 5, 1);
    ASSERT_TRUE(runAll(*op, 1, 2, printed));
    // Four bands of 12 rows: edges between rows 11|12, 23|24 and 35|36.
    for (int n = 4; n <= 5; ++n)
    {
        const std::vector<uint16_t> out = frame(n);
        ASSERT_EQ(out.size(), size_t(W * H * C));
        for (int y = 0; y < H; ++y)
        {
            bool nearEdge = false;
            for (int edge : {12, 24, 36})
                nearEdge = nearEdge || (y >= edge - 2 && y <= edge + 1);
            if (nearEdge)
                continue;
            for (int i = 0; i < W * C; ++i)
                EXPECT_EQ(out[size_t(y) * W * C + i], first[n][size_t(y) * W * C + i])
                    << "frame " << n << " row " << y;
        }
    }
}

// With motion blur the bands of a frame are synthesised one after the
// other in one slot, each taking over the dense vector rows it shares with
// the band before. A shutter of one narrow sample at the frame's own time
// gives the frame made without motion blur, where every band expands all
// its rows.
TEST_F(FMRetime, MotionBlurBandsTakeOverSharedRows)
{
    W = 64;
    H = 48;
    writeSources(1, 2, [](int f, int x, int y, int c) {
        return int(texture(x - 2.5 * f, y - 3.0 * f, c));
    });
    writeVectors(1, 2, 2.5f, 3.0f);
    const FC_Curve curve = line(0, 0, 40, 10); // s = n / 4
    std::string printed;
    InterpPtr op = makeInterp(1, 2, curve, 5, 7, 4);
    ASSERT_TRUE(runAll(*op, 1, 2, printed));
    std::map<int, std::vector<uint16_t>> plain;
    for (int n = 5; n <= 7; ++n)
        plain[n] = frame(n);
    const float narrow = 1.0f / 360.0f;
    op = makeInterp(1, 2, curve, 5, 7, 4, narrow, narrow);
    ASSERT_TRUE(runAll(*op, 1, 2, printed));
    for (int n = 5; n <= 7; ++n)
    {
        ASSERT_EQ(plain[n].size(), size_t(W * H * C));
        EXPECT_EQ(frame(n), plain[n]) << "frame " << n;
    }
}
// The interpolation keeps its frame images, band planes and source frames
// from interval to interval: a run over several intervals, each with a
// motion of its own, writes the frames that a fresh interpolation of each
// interval alone writes, on one band and on four.
TEST_F(FMRetime, IntervalsDoNotCarryOverIntoTheNext)
{
    W = 64;
    H = 48;
    const double motion[][2] = {{2.0, 1.0}, {-3.0, 2.5}, {1.5, -4.0}};
    // Positions that add up the motion of the intervals before.
    std::vector<double> px{0}, py{0};
    for (const auto &m : motion)
    {
        px.push_back(px.back() + m[0]);
        py.push_back(py.back() + m[1]);
    }
    writeSources(1, 4, [&](int f, int x, int y, int c) {
        return int(texture(x - px[size_t(f - 1)], y - py[size_t(f - 1)], c)) + 7 * f;
    });
    for (int u = 1; u <= 3; ++u)
        writeVectors(u, u + 1, float(motion[u - 1][0]), float(motion[u - 1][1]));
    const FC_Curve curve = line(0, 0, 40, 20); // s = n / 2
    std::string printed;
    for (int bands : {4, 1})
    {
        SCOPED_TRACE(bands);
        std::map<int, std::vector<uint16_t>> alone;
        for (int u = 1; u <= 3; ++u)
        {
            InterpPtr op = makeInterp(u, u + 1, curve, 2 * u, 2 * u + 2, bands);
            ASSERT_TRUE(runAll(*op, u, u + 1, printed));
            for (int n = 2 * u; n <= 2 * u + 2; ++n)
                alone[n] = frame(n);
        }
        InterpPtr op = makeInterp(1, 4, curve, 2, 8, bands);
        ASSERT_TRUE(runAll(*op, 1, 4, printed));
        for (int n = 2; n <= 8; ++n)
        {
            ASSERT_EQ(alone[n].size(), size_t(W * H * C)) << "frame " << n;
            EXPECT_EQ(frame(n), alone[n]) << "frame " << n;
        }
    }
}
} // namespace
