/*
 * Runs the Set, Color, Crop, Offset, Pad and FlipV operations on small patterned images and
 * compares the pixels with values worked out by hand or read from the source. Most tests follow
 * one path: configure the operation, let computeResultDesc derive the result's window, allocate an
 * image from that description, call execute, then compare with sample or bytesOf. Reading
 * messages() also empties it, so a check covers what was reported since the previous one and the
 * order of the checks matters. Regions are written as width, height, x, y, and windows may start
 * below 0.
 */
#include "IMOpsTestUtil.h"

#include "IM_Color.h"
#include "IM_Crop.h"
#include "IM_FlipV.h"
#include "IM_Offset.h"
#include "IM_Pad.h"
#include "IM_Paste.h"
#include "IM_Set.h"

#include <climits>
#include <functional>

using namespace imtest;
using namespace imtest::shared;

namespace {

// Overload that takes the size and origin from a region, for tests that keep their windows in a
// case table.
ImgPtr
makeImage(const IM_Region &r, int depth, int channels)
{
    return imtest::makeImage(r.getWidth(), r.getHeight(), r.getX(), r.getY(), depth, channels);
}

// The result an operation describes from one input, allocated.
ImgPtr
resultOf(IM_Op &op, const IM_ImgDesc &input)
{
    IM_ImgDesc desc;
    // A refused description gives an empty pointer, so callers assert the result before they use
    // it.
    if (!op.computeResultDesc({input}, desc))
        return ImgPtr();
    return ImgPtr(IM_Img::create(desc, "result"));
}

class IMGeometryOps : public OpsTest
{
};

// ---------------------------------------------------------------------------

TEST_F(IMGeometryOps, FillQuantisesUnderAPartialMask)
{
    // Channels 0 and 2 written, 1 and 3 kept; the levels as a full fill's.
    struct Case { int depth; float value; double level; };
    // Integer depths scale by the full level, round to nearest and clamp: 0.998 * 255 = 254.49
    // gives 254, while 0.99803925 * 255 is just above 254.5 and gives 255. Likewise 0.5 * 65535 =
    // 32767.5 gives 32768. Float images store the value as it is, including values below 0 and
    // above 1.
    const Case cases[] = {
        {U8, 0.5f, 128},       {U8, 0.998f, 254}, {U8, 0.99803925f, 255}, {U8, -0.2f, 0},
        {U8, 1.7f, 255},       {U16, 0.5f, 32768}, {U16, 0.9999924f, 65535}, {U16, 2.0f, 65535},
        {F32, 1.5f, 1.5},      {F32, -0.25f, -0.25},
    };
    for (const Case &c : cases)
    {
        ImgPtr image = imtest::makeImage(3, 4, 0, 0, c.depth, 4);
        fillPattern(image.get(), 7);
        // Read before the fill, because execute changes this same image.
        const double kept1 = sample(image.get(), 2, 3, 1), kept3 = sample(image.get(), 2, 3, 3);
        IM_Set set;
        set.setValue(c.value);
        // Bit n of the mask selects channel n: 5 is binary 101, so channels 0 and 2.
        set.setChannelMask(5);
        ASSERT_TRUE(set.execute(image.get()));
        EXPECT_EQ(sample(image.get(), 2, 3, 0), c.level) << c.depth << " " << c.value;
        EXPECT_EQ(sample(image.get(), 0, 0, 2), c.level) << c.depth << " " << c.value;
        EXPECT_EQ(sample(image.get(), 2, 3, 1), kept1);
        EXPECT_EQ(sample(image.get(), 2, 3, 3), kept3);
    }
    // Values outside 0 to 1 are clamped without a message.
    EXPECT_EQ(messages(), "");
}

TEST_F(IMGeometryOps, ConstantColour)
{
    // An empty values list means the single-value setter is used with 0.5. The levels are for 8
    // bits: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    struct Case { int channels; std::vector<float> values; bool ok; std::vector<double> levels; };
    const Case cases[] = {
        {1, {}, true, {128}},                               // the single value 0.5
        {3, {0.2f, 0.4f, 0.6f, 0.8f}, true, {51, 102, 153}}, // the fourth ignored
        {4, {}, true, {128, 128, 128, 128}},
        {4, {0.2f, 0.4f, 0.6f}, false, {}},
    };
    for (const Case &c : cases)
    {
        IM_Color color;
        EXPECT_EQ(color.getNumInputs(), 0);
        // With no input to take a description from, the window, depth and channels have to be
        // handed to the operation; computeResultDesc then returns them.
        color.setResultDesc(IM_ImgDesc(IM_Region(5, 2, -1, 3), U8, c.channels));
        if (c.values.empty())
            color.setValue(0.5f);
        else
            color.setValues(c.values);
        IM_ImgDesc desc;
        // This succeeds for the short list too: three values for four channels are refused in
        // execute, not while describing.
        ASSERT_TRUE(color.computeResultDesc({}, desc));
        EXPECT_EQ(desc.getWindow(), IM_Region(5, 2, -1, 3));
        ImgPtr image(IM_Img::create(desc, "color"));
        // A known pattern beforehand lets the failing case show that no byte was touched.
        fillPattern(image.get(), 1);
        const std::vector<unsigned char> before = bytesOf(image.get());
        EXPECT_EQ(color.execute(image.get(), Inputs{}), c.ok);
        if (!c.ok)
        {
            EXPECT_EQ(messages(), "Number of values is invalid");
            EXPECT_EQ(bytesOf(image.get()), before);
            continue;
        }
        for (int ch = 0; ch < c.channels; ++ch)
        {
            // The window covers x -1 to 3 and y 3 to 4, so these two samples are opposite corners.
            EXPECT_EQ(sample(image.get(), -1, 3, ch), c.levels[size_t(ch)]);
            EXPECT_EQ(sample(image.get(), 3, 4, ch), c.levels[size_t(ch)]);
        }
    }
    EXPECT_FALSE(IM_Color().execute(nullptr, Inputs{}));
    EXPECT_EQ(messages(), "Image output is NULL");
}

// ---------------------------------------------------------------------------

TEST_F(IMGeometryOps, CropKeepsTheRegion)
{
    // Covers x 2 to 11 and y 1 to 8, the limits behind the expected windows below.
    ImgPtr source = imtest::makeImage(10, 8, 2, 1, U16, 3);
    fillPattern(source.get(), 1);

    struct Case { IM_Region region, window; };
    // The result window is the overlap of region and source. The third region covers 0 to 4 both
    // ways, which leaves x 2 to 4 and y 1 to 4, a window of 3 by 4 at 2, 1.
    const Case cases[] = {
        {IM_Region(4, 3, 5, 4), IM_Region(4, 3, 5, 4)},
        {IM_Region(40, 40, -20, -20), IM_Region(10, 8, 2, 1)},
        {IM_Region(5, 5, 0, 0), IM_Region(3, 4, 2, 1)},
        {IM_Region(3, 3, 50, 50), IM_Region()}, // misses: empty
    };
    for (const Case &c : cases)
    {
        IM_Crop crop;
        crop.setRegion(c.region);
        IM_ImgDesc desc;
        ASSERT_TRUE(crop.computeResultDesc({*source}, desc));
        EXPECT_EQ(desc.getWindow(), c.window);
        ImgPtr result(IM_Img::create(desc, "crop"));
        // Has to succeed for the empty window as well; missing the source is not an error.
        ASSERT_TRUE(crop.execute(result.get(), Inputs{source.get()}));
        for (int y = c.window.getY(); y <= c.window.getTopY(); ++y)
            for (int x = c.window.getX(); x <= c.window.getLastX(); ++x)
                ASSERT_EQ(sample(result.get(), x, y, 2), sample(source.get(), x, y, 2));
    }

    // A result reaching past the source gets the overlap only.
    ImgPtr wide = imtest::makeImage(14, 3, 0, 2, U16, 3);
    fillPattern(wide.get(), 2);
    // The image covers x 0 to 13 and the source ends at x 11, so this pixel has no source and must
    // keep its pattern.
    const double outside = sample(wide.get(), 13, 2, 0);
    IM_Crop crop;
    // No region was set on this operation: execute goes by the windows of the two images.
    ASSERT_TRUE(crop.execute(wide.get(), Inputs{source.get()}));
    EXPECT_EQ(sample(wide.get(), 11, 2, 0), sample(source.get(), 11, 2, 0));
    EXPECT_EQ(sample(wide.get(), 13, 2, 0), outside);

    EXPECT_FALSE(crop.execute(wide.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image source is NULL");
    // A null result and a missing input description fail silently, unlike the missing source
    // above.
    EXPECT_FALSE(crop.execute(nullptr, Inputs{source.get()}));
    EXPECT_FALSE(crop.computeResultDesc({}, *source));
    EXPECT_EQ(messages(), "");
}

// With an offset of 10, -5 the result pixel x, y comes from source pixel x - 10, y + 5.
TEST_F(IMGeometryOps, OffsetMovesTheWindow)
{
    ImgPtr source = imtest::makeImage(100, 50, 0, 0, U8, 4);
    fillPattern(source.get(), 1);
    IM_Offset offset;
    offset.setOffset(10, -5);
    ImgPtr result = resultOf(offset, *source);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getWindow(), IM_Region(100, 50, 10, -5));
    std::vector<IM_Region> needed;
    // The inverse direction: result region origin 12, 0 needs source origin 12 - 10 = 2 and 0 + 5
    // = 5, with the size unchanged.
    ASSERT_TRUE(offset.computeInputDescs(IM_Region(4, 4, 12, 0), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>{IM_Region(4, 4, 2, 5)});

    ASSERT_TRUE(offset.execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(result->getWindow(), IM_Region(100, 50, 10, -5));
    // Only the window moves, so the stored bytes match one for one.
    EXPECT_EQ(bytesOf(result.get()), bytesOf(source.get()));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sample(result.get(), 10, -5, c), sample(source.get(), 0, 0, c));

    // Reaching outside the source: refused, the window put back.
    ImgPtr big = imtest::makeImage(101, 50, 10, -5, U8, 4);
    fillPattern(big.get(), 3);
    const std::vector<unsigned char> before = bytesOf(big.get());
    EXPECT_FALSE(offset.execute(big.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Result doesn't fit inside source");
    EXPECT_EQ(big->getWindow(), IM_Region(101, 50, 10, -5));
    EXPECT_EQ(bytesOf(big.get()), before);

    // Sharing memory: nothing to copy. Moves past the range of int fail.
    ImgPtr shared(source->clone("shared"));
    // The offset is still 10, -5, and a window at 0, 0 would need source columns from -10. Success
    // therefore shows that shared memory is accepted without the fit test.
    EXPECT_TRUE(offset.execute(shared.get(), Inputs{source.get()}));
    EXPECT_EQ(shared->getWindow(), source->getWindow());
    IM_Offset far;
    // The window's right edge would be INT_MAX + 99, which an int cannot hold.
    far.setOffset(INT_MAX, 0);
    IM_ImgDesc desc;
    EXPECT_FALSE(far.computeResultDesc({*source}, desc));
    EXPECT_FALSE(far.execute(result.get(), Inputs{source.get()}));
    // The two failures above leave a single message.
    EXPECT_EQ(messages(), "Result doesn't fit inside source");
}

// ---------------------------------------------------------------------------

TEST_F(IMGeometryOps, PadFillsAroundTheInput)
{
    ImgPtr input = imtest::makeImage(10, 10, 0, 0, F32, 2);
    fillPattern(input.get(), 1);

    struct Case { IM_Region region; };
    // The input covers 0 to 9 both ways. The last region covers x 5 to 12 and y -3 to 16, so it
    // has backing colour below, above and to the right of the input.
    const Case cases[] = {
        {IM_Region(20, 20, -5, -5)}, // a border of 5 around the input
        {IM_Region(4, 4, 3, 3)},     // inside: the input cut to it
        {IM_Region(6, 6, 30, 30)},   // misses: all backing colour
        {IM_Region(8, 20, 5, -3)},   // over the right edge
    };
    for (const Case &c : cases)
    {
        IM_Pad pad;
        pad.setRegion(c.region);
        EXPECT_EQ(pad.getNumInputs(), 1);
        EXPECT_TRUE(pad.canRunInPlace(0));
        std::vector<IM_Region> needed;
        // Asking for a single pixel still requests the whole pad region from the input.
        ASSERT_TRUE(pad.computeInputDescs(IM_Region(1, 1), needed));
        EXPECT_EQ(needed, std::vector<IM_Region>{c.region});
        IM_ImgDesc desc;
        ASSERT_TRUE(pad.computeResultDesc({*input}, desc));
        EXPECT_EQ(desc.getWindow(), c.region);
        // Set on the description before the image is created, so the image carries it. The loop
        // below samples channel 1, whose backing value is -1, which a float image holds unclamped.
        desc.setBackingColor(std::vector<float>{0.25f, -1.0f});
        ImgPtr result(IM_Img::create(desc, "pad"));
        // Any pixel that neither the fill nor the paste reaches would keep this pattern and fail
        // the comparison.
        fillPattern(result.get(), 2);
        ASSERT_TRUE(pad.execute(result.get(), Inputs{input.get()}));
        for (int y = c.region.getY(); y <= c.region.getTopY(); ++y)
            for (int x = c.region.getX(); x <= c.region.getLastX(); ++x)
            {
                const bool in = input->getWindow().contains(x, y);
                ASSERT_EQ(sample(result.get(), x, y, 1), in ? sample(input.get(), x, y, 1) : -1.0)
                    << x << "," << y;
            }
    }

    IM_Pad pad;
    pad.setRegion(IM_Region(10, 10));
    IM_ImgDesc desc;
    EXPECT_FALSE(pad.computeResultDesc({}, desc));
    ImgPtr shared(input->clone("shared"));
    const std::vector<unsigned char> before = bytesOf(input.get());
    // Result and input share memory here, so filling with the backing colour first would wipe the
    // input; the bytes must come through unchanged.
    EXPECT_TRUE(pad.execute(shared.get(), Inputs{input.get()}));
    EXPECT_EQ(bytesOf(input.get()), before);
    EXPECT_FALSE(pad.execute(nullptr, Inputs{input.get()}));
    EXPECT_EQ(messages(), "Image result is NULL");
    EXPECT_FALSE(pad.execute(shared.get(), Inputs{nullptr}));
    EXPECT_EQ(messages(), "Image input is NULL");
    // A mismatched input: the fill is done, the paste refused.
    ImgPtr three = imtest::makeImage(4, 4, 0, 0, F32, 3);
    ImgPtr result = imtest::makeImage(10, 10, 0, 0, F32, 2);
    EXPECT_FALSE(pad.execute(result.get(), Inputs{three.get()}));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
}

// ---------------------------------------------------------------------------

TEST_F(IMGeometryOps, FlipVMirrorsLinesAndWindow)
{
    IM_FlipV flip;
    flip.setCenter(50, true);
    EXPECT_EQ(flip.getMirror(), 99);
    flip.setCenter(50, false);
    EXPECT_EQ(flip.getMirror(), 100);
    EXPECT_EQ(flip.mirror(30), 70);

    // Pixels of 3, 16 and 10 bytes; windows on and off the axis.
    struct Case { int depth, channels, mirror; IM_Region window, flipped; };
    const Case cases[] = {
        {U8, 3, 49, IM_Region(100, 50, 0, 0), IM_Region(100, 50, 0, 0)},
        {F32, 4, 49, IM_Region(7, 10, -2, 5), IM_Region(7, 10, -2, 35)},
        {U16, 5, 0, IM_Region(3, 4, 1, -7), IM_Region(3, 4, 1, 4)},
    };
    for (const Case &c : cases)
    {
        ImgPtr source = makeImage(c.window, c.depth, c.channels);
        fillPattern(source.get(), 1);
        flip.setMirror(c.mirror);
        ImgPtr result = resultOf(flip, *source);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getWindow(), c.flipped);
        // Starts with a stray entry to show that computeInputDescs replaces the list and does not
        // append to it.
        std::vector<IM_Region> needed{IM_Region(1, 1)};
        ASSERT_TRUE(flip.computeInputDescs(c.flipped, needed));
        EXPECT_EQ(needed, std::vector<IM_Region>{c.window});
        ASSERT_TRUE(flip.execute(result.get(), Inputs{source.get()}));
        for (int y = c.flipped.getY(); y <= c.flipped.getTopY(); ++y)
            for (int x = c.flipped.getX(); x <= c.flipped.getLastX(); ++x)
                for (int ch = 0; ch < c.channels; ++ch)
                    ASSERT_EQ(sample(result.get(), x, y, ch), sample(source.get(), x, c.mirror - y, ch));
    }

    // The mirrored window must lie in the source; nothing written.
    ImgPtr source = imtest::makeImage(6, 6, 0, 0, U8, 1);
    fillPattern(source.get(), 2);
    flip.setMirror(5);
    ImgPtr result = imtest::makeImage(6, 7, 0, 0, U8, 1);
    fillPattern(result.get(), 3);
    const std::vector<unsigned char> before = bytesOf(result.get());
    EXPECT_FALSE(flip.execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Region is invalid");
    EXPECT_EQ(bytesOf(result.get()), before);
    // A null result and an empty input list fail without a message.
    EXPECT_FALSE(flip.execute(nullptr, Inputs{source.get()}));
    EXPECT_FALSE(flip.execute(result.get(), Inputs{}));
    EXPECT_EQ(messages(), "");

    // In place: a window that is its own mirror has its lines exchanged
    // (an odd height keeps the middle line); other overlaps are refused.
    for (int height : {6, 7})
    {
        ImgPtr image = imtest::makeImage(5, height, 0, 0, U8, 2);
        fillPattern(image.get(), 4);
        // The flip overwrites its own source, so the expected lines must come from a separate
        // copy. Both images have the same size, depth and channels, which lets one memcpy carry
        // all the rows.
        ImgPtr copy = imtest::makeImage(5, height, 0, 0, U8, 2);
        memcpy(copy->getData(), image->getData(), size_t(image->getBytesPerRow()) * size_t(height));
        flip.setMirror(height - 1);
        ASSERT_TRUE(flip.execute(image.get(), Inputs{image.get()}));
        EXPECT_EQ(image->getWindow(), IM_Region(5, height));
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(sample(image.get(), 4, y, 1), sample(copy.get(), 4, height - 1 - y, 1));
    }
    ImgPtr image = imtest::makeImage(5, 6, 0, 0, U8, 2);
    fillPattern(image.get(), 5);
    const std::vector<unsigned char> whole = bytesOf(image.get());
    ImgPtr low(image->getSubImage(IM_Region(5, 4, 0, 0)));
    flip.setMirror(5); // low lines 0-3 from lines 5-2 of the same memory
    EXPECT_FALSE(flip.execute(low.get(), Inputs{image.get()}));
    EXPECT_EQ(messages(), "Region is invalid");
    EXPECT_EQ(bytesOf(image.get()), whole);
    // Disjoint lines of one memory block are a plain copy.
    ImgPtr bottom(image->getSubImage(IM_Region(5, 2, 0, 0)));
    ASSERT_TRUE(flip.execute(bottom.get(), Inputs{image.get()}));
    // Line 0 now holds the old line 5, the first row stored.
    EXPECT_EQ(sample(image.get(), 3, 0, 0), whole[3 * 2]);
    EXPECT_EQ(messages(), "");
}

// ---------------------------------------------------------------------------

TEST_F(IMGeometryOps, SameBytesOnAnyWorkerCount)
{
    // Covers x -3 to 9 and y 2 to 12. The pad region below, x -6 to 12 and y 0 to 4, overlaps it
    // in part, so that run both fills and copies.
    ImgPtr source = imtest::makeImage(13, 11, -3, 2, U16, 4);
    fillPattern(source.get(), 1);
    source->setBackingColor(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    // The makers return raw pointers because these operations are reference counted; the loop
    // gives each one up with decRef.
    const std::function<IM_Op *()> makers[] = {
        [] { auto *op = new IM_Pad; op->setRegion(IM_Region(19, 5, -6, 0)); return op; },
        [] { auto *op = new IM_FlipV; op->setMirror(7); return op; },
        [] { auto *op = new IM_Crop; op->setRegion(IM_Region(5, 9, 0, 3)); return op; },
        [] { auto *op = new IM_Offset; op->setOffset(-4, 9); return op; },
    };
    for (const auto &make : makers)
    {
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8, 16})
        {
            // The pool is restarted before the operation is made, so the whole run uses the new
            // worker count.
            restartPool(workers);
            IM_Op *op = make();
            ImgPtr result = resultOf(*op, *source);
            ASSERT_TRUE(result);
            // The same starting pattern in each run keeps the byte comparison valid even for bytes
            // an operation leaves alone.
            fillPattern(result.get(), 9);
            ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
            IM_Op::decRef(op);
            // The run on one worker comes first and is the reference for 3, 8 and 16.
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
        }
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
