// Hostile records and refused runs of the image engine: every refusal
// answers false (or null), writes nothing and leaves a message; and the
// cases that used to fail or composite wrongly without one.

#include "IMOpsTestUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_ConvertBitDepth.h"
#include "IM_Filter.h"
#include "IM_GammaFilter.h"
#include "IM_MaskOpLine.h"
#include "IM_MetaMap.h"
#include "IM_Over.h"
#include "IM_Scale.h"
#include "IM_TrinaryOp.h"
#include "IM_TrinaryOpLine.h"
#include "IM_UnaryMaskOp.h"
#include "IM_Under.h"
#include "UT_Matrix3.h"
#include "vonk_plugin_ops.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMEngineRefusals : public OpsTest
{
protected:
    void SetUp() override
    {
        OpsTest::SetUp();
        IM_MetaMap::stop();
        ASSERT_TRUE(IM_MetaMap::start());
    }
    void TearDown() override
    {
        IM_MetaMap::stop();
        OpsTest::TearDown();
    }
    IM_MetaMap &map() { return *IM_MetaMap::get(); }
};

// A registry record of the type, changed by the caller, made into an
// operation; true when one was made (it is released at once).
template <typename Args>
bool
makeFromRecord(const char *name, const std::function<void(Args &)> &change)
{
    auto *record = static_cast<Args *>(IM_MetaMap::get()->createArgs(name));
    if (!record)
        return false;
    change(*record);
    IM_Op *op = IM_MetaMap::get()->createOp(name, record);
    IM_Op::decRef(op);
    return op != nullptr;
}

// Masked and trinary operations whose workers cannot be made.
class NoWorkerMaskOp : public IM_UnaryMaskOp
{
public:
    IM_MaskOpLine *createLine(int, int, int, int, int, int) override { return nullptr; }
};

class NoWorkerTrinaryOp : public IM_TrinaryOp
{
public:
    IM_TrinaryOpLine *createLine(int, int, int, int) override { return nullptr; }
};

// Writes a value on the float scale into every channel of the window, one
// value per channel.
void
fill(IM_Img &image, const std::vector<float> &pixel)
{
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
                IMTest::setValue(image, x, y, c, pixel[size_t(c)]);
}

// A stored sample on the float scale.
double
value(const IM_Img &image, int x, int y, int c)
{
    const double v = IMTest::stored(image, x, y, c);
    switch (image.getBitDepth())
    {
    case U8:
        return v / 255.0;
    case U16:
        return v / 65535.0;
    default:
        return v;
    }
}

} // namespace

// Channel counts, sizes, filter codes and scales that no image or kernel
// can hold are refused with the message naming the field, before anything
// is allocated.
TEST_F(IMEngineRefusals, HostileRecordsAreRefusedWithTheirField)
{
    unsigned char buffer[16] = {};
    struct Case
    {
        const char *name;
        std::function<bool()> accepted;
        const char *message;
    };
    const Case cases[] = {
        {"plug-in descriptor of INT_MAX channels",
         [] {
             CPI_ImageDesc record = {};
             record.width = record.height = 1;
             record.channels = INT_MAX;
             record.bitsPerChannel = 8;
             IM_ImgDesc desc(IM_Region(2, 2), U8, 3);
             const bool ok = desc.fromPluginDesc(&record);
             // Refused before anything changed.
             return ok || desc.getChannels() != 3 || desc.getBackingColor().size() != 3;
         },
         "Channel count of image record is invalid"},
        {"plug-in image of 100 million channels over 16 bytes",
         [&buffer] {
             CPI_Image record = {};
             record.width = record.height = 1;
             record.channels = 100000000;
             record.bitsPerChannel = 8;
             record.data = buffer;
             IMTest::ImgPtr image(IM_Img::create(&record, "wrapped"));
             return image != nullptr;
         },
         "Channel count of image record is invalid"},
        {"descriptor set to INT_MAX channels",
         [] {
             IM_ImgDesc desc(IM_Region(2, 2), U8, 4);
             return desc.setChannels(INT_MAX) >= 0 || desc.getChannels() != 4;
         },
         "Channel count is invalid"},
        {"descriptor made with one channel over the maximum",
         [] {
             IM_ImgDesc desc(IM_Region(2, 2), U8, IM_ImgDesc::MAX_CHANNELS + 1);
             return desc.getChannels() != 0;
         },
         "Channel count is invalid"},
        {"color record of 2000000000 channels",
         [] {
             return makeFromRecord<CPI_OpColorArgs>("color", [](CPI_OpColorArgs &r) {
                 r.channels = 2000000000;
             });
         },
         "Channel count of color record is invalid"},
        {"color record of negative width",
         [] {
             return makeFromRecord<CPI_OpColorArgs>("color", [](CPI_OpColorArgs &r) {
                 r.channels = 4;
                 r.width = -1;
             });
         },
         "Plugin Error: Invalid width in color op"},
        {"transform record of scale 0",
         [] {
             return makeFromRecord<CPI_OpTransformArgs>("transform",
                                                        [](CPI_OpTransformArgs &r) { r.scaleX = 0.0f; });
         },
         "Plugin Error: Invalid scale in transform op"},
        {"transform record of filter code 42",
         [] {
             return makeFromRecord<CPI_OpTransformArgs>("transform", [](CPI_OpTransformArgs &r) {
                 r.kind = 2;
                 r.filter = 42;
             });
         },
         "Plugin Error: Invalid filter in transform op"},
        {"rotate record of resampling kind 9",
         [] {
             return makeFromRecord<CPI_OpRotateArgs>("rotate", [](CPI_OpRotateArgs &r) { r.kind = 9; });
         },
         "Resampling kind is invalid"},
        {"filter width for a scale of 1e-30",
         [] { return IM_Filter::getWidth(IM_Filter::MITCHELL, 1e-30f, 1.0f) >= 0; },
         "Filter width is invalid"},
        {"filter width for a scale of 0",
         [] { return IM_Filter::getWidth(IM_Filter::GAUSSIAN, 0.0f, 1.0f) >= 0; },
         "Filter width is invalid"},
        {"scale whose blur widens the kernel past an int",
         [] {
             std::unique_ptr<IM_Scale, OpDeleter> scale(
                 IM_Scale::create(2, IM_Filter::MITCHELL, IM_Filter::WINDOW_NONE, 1e12f, 1.0f / 3,
                                  1.0f / 3, 6.5f));
             std::vector<IM_Region> needed;
             return scale->computeInputDescs(IM_Region(4, 4), needed);
         },
         "Filter width is invalid"},
    };
    for (const Case &c : cases)
    {
        EXPECT_FALSE(c.accepted()) << c.name;
        EXPECT_EQ(messages(), c.message) << c.name;
    }
    // The largest count is still an image.
    IM_ImgDesc widest(IM_Region(1, 1), U8, IM_ImgDesc::MAX_CHANNELS);
    EXPECT_EQ(widest.getChannels(), IM_ImgDesc::MAX_CHANNELS);
    IMTest::ImgPtr image(IM_Img::create(widest, "widest"));
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(IM_Filter::getWidth(IM_Filter::BOX, 1e-6f, 1.0f), 2 * 500000 + 1);
    EXPECT_EQ(messages(), "");
}

// Every refusal of the conversion, the masked one-input operations, the
// three-input operations and the registry's makers leaves a message and
// the result as it was: nothing fails silently.
TEST_F(IMEngineRefusals, EveryRefusalLeavesAMessage)
{
    ImgPtr source = makeImage(4, 3, 0, 0, U8, 3);
    ImgPtr mask = makeImage(4, 3, 0, 0, U8, 1);
    ImgPtr two = makeImage(4, 3, 0, 0, U8, 2);
    ImgPtr wide = makeImage(6, 3, 0, 0, U8, 3);
    fillPattern(source.get(), 1);
    fillPattern(mask.get(), 2);
    struct Case
    {
        const char *name;
        std::function<bool(IM_Img *result)> run;
    };
    const Case cases[] = {
        {"convert: no source",
         [](IM_Img *result) { return IM_ConvertBitDepth().execute(result, nullptr); }},
        {"convert: result outside the source",
         [&](IM_Img *) {
             ImgPtr bigger = makeImage(6, 3, 0, 0, U8, 3);
             return IM_ConvertBitDepth().execute(bigger.get(), source.get());
         }},
        {"convert: other channel count",
         [&](IM_Img *) {
             ImgPtr other = makeImage(4, 3, 0, 0, U8, 2);
             return IM_ConvertBitDepth().execute(other.get(), source.get());
         }},
        {"masked: no source",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerMaskOp, OpDeleter> op(new NoWorkerMaskOp);
             return op->execute(result, Inputs{nullptr, mask.get()});
         }},
        {"masked: mask channel missing",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerMaskOp, OpDeleter> op(new NoWorkerMaskOp);
             op->setMaskChannel(2);
             op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
             return op->execute(result, Inputs{source.get(), mask.get()});
         }},
        {"masked: no worker for the depths",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerMaskOp, OpDeleter> op(new NoWorkerMaskOp);
             return op->execute(result, Inputs{source.get(), nullptr});
         }},
        {"trinary: no A",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerTrinaryOp, OpDeleter> op(new NoWorkerTrinaryOp);
             return op->execute(result, Inputs{nullptr, source.get(), nullptr});
         }},
        {"trinary: other channel count",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerTrinaryOp, OpDeleter> op(new NoWorkerTrinaryOp);
             return op->execute(result, Inputs{source.get(), two.get(), nullptr});
         }},
        {"trinary: no worker for the depths",
         [&](IM_Img *result) {
             std::unique_ptr<NoWorkerTrinaryOp, OpDeleter> op(new NoWorkerTrinaryOp);
             return op->execute(result, Inputs{source.get(), wide.get(), nullptr});
         }},
        {"trinary: no descriptors",
         [](IM_Img *) {
             std::unique_ptr<NoWorkerTrinaryOp, OpDeleter> op(new NoWorkerTrinaryOp);
             IM_ImgDesc desc;
             return op->computeResultDesc({}, desc);
         }},
        {"registry: transform of scale 0",
         [](IM_Img *) {
             return makeFromRecord<CPI_OpTransformArgs>(
                 "transform", [](CPI_OpTransformArgs &r) { r.scaleY = 0.0f; });
         }},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(4, 3, 0, 0, U8, 3);
        fillPattern(result.get(), 9);
        const std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(c.run(result.get())) << c.name;
        EXPECT_NE(messages(), "") << c.name;
        EXPECT_EQ(bytesOf(result.get()), before) << c.name;
    }
}

// A window without pixels converts to nothing, successfully.
TEST_F(IMEngineRefusals, EmptyWindowConvertsToNothing)
{
    ImgPtr source = makeImage(4, 5, 0, 0, U8, 3);
    for (const IM_Region &window : {IM_Region(0, 5, 0, 0), IM_Region(4, 0, 0, 0), IM_Region(0, 0, 9, 9)})
    {
        ImgPtr result(IM_Img::create(IM_ImgDesc(window, F32, 3), "empty"));
        ASSERT_TRUE(result);
        EXPECT_TRUE(IM_ConvertBitDepth().execute(result.get(), source.get()));
    }
    EXPECT_EQ(messages(), "");
}

// Outside the source a masked table keeps the source's backing where the
// mask's backing is 0, mixes by it, and never touches channels outside the
// channel mask: the descriptor and the pixels outside the source agree.
TEST_F(IMEngineRefusals, MaskedTableBackingFollowsTheMask)
{
    struct Case
    {
        const char *name;
        int mode;
        float maskBacking;
        int channelMask;
        std::vector<float> want;
    };
    // The table is a square root: 0.25 becomes 0.5.
    const Case cases[] = {
        {"on/off, mask 0", IM_UnaryMask::MASK_ONOFF, 0.0f, IM_ChannelMask::ALL, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"on/off, mask 1", IM_UnaryMask::MASK_ONOFF, 1.0f, IM_ChannelMask::ALL, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"mix, mask 0.5", IM_UnaryMask::MASK_MIX, 0.5f, IM_ChannelMask::ALL, {0.375f, 0.375f, 0.375f, 0.375f}},
        {"mix, mask 0", IM_UnaryMask::MASK_MIX, 0.0f, IM_ChannelMask::ALL, {0.25f, 0.25f, 0.25f, 0.25f}},
        // The operation's channel mask does not limit the table (its filters
        // choose their channels), outside the source as inside.
        {"no mask mode, channel mask", IM_UnaryMask::MASK_NONE, 0.0f, 29, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case &c : cases)
    {
        IM_ApplyLUT lut;
        auto *root = new IM_GammaFilter;
        for (int k = 0; k < 5; ++k)
            root->setExponent(k, 0.5f);
        lut.addFilter(root);
        lut.setMaskMode(c.mode);
        lut.setChannelMask(c.channelMask);

        // Source and mask over the middle 2 x 2 of a 4 x 4 result.
        ImgPtr source = makeImage(2, 2, 1, 1, F32, 4);
        fill(*source, {0.64f, 0.64f, 0.64f, 0.64f});
        source->setBackingColor(std::vector<float>(4, 0.25f));
        ImgPtr mask = makeImage(2, 2, 1, 1, F32, 1);
        fill(*mask, {1.0f});
        mask->setBackingColor(std::vector<float>{c.maskBacking});

        IM_ImgDesc desc;
        ASSERT_TRUE(lut.computeResultDesc({IM_ImgDesc(*source), IM_ImgDesc(*mask)}, desc)) << c.name;
        EXPECT_EQ(desc.getBackingColor(), c.want) << c.name;

        desc.setWindow(IM_Region(4, 4));
        ImgPtr result(IM_Img::create(desc, "result"));
        ASSERT_TRUE(lut.execute(result.get(), source.get(), mask.get())) << c.name;
        for (int ch = 0; ch < 4; ++ch)
        {
            EXPECT_FLOAT_EQ(float(value(*result, 0, 0, ch)), c.want[size_t(ch)]) << c.name;
            EXPECT_FLOAT_EQ(float(value(*result, 1, 1, ch)), 0.8f) << c.name;
        }
    }
    EXPECT_EQ(messages(), "");
}

// A three-channel B with its alpha in an image of its own: over keeps B's
// colour weakened by A's alpha and takes the result's alpha from the alpha
// image (A's alpha plus B's alpha weakened by it); under with an alpha A
// image is the same composite. Worked by hand at two depths.
TEST_F(IMEngineRefusals, OverUsesTheAlphaBImage)
{
    for (int depth : {F32, U8})
    {
        const double tolerance = depth == F32 ? 1e-6 : 1.5 / 255.0;
        ImgPtr a = makeImage(3, 2, 0, 0, depth, 4);
        fill(*a, {0.2f, 0.1f, 0.0f, 0.5f});
        ImgPtr b = makeImage(3, 2, 0, 0, depth, 3);
        fill(*b, {0.4f, 0.6f, 0.8f});
        // The alpha covers the left two columns; 0.25 beyond.
        ImgPtr alpha = makeImage(2, 2, 0, 0, F32, 1);
        fill(*alpha, {0.5f});
        alpha->setBackingColor(std::vector<float>{0.25f});

        for (bool useUnder : {false, true})
        {
            std::unique_ptr<IM_Over> op(useUnder ? new IM_Under : new IM_Over);
            const Inputs inputs = useUnder ? Inputs{b.get(), a.get(), alpha.get(), nullptr}
                                           : Inputs{a.get(), b.get(), nullptr, alpha.get()};
            std::vector<IM_ImgDesc> descs = {IM_ImgDesc(*inputs[0]), IM_ImgDesc(*inputs[1]),
                                             inputs[2] ? IM_ImgDesc(*inputs[2]) : IM_ImgDesc(),
                                             inputs[3] ? IM_ImgDesc(*inputs[3]) : IM_ImgDesc()};
            IM_ImgDesc desc;
            ASSERT_TRUE(op->computeResultDesc(descs, desc));
            ImgPtr result(IM_Img::create(desc, "result"));
            ASSERT_TRUE(op->execute(result.get(), inputs));
            for (int x = 0; x < 3; ++x)
            {
                const double alphaB = x < 2 ? 0.5 : 0.25;
                const double want[4] = {0.2 + 0.4 * 0.5, 0.1 + 0.6 * 0.5, 0.0 + 0.8 * 0.5,
                                        0.5 + alphaB * 0.5};
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(value(*result, x, 1, ch), want[ch], tolerance)
                        << (useUnder ? "under " : "over ") << depth << " x " << x << " ch " << ch;
            }
        }
    }
    EXPECT_EQ(messages(), "");

    // A four-channel B has its alpha already: a second one is refused.
    ImgPtr a = makeImage(2, 2, 0, 0, U8, 4);
    ImgPtr b4 = makeImage(2, 2, 0, 0, U8, 4);
    ImgPtr alpha = makeImage(2, 2, 0, 0, U8, 1);
    ImgPtr result = makeImage(2, 2, 0, 0, U8, 4);
    fillPattern(result.get(), 3);
    const std::vector<unsigned char> before = bytesOf(result.get());
    IM_Over over;
    EXPECT_FALSE(over.execute(result.get(), Inputs{a.get(), b4.get(), nullptr, alpha.get()}));
    EXPECT_EQ(messages(), "Image sourceB needs 3 channels");
    EXPECT_EQ(bytesOf(result.get()), before);
}
