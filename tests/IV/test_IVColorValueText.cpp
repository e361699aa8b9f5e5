// What the colour tools show for a pixel's values: the component lines,
// the alpha line and the swatches, for each kind of colour type and image.

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IV_ColorValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

IM_ImgDesc
imageOf(int depth, int kind = IM_ImgDesc::LINEAR)
{
    IM_ImgDesc desc(IM_Region(4, 4), depth, 4);
    desc.setDataKind(kind);
    return desc;
}

enum
{
    NATIVE = 0,
    FLOAT = 1,
    LOG = 2,
    HSV = 4
};

} // namespace

TEST(IVColorValueText, LinesByTypeAndImage)
{
    struct Case
    {
        const char *what;
        std::vector<float> values;
        int depth, kind, type;
        const char *r, *g, *b, *a;
    } cases[] = {
        {"native 8-bit", {0.5f, 0, 1, 0.5f}, IM_BitDepth::UINT8, 0, NATIVE,
         "R: 128", "G: 0", "B: 255", "A: 128"},
        {"native 16-bit", {0.5f, 0, 1, 1}, IM_BitDepth::UINT16, 0, NATIVE,
         "R: 32768", "G: 0", "B: 65535", "A: 65535"},
        {"native float", {0.5f, 0, 1, 1}, IM_BitDepth::FLOAT32, 0, NATIVE,
         "R: 0.5000", "G: 0.0000", "B: 1.0000", "A: 1.0000"},
        {"float", {0.123456f, 0.5f, 2}, IM_BitDepth::UINT8, 0, FLOAT,
         "R: 0.1235", "G: 0.5000", "B: 2.0000", "A: ------"},
        // Linear white gives the reference white, code 685, and the alpha
        // line is a 16-bit code too.
        {"log of linear 8-bit", {1, 1, 1, 0.5f}, IM_BitDepth::UINT8, 0, LOG,
         "R: 685", "G: 685", "B: 685", "A: 32768"},
        {"log of log data", {0.01045243f, 0.5f, 0, 1}, IM_BitDepth::UINT16, IM_ImgDesc::LOG, LOG,
         "R: 685", "G: 32768", "B: 0", "A: 65535"},
        // Log data shown linear: code 685 is linear white; 8-bit and
        // 16-bit results are held within 0..1.
        {"linear of log data", {0.01045243f, 0.5f, 0}, IM_BitDepth::UINT16, IM_ImgDesc::LOG,
         FLOAT, "R: 1.0000", "G: 1.0000", "B: 0.0000", "A: ------"},
        {"hsv", {1, 0, 0, 0.25f}, IM_BitDepth::FLOAT32, 0, HSV,
         "H: 0.0000", "S: 1.0000", "V: 1.0000", "A: 0.2500"},
        {"hsv of one channel", {0.5f}, IM_BitDepth::UINT8, 0, HSV,
         "R: 0.5000", "G: ------", "B: ------", "A: ------"},
        {"beyond the menu", {0.5f, 0.25f, 1}, IM_BitDepth::UINT8, 0, 99,
         "R: 0.5000", "G: 0.2500", "B: 1.0000", "A: ------"},
        {"no colour type", {0.5f, 0.25f, 1}, IM_BitDepth::UINT8, 0, -1,
         "R: 128", "G: 64", "B: 255", "A: ------"},
        {"no values", {}, IM_BitDepth::UNKNOWN, 0, NATIVE,
         "R: ------", "G: ------", "B: ------", "A: ------"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        IV_ColorValueText text(c.values, imageOf(c.depth, c.kind), c.type);
        EXPECT_EQ(text.getComponent(0), c.r);
        EXPECT_EQ(text.getComponent(1), c.g);
        EXPECT_EQ(text.getComponent(2), c.b);
        EXPECT_EQ(text.getAlpha(), c.a);
    }
}

TEST(IVColorValueText, NegativeValuesHaveALog)
{
    // Below the black point there is no logarithm; the value shows as a
    // number all the same.
    IV_ColorValueText text({-0.2f, 0.0f, 0.5f}, imageOf(IM_BitDepth::FLOAT32), LOG);
    for (int k = 0; k < 3; ++k)
    {
        const std::string &line = text.getComponent(k);
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_NE(line.find(": "), std::string::npos) << line;
    }
}

TEST(IVColorValueText, Swatches)
{
    struct Case
    {
        const char *what;
        std::vector<float> values;
        bool swatch;
        float r, g, b;
        bool alpha;
        float a;
    } cases[] = {
        {"rgba", {0.1f, 0.2f, 0.3f, 0.4f}, true, 0.1f, 0.2f, 0.3f, true, 0.4f},
        {"rgb", {0.1f, 0.2f, 0.3f}, true, 0.1f, 0.2f, 0.3f, false, 0},
        {"luminance and alpha", {0.25f, 0.75f}, true, 0.25f, 0.75f, 0, true, 0.75f},
        {"grey", {0.6f}, true, 0.6f, 0.6f, 0.6f, false, 0},
        {"none", {}, false, 0, 0, 0, false, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The swatches show the values before a change of colour space.
        IV_ColorValueText text(c.values, imageOf(IM_BitDepth::FLOAT32), HSV);
        ASSERT_EQ(text.hasSwatch(), c.swatch);
        if (c.swatch)
        {
            EXPECT_FLOAT_EQ(text.getSwatch()[0], c.r);
            EXPECT_FLOAT_EQ(text.getSwatch()[1], c.g);
            EXPECT_FLOAT_EQ(text.getSwatch()[2], c.b);
        }
        ASSERT_EQ(text.hasAlphaSwatch(), c.alpha);
        if (c.alpha)
        {
            EXPECT_FLOAT_EQ(text.getAlphaSwatch(), c.a);
        }
    }
}
