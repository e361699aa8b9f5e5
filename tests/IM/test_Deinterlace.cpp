/*
 * Checks IM_Deinterlace, which keeps the odd or the even lines of an image and either fills the
 * others or drops them, against a plain model that computes one sample at a time. The model
 * decides by line parity whether a sample is copied from the source, made from the lines next to
 * it or taken from the backing colour. The tests compare whole results with it, then check the
 * regions asked of the input, refused input and running in place. The last one compares bytes
 * across worker counts and checks the abort flag, which is shared by all operations and has to be
 * cleared again.
 */
#include "IMOpsTestUtil.h"

#include "IM_Deinterlace.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstring>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMDeinterlace : public OpsTest
{
};

// Three different values, so a swapped channel shows. The negative one lies outside the integer
// range, and only a float image can hold it unchanged.
const std::vector<float> theBacking{0.5f, -0.25f, 1.0f};

// The backing colour's channel c stored at a depth.
double
backing(int depth, int c)
{
    const float v = theBacking[size_t(c)];
    // Integer depths quantize the colour as an image would store it; float keeps the value itself.
    return depth == U8 ? IMquantize8(v) : depth == U16 ? IMquantize16(v) : v;
}

// True if line y belongs to the kept field. In C++ -1 % 2 is -1, so a plain test for 1 would call
// line -1 even; adding 2 and taking the remainder again gives 1.
bool
kept(int y, bool keepOdd)
{
    // -1 is odd, -2 even.
    return (((y % 2) + 2) % 2 == 1) == keepOdd;
}

// Sample (x, y, c) of the result, computed plainly from the source.
double
expected(const IM_Img *source, int fill, bool keepFirst, bool keepOdd, int x, int y, int c)
{
    const int depth = source->getBitDepth();
    const IM_Region &w = source->getWindow();
    if (fill == IM_Deinterlace::THROW_AWAY)
        return sample(source, x, 2 * y + (keepOdd ? 1 : 0), c);
    if (kept(y, keepOdd))
        return sample(source, x, y, c);
    // Lines count upwards, so the line above is y + 1. Both neighbours of a fill line have the
    // other parity and are therefore kept lines.
    const bool above = y + 1 <= w.getTopY(), below = y - 1 >= w.getY();
    switch (fill)
    {
    case IM_Deinterlace::COPY:
    {
        // The field that is kept decides the direction: field one copies from above, field two
        // from below. At the window's edge there is no switch to the other neighbour; the line
        // gets the backing colour.
        const int n = keepFirst ? y + 1 : y - 1;
        return (keepFirst ? above : below) ? sample(source, x, n, c) : backing(depth, c);
    }
    case IM_Deinterlace::AVERAGE:
        if (above && below)
        {
            const double a = sample(source, x, y + 1, c), b = sample(source, x, y - 1, c);
            // Integer averages round down, while the float one is rounded once to float precision.
            return depth == F32 ? double(float((a + b) * 0.5)) : std::floor((a + b) / 2);
        }
        // Unlike copying, averaging falls back on the one neighbour it has. Only a window of a
        // single line has neither and gets the backing colour.
        if (above)
            return sample(source, x, y + 1, c);
        if (below)
            return sample(source, x, y - 1, c);
        return backing(depth, c);
    default:
        return backing(depth, c);
    }
}

// A three-channel source, to match the three values of the backing colour that a fill may need.
ImgPtr
makeSource(const IM_Region &w, int depth, uint32_t seed)
{
    ImgPtr source = makeImage(w.getWidth(), w.getHeight(), w.getX(), w.getY(), depth, 3);
    fillPattern(source.get(), seed);
    source->setBackingColor(theBacking);
    return source;
}

// ---------------------------------------------------------------------------

// Every fill, field and parity at every depth, on windows from line 0 and
// reaching below it, against the plain model; in place equal to separate
// images.
TEST_F(IMDeinterlace, FillsAgainstAPlainModel)
{
    const IM_Region windows[] = {IM_Region(3, 6, 0, 0), IM_Region(3, 6, 2, -2), IM_Region(3, 5, 0, 0),
                                 IM_Region(2, 1, 0, 3)};
    for (const IM_Region &window : windows)
        for (int depth : {U8, U16, F32})
            for (int fill = 0; fill < 4; ++fill)
                for (bool keepFirst : {false, true})
                    for (bool firstOdd : {false, true})
                    {
                        SCOPED_TRACE(testing::Message() << "window y " << window.getY() << " h "
                                                        << window.getHeight() << " depth " << depth
                                                        << " fill " << fill << " first " << keepFirst
                                                        << " odd " << firstOdd);
                        IM_Deinterlace op;
                        op.setKeepFieldOne(keepFirst);
                        op.setFieldOneOdd(firstOdd);
                        op.setFill(fill);
                        const bool keepOdd = op.keepsOddLines();
                        // Field one odd and kept, or field one even and dropped, both mean that
                        // the odd lines stay.
                        EXPECT_EQ(keepOdd, keepFirst == firstOdd);
                        ImgPtr source = makeSource(window, depth, uint32_t(depth * 8 + fill));
                        IM_ImgDesc desc;
                        ASSERT_TRUE(op.computeResultDesc({*source}, desc));
                        ImgPtr result(IM_Img::create(desc, "result"));
                        ASSERT_TRUE(op.execute(result.get(), Inputs{source.get()}));
                        const IM_Region &r = result->getWindow();
                        if (fill == IM_Deinterlace::THROW_AWAY)
                        {
                            // Exactly the lines r whose source line 2r + p lies
                            // in the window.
                            int count = 0;
                            for (int y = window.getY(); y <= window.getTopY(); ++y)
                                count += kept(y, keepOdd) ? 1 : 0;
                            EXPECT_EQ(r.getHeight(), count);
                            // With the even lines kept, the one-line window at y 3 gives an empty
                            // result. Its execute must still succeed, but there are no end lines
                            // to check.
                            if (count)
                            {
                                // For lines -2 to 3 keeping the odd ones, the result runs from -1
                                // to 1, and its ends come from source lines -1 and 3.
                                EXPECT_TRUE(window.contains(0 + window.getX(), 2 * r.getY() + (keepOdd ? 1 : 0)));
                                EXPECT_TRUE(window.contains(window.getX(), 2 * r.getTopY() + (keepOdd ? 1 : 0)));
                            }
                        }
                        else
                            EXPECT_EQ(r, window);
                        for (int y = r.getY(); y <= r.getTopY(); ++y)
                            for (int x = r.getX(); x <= r.getLastX(); ++x)
                                for (int c = 0; c < 3; ++c)
                                    ASSERT_EQ(sample(result.get(), x, y, c),
                                              expected(source.get(), fill, keepFirst, keepOdd, x, y, c))
                                        << x << "," << y << "," << c;

                        if (fill != IM_Deinterlace::THROW_AWAY)
                        {
                            EXPECT_TRUE(op.canRunInPlace(0));
                            // This overwrites the source, so it has to follow the comparison with
                            // the model. It can work because fill lines read only kept lines, and
                            // those do not change.
                            ASSERT_TRUE(op.execute(source.get(), Inputs{source.get()}));
                            EXPECT_EQ(bytesOf(source.get()), bytesOf(result.get()));
                        }
                        else
                            EXPECT_FALSE(op.canRunInPlace(0));
                    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMDeinterlace, LinesRegionsAndValues)
{
    // Averages round down in integers; floats are exact.
    for (int depth : {U8, F32})
    {
        ImgPtr source = makeImage(1, 3, 0, 0, depth, 1);
        setSample(source.get(), 0, 2, 0, depth == U8 ? 10 : 0.25);
        setSample(source.get(), 0, 0, 0, depth == U8 ? 13 : 0.5);
        IM_Deinterlace op;
        op.setFill(IM_Deinterlace::AVERAGE);
        op.setKeepFieldOne(false);
        op.setFieldOneOdd(true); // even lines kept
        ImgPtr result = makeImage(1, 3, 0, 0, depth, 1);
        ASSERT_TRUE(op.execute(result.get(), Inputs{source.get()}));
        EXPECT_EQ(sample(result.get(), 0, 1, 0), depth == U8 ? 11 : 0.375);
    }

    // A 486-line frame thrown away keeping the first (odd) field.
    IM_Deinterlace op;
    op.setFill(IM_Deinterlace::THROW_AWAY);
    op.setKeepFieldOne(true);
    op.setFieldOneOdd(true);
    ImgPtr frame = makeImage(2, 486, 0, 0, U16, 1);
    for (int y = 0; y < 486; ++y)
        for (int x = 0; x < 2; ++x)
            setSample(frame.get(), x, y, 0, y);
    IM_ImgDesc desc;
    ASSERT_TRUE(op.computeResultDesc({*frame}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(2, 243, 0, 0));
    ImgPtr half(IM_Img::create(desc, "half"));
    ASSERT_TRUE(op.execute(half.get(), Inputs{frame.get()}));
    EXPECT_EQ(sample(half.get(), 1, 242, 0), 485);
    EXPECT_EQ(sample(half.get(), 0, 0, 0), 1);

    // The regions asked of the input.
    struct Region { int fill; bool keepFirst, firstOdd; IM_Region wanted, needed; };
    const Region regions[] = {
        // Odd lines kept: top line 4 and bottom line 2 are fill lines.
        {IM_Deinterlace::BLACK, true, true, IM_Region(3, 3, 1, 2), IM_Region(3, 3, 1, 2)},
        {IM_Deinterlace::COPY, true, true, IM_Region(3, 3, 1, 2), IM_Region(3, 4, 1, 2)},
        {IM_Deinterlace::COPY, false, false, IM_Region(3, 3, 1, 2), IM_Region(3, 4, 1, 1)},
        {IM_Deinterlace::AVERAGE, true, true, IM_Region(3, 3, 1, 2), IM_Region(3, 5, 1, 1)},
        {IM_Deinterlace::AVERAGE, true, true, IM_Region(3, 3, 1, 1), IM_Region(3, 3, 1, 1)},
        {IM_Deinterlace::AVERAGE, false, true, IM_Region(3, 2, 1, -3), IM_Region(3, 3, 1, -4)},
        {IM_Deinterlace::THROW_AWAY, true, true, IM_Region(3, 3, 1, -1), IM_Region(3, 5, 1, -1)},
        {IM_Deinterlace::THROW_AWAY, false, true, IM_Region(3, 2, 1, 4), IM_Region(3, 3, 1, 8)},
    };
    for (const Region &r : regions)
    {
        IM_Deinterlace grow;
        grow.setFill(r.fill);
        grow.setKeepFieldOne(r.keepFirst);
        grow.setFieldOneOdd(r.firstOdd);
        // Starts with an unrelated region, so the call has to replace it and not merge with it.
        std::vector<IM_Region> needed{IM_Region(9, 9)};
        ASSERT_TRUE(grow.computeInputDescs(r.wanted, needed));
        EXPECT_EQ(needed, std::vector<IM_Region>{r.needed}) << r.fill;
    }
    EXPECT_EQ(messages(), "");

    // Bad input writes nothing.
    ImgPtr source = makeSource(IM_Region(4, 6), U8, 3);
    ImgPtr result = makeImage(4, 6, 0, 0, U8, 3);
    fillPattern(result.get(), 4);
    const std::vector<unsigned char> before = bytesOf(result.get());
    IM_Deinterlace bad;
    // 7 is not a valid fill. The region query and the run must both refuse it.
    bad.setFill(7);
    std::vector<IM_Region> needed;
    EXPECT_FALSE(bad.computeInputDescs(IM_Region(4, 6), needed));
    EXPECT_FALSE(bad.execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Fill is invalid");
    IM_Deinterlace good;
    ImgPtr tall = makeImage(4, 7, 0, 0, U8, 3);
    EXPECT_FALSE(good.execute(tall.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is not inside of image Source");
    ImgPtr deep = makeImage(4, 6, 0, 0, U16, 3);
    EXPECT_FALSE(good.execute(deep.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same bit depth");
    ImgPtr narrow = makeImage(4, 6, 0, 0, U8, 2);
    EXPECT_FALSE(good.execute(narrow.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Result and Source don't have the same number of channels");
    EXPECT_FALSE(good.execute(nullptr, Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    EXPECT_FALSE(good.execute(result.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Source is NULL");
    // A throw-away result needs lines the source lacks.
    IM_Deinterlace away;
    away.setFill(IM_Deinterlace::THROW_AWAY);
    // The result's six lines would need source lines up to at least 10, so an image of the
    // source's own size is refused.
    EXPECT_FALSE(away.execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is not inside of image Source");
    // A result over the source's memory at other rows is refused.
    ImgPtr low(source->getSubImage(IM_Region(4, 3, 0, 0)));
    ImgPtr moved(source->getSubImage(IM_Region(4, 3, 0, 3)));
    moved->setWindow(IM_Region(4, 3, 0, 0));
    const std::vector<unsigned char> sourceBefore = bytesOf(source.get());
    EXPECT_FALSE(good.execute(moved.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Region is invalid");
    EXPECT_EQ(bytesOf(source.get()), sourceBefore);
    // Compares with the bytes taken before the first refused call, so it covers every failed run
    // on this result.
    EXPECT_EQ(bytesOf(result.get()), before);
    // The same rows seen through a sub-image run in place.
    EXPECT_TRUE(good.execute(low.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMDeinterlace, SameBytesOnAnyWorkerCount)
{
    // The window starts at line -1, so the split between workers also deals with a negative odd
    // line.
    ImgPtr source = makeSource(IM_Region(7, 6, -2, -1), F32, 5);
    for (int fill = 0; fill < 4; ++fill)
    {
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            IM_Deinterlace op;
            op.setFill(fill);
            op.setKeepFieldOne(true);
            IM_ImgDesc desc;
            ASSERT_TRUE(op.computeResultDesc({*source}, desc));
            ImgPtr result(IM_Img::create(desc, "result"));
            ASSERT_TRUE(op.execute(result.get(), Inputs{source.get()}));
            // The run with one worker gives the bytes that the others must match.
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << fill << ", " << workers << " workers";
        }
    }
    // The abort flag belongs to the class and not to one operation, so a new operation is stopped
    // as well.
    IM_Op::setAbort();
    IM_Deinterlace op;
    ImgPtr result = makeImage(7, 6, -2, -1, F32, 3);
    EXPECT_FALSE(op.execute(result.get(), Inputs{source.get()}));
    // Cleared at once, since a flag left set would make later runs fail too. An aborted run
    // returns false but reports no message.
    IM_Op::clearAbort();
    EXPECT_EQ(messages(), "");
}

} // namespace
