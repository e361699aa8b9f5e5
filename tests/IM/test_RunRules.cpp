// The images' checks of the operations' base, as a family that cuts its
// result into parts of its own asks for them: the order of the checks and
// the names each error gives the images.

#include "IMRunRulesTest.h"

#include "IM_Convolve.h"
#include "IM_DegrainCore.h"
#include "IM_IndexedGradient.h"
#include "IM_LumaKey.h"
#include "IM_Rank.h"
#include "IM_SepConvolve.h"
#include "IM_UnaryLines.h"
#include "UT_GradientColor.h"

#include <memory>
#include <string>
#include <vector>

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

} // namespace

class IMRunRules : public IMRunRulesTest
{
};

TEST_F(IMRunRules, NamesAndOrderOfTheChecks)
{
    // The other images differ from u8x3 in one property each, depth, channel count or size, so a
    // row can break just the rule it is about.
    ImgPtr u8x3 = makeImage(6, 5, 0, 0, U8, 3), u16x3 = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr f32x3 = makeImage(6, 5, 0, 0, F32, 3), u8x1 = makeImage(6, 5, 0, 0, U8, 1);
    ImgPtr small = makeImage(3, 3, 0, 0, U8, 3);
    // A row is a name, an edit of the rules, the result, the source and the expected message,
    // empty when the images pass. With both images missing, the message shows which one is looked
    // at first.
    const Case cases[] = {
        {"result first", [](Rules &) {}, nullptr, nullptr, "Image result is NULL"},
        {"source first", [](Rules &r) { r.sourceCheckedFirst = true; }, nullptr, nullptr,
         "Image source is NULL"},
        {"source first, result missing", [](Rules &r) { r.sourceCheckedFirst = true; }, nullptr,
         u8x3.get(), "Image result is NULL"},
        {"depths", [](Rules &) {}, u8x3.get(), u16x3.get(),
         "Images result and source don't have the same bit depth"},
        {"depths named source first", [](Rules &r) { r.depthNamedSourceFirst = true; },
         u8x3.get(), u16x3.get(), "Images source and result don't have the same bit depth"},
        {"depths' own names",
         [](Rules &r) {
             r.depthResultName = "Result";
             r.depthSourceName = "Input";
         },
         u8x3.get(), u16x3.get(), "Images Result and Input don't have the same bit depth"},
        {"result depth only", [](Rules &r) { r.resultDepth = F32; }, f32x3.get(), u8x3.get(),
         ""},
        {"result depth refused",
         [](Rules &r) {
             // Both images are 8-bit, so they agree with each other; the result's own depth is
             // checked before the two are compared and gives the message.
             r.resultDepth = F32;
             r.sourceDepthToo = true;
         },
         u8x3.get(), u8x3.get(), "Image result needs to be Float"},
        {"source of the result depth too",
         [](Rules &r) {
             // With resultDepth alone an 8-bit source passes, as the row two above shows;
             // sourceDepthToo brings the comparison back.
             r.resultDepth = F32;
             r.sourceDepthToo = true;
             r.depthSourceName = "Source";
         },
         f32x3.get(), u8x3.get(), "Images result and Source don't have the same bit depth"},
        {"channels' own names",
         [](Rules &r) {
             // resultName is set too and differs in its capital, which shows that the channels'
             // own name is the one used in this message.
             r.resultName = "Result";
             r.channelsResultName = "result";
             r.channelsSourceName = "input";
         },
         u8x3.get(), u8x1.get(), "Images result and input don't have the same number of channels"},
        {"channels' own names, source first",
         [](Rules &r) {
             r.channelsNamedSourceFirst = true;
             r.channelsSourceName = "input";
         },
         u8x3.get(), u8x1.get(), "Images input and result don't have the same number of channels"},
        {"source inside", [](Rules &) {}, u8x3.get(), small.get(),
         "Image result is not inside of image source"},
        {"source read around the result", [](Rules &r) { r.sourceCoversResult = false; },
         u8x3.get(), small.get(), ""},
    };
    checkCases(cases);
}

// The channel counts of an operation that writes some channels of its own
// and reads the rest from the source's same channels: the least counts of
// either image, with the images' counts free, and the source's count that
// the result's channels past the own ones need; then the same rules as the
// key and the gradient ramp ask for them.
TEST_F(IMRunRules, ChannelsTakenFromTheSource)
{
    ImgPtr one = makeImage(4, 3, 0, 0, U8, 1), rgb = makeImage(4, 3, 0, 0, U8, 3);
    ImgPtr rgba = makeImage(4, 3, 0, 0, U8, 4), five = makeImage(4, 3, 0, 0, U8, 5);
    ImgPtr six = makeImage(4, 3, 0, 0, U8, 6);
    const char *differ = "Images source and result don't have the same number of channels";
    auto least = [](Rules &r) { r.minChannels = 3; };
    auto resultLeast = [](Rules &r) { r.resultMinChannels = 3; };
    // A result of 4 channels asks nothing of the source's count; one with more needs the source to
    // have at least as many. So 4 from 3 passes, 5 from 6 passes and 5 from 4 fails.
    auto past = [](Rules &r) {
        r.sourceChannelsPast = 4;
        r.channelsNamedSourceFirst = true;
    };
    // The rows fit counts that are compared with anything under 3 taken as 3: a result of 3 from a
    // source of 1 passes, while 4 from 1, 3 from 4 and 5 from 4 fail.
    auto from = [](Rules &r) {
        r.sameChannelsFrom = 3;
        r.channelsNamedSourceFirst = true;
    };
    const Case cases[] = {
        {"least source count", least, one.get(), rgb.get(), ""},
        {"least source count short", least, rgba.get(), one.get(), "Image source needs 3 channels"},
        {"least result count", resultLeast, rgb.get(), one.get(), ""},
        {"least result count short", resultLeast, one.get(), rgba.get(),
         "Image result needs 3 channels"},
        {"own channels only", past, rgba.get(), rgb.get(), ""},
        {"past the own, source holds them", past, five.get(), six.get(), ""},
        {"past the own, source short", past, five.get(), rgba.get(), differ},
        {"past the own, result named first",
         [](Rules &r) { r.sourceChannelsPast = 4; }, five.get(), rgba.get(),
         "Images result and source don't have the same number of channels"},
        {"from 3, short source", from, rgb.get(), one.get(), ""},
        {"from 3, same counts", from, five.get(), five.get(), ""},
        {"from 3, result over the source", from, rgba.get(), one.get(), differ},
        {"from 3, source over the result", from, rgb.get(), rgba.get(), differ},
        {"from 3, source short of the result", from, five.get(), rgba.get(), differ},
    };
    // The edits start from the rules of IM_UnaryLines, which leave the counts free to differ, as a
    // passing row with 1 and 3 channels needs.
    checkCases(cases, IM_UnaryLines::inputRules("source", true));

    // The operations, nothing written.
    std::unique_ptr<IM_LumaKey, IMTest::OpDeleter> key(new IM_LumaKey);
    std::unique_ptr<IM_IndexedGradient, IMTest::OpDeleter> ramp(new IM_IndexedGradient);
    ramp->setGradient(new UT_GradientColor);
    ImgPtr rgb2 = makeImage(4, 3, 0, 0, U8, 3), five2 = makeImage(4, 3, 0, 0, U8, 5);
    fillPattern(rgb2.get(), 1);
    fillPattern(five2.get(), 2);
    // The key refuses a fifth result channel that a 4-channel source does not hold, and a source
    // under 3 channels. The ramp refuses 3 from 4 and 5 from 1, and a result under 3, which its
    // message calls Result with a capital.
    const struct
    {
        IM_Op *op;
        IM_Img *result, *source;
        const char *text;
    } runs[] = {
        {key.get(), five2.get(), rgba.get(), differ},
        {key.get(), rgb2.get(), one.get(), "Image source needs 3 channels"},
        {ramp.get(), rgb2.get(), rgba.get(), differ},
        {ramp.get(), five2.get(), one.get(), differ},
        {ramp.get(), one.get(), one.get(), "Image Result needs 3 channels"},
    };
    for (const auto &r : runs)
    {
        // A refused run must leave the result as it was, so its bytes are kept for the comparison
        // after execute.
        const std::vector<unsigned char> before = bytesOf(r.result);
        EXPECT_FALSE(r.op->execute(r.result, {r.source})) << r.text;
        EXPECT_EQ(messages(), r.text);
        EXPECT_EQ(bytesOf(r.result), before) << r.text;
    }
}

// The neighbourhood filters and the separable blur take their images'
// checks from the base: an image of an undetermined depth, which has no
// pixel type, is refused with the base's message, nothing written, instead
// of failing without a word or stopping in the kernel's choice.
TEST_F(IMRunRules, FiltersRefuseAnUndeterminedDepth)
{
    IM_ImgDesc unknown(IM_Region(6, 5), IM_BitDepth::UNKNOWN, 3);
    // 6 x 5 pixels of 3 channels make 90 values. The vectors are declared before the images, so
    // the memory the record points to lasts longer than they do.
    std::vector<float> sourcePixels(90, 0.5f), resultPixels(90, 0.25f);
    CPI_Image record{};
    unknown.toPluginDesc(&record);
    record.data = sourcePixels.data();
    ImgPtr source(IM_Img::create(&record, "source"));
    // The same record serves both images with just the pixel pointer changed, so they agree in
    // window, depth and channels, and the unknown depth is what is left to refuse.
    record.data = resultPixels.data();
    ImgPtr result(IM_Img::create(&record, "result"));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(result, nullptr);
    const std::vector<float> before = resultPixels;

    std::unique_ptr<IM_Convolve, IMTest::OpDeleter> convolve(new IM_Convolve);
    const float box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The kernels, sizes and shapes are set before the runs, so that the exact message expected
    // below comes from the images' depth and not from a missing setting.
    convolve->setKernel(3, box);
    std::unique_ptr<IM_Rank, IMTest::OpDeleter> rank(new IM_Rank);
    rank->setOperation(IM_Rank::MEDIAN);
    rank->setKernelSize(3, 3);
    std::unique_ptr<IM_DegrainCore, IMTest::OpDeleter> degrain(new IM_DegrainCore);
    degrain->setKernelSize(0);
    std::unique_ptr<IM_SepConvolve, IMTest::OpDeleter> blur(new IM_SepConvolve);
    blur->setKernelShape(IM_SepConvolve::GAUSSIAN);
    blur->setKernelSize(5.0f);
    const struct
    {
        const char *name;
        IM_Op *op;
        // The convolution gets two empty places after its source; they add no message of their
        // own.
        std::vector<IM_Img *> inputs;
    } cases[] = {
        {"convolve", convolve.get(), {source.get(), nullptr, nullptr}},
        {"rank", rank.get(), {source.get()}},
        {"degrain", degrain.get(), {source.get()}},
        {"blur", blur.get(), {source.get()}},
    };
    // All four run on the one result, and its pixels are compared after each run, so a write is
    // charged to the filter that made it.
    for (const auto &c : cases)
    {
        EXPECT_FALSE(c.op->execute(result.get(), c.inputs)) << c.name;
        EXPECT_EQ(messages(), "Bit depth is invalid") << c.name;
        EXPECT_EQ(resultPixels, before) << c.name;
    }
}
