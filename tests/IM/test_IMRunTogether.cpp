/*
 * Checks that IM_Op::runTogether, given one run per band of a result, leaves the same bytes as
 * running the operation directly. The bands are sub-images that write into one shared result, so
 * comparing the bytes of that result covers all runs at once. The tests cover operations computed
 * together on several pool sizes, a call with one unacceptable run, and an operation that reports
 * it cannot run together.
 */
#include "IMOpsTestUtil.h"

#include "IM_ChannelMask.h"
#include "IM_ConvertBitDepth.h"
#include "IM_OpRun.h"
#include "IM_Set.h"
#include "IM_SetOutside.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace imtest;
using namespace imtest::shared;

class IMRunTogether : public OpsTest
{
};

// Cuts the window into bands of the given heights from its lowest row up
// (0 makes an empty band); the last band takes the rows left.
std::vector<IM_Region>
bandsOf(const IM_Region &window, const std::vector<int> &heights)
{
    std::vector<IM_Region> bands;
    int y = window.getY();
    for (size_t i = 0; i < heights.size(); ++i)
    {
        // The last height in the list is ignored, so {0} and {40} both give one band over the
        // whole window. For rows -6 to 30, {7, 0, 11, 5} gives rows -6 to 0, an empty band, rows 1
        // to 11 and rows 12 to 30. The heights before the last must not add up to more than the
        // window, or the last band gets a negative height.
        const int h = i + 1 == heights.size() ? window.getY() + window.getHeight() - y : heights[i];
        bands.emplace_back(window.getWidth(), h, window.getX(), y);
        y += h;
    }
    return bands;
}

struct Case
{
    const char *name;
    // Returns a new operation that the caller owns. The test makes one per worker count and uses
    // it for the whole run and for all splits.
    std::function<IM_Op *()> make;
    int resultDepth;
    int sourceDepth;
    int channels;
};

// The windows of a result computed together, as bands of every shape, give
// the bytes one execute over the whole window gives, on any number of
// workers.
TEST_F(IMRunTogether, BandsGiveTheBytesOfOneRun)
{
    const Case cases[] = {
        {"fill",
         [] {
             auto *op = new IM_Set;
             op->setValues(std::vector<float>{0.2f, -0.5f, 1.7f, 0.9f});
             return op;
         },
         F32, F32, 4},
        {"fill 8-bit, some channels over the input",
         [] {
             auto *op = new IM_Set;
             op->setValue(0.6f);
             // The mask leaves out the second channel, so the bands must also agree on a channel
             // the fill does not set.
             op->setChannelMask(1 | 4); // the first and third channels
             return op;
         },
         U8, U8, 3},
        {"8-bit to float", [] { return new IM_ConvertBitDepth; }, F32, U8, 3},
        {"float to 16-bit", [] { return new IM_ConvertBitDepth; }, U16, F32, 2},
        {"16-bit copy", [] { return new IM_ConvertBitDepth; }, U16, U16, 1},
    };
    const std::vector<std::vector<int>> splits = {
        {0}, {7, 0, 11, 5}, {1, 2, 3, 1, 2, 3, 1, 2}, {40}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}};
    // The source made below covers columns 1 to 35 and rows -9 to 35, so it reaches past this
    // window on all sides and its rows do not start where the result's do.
    const IM_Region window(29, 37, 4, -6);
    for (const Case &c : cases)
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            std::unique_ptr<IM_Op, OpDeleter> op(c.make());
            ImgPtr source = makeImage(35, 45, 1, -9, c.sourceDepth, c.channels);
            fillPattern(source.get(), uint32_t(c.resultDepth * 7 + c.channels));
            ImgPtr whole = makeImage(29, 37, 4, -6, c.resultDepth, c.channels);
            // The same seed fills the banded result below. Bytes the operation leaves alone are
            // then equal in both, while a row that no band computed keeps the pattern and shows up
            // as a difference.
            fillPattern(whole.get(), 99);
            ASSERT_TRUE(op->execute(whole.get(), Inputs{source.get()})) << c.name;
            const std::vector<unsigned char> expected = bytesOf(whole.get());
            for (const std::vector<int> &split : splits)
            {
                ImgPtr result = makeImage(29, 37, 4, -6, c.resultDepth, c.channels);
                fillPattern(result.get(), 99);
                // Owns the sub-images, while the runs get plain pointers to them. Growing this
                // vector moves the owners but not the images, so the pointers stay valid. It is
                // declared before the runs and therefore outlives them.
                std::vector<std::unique_ptr<IM_Img>> parts;
                std::vector<IM_OpRun> runs;
                for (const IM_Region &band : bandsOf(window, split))
                {
                    parts.emplace_back(result->getSubImage(band));
                    runs.emplace_back(parts.back().get(), Inputs{source.get()});
                }
                ASSERT_TRUE(IM_Op::runTogether(op.get(), runs)) << c.name;
                EXPECT_EQ(bytesOf(result.get()), expected)
                    << c.name << ", " << workers << " workers, " << split.size() << " bands";
            }
            // Empty bands must not leave an error behind either.
            EXPECT_EQ(messages(), "");
        }
}

// A run refused at its start ends the call with its error before any run
// computes a line.
TEST_F(IMRunTogether, RefusedRunComputesNothing)
{
    ImgPtr source = makeImage(16, 12, 0, 0, U8, 3);
    fillPattern(source.get(), 3);
    ImgPtr wrongChannels = makeImage(16, 12, 0, 0, U8, 4);
    ImgPtr result = makeImage(16, 12, 0, 0, F32, 3);
    fillPattern(result.get(), 5);
    // Taken after the fill and before the call, so that one changed byte in either half is
    // noticed.
    const std::vector<unsigned char> before = bytesOf(result.get());
    std::unique_ptr<IM_Img> low(result->getSubImage(IM_Region(16, 6, 0, 0)));
    std::unique_ptr<IM_Img> high(result->getSubImage(IM_Region(16, 6, 0, 6)));
    IM_ConvertBitDepth op;
    std::vector<IM_OpRun> runs;
    // The acceptable run comes first on purpose: if runs were computed as they are reached, the
    // lower half would already be overwritten when the second one is refused for its 4 channels.
    runs.emplace_back(low.get(), Inputs{source.get()});
    runs.emplace_back(high.get(), Inputs{wrongChannels.get()});
    EXPECT_FALSE(IM_Op::runTogether(&op, runs));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
    EXPECT_EQ(bytesOf(result.get()), before);
}

// An operation that does not run together gets its own execute per run.
TEST_F(IMRunTogether, OtherOperationsRunOneAfterTheOther)
{
    // Covers rows 3 to 6, so the band edge between rows 3 and 4 cuts through it and both bands
    // have inside and outside pixels.
    ImgPtr inner = makeImage(4, 4, 3, 3, U8, 1);
    ImgPtr together = makeImage(10, 10, 0, 0, U8, 1);
    ImgPtr alone = makeImage(10, 10, 0, 0, U8, 1);
    fillPattern(together.get(), 8);
    fillPattern(alone.get(), 8);
    IM_SetOutside op;
    op.setValue(1.0f);
    // Guards the premise of the test: should this operation learn to run together, the comparison
    // below would no longer exercise the one-by-one path.
    ASSERT_FALSE(op.canRunTogether());
    std::vector<std::unique_ptr<IM_Img>> parts;
    std::vector<IM_OpRun> runs;
    for (const IM_Region &band : bandsOf(IM_Region(10, 10), {4, 6}))
    {
        parts.emplace_back(together->getSubImage(band));
        runs.emplace_back(parts.back().get(), Inputs{inner.get()});
        std::unique_ptr<IM_Img> sub(alone->getSubImage(band));
        // The reference is made band by band with the same operation, not over the whole image,
        // because that is what runTogether must reproduce here.
        ASSERT_TRUE(op.execute(sub.get(), Inputs{inner.get()}));
    }
    ASSERT_TRUE(IM_Op::runTogether(&op, runs));
    EXPECT_EQ(bytesOf(together.get()), bytesOf(alone.get()));
}

} // namespace
