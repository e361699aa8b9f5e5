#include "IMEngineTestUtil.h"
#include "IM_MaskOpLine.h"
#include "IM_UnaryMaskOp.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unistd.h>
#include <mutex>
#include <utility>

using namespace IMEngineTest;

namespace {

// 1 - s at every depth.
struct Invert
{
    uint8_t operator()(uint8_t s, int) const { return uint8_t(255 - s); }
    uint16_t operator()(uint16_t s, int) const { return uint16_t(65535 - s); }
    float operator()(float s, int) const { return 1.0f - s; }
};

// A masked invert that records the modes its parts run with and the
// windows its workers compute.
class InvertOp : public IM_UnaryMaskOp
{
public:
    unsigned refineMode(unsigned mode, const std::vector<float> &s,
                        const std::vector<float> &m) override
    {
        unsigned refined = IM_UnaryMaskOp::refineMode(mode, s, m);
        myModes.push_back(refined);
        return refined;
    }
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override
    {
        {
            std::lock_guard<std::mutex> lock(myLock);
            myBands.push_back({getMode(), myResult->getWindow(), maskDepth, maskMode});
        }
        if (myNullFrom >= 0 && lastLine >= myNullFrom && myNullFrom >= firstLine)
            return nullptr;
        return IMcreateMaskOpLine(resultDepth, sourceDepth, maskDepth, maskMode, Invert());
    }

    struct Band
    {
        unsigned mode;
        IM_Region part;
        int maskDepth;
        int maskMode;
    };
    std::vector<unsigned> myModes;
    std::vector<Band> myBands;
    std::mutex myLock;
    int myNullFrom = -1;  // the band holding this line gets no worker
};

struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
template <typename T> using OpPtr = std::unique_ptr<T, OpDeleter>;

class IMUnaryMask : public Module
{
};

// The mix of every source depth by every mask depth against a float
// reference, within one level of the source. A 16-bit source scales an
// 8-bit mask by 256, so its reference mask is m8 * 256 / 65535.
TEST_F(IMUnaryMask, MixByDepthsAgainstFloatReference)
{
    const int depths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};
    IM_Region window(37, 3, 0, 0);
    for (int sd : depths)
        for (int md : depths)
        {
            SCOPED_TRACE("source depth " + std::to_string(sd) + " mask depth " + std::to_string(md));
            ImgPtr source = makeImage(window, sd, 4);
            ImgPtr mask = makeImage(window, md, 1);
            ImgPtr result = makeImage(window, sd, 4);
            fillImage(*source, [](int x, int y, int c) { return float((x * 7 + y * 13 + c * 29) % 37) / 36.0f; });
            fillImage(*mask, [](int x, int y, int) { return float((x * 5 + y * 11) % 37) / 36.0f; });
            OpPtr<InvertOp> op(new InvertOp);
            op->setMaskMode(IM_UnaryMask::MASK_MIX);
            ASSERT_TRUE(op->execute(result.get(), {source.get(), mask.get()}));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 37; ++x)
                {
                    float m = getValue(*mask, x, y, 0);
                    if (sd == IM_BitDepth::UINT16 && md == IM_BitDepth::UINT8)
                        m = float(IMquantize8(m)) * 256.0f / 65535.0f;
                    for (int c = 0; c < 4; ++c)
                    {
                        float s = getValue(*source, x, y, c);
                        float ref = s + m * ((1.0f - s) - s);
                        ASSERT_NEAR(getValue(*result, x, y, c), ref, levelOf(sd) * 1.001f)
                            << "at " << x << ", " << y << ", " << c;
                    }
                }
        }
}

TEST_F(IMUnaryMask, MixValues)
{
    // The documented example: 100 towards 200 by 128 of 255.
    EXPECT_EQ(IMmaskMix(uint8_t(100), uint8_t(200), uint8_t(128)), 150);
    // Extremes of every integer form, free of overflow.
    struct
    {
        uint16_t s, e, m, out;
    } mix16[] = {
        {0, 65535, 65535, 65535}, {65535, 0, 65535, 0}, {65535, 65535, 65535, 65535},
        {65535, 0, 0, 65535},     {0, 65535, 0, 0},     {65535, 0, 32768, 32767},
    };
    for (const auto &t : mix16)
        EXPECT_EQ(IMmaskMix(t.s, t.e, t.m), t.out) << t.s << " " << t.e << " " << t.m;
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(255), uint16_t(65535)), 255);
    EXPECT_EQ(IMmaskMix(uint8_t(255), uint8_t(0), uint16_t(65535)), 0);
    EXPECT_EQ(IMmaskMix(uint8_t(255), uint8_t(255), uint16_t(0)), 255);
    EXPECT_EQ(IMmaskMix(uint16_t(0), uint16_t(65535), uint8_t(255)), 65280);
    EXPECT_EQ(IMmaskMix(uint16_t(65535), uint16_t(65535), uint8_t(255)), 65535);
    // Float masks on integer sources: NaN gives 0, values beyond the range
    // saturate.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(IMmaskMix(uint8_t(100), uint8_t(200), nan), 0);
    EXPECT_EQ(IMmaskMix(uint16_t(100), uint16_t(200), nan), 0);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(200), 1e30f), 255);
    EXPECT_EQ(IMmaskMix(uint8_t(0), uint8_t(200), -1e30f), 0);
    EXPECT_EQ(IMmaskMix(uint16_t(0), uint16_t(60000), 2.0f), 65535);
    EXPECT_EQ(IMmaskMix(uint8_t(10), uint8_t(200), 1.0f), 200);
    EXPECT_EQ(IMmultiply(uint8_t(255), uint8_t(128)), 128);
    EXPECT_EQ(IMmultiply(uint16_t(65535), uint16_t(65535)), 65535);
}

// Channel mask 7 leaves the fourth channel alone in every mask mode; the
// on/off mode keeps whole pixels where the mask is 0.
TEST_F(IMUnaryMask, ChannelMaskAndOnOff)
{
    IM_Region window(8, 2, 0, 0);
    ImgPtr source = makeImage(window, IM_BitDepth::UINT8, 4);
    ImgPtr mask = makeImage(window, IM_BitDepth::UINT8, 2);
    fillImage(*source, [](int x, int, int c) { return float(x * 20 + c * 3) / 255.0f; });
    fillImage(*mask, [](int x, int, int c) { return c == 1 && x % 2 ? 1.0f : 0.0f; });
    for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX, IM_UnaryMask::MASK_NONE})
    {
        ImgPtr result = makeImage(window, IM_BitDepth::UINT8, 4);
        OpPtr<InvertOp> op(new InvertOp);
        op->setMaskMode(mode);
        op->setMaskChannel(1);
        op->setChannelMask(7);
        ASSERT_TRUE(op->execute(result.get(), {source.get(), mask.get()}));
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float s = getValue(*source, x, 1, c);
                bool changed = c < 3 && (mode == IM_UnaryMask::MASK_NONE || x % 2);
                EXPECT_FLOAT_EQ(getValue(*result, x, 1, c), changed ? 1.0f - s : s)
                    << "mode " << mode << " at " << x << ", " << c;
            }
    }
}

// The parts of a run, their modes and what the parts that need no worker
// do.
TEST_F(IMUnaryMask, PartsAndModes)
{
    const std::vector<float> back{0.25f, 0.5f, 0.75f, 1.0f};
    // No mask, source inside the result: the rest is the result's backing
    // colour, the source window computed with 0x3001.
    {
        IM_Region r(10, 6, 0, 0), s(4, 3, 3, 2);
        ImgPtr source = makeImage(s, IM_BitDepth::FLOAT32, 4);
        ImgPtr result = makeImage(r, IM_BitDepth::FLOAT32, 4, back);
        fillImage(*source, [](int, int, int) { return 0.125f; });
        OpPtr<InvertOp> op(new InvertOp);
        ASSERT_TRUE(op->execute(result.get(), {source.get(), nullptr}));
        EXPECT_EQ(op->myModes, (std::vector<unsigned>{0x1000, 0x3001}));
        for (const auto &band : op->myBands)
        {
            EXPECT_EQ(band.mode, 0x3001u);
            EXPECT_EQ(band.part, s);
            EXPECT_EQ(band.maskDepth, IM_BitDepth::UNKNOWN);
            EXPECT_EQ(band.maskMode, IM_UnaryMask::MASK_NONE);
        }
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_FLOAT_EQ(getValue(*result, x, y, c),
                                    s.contains(x, y) ? 0.875f : back[size_t(c)]);
    }
    // A mask covering the left half of the source, backing value 0: the
    // right half is a copy of the source; with backing value 1 it is
    // computed unmasked. The left half mixes by the mask's data.
    for (float maskBacking : {0.0f, 1.0f})
    {
        IM_Region r(8, 4, 0, 0), m(4, 4, 0, 0);
        ImgPtr source = makeImage(r, IM_BitDepth::UINT16, 4);
        ImgPtr mask = makeImage(m, IM_BitDepth::FLOAT32, 1, {maskBacking});
        ImgPtr result = makeImage(r, IM_BitDepth::UINT16, 4);
        fillImage(*source, [](int x, int, int c) { return float(x + c) / 16.0f; });
        fillImage(*mask, [](int, int, int) { return 0.5f; });
        OpPtr<InvertOp> op(new InvertOp);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        ASSERT_TRUE(op->execute(result.get(), {source.get(), mask.get()}));
        unsigned right = maskBacking == 0.0f ? 0x2000u : 0x3001u;
        EXPECT_EQ(op->myModes, (std::vector<unsigned>{right, 0x3011}));
        for (const auto &band : op->myBands)
            EXPECT_EQ(band.part, band.mode == 0x3011u ? m : IM_Region(4, 4, 4, 0));
        for (int x = 0; x < 8; ++x)
        {
            float s = getValue(*source, x, 2, 0);
            float want = x < 4 ? s + 0.5f * (1.0f - 2.0f * s) : maskBacking == 0.0f ? s : 1.0f - s;
            EXPECT_NEAR(getValue(*result, x, 2, 0), want, 1.0f / 65535.0f) << maskBacking << " " << x;
        }
    }
    // In place with a zero mask backing: the copy step leaves the shared
    // pixels as they are, and the masked part is computed over them.
    {
        IM_Region r(6, 2, 0, 0), m(2, 2, 0, 0);
        ImgPtr image = makeImage(r, IM_BitDepth::UINT8, 3);
        ImgPtr mask = makeImage(m, IM_BitDepth::UINT8, 1, {0.0f});
        fillImage(*image, [](int x, int, int) { return float(x * 30) / 255.0f; });
        fillImage(*mask, [](int, int, int) { return 1.0f; });
        std::vector<uint8_t> before = bytesOf(*image);
        OpPtr<InvertOp> op(new InvertOp);
        op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
        ASSERT_TRUE(op->execute(image.get(), {image.get(), mask.get()}));
        std::vector<uint8_t> after = bytesOf(*image);
        for (size_t i = 0; i < after.size(); ++i)
        {
            size_t x = (i % 18) / 3;
            EXPECT_EQ(after[i], x < 2 ? 255 - before[i] : before[i]) << i;
        }
    }
}

// Bad input and failing parts: errors, a failed run, and the pixels the
// run did not reach untouched.
TEST_F(IMUnaryMask, FailuresLeaveTheResult)
{
    IM_Region r(4, 8, 0, 0);
    ImgPtr source = makeImage(r, IM_BitDepth::FLOAT32, 4);
    fillImage(*source, [](int, int, int) { return 0.25f; });
    auto fresh = [&] {
        ImgPtr result = makeImage(IM_Region(6, 8, 0, 0), IM_BitDepth::FLOAT32, 4);
        fillImage(*result, [](int, int, int) { return -7.0f; });
        return result;
    };
    {
        ImgPtr result = fresh();
        ImgPtr three = makeImage(r, IM_BitDepth::FLOAT32, 3);
        OpPtr<InvertOp> op(new InvertOp);
        EXPECT_FALSE(op->execute(result.get(), {three.get()}));
        EXPECT_NE(messages().find("Images result and source don't have the same number of channels"),
                  std::string::npos);
        EXPECT_FALSE(op->execute(nullptr, {source.get()}));
        EXPECT_FALSE(op->execute(result.get(), {}));
        ImgPtr mask = makeImage(r, IM_BitDepth::FLOAT32, 1);
        op->setMaskChannel(1);
        EXPECT_FALSE(op->execute(result.get(), {source.get(), mask.get()}));
        EXPECT_NE(messages().find("Image mask needs 2 channels"), std::string::npos);
        EXPECT_EQ(getValue(*result, 0, 0, 0), -7.0f);
        EXPECT_TRUE(op->myModes.empty());
    }
    // No worker for the band holding line 0: the run fails, those lines
    // are untouched, the fill before it was made.
    for (int workers : {0, 3})
    {
        restart(workers);
        ImgPtr result = fresh();
        OpPtr<InvertOp> op(new InvertOp);
        op->myNullFrom = 0;
        EXPECT_FALSE(op->execute(result.get(), {source.get()}));
        EXPECT_EQ(getValue(*result, 0, 0, 0), -7.0f);
        EXPECT_EQ(getValue(*result, 5, 0, 0), 0.0f);  // filled with the backing colour
        if (workers == 3)
        {
            EXPECT_EQ(getValue(*result, 0, 7, 0), 0.75f);  // another band ran
        }
    }
    // A failing first computed part stops the run: the later parts stay
    // untouched.
    {
        IM_Region m(2, 8, 0, 0);
        ImgPtr mask = makeImage(m, IM_BitDepth::FLOAT32, 1, {0.5f});
        ImgPtr result = fresh();
        OpPtr<InvertOp> op(new InvertOp);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        op->myNullFrom = 3;  // every part's band with line 3 fails
        restart(0);
        EXPECT_FALSE(op->execute(result.get(), {source.get(), mask.get()}));
        EXPECT_EQ(op->myModes, (std::vector<unsigned>{0x1000, 0x3021}));
        EXPECT_EQ(getValue(*result, 0, 3, 0), -7.0f);
    }
}

// The same bytes whatever the number of workers.
TEST_F(IMUnaryMask, SameBytesOnAnyWorkerCount)
{
    IM_Region r(61, 37, -3, 2), s(50, 30, 0, 5), m(40, 40, -3, 0);
    ImgPtr source = makeImage(s, IM_BitDepth::UINT16, 4, {0.1f, 0.2f, 0.3f, 0.4f});
    ImgPtr mask = makeImage(m, IM_BitDepth::UINT8, 1, {0.3f});
    fillImage(*source, [](int x, int y, int c) { return float((x * 31 + y * 17 + c) % 97) / 96.0f; });
    fillImage(*mask, [](int x, int y, int) { return float((x + y * 3) % 11) / 10.0f; });
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr result = makeImage(r, IM_BitDepth::UINT16, 4, {0.9f, 0.8f, 0.7f, 0.6f});
        OpPtr<InvertOp> op(new InvertOp);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        op->setChannelMask(5);
        ASSERT_TRUE(op->execute(result.get(), {source.get(), mask.get()}));
        std::vector<uint8_t> bytes = bytesOf(*result);
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first) << workers << " workers";
    }
}

TEST_F(IMUnaryMask, MaskBackingColor)
{
    OpPtr<InvertOp> op(new InvertOp);
    std::vector<float> source{100.0f / 255.0f, 0.5f, 0.5f, 1.0f};
    std::vector<float> result{200.0f / 255.0f, 0.25f, 0.25f, 0.0f};
    op->setMaskMode(IM_UnaryMask::MASK_MIX);
    op->setChannelMask(7);
    op->maskBackingColor(IM_BitDepth::UINT8, IM_BitDepth::UINT8, source, {128.0f / 255.0f}, result);
    EXPECT_FLOAT_EQ(result[0], 150.0f / 255.0f);
    EXPECT_FLOAT_EQ(result[3], 1.0f);
    std::vector<float> onoff{0.0f, 0.0f, 0.0f, 0.0f};
    op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
    op->maskBackingColor(IM_BitDepth::FLOAT32, IM_BitDepth::UINT8, source, {0.001f}, onoff);
    EXPECT_EQ(onoff, source);  // 0.001 is level 0 of an 8-bit mask
    std::vector<float> none{0.0f, 0.0f, 0.0f, 0.0f};
    op->setMaskMode(IM_UnaryMask::MASK_NONE);
    op->maskBackingColor(IM_BitDepth::FLOAT32, IM_BitDepth::FLOAT32, source, {0.0f}, none);
    EXPECT_EQ(none, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));

    // An unknown mask mode, or a depth the mix cannot use, ends the program.
    // The report goes to standard output; the death test reads standard
    // error.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    op->setMaskMode(3);
    EXPECT_DEATH((dup2(2, 1), op->maskBackingColor(0, 0, source, {0.5f}, none)),
                 "File lib/IM/IM_UnaryMask, line [0-9]+ should not have been reached"
                 ".*InvertOp: Unknown mask type 3[.]");
    op->setMaskMode(IM_UnaryMask::MASK_MIX);
    EXPECT_DEATH((dup2(2, 1), op->maskBackingColor(0, 3, source, {0.5f}, none)),
                 "InvertOp: Unknown bit depth 3[.]");
}


// A masked invert that asks more of its images than the layer does: the
// result's depth and three channels at least, and a setting of its own.
class StrictInvertOp : public InvertOp
{
public:
    bool myRefuse = false;
    int myChecks = 0;

protected:
    void getMaskRules(IM_UnaryLines::Rules &rules) const override
    {
        InvertOp::getMaskRules(rules);
        rules.anyDepth = false;
        rules.minChannels = 3;
    }
    bool checkMaskRun(const IM_Img &, const IM_Img &, const IM_Img *) override
    {
        ++myChecks;
        if (myRefuse)
            error(ERR_TEXT, "Refused setting");
        return !myRefuse;
    }
};

// The layer's one preparation: the base's checks of the images by the
// operation's rules, the mask channel, then the operation's own check,
// each failure with its error and the result untouched; an aborted run
// fails before its first line.
TEST_F(IMUnaryMask, PreparedThroughTheBase)
{
    IM_Region r(4, 8, 0, 0);
    ImgPtr source = makeImage(r, IM_BitDepth::FLOAT32, 4);
    ImgPtr words = makeImage(r, IM_BitDepth::UINT16, 4);
    ImgPtr two = makeImage(r, IM_BitDepth::FLOAT32, 2);
    ImgPtr twoResult = makeImage(r, IM_BitDepth::FLOAT32, 2);
    ImgPtr mask = makeImage(r, IM_BitDepth::FLOAT32, 1, {0.5f});
    ImgPtr result = makeImage(r, IM_BitDepth::FLOAT32, 4);
    fillImage(*source, [](int, int, int) { return 0.25f; });
    fillImage(*mask, [](int, int, int) { return 0.5f; });
    struct Case
    {
        bool strict;
        IM_Img *result;
        std::vector<IM_Img *> inputs;
        int maskChannel;
        bool refuse;
        const char *message;
        int checks;  // calls of the operation's own check
    };
    const Case cases[] = {
        {false, nullptr, {source.get()}, 0, false, "Image result is NULL", 0},
        {false, result.get(), {}, 0, false, "Image source is NULL", 0},
        {false, result.get(), {two.get()}, 0, false,
         "Images result and source don't have the same number of channels", 0},
        {false, result.get(), {source.get(), mask.get()}, 1, false, "Image mask needs 2 channels",
         0},
        {true, result.get(), {words.get()}, 0, false,
         "Images result and source don't have the same bit depth", 0},
        {true, twoResult.get(), {two.get()}, 0, false, "Image source needs 3 channels", 0},
        {true, result.get(), {source.get(), mask.get()}, 1, false, "Image mask needs 2 channels",
         0},
        {true, result.get(), {source.get(), mask.get()}, 0, true, "Refused setting", 1},
        {true, result.get(), {source.get(), mask.get()}, 0, false, "", 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        if (c.result)
            fillImage(*c.result, [](int, int, int) { return -7.0f; });
        OpPtr<StrictInvertOp> strict(new StrictInvertOp);
        OpPtr<InvertOp> plain(new InvertOp);
        InvertOp *op = c.strict ? strict.get() : plain.get();
        strict->myRefuse = c.refuse;
        op->setMaskChannel(c.maskChannel);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        const bool ok = op->execute(c.result, c.inputs);
        EXPECT_EQ(ok, *c.message == 0);
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(strict->myChecks, c.checks);
        if (!ok && c.result)
        {
            EXPECT_EQ(getValue(*c.result, 0, 0, 0), -7.0f);
            EXPECT_TRUE(op->myModes.empty());
        }
    }
    // The mix of the invert by 0.5: 0.5 everywhere.
    EXPECT_EQ(getValue(*result, 3, 7, 0), 0.5f);

    for (int workers : {0, 3})
    {
        restart(workers);
        fillImage(*result, [](int, int, int) { return -7.0f; });
        OpPtr<InvertOp> op(new InvertOp);
        IM_Op::setAbort();
        EXPECT_FALSE(op->execute(result.get(), {source.get()}));
        IM_Op::clearAbort();
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(getValue(*result, 0, y, 0), -7.0f) << y;
        EXPECT_TRUE(op->execute(result.get(), {source.get()}));
        EXPECT_EQ(getValue(*result, 0, 0, 0), 0.75f);
    }
}

// A pass over units that are no result lines: each unit computed once,
// by one band, whatever the number of workers; an aborted pass computes
// none and fails; the run's lines then go on as before.
class UnitsOp : public InvertOp
{
public:
    explicit UnitsOp(int units) : myCounts(size_t(units)) {}
    bool pass(int units) { return runUnits(units - 1, 0); }
    std::vector<std::atomic<int>> myCounts;
    bool myFailAt5 = false;

protected:
    bool processUnits(int lastUnit, int firstUnit) override
    {
        for (int u = lastUnit; u >= firstUnit; --u)
        {
            if (myFailAt5 && u == 5)
                return false;
            myCounts[size_t(u)].fetch_add(1);
        }
        return true;
    }
};

TEST_F(IMUnaryMask, UnitsRunOnThePool)
{
    for (int workers : {0, 3})
    {
        restart(workers);
        OpPtr<UnitsOp> op(new UnitsOp(1000));
        EXPECT_TRUE(op->pass(1000));
        for (size_t u = 0; u < op->myCounts.size(); ++u)
            EXPECT_EQ(op->myCounts[u].load(), 1) << u;

        OpPtr<UnitsOp> failing(new UnitsOp(1000));
        failing->myFailAt5 = true;
        EXPECT_FALSE(failing->pass(1000));

        OpPtr<UnitsOp> aborted(new UnitsOp(1000));
        IM_Op::setAbort();
        EXPECT_FALSE(aborted->pass(1000));
        IM_Op::clearAbort();
        for (size_t u = 0; u < aborted->myCounts.size(); ++u)
            EXPECT_EQ(aborted->myCounts[u].load(), 0) << u;

        // The same operation's lines after its pass.
        IM_Region r(4, 8, 0, 0);
        ImgPtr source = makeImage(r, IM_BitDepth::FLOAT32, 4);
        ImgPtr result = makeImage(r, IM_BitDepth::FLOAT32, 4);
        fillImage(*source, [](int, int, int) { return 0.25f; });
        EXPECT_TRUE(op->execute(result.get(), {source.get()}));
        EXPECT_EQ(getValue(*result, 3, 7, 0), 0.75f);
    }
}

} // namespace
