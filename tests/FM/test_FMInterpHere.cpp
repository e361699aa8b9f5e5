// Intervals interpolated on one thread while an analysis' lanes still run
// (FM_Interp::interpolateHere, FM_Analysis' lane hook): the frames are
// those of the regular pass over the final vectors, an interval whose pair
// the order check analysed again is interpolated again by the pass, and an
// interval that fails on the lane's thread leaves nothing behind.

#include "FMTestSupport.h"

#include "FC_Curve.h"
#include "FM_Interp.h"
#include "UT_ErrorMgr.h"

#include <cstdio>
#include <mutex>
#include <random>
#include <set>

using namespace fmtest;

namespace
{
typedef std::unique_ptr<FM_Interp, OpRelease> InterpPtr;

std::string
numbered(const std::string &stem, int n, const char *ext)
{
    char name[64];
    snprintf(name, sizeof(name), "%s.%04d.%s", stem.c_str(), n, ext);
    return name;
}

class FMInterpHere : public Fixture
{
protected:
    int workers() const override { return 4; }

    // Grey noise frames 1..5 whose brightness changes make the
    // correspondence search of the pairs after the first start anew, so
    // that the order check after the lanes analyses them again.
    void writeNoise()
    {
        std::mt19937 generator(7);
        std::vector<uint8_t> noise(size_t(theWidth) * theHeight * 3);
        for (uint8_t &v : noise)
            v = uint8_t(generator() >> 24);
        const int gains[] = {1, 2, 0, 1, 2};
        for (int f = 1; f <= 5; ++f)
            writeTiff8(path(numbered("n", f, "tif")), theWidth, theHeight, 1,
                       [&](int x, int r, int c) {
                           return (noise[(size_t(r) * theWidth + size_t(x)) * 3 + size_t(c)] *
                                   gains[f - 1]) &
                                  255;
                       });
    }
    // Half speed over sources 1..5: output frames 1..9, interpolated along
    // the vectors.
    InterpPtr makeInterp(const std::string &vectors, const std::string &out)
    {
        FC_Curve curve(UT_Value::FLOAT);
        curve.setKey(UT_Value(1.0f), UT_Frame(1.0f), FC_BaseStatic::SPLIT_AFTER);
        curve.setKey(UT_Value(5.0f), UT_Frame(9.0f), FC_BaseStatic::SPLIT_AFTER);
        InterpPtr op(new FM_Interp);
        op->setMotionBlur(false, 0, 0);
        op->setInterpMode(0);
        op->setSource(1, 5, path("n.$F4.tif").c_str(), theFM, "", "");
        op->setVectorPath(path(vectors).c_str(), theFM);
        std::vector<FM_RetimePair> pairs;
        for (int n = 1; n <= 9; ++n)
            pairs.push_back({n, 1.0f + float(n - 1) / 2.0f});
        op->setRetimeCurve(pairs, &curve);
        op->setOutput(path(out).c_str(), theFM, "tiff");
        return op;
    }
    // The regular pass over every interval; false when one failed.
    bool pass(FM_Interp &op)
    {
        bool ok = true;
        testing::internal::CaptureStdout();
        for (int u = 1; u < 5; ++u)
            ok = op.execute(nullptr, {}) && ok;
        testing::internal::GetCapturedStdout();
        return ok;
    }
    std::set<std::string> namesWith(const std::string &part)
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(myDir))
            if (entry.path().filename().string().find(part) != std::string::npos)
                names.insert(entry.path().filename().string());
        return names;
    }

    static const int theWidth = 96, theHeight = 72;
};

} // namespace

// The lanes interpolate their pairs' intervals as soon as each pair is
// analysed, each on its own thread with an interpolation of its own; the
// pass then does only the intervals of the pairs the order check analysed
// again. Every frame holds the bytes the pass alone makes from the vectors
// of a single analysis of the pairs in order. On a soft breaking setting
// the noise pairs start their search again, so some pairs are analysed
// again.
TEST_F(FMInterpHere, LanesIntervalsEqualThePassAndPairsAnalysedAgainAreRedone)
{
    writeNoise();
    std::string printed;
    AnalysisPtr single = makeAnalysis("n.$F4.tif", 1, 5, "one.$F4.cimf");
    single->setBreaking(1);
    testing::internal::CaptureStdout();
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(single->execute(nullptr, {})) << errors();
    testing::internal::GetCapturedStdout();
    InterpPtr reference = makeInterp("one.$F4.cimf", "ref.$F4.tif");
    ASSERT_TRUE(pass(*reference)) << errors();

    InterpPtr passOp = makeInterp("lane.$F4.cimf", "out.$F4.tif");
    std::vector<InterpPtr> lanes;
    for (int i = 0; i < 4; ++i)
    {
        lanes.emplace_back(new FM_Interp);
        lanes.back()->copySettings(*passOp);
        lanes.back()->setQuiet(true);
    }
    AnalysisPtr analysis = makeAnalysis("n.$F4.tif", 1, 5, "lane.$F4.cimf");
    analysis->setBreaking(1);
    analysis->setLaneCount(4);
    std::mutex lock;
    std::vector<int> done;
    analysis->setLanePairHook([&](int pair, int lane) {
        UT_ErrorList own;
        UT_ErrorMgr::get()->pushErrorList(&own);
        const bool ok = lanes[size_t(lane)]->interpolateHere(pair);
        UT_ErrorMgr::get()->popErrorList();
        std::lock_guard<std::mutex> guard(lock);
        if (ok && own.getNumErrors() == 0)
            done.push_back(pair);
    });
    testing::internal::CaptureStdout();
    ASSERT_TRUE(analysis->execute(nullptr, {})) << errors();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(analysis->getLastPairs().size(), 4u);
    ASSERT_EQ(done.size(), 4u);
    const std::vector<int> again = analysis->getPairsAnalysedAgain();
    ASSERT_FALSE(again.empty());
    ASSERT_LT(again.size(), 4u);

    // Before the pass, the frames of a pair analysed again are those of
    // vectors it no longer has.
    int stale = 0;
    for (int n = 1; n <= 9; ++n)
        stale += readFile(path(numbered("out", n, "tif"))) != readFile(path(numbered("ref", n, "tif")));
    EXPECT_GT(stale, 0);

    for (int u = 1; u < 5; ++u)
        passOp->setIntervalDone(u, std::find(again.begin(), again.end(), u) == again.end());
    ASSERT_TRUE(pass(*passOp)) << errors();
    EXPECT_EQ(errors(), "");
    for (int n = 1; n <= 9; ++n)
    {
        const std::string bytes = readFile(path(numbered("ref", n, "tif")));
        ASSERT_FALSE(bytes.empty()) << n;
        EXPECT_TRUE(readFile(path(numbered("out", n, "tif"))) == bytes) << "frame " << n;
    }
}

// An interval that fails on a lane's thread (an output frame's name is
// taken by a folder) prints nothing when quiet, reports to the calling
// thread's list and leaves no file of its own: no frame of the interval,
// no temporary.
TEST_F(FMInterpHere, AFailedIntervalLeavesNothing)
{
    writeNoise();
    AnalysisPtr analysis = makeAnalysis("n.$F4.tif", 1, 5, "v.$F4.cimf");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(analysis->execute(nullptr, {})) << errors();
    ASSERT_TRUE(analysis->execute(nullptr, {})) << errors();
    testing::internal::GetCapturedStdout();
    std::filesystem::create_directory(path(numbered("out", 4, "tif")));
    InterpPtr op = makeInterp("v.$F4.cimf", "out.$F4.tif");
    op->setQuiet(true);
    testing::internal::CaptureStdout();
    // Interval 2 makes frames 4 and 5, the second a copy of source frame 3.
    const bool ok = op->interpolateHere(2);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(said, "");
    EXPECT_NE(errors(), "");
    EXPECT_EQ(namesWith("out."), std::set<std::string>{numbered("out", 4, "tif")});
    EXPECT_EQ(namesWith("tmp"), std::set<std::string>{});
}
