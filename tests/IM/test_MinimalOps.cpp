/*
 * Checks the simple pixel operations (fills, copies, premultiply and the application of a LUT
 * filter chain) together with the line-running base class that small test operations here derive
 * from. Most tests build images with known patterns, run an operation, then compare samples or
 * whole byte dumps with a value computed in the test or with a snapshot taken before the run.
 * Failing runs are checked for their message and, in many cases, for leaving the result untouched.
 * Exact message comparisons need messages() to return just what was reported since it was last
 * read, so a test that provokes an error has to read it before it expects an empty string. The
 * abort flag and the worker pool are shared by the operations, which is why tests clear the flag
 * and restart the pool themselves.
 */
#include "IMOpsTestUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_ApplyLUTFilter.h"
#include "IM_ConvertBitDepth.h"
#include "IM_Copy.h"
#include "IM_CopyOutside.h"
#include "IM_DepthTable.h"
#include "IM_Paste.h"
#include "IM_Premultiply.h"
#include "IM_Set.h"
#include "IM_SetOutside.h"
#include "IM_Slice.h"
#include "IM_UnaryLines.h"

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

// A copy of an image's pixels (same window, depth and channels).
ImgPtr
snapshot(const IM_Img *image)
{
    // The image itself serves as the descriptor of the copy. Lines are then copied one at a time
    // through getLineAddr, so nothing here depends on rows being adjacent in memory.
    ImgPtr copy(IM_Img::create(*image, "snapshot"));
    const size_t row = size_t(image->getBytesPerRow());
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        memcpy(copy->getLineAddr(y), image->getLineAddr(y), row);
    return copy;
}

// ---------------------------------------------------------------------------
// Fills

class IMFillOps : public OpsTest
{
};

TEST_F(IMFillOps, SetQuantisesOncePerValue)
{
    struct Case { int depth; float value; double level; };
    // Levels are value * max + 0.5, floored. At 8 bits 0.998 gives 254.49 and so 254, while
    // 0.99803925 gives about 254.50001 and so 255. Integer depths clamp to their range and turn
    // NaN into 0; float keeps values such as 1.5 and -0.25 as they are.
    const Case cases[] = {
        {U8, 0.5f, 128},         {U8, 0.998f, 254},      {U8, 0.99803925f, 255},
        {U8, 1.0f, 255},         {U8, -0.2f, 0},         {U8, 1.7f, 255},
        {U8, std::numeric_limits<float>::quiet_NaN(), 0},
        {U16, 0.5f, 32768},      {U16, 0.9999924f, 65535}, {U16, 2.0f, 65535},
        {U16, std::numeric_limits<float>::quiet_NaN(), 0},
        {F32, 1.5f, 1.5},        {F32, -0.25f, -0.25},
    };
    for (const Case &c : cases)
    {
        // Channel counts with and without a dedicated loop.
        for (int channels : {1, 3, 4, 6})
        {
            ImgPtr image = makeImage(5, 3, -1, 2, c.depth, channels);
            IM_Set *set = new IM_Set;
            // One value more than there are channels: a surplus is accepted and ignored, while too
            // few values are refused, as the next test shows.
            set->setValues(std::vector<float>(size_t(channels) + 1, c.value));
            EXPECT_TRUE(set->execute(image.get()));
            IM_Op::decRef(set);
            for (int y = 2; y < 5; ++y)
                for (int x = -1; x < 4; ++x)
                    for (int ch = 0; ch < channels; ++ch)
                        EXPECT_EQ(sample(image.get(), x, y, ch), c.level)
                            << "depth " << c.depth << " value " << c.value << " channels " << channels;
        }
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMFillOps, SetValuesAndMasks)
{
    ImgPtr image = makeImage(4, 3, 0, 0, U8, 4);

    // Without values every sample becomes 0; the single value serves a
    // result of any channel count, run after run.
    fillPattern(image.get(), 1);
    IM_Set set;
    EXPECT_TRUE(set.execute(image.get()));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sample(image.get(), 3, 2, c), 0);
    // A single value is not tied to the first result it fills. The same operation goes on from
    // three channels to four, and the fourth channel of the second image must read 255.
    ImgPtr three = makeImage(2, 2, 0, 0, U8, 3);
    set.setValue(1.0f);
    EXPECT_TRUE(set.execute(three.get()));
    EXPECT_TRUE(set.execute(image.get()));
    EXPECT_EQ(sample(image.get(), 0, 0, 3), 255);

    // Too few values: refused, nothing written.
    fillPattern(image.get(), 2);
    // The snapshot is taken after the new pattern is filled in, so it would also show a fill that
    // wrote some samples before it was refused.
    ImgPtr before = snapshot(image.get());
    // Three values for four channels. More than one value means one per channel, so the list is
    // not stretched to fit.
    set.setValues(std::vector<float>{0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(set.execute(image.get()));
    EXPECT_EQ(messages(), "Number of values is invalid");
    EXPECT_EQ(bytesOf(image.get()), bytesOf(before.get()));
    EXPECT_FALSE(set.execute(nullptr));
    EXPECT_EQ(messages(), "Image result is NULL");

    // Masks: only the selected samples change.
    struct Case { int mask; bool changed[4]; };
    // Bit c of the mask selects channel c: 8 is channel 3 alone, and 5 = 1 + 4 is channels 0 and
    // 2. Mask 16 names no channel of this image, and the run still succeeds while it writes
    // nothing.
    const Case cases[] = {
        {8, {false, false, false, true}},
        {5, {true, false, true, false}},
        {16, {false, false, false, false}},
        {15, {true, true, true, true}},
    };
    // At 8 bits these become levels 51, 102, 153 and 204, four different numbers, so a value
    // written to the wrong channel shows up.
    const float values[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (const Case &c : cases)
    {
        fillPattern(image.get(), 3);
        before = snapshot(image.get());
        // The operation was last given three values, which do not fit this image. Both the values
        // and the mask are set afresh for each case because settings persist between runs.
        set.setValues(values, 4);
        set.setChannelMask(c.mask);
        EXPECT_TRUE(set.execute(image.get()));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_EQ(sample(image.get(), x, y, ch),
                              c.changed[ch] ? std::floor(values[ch] * 255.0 + 0.5)
                                            : sample(before.get(), x, y, ch))
                        << "mask " << c.mask << " channel " << ch;
    }

    // One line on more workers than lines.
    IM_Set plain;
    restartPool(8);
    ImgPtr line = makeImage(9, 1, 0, 0, F32, 2);
    plain.setValues(std::vector<float>{0.25f, 0.75f});
    EXPECT_TRUE(plain.execute(line.get()));
    EXPECT_EQ(sample(line.get(), 8, 0, 1), 0.75);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMFillOps, SetAfterPastingItsInput)
{
    ImgPtr input = makeImage(3, 3, 0, 0, U16, 3);
    ImgPtr result = makeImage(3, 3, 0, 0, U16, 3);
    fillPattern(input.get(), 1);
    IM_Set set;
    set.setValues(std::vector<float>{1.0f, 1.0f, 1.0f});
    // Mask 2 is bit 1, so only channel 1 is filled. Channel 0 must then show the input's pixels,
    // which proves the paste took place before the fill.
    set.setChannelMask(2);
    EXPECT_TRUE(set.execute(result.get(), std::vector<IM_Img *>{input.get()}));
    EXPECT_EQ(sample(result.get(), 1, 1, 0), sample(input.get(), 1, 1, 0));
    EXPECT_EQ(sample(result.get(), 1, 1, 1), 65535);
    // With an input list a null result is reported as "output", while the form without inputs
    // above says "result".
    EXPECT_FALSE(set.execute(nullptr, std::vector<IM_Img *>{input.get()}));
    EXPECT_EQ(messages(), "Image output is NULL");

    // An input that cannot be pasted fails the fill.
    ImgPtr four = makeImage(3, 3, 0, 0, U16, 4);
    EXPECT_FALSE(set.execute(result.get(), std::vector<IM_Img *>{four.get()}));
    EXPECT_NE(messages(), "");
}

TEST_F(IMFillOps, SetOutsideKeepsTheInnerRegion)
{
    struct Case { IM_Region inner; };
    // An inner region may reach outside the image; its overlap is what counts. 4x20 at (-2, -6)
    // spans columns -2..1, so columns 0 and 1 are kept over the full height and the rest is
    // filled.
    const Case cases[] = {
        {IM_Region(10, 8, 0, 0)},    // covers the window: nothing written
        {IM_Region(3, 3, 40, 40)},   // misses it: everything filled
        {IM_Region(20, 2, -5, 3)},   // spans its width: above and below only
        {IM_Region(4, 3, 3, 2)},     // inside: a frame
        {IM_Region(4, 20, -2, -6)},  // over the left edge
        {IM_Region(0, 0, 0, 0)},     // empty: everything filled
    };
    for (const Case &c : cases)
    {
        ImgPtr image = makeImage(10, 8, 0, 0, U8, 2);
        fillPattern(image.get(), 4);
        ImgPtr before = snapshot(image.get());
        IM_SetOutside fill;
        fill.setValues(std::vector<float>{1.0f, 0.0f});
        EXPECT_TRUE(fill.execute(image.get(), c.inner));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
            {
                // An empty region contains no point, so for the last case each pixel is expected
                // to be filled.
                bool inner = c.inner.contains(x, y);
                EXPECT_EQ(sample(image.get(), x, y, 0), inner ? sample(before.get(), x, y, 0) : 255)
                    << x << "," << y;
            }
    }

    ImgPtr image = makeImage(4, 4, 0, 0, U8, 1);
    ImgPtr input = makeImage(2, 2, 1, 1, U8, 1);
    IM_SetOutside fill;
    fill.setValue(1.0f);
    // Here the input's window serves as the inner region. It covers columns and rows 1..2, so (0,
    // 0) is filled and (1, 1) still reads 0. Without an input there is no region to keep, and the
    // run is refused.
    EXPECT_TRUE(fill.execute(image.get(), std::vector<IM_Img *>{input.get()}));
    EXPECT_EQ(sample(image.get(), 0, 0, 0), 255);
    EXPECT_EQ(sample(image.get(), 1, 1, 0), 0);
    EXPECT_FALSE(fill.execute(image.get(), std::vector<IM_Img *>{}));
    EXPECT_EQ(messages(), "Image source is NULL");
}

// ---------------------------------------------------------------------------
// Copies

class IMCopyOps : public OpsTest
{
};

// The base's copy of a box of the result from the same box of the source.
class BoxCopy : public IM_UnaryLines
{
public:
    // Plays no part in the tests, which reach the base's copyBox through copy() below.
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return false; }
    bool copy(IM_Img *result, IM_Img *source, const IM_Region &box)
    {
        Rules rules;
        // Without a source there is nothing to copy, so the rules ask the base to demand one.
        rules.sourceRequired = true;
        return copyBox(result, source, box, rules);
    }
};

TEST_F(IMCopyOps, BaseCopiesABox)
{
    // The box spans columns 3..6 and rows 1..3 in coordinates that both images share. Their
    // origins differ: column 3 is the third pixel of a source line that starts at 1 but the fourth
    // of a result line that starts at 0, so an offset taken from the wrong image would show.
    const IM_Region box(4, 3, 3, 1);
    for (int depth : {U8, U16, F32})
    {
        ImgPtr source = makeImage(9, 7, 1, -1, depth, 3);
        fillPattern(source.get(), 1);
        ImgPtr result = makeImage(8, 6, 0, 0, depth, 3);
        fillPattern(result.get(), 2);
        ImgPtr before = snapshot(result.get());
        BoxCopy op;
        ASSERT_TRUE(op.copy(result.get(), source.get(), box)) << depth;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(sample(result.get(), x, y, c),
                              box.contains(x, y) ? sample(source.get(), x, y, c)
                                                 : sample(before.get(), x, y, c))
                        << depth << " " << x << "," << y << "," << c;
    }
    // A source that does not hold the box, or of another depth: nothing
    // written.
    ImgPtr source = makeImage(4, 4, 5, 0, U8, 3);
    ImgPtr result = makeImage(8, 6, 0, 0, U8, 3);
    fillPattern(result.get(), 2);
    ImgPtr before = snapshot(result.get());
    ImgPtr deeper = makeImage(8, 6, 0, 0, U16, 3);
    BoxCopy op;
    // The source spans columns 5..8, so columns 3 and 4 of the box are missing from it. A partly
    // covered box is refused as a whole and not clipped.
    EXPECT_FALSE(op.copy(result.get(), source.get(), box));
    EXPECT_EQ(messages(), "Image result is not inside of image source");
    EXPECT_FALSE(op.copy(result.get(), deeper.get(), box));
    EXPECT_NE(messages(), "");
    EXPECT_EQ(bytesOf(result.get()), bytesOf(before.get()));
}

// An operation that reads an image beside its source at the same places:
// its result is that image's pixels when one is given, else the source's.
class BesideCopy : public IM_UnaryLines
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        // The second input is kept in a member because checkRun receives just the result and the
        // source. A missing entry and a null one both mean that no plate is given.
        myGiven = inputs.size() > 1 ? inputs[1] : nullptr;
        Rules rules;
        rules.sourceRequired = true;
        // The outcome is stored and not returned directly, so that the release below also happens
        // after a refused or aborted run.
        const bool ok = runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                                 IM_DepthBands<Copied>::theBands);
        releaseBeside(myGiven, myBeside);
        // The plate belongs to the caller, so the pointer must not outlast the run.
        myGiven = nullptr;
        return ok;
    }

protected:
    // Hooks into the checks of the run: matchBeside compares the plate with the result and sets
    // myBeside, which band() relies on. The two names passed here are the ones that appear in
    // messages such as "Image result is not inside of image plate". With no plate the check has to
    // pass and leave myBeside null.
    bool checkRun(const IM_Img &result, const IM_Img &) override
    {
        return matchBeside(result, myGiven, "result", "plate", myBeside);
    }

private:
    struct Copied
    {
        template <typename T>
        static bool band(const IM_UnaryLines &op, Band &band)
        {
            // The cast holds because this band table is passed to runLines by BesideCopy alone.
            // Another operation using the table would be read as the wrong type.
            const IM_Img *beside = static_cast<const BesideCopy &>(op).myBeside;
            const IM_Img *from = beside ? beside : band.getSource();
            // Bytes in one result line: 6 pixels of 3 channels at 16 bits make 6 * 3 * 2 = 36.
            const size_t bytes = size_t(band.getWidth()) * size_t(band.getChannels()) * sizeof(T);
            int y;
            // Both addresses are taken as the start of line y, with no column offset. This is
            // right as long as the source and the image beside it begin at the result's first
            // column, so myBeside has to stand for the plate cut to the result window, not for the
            // plate as it was given.
            while (band.next(y))
                memcpy(band.getResult()->getLineAddr(y), from->getLineAddr(y), bytes);
            return true;
        }
    };
    IM_Img *myGiven = nullptr;
    // Set during checkRun and given up in execute through releaseBeside. While a run is on, null
    // means that the source is read instead.
    IM_Img *myBeside = nullptr;
};

TEST_F(IMCopyOps, ImageBesideTheSourceReadUnderTheResultWindow)
{
    for (int depth : {U8, U16, F32})
    {
        ImgPtr source = makeImage(8, 6, 0, 0, depth, 3);
        // The plate starts at (-1, -2) and the result at (1, 1). Reading plate lines from their
        // own start would shift the pixels by two columns, and the different fill patterns tell
        // plate and source apart.
        ImgPtr plate = makeImage(11, 9, -1, -2, depth, 3);
        fillPattern(source.get(), 1);
        fillPattern(plate.get(), 3);
        for (bool given : {true, false})
        {
            ImgPtr result = makeImage(6, 4, 1, 1, depth, 3);
            BesideCopy op;
            ASSERT_TRUE(op.execute(result.get(), {source.get(), given ? plate.get() : nullptr})) << depth;
            const IM_Img *from = given ? plate.get() : source.get();
            for (int y = 1; y < 5; ++y)
                for (int x = 1; x < 7; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(sample(result.get(), x, y, c), sample(from, x, y, c))
                            << depth << " " << given << " " << x << "," << y << "," << c;
        }
    }
    EXPECT_EQ(messages(), "");

    // A plate that does not hold the result window, of another depth, or a
    // run aborted: false, nothing written.
    ImgPtr source = makeImage(8, 6, 0, 0, U8, 3);
    ImgPtr plate = makeImage(8, 6, 0, 0, U8, 3);
    ImgPtr small = makeImage(4, 6, 0, 0, U8, 3);
    ImgPtr deeper = makeImage(8, 6, 0, 0, U16, 3);
    fillPattern(plate.get(), 4);
    struct Case
    {
        IM_Img *plate;
        bool abort;
        const char *want;
    };
    const Case cases[] = {
        {small.get(), false, "Image result is not inside of image plate"},
        {deeper.get(), false, "Images result and plate don't have the same bit depth"},
        {plate.get(), true, ""},
    };
    // Each case gets a fresh result, so a write by one case cannot hide in the comparison of
    // another.
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(8, 6, 0, 0, U8, 3);
        fillPattern(result.get(), 2);
        ImgPtr before = snapshot(result.get());
        if (c.abort)
            IM_Op::setAbort();
        BesideCopy op;
        EXPECT_FALSE(op.execute(result.get(), {source.get(), c.plate})) << c.want;
        // Cleared straight after the run, in the cases without an abort too, because the flag is
        // static and would stop the operations that follow.
        IM_Op::clearAbort();
        EXPECT_EQ(messages(), c.want);
        EXPECT_EQ(bytesOf(result.get()), bytesOf(before.get())) << c.want;
    }
}

// Lines on the calling thread, the highest first: the top line is the
// source's, each line below one more than the line above it.
class RunningSum : public IM_UnaryLines
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        Rules rules;
        rules.sourceRequired = true;
        // Each line reads the one above it from the result, so the lines must run in sequence.
        // Spread over several workers, a line could be read before it was written, and each band
        // would start again from the source.
        rules.callingThread = true;
        // Recorded before the run starts, as band() compares its own thread with it. The second
        // member is reset so that one operation can be run repeatedly.
        myCaller = std::this_thread::get_id();
        myElsewhere = false;
        return runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                        IM_DepthBands<Summed>::theBands);
    }
    bool ranElsewhere() const { return myElsewhere; }

private:
    struct Summed
    {
        template <typename T>
        static bool band(const IM_UnaryLines &op, Band &band)
        {
            const auto &self = static_cast<const RunningSum &>(op);
            if (std::this_thread::get_id() != self.myCaller)
                self.myElsewhere = true;
            IM_Img *result = band.getResult();
            const size_t n = size_t(band.getWidth()) * size_t(band.getChannels());
            // Marks the first line handed out, which has no finished line above it and therefore
            // reads the source.
            bool top = true;
            int y;
            while (band.next(y))
            {
                T *to = static_cast<T *>(result->getLineAddr(y));
                const T *from = static_cast<const T *>(top ? band.getSource()->getLineAddr(y)
                                                           : result->getLineAddr(y + 1));
                // The sum is cast back to T because adding 1 to a small integer type yields an
                // int.
                for (size_t i = 0; i < n; ++i)
                    to[i] = top ? from[i] : T(from[i] + 1);
                top = false;
            }
            return true;
        }
    };
    std::thread::id myCaller;
    // Mutable because bands see the operation through a const reference but still have to report
    // where they ran.
    mutable bool myElsewhere = false;
};

TEST_F(IMCopyOps, CallingThreadRunsOneBandFromTheTop)
{
    ImgPtr source = makeImage(5, 40, 0, 0, F32, 2);
    fillPattern(source.get(), 5);
    ImgPtr result = makeImage(5, 40, 0, 0, F32, 2);
    RunningSum op;
    ASSERT_TRUE(op.execute(result.get(), {source.get()}));
    EXPECT_FALSE(op.ranElsewhere());
    for (int x = 0; x < 5; ++x)
        for (int c = 0; c < 2; ++c)
        {
            // The expected value is built by adding 1.0f line by line, just as the operation does.
            // Adding the whole distance at once could round differently, and the comparison is
            // exact.
            float want = float(sample(source.get(), x, 39, c));
            for (int y = 39; y >= 0; --y, want = want + 1.0f)
                ASSERT_EQ(sample(result.get(), x, y, c), want) << x << "," << y << "," << c;
        }

    // Aborted: false before the first line, nothing written.
    fillPattern(result.get(), 6);
    ImgPtr before = snapshot(result.get());
    IM_Op::setAbort();
    EXPECT_FALSE(op.execute(result.get(), {source.get()}));
    IM_Op::clearAbort();
    EXPECT_EQ(bytesOf(result.get()), bytesOf(before.get()));
}

TEST_F(IMCopyOps, CopyChannelRuns)
{
    ImgPtr source = makeImage(6, 5, 0, 0, U16, 4);
    fillPattern(source.get(), 1);

    // Default: the whole window, byte for byte; the settings stay.
    ImgPtr whole = makeImage(6, 5, 0, 0, U16, 4);
    IM_Copy copy;
    ASSERT_TRUE(copy.execute(whole.get(), source.get()));
    EXPECT_EQ(bytesOf(whole.get()), bytesOf(source.get()));
    // The count must still be -1 after the run and not the 4 channels just copied. A stored 4
    // would not fit the one-channel result that follows.
    EXPECT_EQ(copy.getCount(), -1);
    // ... so the same operation then copies all of a one-channel result.
    ImgPtr grey = makeImage(6, 5, 0, 0, U16, 1);
    ASSERT_TRUE(copy.execute(grey.get(), source.get()));
    EXPECT_EQ(sample(grey.get(), 2, 3, 0), sample(source.get(), 2, 3, 0));

    // The fourth channel alone, and one channel repeated.
    ImgPtr alpha = makeImage(4, 3, 1, 1, U16, 1);
    IM_Copy pick;
    // The arguments are the count, the first source channel and the first result channel: one
    // channel, from 3, to 0.
    pick.setChannels(1, 3, 0);
    ASSERT_TRUE(pick.execute(alpha.get(), source.get()));
    ImgPtr rgb = makeImage(4, 3, 1, 1, U16, 3);
    IM_Copy spread;
    spread.setChannels(3, 0, 0);
    // Repeats the single source channel into all three result channels. Without it the count of 3
    // would ask a one-channel source for channels 0..2.
    spread.setReplicate(true);
    ASSERT_TRUE(spread.execute(rgb.get(), alpha.get()));
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x)
        {
            EXPECT_EQ(sample(alpha.get(), x, y, 0), sample(source.get(), x, y, 3));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sample(rgb.get(), x, y, c), sample(source.get(), x, y, 3));
        }

    // Refusals leave the result untouched.
    ImgPtr wide = makeImage(7, 5, 0, 0, U16, 4);
    ImgPtr bytes = makeImage(6, 5, 0, 0, U8, 4);
    ImgPtr four = makeImage(6, 5, 0, 0, U16, 4);
    IM_Copy bad;
    // Two channels written from result channel 3 on would need channels 3 and 4, one past the end
    // of a four-channel image.
    bad.setChannels(2, 0, 3);
    struct Case { IM_Copy *op; IM_Img *result; const char *message; };
    IM_Copy plain;
    // The wide result has 7 columns against the source's 6. A copy refuses such a result, whereas
    // a paste in its two-image form takes the overlap.
    const Case cases[] = {
        {&plain, wide.get(), "Result doesn't fit inside source"},
        {&plain, bytes.get(), "Images result and source don't have the same bit depth"},
        {&bad, four.get(), "Channel offsets is invalid"},
    };
    for (const Case &c : cases)
    {
        // Each result is filled and saved just before its run, so the byte comparison covers that
        // one refusal.
        fillPattern(c.result, 9);
        ImgPtr before = snapshot(c.result);
        EXPECT_FALSE(c.op->execute(c.result, source.get()));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(c.result), bytesOf(before.get()));
    }
    ImgPtr shared(source->clone("shared"));
    EXPECT_TRUE(plain.execute(shared.get(), source.get()));
    EXPECT_FALSE(plain.execute(nullptr, source.get()));
    EXPECT_EQ(messages(), "Image result is NULL");
}

TEST_F(IMCopyOps, PasteOverTheOverlap)
{
    // The windows overlap in columns and rows 5..9, the upper right quarter of the result. The
    // rest must keep its earlier pixels.
    ImgPtr source = makeImage(10, 10, 5, 5, F32, 3);
    ImgPtr result = makeImage(10, 10, 0, 0, F32, 3);
    fillPattern(source.get(), 1);
    fillPattern(result.get(), 2);
    ImgPtr before = snapshot(result.get());
    IM_Paste paste;
    ASSERT_TRUE(paste.execute(result.get(), source.get()));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(sample(result.get(), x, y, 2),
                      sample(x >= 5 && y >= 5 ? source.get() : before.get(), x, y, 2));

    // Disjoint: nothing to do; mismatches: refused.
    ImgPtr far = makeImage(2, 2, 50, 50, F32, 3);
    ImgPtr four = makeImage(10, 10, 0, 0, F32, 4);
    // A new snapshot is needed because the first paste changed the result. The comparison after
    // the three calls below shows that none of them touched it.
    before = snapshot(result.get());
    EXPECT_TRUE(paste.execute(result.get(), far.get()));
    EXPECT_FALSE(paste.execute(four.get(), source.get()));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
    // This failure must come without a message: messages() is next read after the background run
    // below and has to be empty then.
    EXPECT_FALSE(paste.execute(nullptr, source.get()));
    EXPECT_EQ(bytesOf(result.get()), bytesOf(before.get()));

    // The step form: background, then the input; a disjoint input leaves
    // the background, which is the result.
    ImgPtr background = makeImage(10, 10, 0, 0, F32, 3);
    fillPattern(background.get(), 3);
    ImgPtr out = makeImage(10, 10, 0, 0, F32, 3);
    EXPECT_TRUE(paste.execute(out.get(), std::vector<IM_Img *>{background.get(), far.get()}));
    EXPECT_EQ(bytesOf(out.get()), bytesOf(background.get()));
    EXPECT_EQ(messages(), "");
    // The order of the inputs matters, as the second is laid over the first. (9, 9) lies in both
    // and shows the source, while (4, 9) lies left of the source and shows the background.
    ASSERT_TRUE(paste.execute(out.get(), std::vector<IM_Img *>{background.get(), source.get()}));
    EXPECT_EQ(sample(out.get(), 9, 9, 1), sample(source.get(), 9, 9, 1));
    EXPECT_EQ(sample(out.get(), 4, 9, 1), sample(background.get(), 4, 9, 1));
    ImgPtr big = makeImage(12, 10, 0, 0, F32, 3);
    // The background has to cover the whole result, since a 12-pixel result would have two columns
    // that no background pixel reaches. The second input may cover just a part.
    EXPECT_FALSE(paste.execute(big.get(), std::vector<IM_Img *>{background.get(), source.get()}));
    EXPECT_EQ(messages(), "Result doesn't fit inside source");
}

TEST_F(IMCopyOps, CopyOutsideTheInnerRegion)
{
    ImgPtr source = makeImage(100, 100, 0, 0, U8, 2);
    fillPattern(source.get(), 1);
    // At 8 bits the first channel of this colour is level 255, the value expected below wherever
    // the source has no pixel.
    source->setBackingColor(std::vector<float>{1.0f, 0.0f});
    struct Case { IM_Region result, inner; };
    // In the third case columns 100..119 lie beyond the source and take the backing colour. In the
    // fourth the result starts at column 200, clear of the source, so everything outside the inner
    // region is backing colour.
    const Case cases[] = {
        {IM_Region(100, 100), IM_Region()},
        {IM_Region(100, 100), IM_Region(50, 50, 25, 25)},
        {IM_Region(120, 100), IM_Region(50, 50, 25, 25)},
        {IM_Region(30, 30, 200, 0), IM_Region(10, 10, 205, 5)},
        // The source's window: only the backing colour around it.
        {IM_Region(120, 100), IM_Region(100, 100)},
        {IM_Region(30, 30, 85, 85), IM_Region(100, 100)},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(c.result.getWidth(), c.result.getHeight(), c.result.getX(),
                                  c.result.getY(), U8, 2);
        fillPattern(result.get(), 2);
        ImgPtr before = snapshot(result.get());
        IM_CopyOutside op;
        op.setRegion(c.inner);
        ASSERT_TRUE(op.execute(result.get(), source.get()));
        for (int y = c.result.getY(); y <= c.result.getTopY(); ++y)
            for (int x = c.result.getX(); x <= c.result.getLastX(); ++x)
            {
                // The order of the tests is the rule being checked: the inner region wins and
                // keeps the old pixel, then the source, then the backing colour.
                double want;
                if (c.inner.contains(x, y))
                    want = sample(before.get(), x, y, 0);
                else if (source->getWindow().contains(x, y))
                    want = sample(source.get(), x, y, 0);
                else
                    want = 255;
                ASSERT_EQ(sample(result.get(), x, y, 0), want) << x << "," << y;
            }
    }

    ImgPtr four = makeImage(100, 100, 0, 0, U8, 4);
    fillPattern(four.get(), 3);
    ImgPtr before = snapshot(four.get());
    IM_CopyOutside op;
    EXPECT_FALSE(op.execute(four.get(), source.get()));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
    EXPECT_EQ(bytesOf(four.get()), bytesOf(before.get()));
}

TEST_F(IMCopyOps, SliceBands)
{
    IM_Slice slice;
    slice.setSliceCount(3);
    EXPECT_EQ(slice.getNumInputs(), 3);
    // The list starts with an unrelated region, so the call has to replace its contents and not
    // append to them.
    std::vector<IM_Region> bands{IM_Region(1, 1)};
    ASSERT_TRUE(slice.computeInputDescs(IM_Region(8, 10, 2, 100), bands));
    // Rows that do not divide evenly go to the first bands: 10 rows in three bands are 4, 3 and 3,
    // starting at 100, 104 and 107.
    EXPECT_EQ(bands, (std::vector<IM_Region>{IM_Region(8, 4, 2, 100), IM_Region(8, 3, 2, 104),
                                             IM_Region(8, 3, 2, 107)}));
    ASSERT_TRUE(slice.computeInputDescs(IM_Region(8, 2, 0, 0), bands));
    // With fewer rows than bands the last one is empty, yet it stays in the list, so the number of
    // regions still matches the number of inputs.
    EXPECT_EQ(bands, (std::vector<IM_Region>{IM_Region(8, 1, 0, 0), IM_Region(8, 1, 0, 1),
                                             IM_Region(8, 0, 0, 2)}));
    // A count below 1 (0 until set) describes nothing.
    for (int count : {0, -2})
    {
        IM_Slice none;
        if (count)
            none.setSliceCount(count);
        EXPECT_EQ(none.getNumInputs(), count);
        // The list is filled again before each refusal, to show that a failed call empties it. The
        // descriptor, in contrast, has to stay as it was.
        bands = {IM_Region(1, 1)};
        EXPECT_FALSE(none.computeInputDescs(IM_Region(8, 2), bands));
        EXPECT_TRUE(bands.empty());
        IM_ImgDesc untouched(IM_Region(3, 3), U8, 2);
        IM_ImgDesc described = untouched;
        EXPECT_FALSE(none.computeResultDesc({}, described));
        EXPECT_FALSE(none.computeResultDesc({untouched}, described));
        EXPECT_EQ(described, untouched);
    }

    // Two adjacent bands make one image.
    slice.setSliceCount(2);
    // Three rows below two rows is also how five rows are divided between two bands, so the inputs
    // fit the split that execute works with.
    ImgPtr low = makeImage(6, 3, 0, 0, U8, 1);
    ImgPtr high = makeImage(6, 2, 0, 3, U8, 1);
    fillPattern(low.get(), 1);
    fillPattern(high.get(), 2);
    IM_ImgDesc desc;
    // One descriptor for two slices is refused. With both, the result window spans the two: rows
    // 0..2 and 3..4 make 5 rows.
    EXPECT_FALSE(slice.computeResultDesc({*low}, desc));
    ASSERT_TRUE(slice.computeResultDesc({*low, *high}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(6, 5, 0, 0));
    ImgPtr result(IM_Img::create(desc, "slices"));
    ASSERT_TRUE(slice.execute(result.get(), std::vector<IM_Img *>{low.get(), high.get()}));
    EXPECT_EQ(sample(result.get(), 5, 2, 0), sample(low.get(), 5, 2, 0));
    EXPECT_EQ(sample(result.get(), 5, 3, 0), sample(high.get(), 5, 3, 0));
    // An empty input list counts as success, unlike a list with a null entry, which fails further
    // down.
    EXPECT_TRUE(slice.execute(result.get(), std::vector<IM_Img *>{}));

    // Inputs holding more than their band (their step was also asked for
    // bands of other windows) give only their own band of the window run,
    // for the whole result and for a part of it alike.
    ImgPtr wideLow = makeImage(6, 5, 0, 0, U8, 1);
    ImgPtr wideHigh = makeImage(6, 5, 0, 0, U8, 1);
    fillPattern(wideLow.get(), 3);
    fillPattern(wideHigh.get(), 4);
    // The first window splits into rows 0..2 and 3..4, the second, which starts at row 1, into
    // rows 1..2 and 3..4.
    const IM_Region windows[] = {IM_Region(6, 5, 0, 0), IM_Region(6, 4, 0, 1)};
    for (const IM_Region &w : windows)
    {
        ImgPtr banded(IM_Img::create(desc, "banded"));
        // The run writes through this part, and the checks read the pixels back from the image it
        // was cut from, so the two must share their pixels.
        ImgPtr part(banded->getSubImage(w));
        ASSERT_TRUE(slice.execute(part.get(), std::vector<IM_Img *>{wideLow.get(), wideHigh.get()}));
        std::vector<IM_Region> halves;
        ASSERT_TRUE(slice.computeInputDescs(w, halves));
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = 0; x < 6; ++x)
            {
                // Both inputs hold the whole window, so the position alone cannot tell which one
                // is meant. The bands that the operation asks for decide it.
                const IM_Img *from = halves[0].contains(x, y) ? wideLow.get() : wideHigh.get();
                EXPECT_EQ(sample(banded.get(), x, y, 0), sample(from, x, y, 0)) << x << "," << y;
            }
    }

    // A missing second input: the first band is pasted, the run fails.
    ImgPtr partial(IM_Img::create(desc, "partial"));
    // Bands are pasted in order with no check of all inputs beforehand. A failed run can therefore
    // leave a partly written result, which callers must not take for untouched.
    EXPECT_FALSE(slice.execute(partial.get(), std::vector<IM_Img *>{low.get(), nullptr}));
    EXPECT_EQ(messages(), "Image source is NULL");
    EXPECT_EQ(sample(partial.get(), 5, 2, 0), sample(low.get(), 5, 2, 0));
}

TEST_F(IMCopyOps, AbortStopsBeforeTheFirstLine)
{
    ImgPtr source = makeImage(8, 8, 0, 0, U8, 4);
    ImgPtr result = makeImage(8, 8, 0, 0, U8, 4);
    fillPattern(source.get(), 1);
    fillPattern(result.get(), 2);
    ImgPtr before = snapshot(result.get());
    // Set once for the five runs below. Each must fail, so a run that stops on the flag must not
    // reset it for the next.
    IM_Op::setAbort();
    IM_Set set;
    IM_Set masked;
    // Mask 3 limits the fill to channels 0 and 1, so a masked fill is tested for the abort as well
    // as a full one.
    masked.setChannelMask(3);
    EXPECT_FALSE(IM_Paste().execute(result.get(), source.get()));
    EXPECT_FALSE(IM_Copy().execute(result.get(), source.get()));
    EXPECT_FALSE(set.execute(result.get()));
    EXPECT_FALSE(masked.execute(result.get()));
    EXPECT_FALSE(IM_Premultiply().premultiply(result.get(), source.get()));
    IM_Op::clearAbort();
    EXPECT_EQ(bytesOf(result.get()), bytesOf(before.get()));
}

// ---------------------------------------------------------------------------
// Premultiply

class IMPremultiply : public OpsTest
{
};

TEST_F(IMPremultiply, Pixels)
{
    struct Case { int depth; std::vector<double> in, out; };
    // Colour is multiplied by alpha / max and rounded: 200 * 128 / 255 = 100.39 gives 100, and at
    // 16 bits 1 * 32768 / 65535 is just over 0.5 and gives 1. Alpha itself is kept. Zero alpha
    // clears the colour, and float values are neither rounded nor clamped, so -1.0 at half alpha
    // is -0.5.
    const Case cases[] = {
        {U8, {200, 100, 50, 128}, {100, 50, 25, 128}},
        {U8, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {U8, {255, 17, 90, 0}, {0, 0, 0, 0}},
        {U16, {65535, 32768, 1, 32768}, {32768, 16384, 1, 32768}},
        {U16, {65535, 65535, 65535, 65535}, {65535, 65535, 65535, 65535}},
        {F32, {2.0, 0.5, -1.0, 0.5}, {1.0, 0.25, -0.5, 0.5}},
    };
    for (const Case &c : cases)
    {
        ImgPtr source = makeImage(3, 2, 0, 0, c.depth, 4);
        // The result starts at (1, 1) inside the source, so its last pixel, checked below, is at
        // (2, 1).
        ImgPtr result = makeImage(2, 1, 1, 1, c.depth, 4);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    setSample(source.get(), x, y, ch, c.in[size_t(ch)]);
        IM_Premultiply op;
        // This has to run first. The call after it changes the source in place, and a second
        // multiplication would darken the colours again.
        ASSERT_TRUE(op.premultiply(result.get(), source.get()));
        // In place, without a source.
        ASSERT_TRUE(op.execute(source.get(), std::vector<IM_Img *>{}));
        for (int ch = 0; ch < 4; ++ch)
        {
            EXPECT_EQ(sample(result.get(), 2, 1, ch), c.out[size_t(ch)]) << "depth " << c.depth;
            EXPECT_EQ(sample(source.get(), 0, 0, ch), c.out[size_t(ch)]) << "depth " << c.depth;
        }
    }
    EXPECT_EQ(messages(), "");
}

// An opaque source premultiplies to the same bytes with the multiply
// skipped: copied into another image, left alone in place (the only case
// that may run in place). The skip is seen on a source whose alpha is not
// full, which the hint copies as it is.
TEST_F(IMPremultiply, OpaqueSourceSkipsTheMultiply)
{
    for (int depth : {U8, U16, F32})
    {
        ImgPtr source = makeImage(5, 3, -1, 2, depth, 4);
        fillPattern(source.get(), 7);
        for (int y = 2; y < 5; ++y)
            for (int x = -1; x < 4; ++x)
                setSample(source.get(), x, y, 3, depth == U8 ? 255 : depth == U16 ? 65535 : 1.0);
        ImgPtr multiplied = makeImage(4, 2, 0, 3, depth, 4);
        ImgPtr skipped = makeImage(4, 2, 0, 3, depth, 4);
        IM_Premultiply plain, opaque;
        opaque.setOpaqueSource(true);
        // The answer tells whether the result may share memory with input 0. A plain premultiply
        // says no, even though it accepts a call with no source and then works on the result
        // itself.
        EXPECT_FALSE(plain.canRunInPlace(0));
        EXPECT_TRUE(opaque.canRunInPlace(0));
        ASSERT_TRUE(plain.premultiply(multiplied.get(), source.get()));
        ASSERT_TRUE(opaque.premultiply(skipped.get(), source.get()));
        EXPECT_EQ(bytesOf(skipped.get()), bytesOf(multiplied.get())) << depth;
        // With an opaque source the in-place run has nothing to change, so the bytes must match
        // exactly.
        const auto before = bytesOf(source.get());
        ASSERT_TRUE(opaque.execute(source.get(), std::vector<IM_Img *>{}));
        EXPECT_EQ(bytesOf(source.get()), before) << depth;

        // The hint is taken at its word and not compared with the pixels. Set on a source like
        // this one, it passes the colours on unmultiplied, so the caller has to know that alpha is
        // full.
        ImgPtr translucent = makeImage(4, 2, 0, 3, depth, 4);
        fillPattern(translucent.get(), 9);
        ImgPtr copied = makeImage(4, 2, 0, 3, depth, 4);
        ASSERT_TRUE(opaque.premultiply(copied.get(), translucent.get()));
        EXPECT_EQ(bytesOf(copied.get()), bytesOf(translucent.get())) << depth;
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMPremultiply, RefusedImages)
{
    ImgPtr source = makeImage(4, 4, 0, 0, U8, 4);
    ImgPtr three = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr outside = makeImage(4, 4, 1, 0, U8, 4);
    ImgPtr words = makeImage(4, 4, 0, 0, U16, 4);
    struct Case { IM_Img *result, *source; const char *message; };
    // The second result spans columns 1..4, one past the source's last column 3. In the fourth
    // case the four-channel image is the result, so the refusal falls on the three-channel source.
    const Case cases[] = {
        {three.get(), source.get(), "Image result needs 4 channels"},
        {outside.get(), source.get(), "Image result is not inside of image source"},
        {words.get(), source.get(), "Images result and source don't have the same bit depth"},
        {source.get(), three.get(), "Image source needs 4 channels"},
        {nullptr, source.get(), "Image result is NULL"},
    };
    for (const Case &c : cases)
    {
        // Stays empty for the case with a null result, which has no bytes to compare.
        std::vector<unsigned char> before;
        if (c.result)
        {
            fillPattern(c.result, 5);
            before = bytesOf(c.result);
        }
        IM_Premultiply op;
        EXPECT_FALSE(op.premultiply(c.result, c.source));
        EXPECT_EQ(messages(), c.message);
        if (c.result)
        {
            EXPECT_EQ(bytesOf(c.result), before);
        }
    }
}

// The opaque hint skips only the writing: in place the images are still
// checked, and refused ones fail as without the hint.
TEST_F(IMPremultiply, OpaqueSourceInPlaceKeepsTheChecks)
{
    ImgPtr three = makeImage(4, 4, 0, 0, U8, 3);
    IM_Premultiply opaque;
    opaque.setOpaqueSource(true);
    EXPECT_FALSE(opaque.execute(three.get(), std::vector<IM_Img *>{}));
    EXPECT_EQ(messages(), "Image result needs 4 channels");
    // With both images missing, the message names the result, so that is the one reported first.
    EXPECT_FALSE(opaque.premultiply(nullptr, nullptr));
    EXPECT_EQ(messages(), "Image result is NULL");
}

TEST_F(IMPremultiply, ResultDescription)
{
    struct Case { int depth; std::vector<float> backing, want; };
    // The backing colour goes through the same steps as a pixel. At 8 bits 0.5 is level 128 and
    // 128 * 128 / 255 = 64.25 gives 64, while the alpha entry stays 0.5 and is not snapped to 128
    // / 255. A fifth channel passes through unchanged, as 7.0 shows.
    const Case cases[] = {
        {U8, {1.0f, 0.5f, 0.25f, 0.5f}, {128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 0.5f}},
        {F32, {2.0f, 0.5f, -1.0f, 0.5f, 7.0f}, {1.0f, 0.25f, -0.5f, 0.5f, 7.0f}},
        {U16, {1.0f, 0.5f, 0.0f, 0.5f}, {32768 / 65535.0f, 16384 / 65535.0f, 0.0f, 0.5f}},
        // Without alpha the colour is opaque: only snapped to the levels.
        {U8, {1.0f, 0.5f, 0.25f}, {1.0f, 128 / 255.0f, 64 / 255.0f}},
    };
    for (const Case &c : cases)
    {
        // The number of channels follows from the length of the colour, so the three-value case
        // describes an image without alpha.
        IM_ImgDesc in(IM_Region(4, 4), c.depth, int(c.backing.size()));
        in.setBackingColor(c.backing);
        IM_ImgDesc out;
        IM_Premultiply op;
        ASSERT_TRUE(op.computeResultDesc({in}, out));
        EXPECT_EQ(out.getBackingColor(), c.want) << "depth " << c.depth;
        EXPECT_TRUE(out.getPremultiplied());
    }
    IM_ImgDesc untouched;
    // Cleared first, so that the flag found set afterwards must come from the failing call.
    untouched.setPremultiplied(0);
    IM_Premultiply op;
    // Without a descriptor the step fails; only the flag is set.
    EXPECT_FALSE(op.computeResultDesc({}, untouched));
    EXPECT_TRUE(untouched.getPremultiplied());
    EXPECT_EQ(untouched.getWindow(), IM_Region());
}

// ---------------------------------------------------------------------------
// LUT application: settings, chain and description

int theLiveFilters = 0;

// Inverts the selected channels (1 - v); cancels another inversion with
// the same mask and merges with nothing.
class InvertFilter : public IM_ApplyLUTFilter
{
public:
    InvertFilter() { ++theLiveFilters; }
    // Copies are counted too. A default copy constructor would skip the increment while the
    // destructor still decrements, and the total would drift below the number of live filters.
    InvertFilter(const InvertFilter &other) : IM_ApplyLUTFilter(other) { ++theLiveFilters; }
    ~InvertFilter() override { --theLiveFilters; }
    void apply(float *dst, const float *src, int count, int channels) const override
    {
        // Samples are interleaved, so i % channels is the channel. Channels 0..3 have a mask bit
        // each and all later ones share bit 4: with 6 channels, sample 11 is channel 5 and looks
        // at bit 4.
        for (int i = 0; i < count * channels; ++i)
            dst[i] = ((getChannelMask() >> (i % channels < 4 ? i % channels : 4)) & 1) ? 1.0f - src[i]
                                                                                       : src[i];
    }
    bool cancels(const IM_ApplyLUTFilter *previous) const override
    {
        // Two inversions undo each other only where both apply. With masks 1 and 3, channel 1
        // would still be inverted, so the masks must be equal.
        auto *p = dynamic_cast<const InvertFilter *>(previous);
        return p && p->getChannelMask() == getChannelMask();
    }
    IM_ApplyLUTFilter *clone() const override { return new InvertFilter(*this); }
    // Changes the data kind as a visible mark, which lets a test see that the description was
    // passed through the filter.
    void updateImgDesc(IM_ImgDesc &result) const override { result.setDataKind(IM_ImgDesc::VIDEO); }
};

// Scales every value; two scales merge into one.
class ScaleFilter : public IM_ApplyLUTFilter
{
public:
    explicit ScaleFilter(float factor) : myFactor(factor) { ++theLiveFilters; }
    ~ScaleFilter() override { --theLiveFilters; }
    void apply(float *dst, const float *src, int count, int channels) const override
    {
        for (int i = 0; i < count * channels; ++i)
            dst[i] = src[i] * myFactor;
    }
    IM_ApplyLUTFilter *merge(const IM_ApplyLUTFilter *other) const override
    {
        // Scaling twice is scaling by the product, so factors 2 and 3 give one filter with 6. The
        // merged filter is a new object and the inputs are left alone; null says that the two
        // cannot be merged.
        auto *s = dynamic_cast<const ScaleFilter *>(other);
        return s ? new ScaleFilter(myFactor * s->myFactor) : nullptr;
    }
    // Goes through the counting constructor, so clones are included in the number of live filters.
    IM_ApplyLUTFilter *clone() const override { return new ScaleFilter(myFactor); }
    float myFactor;
};

class IMApplyLUT : public OpsTest
{
};

TEST_F(IMApplyLUT, ChainOwnedAndSimplifiedAtItsEnd)
{
    {
        // Allocated on the heap so that decRef, at the end of this block, is what destroys the
        // chain. The count after the block then shows whether the filters went with it.
        IM_ApplyLUT *lut = new IM_ApplyLUT;
        EXPECT_TRUE(lut->isNoOp());
        EXPECT_EQ(lut->getBitDepth(), IM_BitDepth::UNKNOWN);
        EXPECT_EQ(lut->getDataKind(), IM_ImgDesc::UNKNOWN_KIND);
        // A masked operation, unmasked until set.
        EXPECT_EQ(lut->getMaskMode(), IM_UnaryMask::MASK_NONE);
        EXPECT_EQ(lut->getMaskChannel(), 0);
        EXPECT_EQ(lut->getMask(), nullptr);
        // A null filter is ignored: the size is 1 after the two scales that follow.
        lut->addFilter(nullptr);
        lut->addFilter(new ScaleFilter(2.0f));
        lut->addFilter(new ScaleFilter(3.0f)); // merged
        ASSERT_EQ(lut->getFilters().size(), 1u);
        EXPECT_EQ(static_cast<ScaleFilter *>(lut->getFilters()[0])->myFactor, 6.0f);
        lut->addFilter(new InvertFilter);
        lut->addFilter(new InvertFilter); // cancels the last
        // The cancelled inversion and the one that cancelled it are both gone, which leaves the
        // merged scale.
        EXPECT_EQ(lut->getFilters().size(), 1u);
        lut->addFilter(new InvertFilter);
        // An inversion stands between this scale and the earlier one, so the two are not merged.
        // The chain is now scale 6, invert, scale 0.5.
        lut->addFilter(new ScaleFilter(0.5f)); // only the last is examined
        EXPECT_EQ(lut->getFilters().size(), 3u);
        EXPECT_FALSE(lut->isNoOp());
        // Equal to the length of the chain, so the two scales that were merged and the two
        // inversions that cancelled must have been deleted by the operation, which owns what it is
        // given.
        EXPECT_EQ(theLiveFilters, 3);
        IM_Op::decRef(lut);
    }
    EXPECT_EQ(theLiveFilters, 0);

    IM_ApplyLUT lut;
    auto *off = new InvertFilter;
    // With mask 0 the filter changes no channel, so a chain can count as doing nothing without
    // being empty.
    off->setChannelMask(0);
    lut.addFilter(off);
    EXPECT_TRUE(lut.isNoOp());
    EXPECT_TRUE(lut.canRunInPlace(0));
    EXPECT_EQ(lut.getNumInputs(), 2);
}

TEST_F(IMApplyLUT, ResultDescription)
{
    IM_ApplyLUT lut;
    lut.setBitDepth(U8);
    auto *invert = new InvertFilter;
    // Mask 3 inverts channels 0 and 1 and leaves the third. For the backing colour, 1 - 1.5 = -0.5
    // clamps to 0, and the untouched 0.3 is about 76.5 levels and snaps to 77.
    invert->setChannelMask(3);
    lut.addFilter(invert);
    IM_ImgDesc source(IM_Region(8, 8, 1, 2), F32, 3);
    source.setBackingColor(std::vector<float>{0.1f, 1.5f, 0.3f});
    IM_ImgDesc mask(IM_Region(4, 4), U8, 1);
    IM_ImgDesc out;
    // Both inputs must be described, the mask included. The result then takes its window from the
    // source and not from the 4x4 mask.
    EXPECT_FALSE(lut.computeResultDesc({source}, out));
    ASSERT_TRUE(lut.computeResultDesc({source, mask}, out));
    EXPECT_EQ(out.getBitDepth(), U8);
    EXPECT_EQ(out.getWindow(), source.getWindow());
    EXPECT_EQ(out.getDataKind(), IM_ImgDesc::VIDEO);
    // 1 - 0.1f is 229.49999 levels: 229.
    EXPECT_EQ(out.getBackingColor(),
              (std::vector<float>{229 / 255.0f, 0.0f, 77 / 255.0f}));
}

TEST_F(IMApplyLUT, EmptyChainPastesOrConverts)
{
    ImgPtr source = makeImage(4, 4, 0, 0, U16, 3);
    ImgPtr result = makeImage(4, 4, 0, 0, U16, 3);
    ImgPtr bytes = makeImage(4, 4, 0, 0, U8, 3);
    fillPattern(source.get(), 1);
    IM_ApplyLUT lut;
    lut.setBitDepth(U8);
    // The depth set above does not affect this run: the result image is 16 bits like the source,
    // so its bytes are copied unchanged.
    ASSERT_TRUE(lut.execute(result.get(), std::vector<IM_Img *>{source.get(), nullptr}));
    EXPECT_EQ(bytesOf(result.get()), bytesOf(source.get()));
    // Another depth converts as an identity chain: v / 257 rounded.
    ASSERT_TRUE(lut.execute(bytes.get(), source.get(), nullptr));
    // 65535 / 255 is exactly 257, so level 32768 gives 127.502 and rounds to 128.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(sample(bytes.get(), 2, 1, c),
                  std::floor(sample(source.get(), 2, 1, c) / 257.0 + 0.5));
    EXPECT_EQ(messages(), "");

    // A chain is applied after the checks.
    lut.addFilter(new InvertFilter);
    ImgPtr four = makeImage(4, 4, 0, 0, U16, 4);
    EXPECT_FALSE(lut.execute(nullptr, source.get(), nullptr));
    EXPECT_EQ(messages(), "Image result is NULL");
    // A missing source fails without a message, unlike the missing result just before it.
    EXPECT_FALSE(lut.execute(result.get(), nullptr, nullptr));
    EXPECT_EQ(messages(), "");
    EXPECT_FALSE(lut.execute(four.get(), source.get(), nullptr));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
    ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
    // Inverting 1 - v in units is max - level at an integer depth, which is exact here.
    EXPECT_EQ(sample(result.get(), 3, 2, 1), 65535 - sample(source.get(), 3, 2, 1));
    EXPECT_EQ(messages(), "");
}

// ---------------------------------------------------------------------------
// Every operation gives the same bytes on 1, 3 and 8 workers.

class IMOpsWorkers : public OpsTest
{
};

TEST_F(IMOpsWorkers, SameBytesOnAnyNumberOfWorkers)
{
    using Run = std::function<bool(IM_Img *result, IM_Img *source)>;
    // Both images share the depth but may differ in channels, as in the copy case. A run that
    // needs no source ignores that argument.
    struct Case { const char *name; int depth, sourceChannels, resultChannels; Run run; };
    const Case cases[] = {
        {"set", U16, 3, 3, [](IM_Img *r, IM_Img *) {
             IM_Set op;
             op.setValues(std::vector<float>{0.1f, 0.7f, 0.3f});
             return op.execute(r);
         }},
        {"set masked", U8, 4, 4, [](IM_Img *r, IM_Img *) {
             IM_Set op;
             op.setValues(std::vector<float>{0.1f, 0.7f, 0.3f, 0.9f});
             // Mask 6 = 2 + 4 selects channels 1 and 2, so channels 0 and 3 must keep the pattern
             // filled in before the run.
             op.setChannelMask(6);
             return op.execute(r);
         }},
        {"set outside", F32, 2, 2, [](IM_Img *r, IM_Img *) {
             IM_SetOutside op;
             op.setValue(0.5f);
             return op.execute(r, IM_Region(9, 7, 10, 1));
         }},
        {"copy", F32, 4, 2, [](IM_Img *r, IM_Img *s) {
             IM_Copy op;
             // Takes source channels 1 and 2 into result channels 0 and 1, so the copied run
             // starts part of the way into each pixel.
             op.setChannels(2, 1, 0);
             return op.execute(r, s);
         }},
        {"paste", U16, 3, 3, [](IM_Img *r, IM_Img *s) { return IM_Paste().execute(r, s); }},
        {"copy outside", U8, 3, 3, [](IM_Img *r, IM_Img *s) {
             IM_CopyOutside op;
             op.setRegion(IM_Region(9, 7, 10, 1));
             return op.execute(r, s);
         }},
        {"premultiply", U16, 4, 4, [](IM_Img *r, IM_Img *s) {
             return IM_Premultiply().premultiply(r, s);
         }},
    };
    for (const Case &c : cases)
    {
        // Spans columns 2..42 and rows -3..25, which holds the 33x23 result at (6, -1) with a
        // margin on each side. It is filled once and serves all three worker counts.
        ImgPtr source = makeImage(41, 29, 2, -3, c.depth, c.sourceChannels);
        fillPattern(source.get(), 7);
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            ImgPtr result = makeImage(33, 23, 6, -1, c.depth, c.resultChannels);
            // The same starting pattern for each worker count. Several operations leave some
            // pixels alone, and without it those pixels could differ between runs for reasons
            // unrelated to the workers.
            fillPattern(result.get(), 8);
            ASSERT_TRUE(c.run(result.get(), source.get())) << c.name;
            // The single-worker run comes first and becomes the reference for the other two.
            if (first.empty())
            {
                first = bytesOf(result.get());
            }
            else
            {
                EXPECT_EQ(bytesOf(result.get()), first) << c.name << " on " << workers << " workers";
            }
        }
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
