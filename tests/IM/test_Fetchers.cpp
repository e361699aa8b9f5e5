/*
 * Checks how image rows, backing-colour rows and cropped image pairs are handed to image
 * operations. The fetcher tests compare returned pointers with addresses worked out by hand from
 * the image layout, so they pin the memory order as well as the values. The pair tests follow one
 * cycle: crop the images to a shared window, look at the outputs, then give the same inputs and
 * outputs to the matching release call. An output may be a new sub-image or the input itself,
 * while the inputs stay owned by their ImgPtr.
 */
#include "IMOpsTestUtil.h"

#include "IM_Border.h"
#include "IM_CopyOutside.h"
#include "IM_GetLineBackingColor.h"
#include "IM_GetLineImg.h"
#include "IM_UtilImagePair.h"

#include <cmath>
#include <limits>

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

TEST(IMFetchers, ImageLinesFromTheTopRowDown)
{
    ImgPtr image = makeImage(3, 4, 10, 20, U16, 2);
    ASSERT_NE(image, nullptr);
    IM_GetLineImg lines(image.get());
    // Rows are stored from the top line down.
    EXPECT_EQ(lines.getLine(23), image->getData());
    EXPECT_EQ(static_cast<const char *>(lines.getLine(20)),
              static_cast<const char *>(image->getData()) + 3 * 3 * 2 * 2);
    // Pixel (12, 22) is one row down and two pixels in: (3 + 2) * 4 = 20 bytes.
    EXPECT_EQ(static_cast<const char *>(lines.getPixel(12, 22)),
              static_cast<const char *>(image->getData()) + (1 * 3 + 2) * 2 * 2);
    // The stride counts samples, not bytes: a pixel takes 4 bytes here but the stride is 2.
    EXPECT_EQ(lines.getPixelStride(), 2);

    // A sub-image walks its parent's rows with their padding.
    ImgPtr sub(image->getSubImage(IM_Region(2, 2, 11, 21)));
    IM_GetLineImg subLines(sub.get());
    // The sub-image begins at column 11, one pixel into the parent's row. Stepping to another line
    // still takes the parent's 3 pixels, not the sub-image's 2.
    EXPECT_EQ(subLines.getLine(21), image->getPixelAddr(11, 21));
    EXPECT_EQ(subLines.getPixel(12, 22), image->getPixelAddr(12, 22));

    // No pixels, no lines.
    ImgPtr empty = makeImage(0, 0, 0, 0, U8, 1);
    IM_GetLineImg none(empty.get());
    EXPECT_EQ(none.getLine(0), nullptr);
}

TEST(IMFetchers, BackingColourLine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { int depth; std::vector<float> backing; std::vector<double> pixel; };
    // Integer depths scale by their top value, round to nearest and clamp: 0.5 * 65535 = 32767.5
    // becomes 32768, 0.99803925 * 255 = 254.50001 becomes 255, and -1 becomes 0. NaN is stored as
    // 0. Float keeps 1.5 and -0.25 as they are.
    const Case cases[] = {
        {U16, {1.0f, 0.5f}, {65535, 32768}},
        {U8, {0.5f, nan, 0.99803925f, -1.0f}, {128, 0, 255, 0}},
        {U16, {nan, 0.9999924f}, {0, 65535}},
        {F32, {1.5f, -0.25f, 0.0f}, {1.5, -0.25, 0.0}},
    };
    for (const Case &c : cases)
    {
        const int channels = int(c.backing.size());
        ImgPtr image = makeImage(2, 2, 0, 0, c.depth, channels);
        image->setBackingColor(c.backing);
        IM_GetLineBackingColor line(image.get(), 3);
        ASSERT_NE(line.getLine(0), nullptr);
        // One buffer serves whatever line is asked for, even one outside the image.
        EXPECT_EQ(line.getLine(-100), line.getLine(7));
        // Column 5 lies beyond the 3 pixels of the line and still gets the buffer's start, which
        // serves because the pixels are all equal.
        EXPECT_EQ(line.getPixel(5, 5), line.getLine(0));
        EXPECT_EQ(line.getPixelStride(), channels);

        // Read the buffer through a one-row image wrapping it.
        IM_ImgDesc d(IM_Region(3, 1), c.depth, channels);
        CPI_Image record{};
        d.toPluginDesc(&record);
        // The record's data pointer is not const, hence the cast; the loop below only reads. The
        // view is declared after the fetcher, so it is destroyed before the fetcher whose buffer
        // it shows.
        record.data = const_cast<void *>(line.getLine(0));
        ImgPtr view(IM_Img::create(&record, "view"));
        for (int x = 0; x < 3; ++x)
            for (int ch = 0; ch < channels; ++ch)
                EXPECT_EQ(sample(view.get(), x, 0, ch), c.pixel[size_t(ch)])
                    << "depth " << c.depth << " pixel " << x << " channel " << ch;
    }

    // No width, no line; a backing colour shorter than the channels gives 0.
    ImgPtr image = makeImage(2, 2, 0, 0, U8, 3);
    EXPECT_EQ(IM_GetLineBackingColor(image.get(), 0).getLine(0), nullptr);
    image->setBackingColor(std::vector<float>{1.0f});
    IM_GetLineBackingColor shortColor(image.get(), 2);
    const uint8_t *p = static_cast<const uint8_t *>(shortColor.getLine(0));
    EXPECT_EQ(std::vector<int>(p, p + 6), (std::vector<int>{255, 0, 0, 255, 0, 0}));
}

// A strategy that writes nothing: only the root's margin rule is tested.
class NoBorder : public IM_Border
{
public:
    using IM_Border::IM_Border;
    void makeLine(void *const *, const IM_Img *, int, int, int, int) const override {}
    void getRows(const void **, const IM_Img *, const void *, int, int, int) const override {}
};

TEST(IMFetchers, BorderMargin)
{
    // The bare 9 shows that a mode is kept as given, and that it gets no margin.
    for (int mode : {int(IM_Border::NONE), int(IM_Border::CONSTANT), int(IM_Border::REPEAT),
                     int(IM_Border::MIRROR), 9})
    {
        NoBorder border(mode);
        EXPECT_EQ(border.getMode(), mode);
        // The margin is half the argument, rounded down: 7 / 2 = 3, and 6 in the static form below
        // gives 3 as well.
        EXPECT_EQ(border.getMargin(7), mode == IM_Border::CONSTANT ? 3 : 0);
        EXPECT_EQ(IM_Border::getMargin(mode, 6), mode == IM_Border::CONSTANT ? 3 : 0);
    }
}

class IMImagePair : public OpsTest
{
};

TEST_F(IMImagePair, CropToOverlap)
{
    // The source covers 4 to 9 in both directions: apart from the first result at 20 to 22, and
    // sharing 4 and 5 with the second at 0 to 5.
    ImgPtr source = makeImage(6, 6, 4, 4, U8, 2);
    fillPattern(source.get(), 1);
    source->setBackingColor(std::vector<float>{1.0f, 0.0f});

    // Disjoint: the whole result takes the source's backing colour, and
    // there is nothing to process.
    ImgPtr far = makeImage(3, 3, 20, 20, U8, 2);
    fillPattern(far.get(), 2);
    IM_Img *outResult = nullptr, *outSource = nullptr;
    // False does not mean that the result is untouched: the call has already filled it when it
    // returns.
    EXPECT_FALSE(IM_UtilImagePair::cropToOverlap(far.get(), source.get(), outResult, outSource));
    for (int y = 20; y < 23; ++y)
        for (int x = 20; x < 23; ++x)
        {
            EXPECT_EQ(sample(far.get(), x, y, 0), 255);
            EXPECT_EQ(sample(far.get(), x, y, 1), 0);
        }

    // Overlapping: filled around the overlap, outputs show the overlap.
    ImgPtr result = makeImage(6, 6, 0, 0, U8, 2);
    fillPattern(result.get(), 3);
    // The crop writes into the result, so its pixels are saved first to tell the kept overlap from
    // the filled surround.
    ImgPtr before(IM_Img::create(*result, "copy"));
    memcpy(before->getData(), result->getData(), size_t(result->getDataSize()));
    ASSERT_TRUE(IM_UtilImagePair::cropToOverlap(result.get(), source.get(), outResult, outSource));
    EXPECT_EQ(outResult->getWindow(), IM_Region(2, 2, 4, 4));
    EXPECT_EQ(outSource->getWindow(), IM_Region(2, 2, 4, 4));
    // The outputs are views, so a write through outResult lands in the result itself.
    EXPECT_TRUE(outResult->sameMemory(*result));
    EXPECT_TRUE(outSource->sameMemory(*source));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            bool inside = x >= 4 && y >= 4;
            EXPECT_EQ(sample(result.get(), x, y, 0), inside ? sample(before.get(), x, y, 0) : 255);
        }
    // Release has to come before the pointers are used again, because the next crop overwrites
    // them and the sub-images would be lost.
    IM_UtilImagePair::releaseOverlap(result.get(), source.get(), outResult, outSource);
    EXPECT_EQ(outResult, nullptr);

    // Equal windows: the inputs themselves.
    ImgPtr twin = makeImage(6, 6, 4, 4, U8, 2);
    ASSERT_TRUE(IM_UtilImagePair::cropToOverlap(twin.get(), source.get(), outResult, outSource));
    EXPECT_EQ(outResult, twin.get());
    EXPECT_EQ(outSource, source.get());
    // The outputs are the caller's own images here. The release must leave them alive, since twin
    // and source still free them at the end of the test.
    IM_UtilImagePair::releaseOverlap(twin.get(), source.get(), outResult, outSource);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMImagePair, CropToMask)
{
    ImgPtr source = makeImage(10, 10, 0, 0, U8, 1);
    ImgPtr result = makeImage(10, 10, 0, 0, U8, 1);
    ImgPtr mask = makeImage(4, 4, 3, 3, U8, 1);
    fillPattern(source.get(), 1);
    fillPattern(result.get(), 2);
    ImgPtr before(IM_Img::create(*result, "copy"));
    memcpy(before->getData(), result->getData(), size_t(result->getDataSize()));

    IM_Img *outResult, *outSource, *outMask;
    // The last argument says whether the source is cropped too. With false the whole source comes
    // back and only the result is cut to the mask, which covers 3 to 6 in both directions.
    ASSERT_TRUE(IM_UtilImagePair::cropToMask(result.get(), source.get(), mask.get(), outResult,
                                             outSource, outMask, false));
    EXPECT_EQ(outResult->getWindow(), mask->getWindow());
    EXPECT_EQ(outMask, mask.get());
    EXPECT_EQ(outSource, source.get());
    // Outside the mask the result holds the source; inside it is untouched.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            bool inMask = mask->getWindow().contains(x, y);
            EXPECT_EQ(sample(result.get(), x, y, 0),
                      sample(inMask ? before.get() : source.get(), x, y, 0));
        }
    IM_UtilImagePair::releaseMask(result.get(), source.get(), mask.get(), outResult, outSource,
                                  outMask);

    // One image as result and source, cropped: the source output is the
    // result's sub-image, released once.
    ASSERT_TRUE(IM_UtilImagePair::cropToMask(result.get(), result.get(), mask.get(), outResult,
                                             outSource, outMask, true));
    EXPECT_EQ(outSource, outResult);
    EXPECT_EQ(outResult->getWindow(), mask->getWindow());
    IM_UtilImagePair::releaseMask(result.get(), result.get(), mask.get(), outResult, outSource,
                                  outMask);

    // No mask: result and source cut to their overlap.
    ImgPtr shifted = makeImage(10, 10, 5, -5, U8, 1);
    ASSERT_TRUE(IM_UtilImagePair::cropToMask(result.get(), shifted.get(), nullptr, outResult,
                                             outSource, outMask, true));
    EXPECT_EQ(outResult->getWindow(), IM_Region(5, 5, 5, 0));
    EXPECT_EQ(outSource->getWindow(), IM_Region(5, 5, 5, 0));
    EXPECT_EQ(outMask, nullptr);
    IM_UtilImagePair::releaseMask(result.get(), shifted.get(), nullptr, outResult, outSource,
                                  outMask);

    // Nothing to restrict; and nothing in common.
    ASSERT_TRUE(IM_UtilImagePair::cropToMask(result.get(), shifted.get(), nullptr, outResult,
                                             outSource, outMask, false));
    // The outputs are the inputs themselves, so no release follows before the next call.
    EXPECT_EQ(outResult, result.get());
    EXPECT_EQ(outSource, shifted.get());
    ImgPtr farMask = makeImage(2, 2, 50, 50, U8, 1);
    EXPECT_FALSE(IM_UtilImagePair::cropToMask(result.get(), source.get(), farMask.get(), outResult,
                                              outSource, outMask, false));
    EXPECT_EQ(outResult, nullptr);

    // A copy that fails fails the crop.
    ImgPtr twoChannels = makeImage(10, 10, 0, 0, U8, 2);
    // The pixels outside the mask have to be copied from the source, and two channels do not fit
    // into one.
    EXPECT_FALSE(IM_UtilImagePair::cropToMask(result.get(), twoChannels.get(), mask.get(),
                                              outResult, outSource, outMask, false));
    EXPECT_EQ(messages(), "Images result and source don't have the same number of channels");
}

TEST_F(IMImagePair, MatchRegions)
{
    ImgPtr reference = makeImage(4, 4, 2, 2, U8, 1);
    ImgPtr big = makeImage(10, 10, 0, 0, U8, 1);
    ImgPtr same = makeImage(4, 4, 2, 2, U8, 1);
    IM_Img *out = nullptr;
    // The return value is what was made and must be released; the out argument is the image to
    // work with, made or not.
    IM_Img *made = IM_UtilImagePair::matchRegion(reference.get(), big.get(), out);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(out, made);
    EXPECT_EQ(out->getWindow(), reference->getWindow());
    EXPECT_EQ(out->getPixelAddr(3, 3), big->getPixelAddr(3, 3));
    IM_UtilImagePair::release(made);
    // A null return is no failure here: the window already matches, so there is nothing to
    // release.
    EXPECT_EQ(IM_UtilImagePair::matchRegion(reference.get(), same.get(), out), nullptr);
    EXPECT_EQ(out, same.get());

    // A null entry keeps its place, so an output has the same index as its input.
    std::vector<IM_Img *> inputs{big.get(), nullptr, same.get()}, outs;
    IM_UtilImagePair::matchRegions(reference.get(), inputs, outs);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0]->getWindow(), reference->getWindow());
    EXPECT_EQ(outs[1], nullptr);
    EXPECT_EQ(outs[2], same.get());
    IM_UtilImagePair::releaseRegions(inputs, outs);
    EXPECT_TRUE(outs.empty());
    EXPECT_EQ(messages(), "");

#ifdef NDEBUG
    // A window the image does not hold makes no sub-image (debug builds
    // stop on it: callers clip first).
    ImgPtr small = makeImage(2, 2, 0, 0, U8, 1);
    EXPECT_EQ(IM_UtilImagePair::matchRegion(reference.get(), small.get(), out), nullptr);
    // The return value is null for an equal window as well, so only a null out tells the failure
    // apart.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(messages(), "Sub-image window lies outside its image");
#endif
}

} // namespace
