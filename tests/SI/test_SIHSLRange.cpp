#include <gtest/gtest.h>

// The HSL range of an image region, at each pixel type: the rows of the
// region found in the data window (stored from the top), hue compared as a
// plain number, the backing colour for an empty region or an image of
// fewer than three channels, the part outside the data not read, the same
// numbers on 1, 3 and 8 workers, and those of a plain loop through the
// colour class (which converts in double precision) within 0.00001 of
// the component's size.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Region.h"
#include "IM_UtilPixel.h"
#include "SI_HSLRange.h"
#include "UT_Color.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

class SIHSLRange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(1));
    }
    void TearDown() override { IM_Op::stop(); }

    static void restart(int workers)
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
    }

    // An image of the depth over the window, every pixel black.
    static std::unique_ptr<IM_Img> make(int depth, const IM_Region &window, int channels = 4)
    {
        IM_ImgDesc desc(window, depth, channels);
        return std::unique_ptr<IM_Img>(IM_Img::create(desc, "hsl"));
    }
    // Pixel (x, y) of the image (image coordinates) to an RGB colour.
    static void put(IM_Img &image, int x, int y, float r, float g, float b)
    {
        void *p = image.getPixelAddr(x, y);
        const float c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i)
            switch (image.getBitDepth())
            {
            case IM_BitDepth::UINT8:
                static_cast<uint8_t *>(p)[i] = IMquantize8(c[i]);
                break;
            case IM_BitDepth::UINT16:
                static_cast<uint16_t *>(p)[i] = IMquantize16(c[i]);
                break;
            default:
                static_cast<float *>(p)[i] = c[i];
            }
    }
    // The sample as the image holds it, on the 0 to 1 scale.
    static float sample(const IM_Img &image, int x, int y, int c)
    {
        const void *p = image.getPixelAddr(x, y);
        switch (image.getBitDepth())
        {
        case IM_BitDepth::UINT8:
            return float(static_cast<const uint8_t *>(p)[c]) / 255.0f;
        case IM_BitDepth::UINT16:
            return float(static_cast<const uint16_t *>(p)[c]) / 65535.0f;
        default:
            return static_cast<const float *>(p)[c];
        }
    }
    // The range by a plain loop through the colour class.
    static void reference(const IM_Img &image, const IM_Region &r, float lo[3], float hi[3])
    {
        bool first = true;
        for (int y = r.getTopY(); y >= r.getY(); --y)
            for (int x = r.getX(); x < r.getX() + r.getWidth(); ++x)
            {
                UT_Color c(UT_Color::RGB, sample(image, x, y, 0), sample(image, x, y, 1),
                           sample(image, x, y, 2));
                c.setType(UT_Color::HSL);
                for (int i = 0; i < 3; ++i)
                {
                    lo[i] = first || c[i] < lo[i] ? c[i] : lo[i];
                    hi[i] = first || c[i] > hi[i] ? c[i] : hi[i];
                }
                first = false;
            }
    }
};

// Within 0.00001 of the larger of 1 and the number's size.
bool
close(float a, float b)
{
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(b));
}

const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

} // namespace

// A 3 x 4 image at (2, 5): one row red then green, another of hues near 350
// and 10; regions of one row each, addressed in image coordinates.
TEST_F(SIHSLRange, RowsHuesAndBacking)
{
    for (int depth : theDepths)
    {
        SCOPED_TRACE(depth);
        std::unique_ptr<IM_Img> image = make(depth, IM_Region(3, 4, 2, 5));
        ASSERT_TRUE(image);
        // Image line 8 is the top stored row, line 5 the bottom one.
        put(*image, 2, 8, 1, 0, 0);
        put(*image, 3, 8, 0, 1, 0);
        put(*image, 4, 8, 1, 0, 0);
        put(*image, 2, 6, 1, 0, 1.0f / 6);      // hue 350
        put(*image, 3, 6, 1, 1.0f / 6, 0);      // hue 10
        put(*image, 4, 6, 1, 0, 1.0f / 6);
        image->setBackingColor(std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f});

        float lo[3] = {-1, -1, -1}, hi[3] = {-1, -1, -1};
        ASSERT_TRUE(SIcomputeHSLRange(*image, IM_Region(3, 1, 2, 8), lo, hi));
        EXPECT_NEAR(lo[0], 0.0f, 1e-3f);
        EXPECT_NEAR(hi[0], 120.0f, 1e-3f);
        EXPECT_NEAR(lo[1], 1.0f, 1e-5f);
        EXPECT_NEAR(lo[2], 0.5f, 1e-5f);
        // The stored row of line 8 is the first: the line below is black.
        ASSERT_TRUE(SIcomputeHSLRange(*image, IM_Region(3, 1, 2, 7), lo, hi));
        EXPECT_EQ(hi[2], 0.0f);

        ASSERT_TRUE(SIcomputeHSLRange(*image, IM_Region(3, 1, 2, 6), lo, hi));
        EXPECT_NEAR(lo[0], 10.0f, 0.2f);
        EXPECT_NEAR(hi[0], 350.0f, 0.2f);

        // An empty region, and one beside the data: the backing blue.
        for (const IM_Region &r : {IM_Region(0, 3, 2, 6), IM_Region(3, 0, 2, 6),
                                   IM_Region(4, 4, 20, 20)})
        {
            ASSERT_TRUE(SIcomputeHSLRange(*image, r, lo, hi));
            EXPECT_FLOAT_EQ(lo[0], 240.0f);
            EXPECT_FLOAT_EQ(hi[0], 240.0f);
            EXPECT_FLOAT_EQ(lo[1], 1.0f);
            EXPECT_FLOAT_EQ(hi[2], 0.5f);
        }
        // A region larger than the data reads only the data.
        float ref[3], refHi[3];
        reference(*image, image->getWindow(), ref, refHi);
        ASSERT_TRUE(SIcomputeHSLRange(*image, IM_Region(100, 100, -50, -50), lo, hi));
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_TRUE(close(lo[c], ref[c])) << lo[c] << " " << ref[c];
            EXPECT_TRUE(close(hi[c], refHi[c])) << hi[c] << " " << refHi[c];
        }

        // A float sample that is not a number counts as 0: a red pixel with
        // a green of NaN is plain red.
        if (depth == IM_BitDepth::FLOAT32)
        {
            put(*image, 3, 8, 1, std::nanf(""), 0);
            ASSERT_TRUE(SIcomputeHSLRange(*image, IM_Region(3, 1, 2, 8), lo, hi));
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(lo[c], hi[c]) << c;
            EXPECT_FLOAT_EQ(hi[0], 0.0f);
        }

        // Two channels: the backing colour, its missing blue 0.
        std::unique_ptr<IM_Img> grey = make(depth, IM_Region(3, 4), 2);
        grey->setBackingColor(std::vector<float>{1.0f, 1.0f});
        ASSERT_TRUE(SIcomputeHSLRange(*grey, IM_Region(3, 4), lo, hi));
        EXPECT_FLOAT_EQ(lo[0], 60.0f);
        EXPECT_FLOAT_EQ(hi[2], 0.5f);
    }
}

// Random images of an odd size at each depth against the plain loop, on 1,
// 3 and 8 workers: the same numbers every time.
TEST_F(SIHSLRange, MatchesThePlainLoopOnAnyWorkers)
{
    std::mt19937 random(125);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int depth : theDepths)
    {
        SCOPED_TRACE(depth);
        std::unique_ptr<IM_Img> image = make(depth, IM_Region(37, 29, -3, 4), 3);
        for (int y = 4; y < 4 + 29; ++y)
            for (int x = -3; x < -3 + 37; ++x)
                put(*image, x, y, unit(random), unit(random), unit(random));
        for (const IM_Region &region : {IM_Region(30, 21, 1, 6), IM_Region(37, 29, -3, 4),
                                        IM_Region(3, 17, 2, 9)})
        {
            SCOPED_TRACE(testing::Message() << region.getWidth() << "x" << region.getHeight());
            float ref[3], refHi[3];
            reference(*image, region, ref, refHi);
            float first[3], firstHi[3];
            for (int workers : {1, 3, 8})
            {
                SCOPED_TRACE(workers);
                restart(workers);
                float lo[3], hi[3];
                ASSERT_TRUE(SIcomputeHSLRange(*image, region, lo, hi));
                for (int c = 0; c < 3; ++c)
                {
                    EXPECT_TRUE(close(lo[c], ref[c])) << lo[c] << " " << ref[c];
                    EXPECT_TRUE(close(hi[c], refHi[c])) << hi[c] << " " << refHi[c];
                    if (workers == 1)
                    {
                        first[c] = lo[c];
                        firstHi[c] = hi[c];
                    }
                    EXPECT_EQ(lo[c], first[c]);
                    EXPECT_EQ(hi[c], firstHi[c]);
                }
            }
        }
    }
}
