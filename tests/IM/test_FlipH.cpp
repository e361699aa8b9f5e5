/*
 * Checks the horizontal flip, from the per-line kernels up to the whole operation with its
 * windows, refusals and threading. The flip is set by one number, the mirror m, which sends column
 * x to m - x, and results are compared with that formula pixel by pixel. Comparisons go through
 * raw bytes, so NaN payloads and the sign of zero count. In several of the refused calls, pixels
 * saved beforehand prove that nothing was written.
 */
#include "IMOpsTestUtil.h"

#include "IM_FlipH.h"
#include "IM_FlipLine.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMFlipH : public OpsTest
{
};

// Random bytes in every sample, with NaNs of two payloads and negative
// zeros among the floats.
void
fillBits(IM_Img *image, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run.
    uint32_t s = seed * 2654435761u + 7;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
    {
        unsigned char *p = static_cast<unsigned char *>(image->getLineAddr(y));
        for (int64_t i = 0; i < image->getBytesPerRow(); ++i)
        {
            s = s * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after short
            // cycles.
            p[i] = uint8_t(s >> 24);
        }
        if (image->getBitDepth() == F32)
        {
            float *f = reinterpret_cast<float *>(p);
            const int n = image->getWidth() * image->getChannels();
            // The second pattern has its quiet bit clear. A kernel that moved samples as
            // floating-point values could set that bit, so both are written and later compared as
            // plain bits.
            const uint32_t nanA = 0x7fc01234u, nanB = 0xffa00001u;
            // Index 0 and 6 get -0.0, 3 gets nanB and 9 gets nanA, and so on through the row.
            for (int i = 0; i < n; i += 3)
            {
                if (i % 2)
                    memcpy(&f[i], i % 4 == 1 ? &nanA : &nanB, 4);
                else
                    f[i] = -0.0f;
            }
        }
    }
}

// The pixel bytes of (x, y).
std::vector<unsigned char>
pixelBytes(const IM_Img *image, int x, int y)
{
    // A NaN is unequal to itself and -0.0 equals 0.0, so comparing samples as numbers would fail
    // on the first and miss a change in the second.
    const unsigned char *p = static_cast<const unsigned char *>(image->getPixelAddr(x, y));
    return std::vector<unsigned char>(p, p + image->getBytesPerPixel());
}

// ---------------------------------------------------------------------------

// Every pixel size, by copy and in place, widths 1, even and odd, against
// a plain reversal of whole pixels, bit for bit.
TEST_F(IMFlipH, KernelsReversePixelsOfEverySize)
{
    struct Size { int depth, channels; };
    // These come to 1, 2, 3, 4, 6, 8, 10, 12, 16 and 24 bytes a pixel.
    const Size sizes[] = {{U8, 1},  {U8, 2},  {U8, 3},  {U8, 4},  {U16, 3},
                          {U16, 4}, {U16, 5}, {F32, 3}, {F32, 4}, {F32, 6}};
    for (const Size &size : sizes)
        for (int width : {1, 6, 7})
        {
            const int bytes = IM_BitDepth::getBytesPerChannel(size.depth) * size.channels;
            SCOPED_TRACE(testing::Message() << bytes << " bytes, width " << width);
            // The source is a sub-image one pixel in, so its lines are
            // aligned only to the sample size.
            ImgPtr whole = makeImage(width + 1, 3, -1, 2, size.depth, size.channels);
            fillBits(whole.get(), uint32_t(bytes * 31 + width));
            ImgPtr source(whole->getSubImage(IM_Region(width, 3, 0, 2)));
            ASSERT_TRUE(source);

            IM_FlipH flip;
            // A window starting at 0 maps onto itself with this mirror. At width 7 column 0 swaps
            // with 6, and column 3 stays.
            flip.setMirror(width - 1);
            ImgPtr result = makeImage(width, 3, 0, 2, size.depth, size.channels);
            ASSERT_TRUE(flip.execute(result.get(), Inputs{source.get()}));
            for (int y = 2; y <= 4; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(pixelBytes(result.get(), x, y), pixelBytes(source.get(), width - 1 - x, y));

            // In place on a copy; the window is its own mirror here.
            ImgPtr image = makeImage(width, 3, 0, 2, size.depth, size.channels);
            // Rows are copied one at a time because the source's rows sit in a parent one pixel
            // wider; a single block copy would take that extra pixel along.
            for (int y = 2; y <= 4; ++y)
                memcpy(image->getLineAddr(y), source->getLineAddr(y), size_t(source->getBytesPerRow()));
            // Giving the same image as result and input selects the flip in place. The other
            // result was checked against the source just above, so it can serve as the reference.
            ASSERT_TRUE(flip.execute(image.get(), Inputs{image.get()}));
            EXPECT_EQ(bytesOf(image.get()), bytesOf(result.get()));
        }

    // A count of zero writes nothing.
    unsigned char line[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
    // The buffers hold 8 bytes, while a pixel of three uint64_t takes 24, so a kernel that handled
    // even one pixel at count zero would run past them.
    flipLineInPlace<uint32_t, 1>(line, 0);
    flipLineCopy<uint64_t, 3>(out, line, 0);
    flipLineInPlaceBytes(line, 0, 5);
    // A negative count must behave like zero.
    flipLineCopyBytes(out, line, -4, 5);
    EXPECT_EQ(std::vector<unsigned char>(line, line + 8), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(8, 0));
    // 8-bit RGBA keeps the channel order of each pixel.
    flipLineInPlace<uint32_t, 1>(line, 2);
    EXPECT_EQ(std::vector<unsigned char>(line, line + 8), (std::vector<unsigned char>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMFlipH, WindowsAndBadInput)
{
    IM_FlipH flip;
    // With true the axis lies on the edge before column 50: 2 * 50 - 1 = 99 swaps columns 49 and
    // 50. With false it runs through column 50: 2 * 50 = 100 leaves that column in place.
    flip.setCenter(50, true);
    EXPECT_EQ(flip.getMirror(), 99);
    flip.setCenter(50, false);
    EXPECT_EQ(flip.getMirror(), 100);
    EXPECT_EQ(flip.mirror(30), 70);

    // The result window and the region asked of the input.
    struct Case { int mirror; IM_Region window, flipped; };
    // The new first column is the mirror minus the old last column: 99 - 19 = 80 in the second
    // case, -3 - (-2) = -1 in the third. Size and y stay the same.
    const Case cases[] = {
        {99, IM_Region(100, 50, 0, 0), IM_Region(100, 50, 0, 0)},
        {99, IM_Region(10, 4, 10, 0), IM_Region(10, 4, 80, 0)},
        {-3, IM_Region(5, 2, -6, -1), IM_Region(5, 2, -1, -1)},
    };
    for (const Case &c : cases)
    {
        flip.setMirror(c.mirror);
        IM_ImgDesc desc;
        ASSERT_TRUE(flip.computeResultDesc({IM_ImgDesc(c.window, U8, 2)}, desc));
        EXPECT_EQ(desc.getWindow(), c.flipped);
        // The list starts with a wrong region, so the call has to replace it and not merely leave
        // it.
        std::vector<IM_Region> needed{IM_Region(1, 1)};
        ASSERT_TRUE(flip.computeInputDescs(c.flipped, needed));
        // Mirroring twice gives the start again, so the region needed for the flipped window is
        // the original window.
        EXPECT_EQ(needed, std::vector<IM_Region>{c.window});
        ImgPtr source = makeImage(c.window.getWidth(), c.window.getHeight(), c.window.getX(),
                                  c.window.getY(), U8, 2);
        fillPattern(source.get(), 3);
        ImgPtr result(IM_Img::create(desc, "result"));
        ASSERT_TRUE(flip.execute(result.get(), Inputs{source.get()}));
        for (int y = c.flipped.getY(); y <= c.flipped.getTopY(); ++y)
            for (int x = c.flipped.getX(); x <= c.flipped.getLastX(); ++x)
                ASSERT_EQ(pixelBytes(result.get(), x, y), pixelBytes(source.get(), c.mirror - x, y));
    }
    IM_ImgDesc desc;
    EXPECT_FALSE(flip.computeResultDesc({}, desc));
    // INT_MAX - (-5) does not fit in an int, so the description is refused instead of wrapping
    // round.
    flip.setMirror(INT_MAX);
    EXPECT_FALSE(flip.computeResultDesc({IM_ImgDesc(IM_Region(4, 1, -5, 0), U8, 1)}, desc));

    // Bad input writes nothing.
    flip.setMirror(9);
    ImgPtr source = makeImage(10, 4, 0, 0, U8, 3);
    fillPattern(source.get(), 4);
    ImgPtr result = makeImage(10, 4, 1, 0, U8, 3);  // mirror at -1: outside
    fillPattern(result.get(), 5);
    const std::vector<unsigned char> before = bytesOf(result.get());
    EXPECT_FALSE(flip.execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is not inside of image Source");
    EXPECT_FALSE(flip.execute(nullptr, Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    EXPECT_FALSE(flip.execute(result.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Source is NULL");
    ImgPtr narrow = makeImage(10, 4, 0, 0, U8, 2);
    fillPattern(narrow.get(), 6);
    const std::vector<unsigned char> narrowBefore = bytesOf(narrow.get());
    EXPECT_FALSE(flip.execute(narrow.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same number of channels");
    ImgPtr deep = makeImage(10, 4, 0, 0, U16, 3);
    EXPECT_FALSE(flip.execute(deep.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same bit depth");
    // The same result went into several failing calls, and this one comparison covers them
    // together.
    EXPECT_EQ(bytesOf(result.get()), before);
    EXPECT_EQ(bytesOf(narrow.get()), narrowBefore);

    // A distinct result showing the source's memory is refused.
    const std::vector<unsigned char> sourceBefore = bytesOf(source.get());
    // Mirror 9 maps columns 0 to 9 onto themselves and the format matches, which leaves the shared
    // memory as the reason for refusal. Writing such a view would destroy source pixels still to
    // be read.
    ImgPtr view(source->getSubImage(IM_Region(10, 2, 0, 0)));
    EXPECT_FALSE(flip.execute(view.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Region is invalid");
    EXPECT_EQ(bytesOf(source.get()), sourceBefore);

    // The image itself flips in place and its window moves to its mirror;
    // an odd width keeps its middle pixel.
    ImgPtr image = makeImage(5, 3, 10, 0, U8, 3);
    fillPattern(image.get(), 7);
    ImgPtr copy = makeImage(5, 3, 10, 0, U8, 3);
    memcpy(copy->getData(), image->getData(), size_t(image->getBytesPerRow()) * 3);
    flip.setMirror(99);
    ASSERT_TRUE(flip.execute(image.get(), Inputs{image.get()}));
    // Columns 10 to 14 become 99 - 14 = 85 up to 99 - 10 = 89.
    EXPECT_EQ(image->getWindow(), IM_Region(5, 3, 85, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 85; x <= 89; ++x)
            ASSERT_EQ(pixelBytes(image.get(), x, y), pixelBytes(copy.get(), 99 - x, y));
    EXPECT_EQ(pixelBytes(image.get(), 87, 1), pixelBytes(copy.get(), 12, 1));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMFlipH, SameBytesOnAnyWorkerCount)
{
    // Columns -3 to 9 mirrored with 4 become -5 to 7, the window of the results below. With five
    // lines, the run on 8 workers has more workers than lines.
    ImgPtr source = makeImage(13, 5, -3, 2, F32, 4);
    fillBits(source.get(), 11);
    std::vector<unsigned char> first;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        IM_FlipH flip;
        flip.setMirror(4);
        ImgPtr result = makeImage(13, 5, -5, 2, F32, 4);
        ASSERT_TRUE(flip.execute(result.get(), Inputs{source.get()}));
        if (first.empty())
            first = bytesOf(result.get());
        else
            EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
    }
    // An abort fails the run.
    IM_Op::setAbort();
    IM_FlipH flip;
    flip.setMirror(4);
    ImgPtr result = makeImage(13, 5, -5, 2, F32, 4);
    EXPECT_FALSE(flip.execute(result.get(), Inputs{source.get()}));
    // The abort state is set on the class, not on one flip, so it must be cleared or later runs
    // would fail too.
    IM_Op::clearAbort();
    EXPECT_EQ(messages(), "");
}

} // namespace
