/*
 * Runs image operations and the shared rule checker on small images that break one rule at a time,
 * and compares the exact error text. The first test goes through whole operations: each case is
 * refused, the result's bytes are compared with a copy taken before, and the case is then run
 * again with valid inputs. The second calls checkImages directly with hand-made rules, so no
 * pixels are processed. Both read messages() after each call, so a message left over from one step
 * would fail the next.
 */
#include "IMOpsTestUtil.h"

#include "IM_Combine.h"
#include "IM_DissolveMask.h"
#include "IM_MinMax.h"
#include "IM_UnaryLines.h"

#include <functional>
#include <memory>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMMultiInputRules : public OpsTest
{
};

} // namespace

// The operations of two and three inputs check each input against the
// result by rules of their own, with the per-line base's errors: a refused
// run fails with its message and writes nothing.
TEST_F(IMMultiInputRules, InputsCheckedByTheirRules)
{
    ImgPtr a = makeImage(4, 2, 0, 0, U8, 3);
    ImgPtr b = makeImage(4, 2, 0, 0, U8, 3);
    // This image and the two-channel mask get no pattern, because they appear only in runs that
    // are refused before their pixels matter.
    ImgPtr b16 = makeImage(4, 2, 0, 0, U16, 3);
    ImgPtr m = makeImage(4, 2, 0, 0, U8, 1);
    ImgPtr m2 = makeImage(4, 2, 0, 0, U8, 2);
    fillPattern(a.get(), 1);
    fillPattern(b.get(), 2);
    fillPattern(m.get(), 3);
    // Each call builds a new operation, so nothing set or reported inside a refused one can reach
    // the accepted run that follows. The other two lambdas do the same.
    const auto minMax = [](IM_Img *result, const Inputs &inputs) {
        std::unique_ptr<IM_MinMax, OpDeleter> op(new IM_MinMax);
        op->setTypes({IM_MinMax::MINIMUM});
        return op->execute(result, inputs);
    };
    const auto combine = [](IM_Img *result, const Inputs &inputs) {
        std::unique_ptr<IM_Combine, OpDeleter> op(new IM_Combine);
        // The list names both sources, A with 0 and 2 and B with 1, so neither input is left out
        // of the operation.
        op->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_B | 1,
                         IM_Combine::CHANNEL_A | 2},
                        0);
        return op->execute(result, inputs);
    };
    const auto dissolve = [](IM_Img *result, const Inputs &inputs) {
        std::unique_ptr<IM_DissolveMask, OpDeleter> op(new IM_DissolveMask);
        return op->execute(result, inputs);
    };
    struct Case
    {
        const char *name;
        std::function<bool(IM_Img *, const Inputs &)> run;
        Inputs inputs;
        const char *message;
    };
    const Case cases[] = {
        {"min/max without A", minMax, {nullptr, b.get()}, "Image sourceA is NULL"},
        {"min/max without B", minMax, {a.get(), nullptr}, "Image sourceB is NULL"},
        {"combine, A of another depth", combine, {b16.get(), b.get()},
         "Images result and Source A don't have the same bit depth"},
        {"combine, B of another depth", combine, {a.get(), b16.get()},
         "Images result and Source B don't have the same bit depth"},
        {"dissolve, B of another depth", dissolve, {a.get(), b16.get(), m.get()},
         "Images result and sourceB don't have the same bit depth"},
        {"dissolve, mask of two channels", dissolve, {a.get(), b.get(), m2.get()},
         "Image sourceC needs 1 channels"},
        {"dissolve without mask", dissolve, {a.get(), b.get(), nullptr},
         "Image sourceC needs 1 channels"},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(4, 2, 0, 0, U8, 3);
        // The pattern gives the result known contents, so that a partial write before the refusal
        // shows up in the byte comparison.
        fillPattern(result.get(), 9);
        const std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(c.run(result.get(), c.inputs)) << c.name;
        EXPECT_EQ(messages(), c.message) << c.name;
        EXPECT_EQ(bytesOf(result.get()), before) << c.name;
        // The same operation runs once the input is right.
        Inputs fixed = {a.get(), b.get(), m.get()};
        // Cutting the valid list to the case's own length drops the mask for the operations of two
        // inputs and keeps it for dissolve.
        fixed.resize(c.inputs.size());
        EXPECT_TRUE(c.run(result.get(), fixed)) << c.name;
        EXPECT_EQ(messages(), "") << c.name;
    }
}

// The source's own channel count and depth, whatever the result's (a
// missing source has none of the channels), and the result's size and
// place.
TEST_F(IMMultiInputRules, SourceChannelsAndDepthOfTheirOwn)
{
    ImgPtr result = makeImage(4, 2, 0, 0, U8, 3);
    ImgPtr one = makeImage(4, 2, 0, 0, U8, 1);
    ImgPtr two = makeImage(4, 2, 0, 0, U8, 2);
    ImgPtr floatTwo = makeImage(4, 2, 0, 0, F32, 2);
    // Each rule set changes few settings, so a refusal can be traced to one of them. The cases
    // hold references to these objects, which must therefore live as long as the array.
    IM_UnaryLines::Rules matte = IM_UnaryLines::inputRules("matte", true);
    matte.sourceChannels = 1;
    IM_UnaryLines::Rules accumulator = IM_UnaryLines::inputRules("accumulator", true);
    accumulator.sourceDepth = F32;
    IM_UnaryLines::Rules frame;
    frame.resultName = "A";
    frame.sourceName = "B";
    // With coverage switched off, the refusals come from the size and offset rules. The wide image
    // differs only in width (5 against 4), and the moved one only in its x offset (1 against 0).
    frame.sourceCoversResult = false;
    frame.sameSize = frame.sameOffset = true;
    ImgPtr wide = makeImage(5, 2, 0, 0, U8, 3);
    ImgPtr moved = makeImage(4, 2, 1, 0, U8, 3);
    ImgPtr same = makeImage(4, 2, 0, 0, U8, 3);
    IM_UnaryLines::Rules colour = IM_UnaryLines::inputRules("colour", true);
    colour.sourceChannels = 3;
    colour.sourceChannelsOr = 4;
    ImgPtr four = makeImage(4, 2, 0, 0, U8, 4);
    struct Case
    {
        const IM_UnaryLines::Rules &rules;
        IM_Img *source;
        bool ok;
        const char *message;
    };
    // A null source gives two different messages: matte asks for a channel count, which null fails
    // as having none, while accumulator sets no count and reports the null itself.
    const Case cases[] = {
        {matte, one.get(), true, ""},
        {matte, two.get(), false, "Image matte needs 1 channels"},
        {matte, nullptr, false, "Image matte needs 1 channels"},
        {accumulator, floatTwo.get(), true, ""},
        {accumulator, two.get(), false, "Image accumulator needs to be Float"},
        {accumulator, nullptr, false, "Image accumulator is NULL"},
        {colour, same.get(), true, ""},
        {colour, four.get(), true, ""},
        {colour, two.get(), false, "Image colour needs 3 or 4 channels"},
        {frame, same.get(), true, ""},
        {frame, wide.get(), false, "Images A and B are not the same size"},
        {frame, moved.get(), false, "Images A and B don't have the same offset"},
    };
    for (const Case &c : cases)
    {
        IM_Img *source = c.source;
        // Starting at true proves that checkImages writes the flag itself, since false is expected
        // after accepted and refused images alike.
        bool done = true;
        EXPECT_EQ(IM_UnaryLines::checkImages(result.get(), source, c.rules, done), c.ok)
            << c.message;
        EXPECT_EQ(messages(), c.message);
        EXPECT_FALSE(done);
    }
}
