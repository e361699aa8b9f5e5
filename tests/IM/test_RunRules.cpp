// The images' checks of the operations' base, as a family that cuts its
// result into parts of its own asks for them: the order of the checks and
// the names each error gives the images.

#include "IMOpsTestUtil.h"

#include "IM_Convolve.h"
#include "IM_DegrainCore.h"
#include "IM_Rank.h"
#include "IM_SepConvolve.h"
#include "IM_UnaryLines.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

using Rules = IM_UnaryLines::Rules;

} // namespace

class IMRunRules : public OpsTest
{
};

TEST_F(IMRunRules, NamesAndOrderOfTheChecks)
{
    ImgPtr u8x3 = makeImage(6, 5, 0, 0, U8, 3), u16x3 = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr f32x3 = makeImage(6, 5, 0, 0, F32, 3), u8x1 = makeImage(6, 5, 0, 0, U8, 1);
    ImgPtr small = makeImage(3, 3, 0, 0, U8, 3);
    struct Case
    {
        const char *name;
        std::function<void(Rules &)> set;
        const IM_Img *result, *source;
        // Empty when the checks pass.
        const char *text;
    };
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
             r.resultDepth = F32;
             r.sourceDepthToo = true;
         },
         u8x3.get(), u8x3.get(), "Image result needs to be Float"},
        {"source of the result depth too",
         [](Rules &r) {
             r.resultDepth = F32;
             r.sourceDepthToo = true;
             r.depthSourceName = "Source";
         },
         f32x3.get(), u8x3.get(), "Images result and Source don't have the same bit depth"},
        {"channels' own names",
         [](Rules &r) {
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
    for (const Case &c : cases)
    {
        Rules rules;
        c.set(rules);
        bool done = true;
        const bool passed = IM_UnaryLines::checkRules(c.result, c.source, rules, done);
        EXPECT_EQ(passed, *c.text == '\0') << c.name;
        EXPECT_FALSE(done) << c.name;
        EXPECT_EQ(messages(), c.text) << c.name;
    }
}

// The neighbourhood filters and the separable blur take their images'
// checks from the base: an image of an undetermined depth, which has no
// pixel type, is refused with the base's message, nothing written, instead
// of failing without a word or stopping in the kernel's choice.
TEST_F(IMRunRules, FiltersRefuseAnUndeterminedDepth)
{
    IM_ImgDesc unknown(IM_Region(6, 5), IM_BitDepth::UNKNOWN, 3);
    std::vector<float> sourcePixels(90, 0.5f), resultPixels(90, 0.25f);
    CPI_Image record{};
    unknown.toPluginDesc(&record);
    record.data = sourcePixels.data();
    ImgPtr source(IM_Img::create(&record, "source"));
    record.data = resultPixels.data();
    ImgPtr result(IM_Img::create(&record, "result"));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(result, nullptr);
    const std::vector<float> before = resultPixels;

    std::unique_ptr<IM_Convolve, IMTest::OpDeleter> convolve(new IM_Convolve);
    const float box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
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
        std::vector<IM_Img *> inputs;
    } cases[] = {
        {"convolve", convolve.get(), {source.get(), nullptr, nullptr}},
        {"rank", rank.get(), {source.get()}},
        {"degrain", degrain.get(), {source.get()}},
        {"blur", blur.get(), {source.get()}},
    };
    for (const auto &c : cases)
    {
        EXPECT_FALSE(c.op->execute(result.get(), c.inputs)) << c.name;
        EXPECT_EQ(messages(), "Bit depth is invalid") << c.name;
        EXPECT_EQ(resultPixels, before) << c.name;
    }
}
