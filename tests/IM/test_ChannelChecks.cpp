// The base's checks of the channels a run reads beyond its rules: a count
// an image must have (at least, exactly, at most) and a channel a setting
// picks; then the operations that take them, each refusing with the
// image's name and count, nothing written.

#include "IMOpsTestUtil.h"

#include "IM_IndexedGradient.h"
#include "IM_MaskOp.h"
#include "IM_MinMax.h"
#include "IM_UnaryLines.h"
#include "UT_GradientColor.h"

#include <functional>
#include <memory>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

// Adds nothing to OpsTest; the empty class only gives these tests a suite name of their own, by
// which they are reported and filtered.
class IMChannelChecks : public OpsTest
{
};

TEST_F(IMChannelChecks, CountsAndPickedChannels)
{
    ImgPtr one = makeImage(4, 3, 0, 0, U8, 1), two = makeImage(4, 3, 0, 0, U8, 2);
    ImgPtr rgba = makeImage(4, 3, 0, 0, F32, 4);
    const IM_Img *none = nullptr;
    struct Case
    {
        const char *name;
        // Each call is wrapped so that it runs inside the loop and not while the table is built.
        // Its refusal is then the text that messages() returns next, and a passing case that
        // follows a refused one can expect an empty log.
        std::function<bool()> check;
        // Empty when the check passes.
        const char *text;
    };
    using L = IM_UnaryLines;
    // The two numbers are the least and the most channels, and the text names the bound that was
    // broken: four channels against 0 to 3 ask for 3, one against 4 to 4 asks for 4. A picked
    // channel n asks for n + 1, so channel 2 of a two-channel image asks for 3, while -1 still
    // asks for 1 and not 0. A null image counts as too short.
    const Case cases[] = {
        {"least, held", [&] { return L::checkChannelCount("fg", rgba.get(), 3); }, ""},
        {"least, short", [&] { return L::checkChannelCount("fg", two.get(), 3); },
         "Image fg needs 3 channels"},
        {"least, missing", [&] { return L::checkChannelCount("fg", none, 3); },
         "Image fg needs 3 channels"},
        {"exact, held", [&] { return L::checkChannelCount("Kernel", one.get(), 1, 1); }, ""},
        {"exact, over", [&] { return L::checkChannelCount("Kernel", two.get(), 1, 1); },
         "Image Kernel needs 1 channels"},
        {"exact, under", [&] { return L::checkChannelCount("Result", one.get(), 4, 4); },
         "Image Result needs 4 channels"},
        {"at most, over", [&] { return L::checkChannelCount("result", rgba.get(), 0, 3); },
         "Image result needs 3 channels"},
        {"at most, held", [&] { return L::checkChannelCount("result", two.get(), 0, 3); }, ""},
        {"picked, held", [&] { return L::checkChannelPicked("mask", two.get(), 1); }, ""},
        {"picked, past the last", [&] { return L::checkChannelPicked("mask", two.get(), 2); },
         "Image mask needs 3 channels"},
        {"none picked", [&] { return L::checkChannelPicked("mask", rgba.get(), -1); },
         "Image mask needs 1 channels"},
        {"picked, missing image", [&] { return L::checkChannelPicked("mask", none, 0); },
         "Image mask needs 1 channels"},
    };
    for (const Case &c : cases)
    {
        // An empty text stands for a check that must return true, so one column gives both the
        // answer and the message.
        EXPECT_EQ(c.check(), *c.text == '\0') << c.name;
        EXPECT_EQ(messages(), c.text) << c.name;
    }
}

// The operations that read a picked channel or more channels than their
// rules say refuse through those checks.
TEST_F(IMChannelChecks, OperationsRefuseWhatTheyCannotRead)
{
    ImgPtr rgb = makeImage(4, 3, 0, 0, U8, 3), one = makeImage(4, 3, 0, 0, U8, 1);
    ImgPtr two = makeImage(4, 3, 0, 0, U8, 2);
    fillPattern(rgb.get(), 1);
    fillPattern(one.get(), 2);
    fillPattern(two.get(), 3);
    auto ramp = [](int channel) {
        std::unique_ptr<IM_IndexedGradient, OpDeleter> op(new IM_IndexedGradient);
        op->setGradient(new UT_GradientColor);
        op->setIndexChannel(channel);
        return op;
    };
    auto masked = [](int channel) {
        std::unique_ptr<IM_MaskOp, OpDeleter> op(new IM_MaskOp);
        op->setMaskChannel(channel);
        op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
        return op;
    };
    std::unique_ptr<IM_MinMax, OpDeleter> minmax(new IM_MinMax);
    minmax->setTypes({IM_MinMax::MAXIMUM});
    // The table below holds bare pointers, so these owners have to live until the loop has run.
    // Channel 3 is one past the last of rgb, channel 2 one past the last of two, and -1 is no
    // channel at all.
    auto rampOf3 = ramp(3), rampOfNone = ramp(-1);
    auto maskOf2 = masked(2), maskOfNone = masked(-1);
    struct Case
    {
        IM_Op *op;
        int resultChannels;
        Inputs inputs;
        const char *text;
    };
    const Case cases[] = {
        // The result's channels past the inputs' would come from neither.
        {minmax.get(), 4, {rgb.get(), one.get()}, "Image result needs 3 channels"},
        {rampOf3.get(), 3, {rgb.get()}, "Image source needs 4 channels"},
        {rampOfNone.get(), 3, {rgb.get()}, "Image source needs 1 channels"},
        {maskOf2.get(), 3, {rgb.get(), rgb.get(), two.get()}, "Image mask needs 3 channels"},
        {maskOfNone.get(), 3, {rgb.get(), rgb.get(), two.get()},
         "Image mask needs 1 channels"},
    };
    for (const Case &c : cases)
    {
        // The result gets a pattern number of its own, 9 against the inputs' 1 to 3, and its bytes
        // are saved, so that even a partly written row would show after the refusal.
        ImgPtr result = makeImage(4, 3, 0, 0, U8, c.resultChannels);
        fillPattern(result.get(), 9);
        const std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(c.op->execute(result.get(), c.inputs)) << c.text;
        EXPECT_EQ(messages(), c.text);
        EXPECT_EQ(bytesOf(result.get()), before) << c.text;
    }
}
