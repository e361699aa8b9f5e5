// The built-in look-up-table plug-ins "LHG" and "kinoptic": their records as
// the plug-in manager registers them, their callbacks called as the host
// calls them (with a context current on the calling thread), and LHG run
// by the host's look-up-table filter on the worker pool.

#include "IS_TestSupport.h"
#include "PI_FakeEvalContext.h"

#include "IM_ApplyLUT.h"
#include "IM_FilterPlugin.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IV_BuiltIns.h"
#include "PI_ContextScope.h"
#include "PI_HostFunctions.h"
#include "PI_LUT.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "PI_Table.h"
#include "PRM_DeclList.h"
#include "UT_Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test runs between one start and one stop of the built-ins, so the plug-in manager holds
// both records when the body begins. Helpers look a record up by name and make image descriptions
// in the plug-in's own layout.
class IVBuiltIns : public IS_Fixture
{
protected:
    bool withLut() const override { return false; }
    void SetUp() override
    {
        IS_Fixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before anything is registered.
        if (HasFatalFailure())
            return;
        // The capture ends before the assertion, because only one capture of standard output may
        // run at a time. What was printed then serves as the failure message, and a successful
        // start has to print nothing.
        testing::internal::CaptureStdout();
        bool ok = IV_BuiltIns::start();
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << out;
        EXPECT_EQ(out, "");
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        // The built-ins go before the base fixture is taken down, the reverse of the order in
        // SetUp. A test that has already stopped them may still end here, since a further stop
        // passes silently.
        IV_BuiltIns::stop();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        IS_Fixture::TearDown();
    }

    static const CPI_LUTInfo &record(const char *name)
    {
        PI_PluginLUT *lut = PI_PluginMgr::get()->findLUT(name);
        EXPECT_NE(lut, nullptr) << name;
        // A function that returns a value can't use the fatal assertions, and a reference needs
        // something to refer to. A missing name therefore records a failure and yields LHG's
        // record.
        return lut ? lut->getInfo() : IV_BuiltIns::getLHGInfo();
    }
    // A description of the engine's defaults with the given depth code
    // and data kind.
    static CPI_ImageDesc desc(int depth, int kind)
    {
        IM_ImgDesc d(IM_Region(4, 4), depth, 3);
        d.setDataKind(kind);
        CPI_ImageDesc out;
        // Cleared first, so that a field the conversion leaves alone reads as zero and not as
        // whatever the stack held.
        memset(&out, 0, sizeof(out));
        d.toPluginDesc(&out);
        return out;
    }
};

// Parameters by name; a clone takes their values along, as the snapshot
// of a viewer's converter does.
class LevelsContext : public FakeEvalContext
{
public:
    PI_EvalContext *clone() const override
    {
        auto *copy = new LevelsContext;
        copy->parms = parms;
        return copy;
    }
};

// Gives LHG's four parameters under the names the plug-in reads. The object is a LevelsContext
// behind the base pointer, so a clone made through the host keeps the values. The caller owns it:
// the tests on one thread hold it in a local declared before the scope that makes it current, so
// it outlives that scope, while the worker test releases it to the filter.
std::unique_ptr<FakeEvalContext>
levels(float low, float high, float gamma, float otherGamma)
{
    auto ctx = std::make_unique<LevelsContext>();
    ctx->parms["low"] = UT_Value(low);
    ctx->parms["high"] = UT_Value(high);
    ctx->parms["gamma"] = UT_Value(gamma);
    ctx->parms["other_gamma"] = UT_Value(otherGamma);
    return ctx;
}

} // namespace

TEST_F(IVBuiltIns, RecordsAsRegistered)
{
    PI_Table::EntryList entries;
    PI_PluginMgr::get()->getLUTEntries(entries);
    // Fatal, because the next lines index both entries. It also proves that no other look-up table
    // is registered in this fixture.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].first.buffer(), "LHG");
    EXPECT_STREQ(entries[0].second.buffer(), "Low High Gamma");
    EXPECT_STREQ(entries[1].first.buffer(), "kinoptic");
    EXPECT_STREQ(entries[1].second.buffer(), "Kinoptic Emulation");

    const CPI_LUTInfo &lhg = record("LHG");
    const CPI_LUTInfo &kin = record("kinoptic");
    for (const CPI_LUTInfo *info : {&lhg, &kin})
    {
        EXPECT_STREQ(info->vendor, "Tarnwick");
        EXPECT_STREQ(info->version, "1.0");
        EXPECT_STREQ(info->helpFile, "manual/VONK_V2.2_Manual.html");
        EXPECT_EQ(info->extra, nullptr);
        EXPECT_EQ(info->parmChanged, nullptr);
        EXPECT_EQ(info->getTable, nullptr);
        EXPECT_NE(info->apply, nullptr);
        EXPECT_EQ(info->cleanup(), 1);
    }
    // LHG keeps no instance data, so it has neither open nor close and its apply is called with a
    // null pointer. The emulation is the other way round: it prepares data in open, and has no
    // process because it has no parameters to set.
    EXPECT_EQ(lhg.open, nullptr);
    EXPECT_EQ(lhg.close, nullptr);
    EXPECT_NE(lhg.process, nullptr);
    EXPECT_NE(kin.open, nullptr);
    EXPECT_NE(kin.close, nullptr);
    EXPECT_EQ(kin.process, nullptr);

    // LHG's four parameters, in order; the emulation has none.
    const PRM_DeclList &decls = PI_PluginMgr::get()->findLUT("LHG")->getDeclarations();
    std::unique_ptr<PI_EvalContext> ctx(PI_LUT("LHG").createContext());
    ASSERT_NE(ctx, nullptr);
    struct Parm
    {
        const char *name;
        const char *label;
        float def;
    } parms[] = {{"low", "Low", 0}, {"high", "High", 1}, {"gamma", "RGB Gamma", 1},
                 {"other_gamma", "Other Gamma", 1}};
    // Fatal, because the loop reads four declarations by index.
    ASSERT_EQ(decls.entries(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(parms[i].name);
        EXPECT_STREQ(decls(i).getName().buffer(), parms[i].name);
        EXPECT_STREQ(decls(i).getLabel().buffer(), parms[i].label);
        UT_Value v;
        // Read through a context the host creates, so the default is checked as a user would get
        // it and not only as declared.
        ASSERT_TRUE(ctx->getParmValue(v, parms[i].name, UT_Frame(1.0f)));
        EXPECT_EQ(v.getFloat(), parms[i].def);
    }
    EXPECT_EQ(PI_PluginMgr::get()->findLUT("kinoptic")->getDeclarations().entries(), 0);
}

// Each value becomes (value - low) / (high - low), limited to 0 to 1, then raised to 1 / gamma.
// With low 0.2 and high 0.6, 0.4 gives 0.5; with gamma 2, 0.25 gives 0.5. In runs of two or more
// channels the first three take "gamma" and later ones "other_gamma"; a single channel takes
// "other_gamma". A gamma of 0 or less leaves only full values at 1. High below low inverts the
// ramp, and equal levels make a step that is 1 from low upwards.
TEST_F(IVBuiltIns, LHGLevelsAndGammas)
{
    struct Case
    {
        const char *what;
        float low, high, gamma, other;
        int channels;
        std::vector<float> in, out;
    } cases[] = {
        {"defaults", 0, 1, 1, 1, 1, {-0.5f, 0, 0.25f, 1, 1.5f}, {0, 0, 0.25f, 1, 1}},
        {"low high", 0.2f, 0.6f, 1, 1, 1, {0.4f, 0.2f, 0.6f}, {0.5f, 0, 1}},
        {"rgba", 0, 1, 2, 1, 4, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f, 0.25f}},
        {"two colour", 0, 1, 2, 1, 2, {0.25f, 0.25f}, {0.5f, 0.5f}},
        {"gamma 2.2", 0, 1, 2.2f, 1, 3, {0.18f, 0.5f, 0.9f}, {0.4587f, 0.7297f, 0.9532f}},
        {"five", 0, 1, 2, 3, 5, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {0.5f, 0.5f, 0.5f, 0.62996f, 0.62996f}},
        {"one ignores gamma", 0, 1, 2, 1, 1, {0.25f}, {0.25f}},
        {"one takes other", 0, 1, 1, 2, 1, {0.25f}, {0.5f}},
        {"gamma 0", 0, 1, 0, 1, 3, {0.5f, 1, 0.5f}, {0, 1, 0}},
        {"gamma negative", 0, 1, -2, 1, 3, {0.5f, 1, 0.5f}, {0, 1, 0}},
        {"nearly identity", 0, 1, 1.000005f, 1, 3, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},
        {"inverted", 0.6f, 0.2f, 1, 1, 1, {0.6f, 0.7f, 0.2f, 0.1f, 0.4f}, {0, 0, 1, 1, 0.5f}},
        {"step at low", 0.5f, 0.5f, 1, 1, 2, {0.5f, 0.7f, 0.49f, -1}, {1, 1, 0, 0}},
        {"step gamma", 0.5f, 0.5f, 2, 3, 4, {0.5f, 0.1f, 2, 0.5f}, {1, 0, 1, 1}},
    };
    const CPI_LUTInfo &lhg = record("LHG");
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        auto ctx = levels(c.low, c.high, c.gamma, c.other);
        PI_ContextScope scope(ctx.get());
        // Apply counts pixels, not floats: the "five" row is one pixel of five channels, "step at
        // low" two pixels of two.
        const int count = int(c.in.size()) / c.channels;
        // Apart, and in one array as the host's filter passes it.
        std::vector<float> out(c.in.size(), -7.0f), same = c.in;
        lhg.apply(nullptr, out.data(), c.in.data(), count, c.channels);
        lhg.apply(nullptr, same.data(), same.data(), count, c.channels);
        for (size_t i = 0; i < c.in.size(); ++i)
        {
            EXPECT_NEAR(out[i], c.out[i], 1e-4) << i;
            // Exact, unlike the line above: working in place has to give the very same floats as
            // working between two arrays.
            EXPECT_EQ(same[i], out[i]) << i;
        }
    }
    // Identity within 0.00001 runs no power: the value is exact.
    auto ctx = levels(0, 1, 1.000005f, 1.000005f);
    PI_ContextScope scope(ctx.get());
    float v[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    // Four channels take both gammas through the shortcut, the first three "gamma" and the last
    // "other_gamma".
    lhg.apply(nullptr, v, v, 1, 4);
    for (float x : v)
        EXPECT_EQ(x, 0.3f);
}

// The gammas' powers against the power function over every 16-bit code
// and a sweep of small floats: each within a float's precision of it, and
// the 8-bit value a display shows the same for every one.
TEST_F(IVBuiltIns, LHGPowersMatchThePowerFunction)
{
    std::vector<float> in;
    for (int code = 0; code <= 65535; ++code)
        in.push_back(float(code) / 65535.0f);
    // Steps by a factor, not a sum, to reach all magnitudes from 1e-30 up to 1 in about 220
    // values, far below the smallest nonzero 16-bit code.
    for (float v = 1e-30f; v < 1.0f; v *= 1.37f)
        in.push_back(v);
    // Whole pixels of three colour channels.
    while (in.size() % 3 != 0)
        in.push_back(0.5f);
    const CPI_LUTInfo &lhg = record("LHG");
    for (float gamma : {2.2f, 1.8f, 0.5f, 0.45f, 10.0f, 0.2f})
    {
        SCOPED_TRACE(gamma);
        auto ctx = levels(0, 1, gamma, 1);
        PI_ContextScope scope(ctx.get());
        std::vector<float> out(in.size());
        // The division drops any remainder, which is why the input was padded: values of an
        // incomplete pixel would stay 0 in the output and count as apart.
        lhg.apply(nullptr, out.data(), in.data(), int(in.size() / 3), 3);
        // The exponent as the plug-in forms it, in single precision.
        const double e = double(1.0f / gamma);
        int apart = 0, displayed = 0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            // The wanted power is worked out in double and rounded once to float, so it carries
            // almost no error of its own.
            const float want = in[i] <= 0.0f ? 0.0f : float(std::pow(double(in[i]), e));
            // The limit is relative, about one float step (2 to the power -23), so tiny values are
            // held as strictly as large ones, and a wanted 0 has to be exactly 0. Misses are
            // counted so that a failure prints one number and not thousands of lines.
            apart += std::fabs(double(out[i]) - double(want)) > 1.2e-7 * double(want);
            displayed += std::lround(double(out[i]) * 255.0) != std::lround(double(want) * 255.0);
        }
        EXPECT_EQ(apart, 0);
        EXPECT_EQ(displayed, 0);
    }
}

// Apply gives up before its first write when a gamma is absent or is text, when there are no
// pixels, or when no context is current. Only the last case prints anything.
TEST_F(IVBuiltIns, LHGWritesNothingWithoutItsParameters)
{
    const CPI_LUTInfo &lhg = record("LHG");
    const std::vector<float> in = {0.25f, 0.5f, 0.75f};
    struct Case
    {
        const char *what;
        std::function<void(FakeEvalContext &)> spoil;
        int count;
        const char *printed;
    } cases[] = {
        {"no gamma", [](FakeEvalContext &c) { c.parms.erase("gamma"); }, 1, ""},
        {"text gamma", [](FakeEvalContext &c) { c.parms["gamma"] = UT_Value("2"); }, 1, ""},
        {"no other gamma", [](FakeEvalContext &c) { c.parms.erase("other_gamma"); }, 1, ""},
        {"count 0", [](FakeEvalContext &) {}, 0, ""},
        {"no context", nullptr, 1,
         "cpiGetFloat called when not able to call\nInvalid parms passed\n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // With these levels the inputs 0.25, 0.5 and 0.75 would become 0, 0 and 1, so any write
        // would replace the -7.
        auto ctx = levels(0.5f, 0.6f, 2, 2);
        // An empty function marks the case without a context; calling it would throw.
        if (c.spoil)
            c.spoil(*ctx);
        std::vector<float> out(3, -7.0f);
        testing::internal::CaptureStdout();
        {
            // A null context is made current on purpose here, so that the parameter calls find
            // nothing to ask.
            PI_ContextScope scope(c.spoil ? ctx.get() : nullptr);
            lhg.apply(nullptr, out.data(), in.data(), c.count, 3);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(out, std::vector<float>(3, -7.0f));
    }
}

// In these cases LHG rates linear data 80 and the rest 10. The emulation gives 85 to 16-bit log,
// and to 16-bit linear whose linear white is 0.9, and 10 otherwise. So at 16 bits a linear white
// of 1 favours LHG by 80 to 10, while 0.9 favours the emulation by 85 to 80.
TEST_F(IVBuiltIns, RatingsAndDefaults)
{
    struct Case
    {
        const char *what;
        int depth, kind;
        float linearWhite;
        int lhg, kinoptic;
    } cases[] = {
        {"8-bit linear", IM_BitDepth::UINT8, IM_ImgDesc::LINEAR, 1, 80, 10},
        {"16-bit log", IM_BitDepth::UINT16, IM_ImgDesc::LOG, 1, 10, 85},
        {"16-bit linear", IM_BitDepth::UINT16, IM_ImgDesc::LINEAR, 1, 80, 10},
        {"16-bit linear white 0.9", IM_BitDepth::UINT16, IM_ImgDesc::LINEAR, 0.9f, 80, 85},
        {"float log", IM_BitDepth::FLOAT32, IM_ImgDesc::LOG, 1, 10, 10},
        {"8-bit video", IM_BitDepth::UINT8, IM_ImgDesc::VIDEO, 1, 10, 10},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        CPI_ImageDesc d = desc(c.depth, c.kind);
        // Set after the conversion, which would otherwise leave the engine's default in place.
        d.linearWhite = c.linearWhite;
        // The host rates through a fresh host object: no instance data.
        EXPECT_EQ(PI_LUT("LHG").rate(d), c.lhg);
        EXPECT_EQ(PI_LUT("kinoptic").rate(d), c.kinoptic);
    }

    struct Defaults
    {
        const char *what;
        int kind;
        float displayGamma, videoGamma, gamma;
    } defaults[] = {
        {"video", IM_ImgDesc::VIDEO, 1.0f, 2.2f, 2.2f},
        {"log", IM_ImgDesc::LOG, 1.7f, 2.2f, 1.7f},
        {"linear", IM_ImgDesc::LINEAR, 1.25f, 2.2f, 1.25f},
    };
    for (const Defaults &c : defaults)
    {
        SCOPED_TRACE(c.what);
        // None of the starting values equals what process has to set, so each check below proves a
        // write and can't pass on an untouched parameter.
        auto ctx = levels(0.3f, 0.4f, 5, 6);
        CPI_ImageDesc d = desc(IM_BitDepth::UINT16, c.kind);
        d.displayGamma = c.displayGamma;
        d.videoGamma = c.videoGamma;
        PI_LUT lut("LHG");
        // Process sets the levels to 0 and 1 and the other gamma to 1, whatever the image. Only
        // "gamma" depends on the data kind: video data takes the video gamma, log and linear data
        // the display gamma. The two differ in every row, so taking the wrong one fails.
        EXPECT_TRUE(lut.process(ctx.get(), d));
        EXPECT_EQ(ctx->parms["low"].getFloat(), 0.0f);
        EXPECT_EQ(ctx->parms["high"].getFloat(), 1.0f);
        EXPECT_EQ(ctx->parms["other_gamma"].getFloat(), 1.0f);
        EXPECT_EQ(ctx->parms["gamma"].getFloat(), c.gamma);
    }
}

// White is code 685 of 65535 in all channels, but the blacks are codes 140, 145 and 90. One code
// therefore gives three results: 445 becomes 0.2766, 0.2751 and 0.2900, the lowest black giving
// the highest value. Linear and video data are turned into log first, so their 0.5 gives the same
// result, while log data goes straight to the print.
TEST_F(IVBuiltIns, KinopticPrintEmulation)
{
    struct Case
    {
        const char *what;
        int kind;
        std::vector<float> in, out;
    } cases[] = {
        {"log white", IM_ImgDesc::LOG, {0.01045243f, 0.01045243f, 0.01045243f}, {1, 1, 1}},
        {"log blacks", IM_ImgDesc::LOG,
         {0.002136263f, 0.002212558f, 0.001373312f}, {0, 0, 0}},
        {"log 445", IM_ImgDesc::LOG, {445 / 65535.0f, 445 / 65535.0f, 445 / 65535.0f},
         {0.2766f, 0.2751f, 0.2900f}},
        {"linear 1", IM_ImgDesc::LINEAR, {1, 1, 1}, {1, 1, 1}},
        {"linear 0.18", IM_ImgDesc::LINEAR, {0.18f, 0.18f, 0.18f}, {0.1441f, 0.1423f, 0.1600f}},
        {"linear 0.5", IM_ImgDesc::LINEAR, {0.5f, 0.5f, 0.5f}, {0.4781f, 0.4770f, 0.4878f}},
        {"video 0.5", IM_ImgDesc::VIDEO, {0.5f, 0.5f, 0.5f}, {0.4781f, 0.4770f, 0.4878f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        CPI_ImageDesc d = desc(IM_BitDepth::UINT16, c.kind);
        PI_LUT lut("kinoptic");
        // Open has to come before apply: it builds the private data from the description, the data
        // kind included, and apply gets no description of its own.
        lut.open(d);
        ASSERT_NE(lut.getPrivateData(), nullptr);
        std::vector<float> out(3, -7.0f);
        lut.apply(out.data(), c.in.data(), 1, 3);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-4) << i;
        // One array, four channels: the fourth keeps its value.
        float rgba[4] = {c.in[0], c.in[1], c.in[2], 0.375f};
        lut.apply(rgba, rgba, 1, 4);
        // Exact, so neither the number of channels nor working in place may change a colour value.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(rgba[i], out[i]) << i;
        EXPECT_EQ(rgba[3], 0.375f);
        testing::internal::CaptureStdout();
        lut.close();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    // Past the print's range values are not limited: below a black point
    // negative, above the white more than 1.
    CPI_ImageDesc d = desc(IM_BitDepth::UINT16, IM_ImgDesc::LOG);
    PI_LUT lut("kinoptic");
    lut.open(d);
    // Code 60 lies under the blacks 140 and 145 of the first two channels, and 800 lies over the
    // white 685 of the third.
    float v[3] = {60 / 65535.0f, 60 / 65535.0f, 800 / 65535.0f};
    lut.apply(v, v, 1, 3);
    EXPECT_LT(v[0], 0.0f);
    EXPECT_LT(v[1], 0.0f);
    EXPECT_GT(v[2], 1.0f);
    lut.close();
}

// The print emulation against the host's two log filters it stands for,
// over every 16-bit code of log and of linear data and a few values past
// them, in runs of three and of four channels: each value within a float's
// precision of theirs and the 8-bit value a display shows the same; a
// fourth channel passes.
TEST_F(IVBuiltIns, KinopticMatchesTheLogFilters)
{
    const float black[3] = {0.002136263f, 0.002212558f, 0.001373312f};
    for (int kind : {int(IM_ImgDesc::LOG), int(IM_ImgDesc::LINEAR)})
        for (int channels : {3, 4})
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", channels " << channels);
            CPI_ImageDesc d = desc(IM_BitDepth::UINT16, kind);
            std::vector<float> in;
            for (int code = 0; code <= 65535; ++code)
                for (int c = 0; c < channels; ++c)
                    in.push_back(c == 3 ? 0.25f : float(code) / 65535.0f);
            // Past the codes, below the black's gain (no logarithm) and tiny.
            for (float v : {-1.0f, -0.2f, -1e-3f, 1e-30f, 1e-6f, 2.0f, 100.0f})
                for (int c = 0; c < channels; ++c)
                    in.push_back(c == 3 ? 0.25f : v);
            const int pixels = int(in.size()) / channels;
            std::vector<float> want(in.size());
            const float *from = in.data();
            // Log data goes into the second filter as it is. Other data passes through the first
            // filter into the wanted array, and the second then reads and writes that same array.
            if (kind != IM_ImgDesc::LOG)
            {
                IM_LinToLogFilter toLog;
                for (int c = 0; c < 3; ++c)
                    toLog.setChannel(c, d.referenceBlack, d.referenceWhite, d.linearWhite,
                                     d.displayGamma, d.filmGamma);
                toLog.apply(want.data(), in.data(), pixels, channels);
                from = want.data();
            }
            IM_LogToLinFilter toLinear;
            for (int c = 0; c < 3; ++c)
                toLinear.setChannel(c, black[c], 0.01045243f, 1.0f, 1.0f, 0.6f, 1.0f);
            toLinear.apply(want.data(), from, pixels, channels);

            PI_LUT lut("kinoptic");
            lut.open(d);
            std::vector<float> out(in.size());
            lut.apply(out.data(), in.data(), pixels, channels);
            testing::internal::CaptureStdout();
            lut.close();
            // The text is dropped, but the call is still needed: it ends the capture so that the
            // next round can begin one.
            testing::internal::GetCapturedStdout();
            int apart = 0, displayed = 0, passed = 0;
            for (size_t i = 0; i < in.size(); ++i)
            {
                const double w = double(want[i]);
                // Up to 1 the limit is absolute, about two float steps at 1, and beyond that it
                // grows with the value: 2.4e-7 for 0.1, 2.4e-5 for 100. A purely relative limit
                // would shrink to nothing at the black point, where the result passes through 0.
                apart += std::fabs(double(out[i]) - w) > 2.4e-7 * std::max(1.0, std::fabs(w));
                displayed += std::lround(double(out[i]) * 255.0) != std::lround(w * 255.0);
                // Compared exactly, and only in runs of four, where every fourth float is the
                // extra channel.
                passed += channels == 4 && i % 4 == 3 && out[i] != 0.25f;
            }
            EXPECT_EQ(apart, 0);
            EXPECT_EQ(displayed, 0);
            EXPECT_EQ(passed, 0);
        }
}

// The host's filter makes a snapshot of the viewer's context current on
// each worker's own stack; the main thread's contexts never reach a
// worker.
TEST_F(IVBuiltIns, LHGOnTheWorkersUnderTheFiltersContext)
{
    // Released because the filter is handed the bare pointer and this test doesn't delete it. The
    // main thread's context below stays owned here.
    PI_EvalContext *ctx = levels(0.2f, 0.6f, 2, 1).release();

    IM_ImgDesc d(IM_Region(37, 203), IM_BitDepth::FLOAT32, 4);
    std::unique_ptr<IM_Img> source(IM_Img::create(d, "source"));
    std::unique_ptr<IM_Img> result(IM_Img::create(d, "result"));
    for (int y = 0; y < 203; ++y)
    {
        auto *p = static_cast<float *>(source->getLineAddr(y));
        // Eleven values from 0 to 1 in steps of 0.1. A line has 148 floats, which is no multiple
        // of 11, so neighbouring lines start at different values and a result written to the wrong
        // line shows.
        for (int i = 0; i < 37 * 4; ++i)
            p[i] = float((y * 37 * 4 + i) % 11) / 10.0f;
    }
    // A context on the main thread that would give other values.
    auto mainContext = levels(0, 1, 1, 1);
    PI_ContextScope scope(mainContext.get());
    IM_ApplyLUT lut;
    lut.addFilter(new IM_FilterPlugin("LHG", ctx, d));
    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
    int wrong = 0;
    for (int y = 0; y < 203; ++y)
    {
        const auto *s = static_cast<const float *>(source->getLineAddr(y));
        const auto *r = static_cast<const float *>(result->getLineAddr(y));
        for (int i = 0; i < 37 * 4; ++i)
        {
            // Widened from the float constants the context holds, not written as doubles. The
            // sample 0.2f then gives exactly 0; against a double 0.2 it would leave about 7e-9,
            // whose square root of about 9e-5 exceeds the limit of 1e-5.
            const double low = 0.2f, high = 0.6f;
            double v = std::min(std::max((double(s[i]) - low) / (high - low), 0.0), 1.0);
            // The fourth channel takes the other gamma, which is 1, and so stays linear.
            double want = i % 4 == 3 ? v : std::pow(v, 0.5);
            wrong += std::fabs(r[i] - want) > 1e-5;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(IVBuiltIns, StartAndStop)
{
    // Stopping takes both away, a second stop passes over them, and a new
    // start registers them again.
    testing::internal::CaptureStdout();
    IV_BuiltIns::stop();
    IV_BuiltIns::stop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(PI_PluginMgr::get()->findLUT("LHG"), nullptr);
    EXPECT_EQ(PI_PluginMgr::get()->findLUT("kinoptic"), nullptr);

    // A plug-in already registered as "LHG" ends the start.
    CPI_LUTInfo other = IV_BuiltIns::getKinopticInfo();
    other.name = "LHG";
    other.label = "Other";
    ASSERT_TRUE(PI_PluginMgr::get()->addLUT(new PI_PluginLUT(other)));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IV_BuiltIns::start());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Pre-existing lut by that name 'LHG'\n");
    EXPECT_STREQ(PI_PluginMgr::get()->findLUT("LHG")->getLabel(), "Other");
    // A failed start isn't undone: the emulation is registered although LHG was refused, and the
    // plug-in that was there first keeps its name.
    EXPECT_NE(PI_PluginMgr::get()->findLUT("kinoptic"), nullptr);
    // Stopping also takes away the foreign "LHG", which is what lets the next start succeed.
    IV_BuiltIns::stop();

    // Leaves the built-ins registered, as TearDown finds them after the other tests.
    ASSERT_TRUE(IV_BuiltIns::start());
    EXPECT_STREQ(PI_PluginMgr::get()->findLUT("LHG")->getLabel(), "Low High Gamma");
}
