// The per-line base's parts for operations that read beyond the result
// line: a further image's check, the backing colour outside the source,
// the source named first for different depths, and passes over units of
// the run's choosing.

#include "IMOpsTestUtil.h"

#include "IM_BumpMap.h"
#include "IM_DepthTable.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"
#include "IM_VectorWarp.h"

#include <cstring>

using namespace imtest;
using namespace imtest::shared;

namespace {

// Each result line the source's pixels at the same places, the source read
// beyond the (cropped) result's window, with a further image of two
// channels checked beside the source.
class SideCopy : public IM_UnaryLines
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        mySide = inputs.size() > 1 ? inputs[1] : nullptr;
        Rules rules;
        rules.sourceRequired = true;
        rules.sourceCoversResult = false;
        rules.backingOutsideSource = true;
        rules.depthNamedSourceFirst = true;
        rules.resultName = "Result";
        rules.sourceName = "Input";
        const bool ok = runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                                 IM_DepthBands<Copied>::theBands);
        mySide = nullptr;
        return ok;
    }
    int sideDepth = -1;

protected:
    bool checkRun(const IM_Img &, const IM_Img &) override
    {
        return checkImage("side", mySide, 2, sideDepth);
    }

private:
    struct Copied
    {
        template <typename T>
        static bool band(const IM_UnaryLines &, Band &band)
        {
            const IM_Img *result = band.getResult();
            const size_t bytes = size_t(result->getBytesPerRow());
            for (int y; band.next(y);)
                memcpy(band.getResult()->getLineAddr(y),
                       band.getSource()->getPixelAddr(result->getX(), y), bytes);
            return true;
        }
    };
    const IM_Img *mySide = nullptr;
};

// Marks each unit of a pass once, in the band that gives it.
class Marks : public IM_UnaryLines
{
public:
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return false; }
    bool mark(int last, int first)
    {
        marks.assign(size_t(last - first + 1), 0);
        myFirst = first;
        return runPass(nullptr, nullptr, last, first, &markBand);
    }
    std::vector<int> marks;

private:
    static bool markBand(const IM_UnaryLines &op, Band &band)
    {
        const Marks &self = static_cast<const Marks &>(op);
        int *marks = const_cast<int *>(self.marks.data());
        for (int unit; band.next(unit);)
            ++marks[unit - self.myFirst];
        return true;
    }
    int myFirst = 0;
};

class IMUnaryLinesPasses : public OpsTest
{
};

TEST_F(IMUnaryLinesPasses, FurtherImageBackingOutsideAndSourceNamedFirst)
{
    ImgPtr source = makeImage(5, 4, 2, 1, U16, 3);
    fillPattern(source.get(), 1);
    ImgPtr side = makeImage(3, 3, 0, 0, F32, 2);
    ImgPtr oneChannel = makeImage(3, 3, 0, 0, F32, 1);
    ImgPtr byteSide = makeImage(3, 3, 0, 0, U8, 2);
    ImgPtr undetermined = makeImage(3, 3, 0, 0, F32, 2);
    undetermined->setBitDepth(IM_BitDepth::UNKNOWN);
    ImgPtr byteSource = makeImage(5, 4, 2, 1, U8, 3);
    struct Case
    {
        IM_Img *source, *side;
        int sideDepth;
        const char *message;
    } cases[] = {
        {source.get(), nullptr, -1, "Image side needs 2 channels"},
        {source.get(), oneChannel.get(), -1, "Image side needs 2 channels"},
        {source.get(), byteSide.get(), F32, "Image side needs to be Float"},
        {source.get(), undetermined.get(), -1, "Bit depth is invalid"},
        {byteSource.get(), side.get(), -1,
         "Images Input and Result don't have the same bit depth"},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(8, 6, 0, 0, U16, 3);
        fillPattern(result.get(), 2);
        const std::vector<unsigned char> before = bytesOf(result.get());
        SideCopy op;
        op.sideDepth = c.sideDepth;
        EXPECT_FALSE(op.execute(result.get(), {c.source, c.side})) << c.message;
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before) << c.message;
    }

    // The result outside the source's window takes the source's backing
    // colour; inside, the kernel's lines.
    source->setBackingColor({0.25f, 0.5f, 1.0f});
    ImgPtr result = makeImage(8, 6, 0, 0, U16, 3);
    fillPattern(result.get(), 2);
    SideCopy op;
    ASSERT_TRUE(op.execute(result.get(), {source.get(), side.get()}));
    EXPECT_EQ(messages(), "");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const bool inside = source->getWindow().contains(x, y);
                ASSERT_EQ(sample(result.get(), x, y, c),
                          inside ? sample(source.get(), x, y, c)
                                 : double(IMfromFloat<uint16_t>(source->getBackingColor()[size_t(c)])))
                    << x << "," << y << "," << c;
            }
    // Without an overlap the whole result is the backing colour.
    ImgPtr away = makeImage(4, 4, 20, 20, U16, 3);
    fillPattern(away.get(), 3);
    ASSERT_TRUE(op.execute(away.get(), {source.get(), side.get()}));
    EXPECT_EQ(sample(away.get(), 21, 22, 1), double(IMfromFloat<uint16_t>(0.5f)));

    // Aborted: the kernel's lines are not run and the run fails.
    ImgPtr aborted = makeImage(8, 6, 0, 0, U16, 3);
    fillPattern(aborted.get(), 4);
    const double kept = sample(aborted.get(), 3, 2, 0);
    ASSERT_NE(kept, sample(source.get(), 3, 2, 0));
    IM_Op::setAbort();
    EXPECT_FALSE(op.execute(aborted.get(), {source.get(), side.get()}));
    IM_Op::clearAbort();
    EXPECT_EQ(sample(aborted.get(), 3, 2, 0), kept);
}

TEST_F(IMUnaryLinesPasses, PassGivesEveryUnitOnceAndStopsWhenAborted)
{
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        for (const auto &range : std::vector<std::pair<int, int>>{{0, 0}, {12, -3}, {200, 1}})
        {
            Marks op;
            ASSERT_TRUE(op.mark(range.first, range.second));
            EXPECT_EQ(op.marks, std::vector<int>(op.marks.size(), 1))
                << workers << " workers, " << range.first << " to " << range.second;
        }
        Marks op;
        IM_Op::setAbort();
        EXPECT_FALSE(op.mark(40, 1));
        IM_Op::clearAbort();
        EXPECT_EQ(op.marks, std::vector<int>(40, 0)) << workers << " workers";
    }
}

// A further image, or a source, of undetermined depth is refused before
// anything runs: the vector warp stopped the program on such a vector
// image, and the bump map answered success with its result unwritten.
TEST_F(IMUnaryLinesPasses, UndeterminedDepthsAreRefused)
{
    ImgPtr input = makeImage(6, 5, 0, 0, U8, 3);
    ImgPtr vectors = makeImage(6, 5, 0, 0, F32, 2);
    vectors->setBitDepth(IM_BitDepth::UNKNOWN);
    ImgPtr result = makeImage(6, 5, 0, 0, U8, 3);
    fillPattern(result.get(), 1);
    const std::vector<unsigned char> before = bytesOf(result.get());
    std::unique_ptr<IM_VectorWarp, OpDeleter> warp(new IM_VectorWarp);
    warp->setScale(2.0f, 2.0f);
    EXPECT_FALSE(warp->execute(result.get(), {input.get(), vectors.get()}));
    EXPECT_EQ(messages(), "Bit depth is invalid");
    EXPECT_EQ(bytesOf(result.get()), before);

    ImgPtr heights = makeImage(6, 5, 0, 0, U8, 1);
    heights->setBitDepth(IM_BitDepth::UNKNOWN);
    ImgPtr slopes = makeImage(6, 5, 0, 0, F32, 2);
    std::unique_ptr<IM_BumpMap, OpDeleter> bump(new IM_BumpMap);
    EXPECT_FALSE(bump->execute(slopes.get(), {heights.get()}));
    EXPECT_EQ(messages(), "Bit depth is invalid");
    EXPECT_FALSE(bump->execute(slopes.get(), {}));
    EXPECT_EQ(messages(), "Image source is NULL");
}

} // namespace
