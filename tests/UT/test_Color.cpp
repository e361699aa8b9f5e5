/*
 * Checks a colour class that holds three components and the space they are meant in: HSL, HSV,
 * HWB, RGB, YIQ, YUV or CLU. Tables drive conversion, clamping, scaling and parsing, and most
 * results go through expectColor, which checks the space as well as the numbers. Arithmetic and
 * comparison are tried on colours of equal and of different spaces, since the meaning of a
 * component, above all of a hue, depends on the space. The closing death tests give a space number
 * outside the known ones and expect the program to stop with a report.
 */
#include "UT_CharString.h"
#include "UT_Color.h"
#include "UT_Colors.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

const float theEps = 0.00001f;

// With eps at 0 the components must match exactly, which shows that an operation left them
// untouched.
void expectColor(const UT_Color &c, int space, float c1, float c2, float c3,
                 float eps = theEps)
{
    EXPECT_EQ(c.getType(), space);
    EXPECT_NEAR(c[0], c1, eps);
    EXPECT_NEAR(c[1], c2, eps);
    EXPECT_NEAR(c[2], c3, eps);
}

} // namespace

TEST(UT_Color, ConversionTable)
{
    struct Case { UT_Color from; int to; float c[3]; };
    // Expected values follow from the definition of each space. HSL 240, 0.5, 0.75 has a chroma of
    // 0.5 * (1 - |2 * 0.75 - 1|) = 0.25 centred on 0.75, hence 0.625 for red and green and 0.875
    // for blue. Out-of-range HSV input is brought into range first: hue -30 acts as 330, 3630 as
    // 30, and saturation 1.5 as 1. HWB 150, 0.2, 0.3 spans 0.2 to 1 - 0.3 = 0.7, with blue halfway
    // at 0.45. Greys and black get hue 0, because they have none of their own.
    const Case cases[] = {
        { UT_Color(UT_Color::HSL, 0, 1, 0.5f), UT_Color::RGB, { 1, 0, 0 } },
        { UT_Color(UT_Color::HSL, 120, 1, 0.25f), UT_Color::RGB, { 0, 0.5f, 0 } },
        { UT_Color(UT_Color::HSL, 240, 0.5f, 0.75f), UT_Color::RGB, { 0.625f, 0.625f, 0.875f } },
        { UT_Color(UT_Color::RGB, 1, 0.5f, 0), UT_Color::HSL, { 30, 1, 0.5f } },
        { UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f), UT_Color::HSL, { 0, 0, 0.5f } },
        { UT_Color(UT_Color::RGB, 0, 0, 0), UT_Color::HSV, { 0, 0, 0 } },
        { UT_Color(UT_Color::RGB, 0, 0, 1), UT_Color::HSV, { 240, 1, 1 } },
        { UT_Color(UT_Color::RGB, 1, 0, 0.5f), UT_Color::HSV, { 330, 1, 1 } },
        { UT_Color(UT_Color::HSV, 360, 1, 1), UT_Color::RGB, { 1, 0, 0 } },
        { UT_Color(UT_Color::HSV, -30, 1, 1), UT_Color::RGB, { 1, 0, 0.5f } },
        { UT_Color(UT_Color::HSV, 3630, 1, 1), UT_Color::RGB, { 1, 0.5f, 0 } },
        { UT_Color(UT_Color::HSV, 90, 1.5f, 0.8f), UT_Color::RGB, { 0.4f, 0.8f, 0 } },
        { UT_Color(UT_Color::HSV, 200, 0, 0.3f), UT_Color::RGB, { 0.3f, 0.3f, 0.3f } },
        { UT_Color(UT_Color::HWB, 360, 0, 0), UT_Color::RGB, { 1, 0, 0 } },
        { UT_Color(UT_Color::HWB, 0, 0, 0), UT_Color::RGB, { 1, 0, 0 } },
        { UT_Color(UT_Color::HWB, 150, 0.2f, 0.3f), UT_Color::RGB, { 0.2f, 0.7f, 0.45f } },
        { UT_Color(UT_Color::RGB, 0.3f, 0.3f, 0.3f), UT_Color::HWB, { 0, 0.3f, 0.7f } },
        { UT_Color(UT_Color::RGB, 0, 1, 0), UT_Color::HWB, { 120, 0, 0 } },
        { UT_Color(UT_Color::RGB, 0, 0, 1), UT_Color::HWB, { 240, 0, 0 } },
        { UT_Color(UT_Color::RGB, 1, 0, 0), UT_Color::YIQ, { 0.299f, 0.596f, 0.212f } },
        { UT_Color(UT_Color::RGB, 1, 0, 0), UT_Color::YUV, { 0.299f, -0.147f, 0.615f } },
        { UT_Color(UT_Color::YIQ, 0.5f, 0.1f, -0.1f), UT_Color::RGB,
          { 0.5f + 0.0956f - 0.0621f, 0.5f - 0.0272f + 0.0647f, 0.5f - 0.1105f - 0.1702f } },
        { UT_Color(UT_Color::YUV, 0.5f, 0.1f, 0.2f), UT_Color::RGB,
          { 0.5f + 0.228f, 0.5f - 0.0396f - 0.1162f, 0.5f + 0.2029f } },
        { UT_Color(UT_Color::RGB, 1, 1, 1), UT_Color::CLU, { 0.99878699f, 0, 0 } },
        { UT_Color(UT_Color::RGB, 0, 0, 1), UT_Color::CLU, { 0.332929f, 0, 0.816f } },
        { UT_Color(UT_Color::CLU, 0.99878699f, 0, 0), UT_Color::RGB,
          { 0.99815178f, 0.99815178f, 0.99815178f } },
        // HSL to HSV goes through RGB.
        { UT_Color(UT_Color::HSL, 30, 1, 0.5f), UT_Color::HSV, { 30, 1, 1 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from space " << c.from.getType() << " ("
                     << c.from[0] << ", " << c.from[1] << ", " << c.from[2] << ") to " << c.to);
        // setType converts in place, so the table entry is copied first and stays intact for the
        // trace message.
        UT_Color col(c.from);
        col.setType(c.to);
        expectColor(col, c.to, c.c[0], c.c[1], c.c[2]);
    }

    // The named converters and converting into the same space.
    UT_Color clu(UT_Color::CLU, 0.3f, 0.2f, 0.1f);
    // A conversion into the colour's own space must not touch the numbers, hence the tolerance of
    // 0.
    clu.toCLU();
    expectColor(clu, UT_Color::CLU, 0.3f, 0.2f, 0.1f, 0);
    UT_Color rgb(UT_Color::RGB, 0.2f, 0.4f, 0.6f);
    rgb.toCLU();
    EXPECT_EQ(rgb.getType(), UT_Color::CLU);
    // Converters can be chained. Here a CLU colour goes on to HSL without the caller returning to
    // RGB.
    rgb.toHSL();
    EXPECT_EQ(rgb.getType(), UT_Color::HSL);
}

TEST(UT_Color, RoundTripLosses)
{
    // RGB -> space -> RGB. The hue spaces come back exactly (within the
    // tolerance); YIQ and YUV lose what their rounded coefficients lose;
    // CLU loses most.
    struct Case { int space; float loss; };
    const Case cases[] = {
        { UT_Color::HSL, 1e-6f }, { UT_Color::HSV, 1e-6f }, { UT_Color::HWB, 1e-6f },
        { UT_Color::YIQ, 2e-3f }, { UT_Color::YUV, 2e-3f }, { UT_Color::CLU, 3e-3f },
    };
    // White and black are included because they have no hue, so the way back must not depend on
    // one.
    const float rgbs[][3] = {
        { 0.2f, 0.4f, 0.6f }, { 0.9f, 0.1f, 0.3f }, { 0.5f, 0.5f, 0.1f }, { 1, 1, 1 }, { 0, 0, 0 },
    };
    for (const Case &c : cases)
        for (const float *v : rgbs) {
            UT_Color col(UT_Color::RGB, v[0], v[1], v[2]);
            col.setType(c.space);
            col.setType(UT_Color::RGB);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(col[i], v[i], c.loss) << "space " << c.space << " channel " << i;
        }

    // The documented loss of the CLU pair on white.
    UT_Color white(UT_WHITE);
    white.toCLU();
    // CLU is not exact even on white: the first component is already below 1, and the way back
    // loses a little more.
    EXPECT_FLOAT_EQ(white[0], 0.99878699f);
    white.toRGB();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(white[i], 0.99815178f);
}

TEST(UT_Color, Clamping)
{
    struct Case { UT_Color in; float c[3]; };
    // Hues come down by whole turns, yet 720 ends at 360 while 7200 ends at 0, so 360 itself is a
    // possible result. A colour without saturation gets hue 0: 0.000005 counts as none but is
    // itself kept. In HWB the hue goes when white and black add up to 1 after limiting, as with
    // 0.6 and 0.4. With 0.2 and 1.5 the sum is 1.2, and hue 500 becomes 140 instead. CLU limits
    // only its first component.
    const Case cases[] = {
        { UT_Color(UT_Color::HSL, 720, 1, 0.5f), { 360, 1, 0.5f } },
        { UT_Color(UT_Color::HSL, 7200, 1, 0.5f), { 0, 1, 0.5f } },
        { UT_Color(UT_Color::HSL, -30, 1, 0.5f), { 330, 1, 0.5f } },
        { UT_Color(UT_Color::HSL, 200, 0.000005f, 0.5f), { 0, 0.000005f, 0.5f } },
        { UT_Color(UT_Color::HSV, 400, 2, -1), { 40, 1, 0 } },
        { UT_Color(UT_Color::HSV, 100, -0.5f, 0.5f), { 0, 0, 0.5f } },
        { UT_Color(UT_Color::HWB, 500, 0.6f, 0.4f), { 0, 0.6f, 0.4f } },
        { UT_Color(UT_Color::HWB, 500, 1.5f, 0), { 0, 1, 0 } },
        { UT_Color(UT_Color::HWB, 500, 0.2f, 1.5f), { 140, 0.2f, 1 } },
        { UT_Color(UT_Color::HWB, 500, 0.2f, 0.3f), { 140, 0.2f, 0.3f } },
        { UT_Color(UT_Color::RGB, -1, 0.5f, 2), { 0, 0.5f, 1 } },
        { UT_Color(UT_Color::YIQ, 2, -0.6f, 0.3f), { 1, -0.59599996f, 0.27400002f } },
        { UT_Color(UT_Color::YIQ, 0, 0.6f, -0.3f), { 0, 0.59600002f, -0.27399999f } },
        { UT_Color(UT_Color::YUV, -1, 1, -1), { 0, 0.436f, -0.615f } },
        { UT_Color(UT_Color::CLU, 3, 5, -5), { 1, 5, -5 } },
    };
    for (const Case &c : cases) {
        UT_Color col(c.in);
        col.clamp();
        // Exact comparison is meant here. The YIQ limits on the two sides differ in the last float
        // digit, and the table spells that out.
        EXPECT_EQ(col[0], c.c[0]) << "space " << c.in.getType() << " hue " << c.in[0];
        EXPECT_EQ(col[1], c.c[1]) << "space " << c.in.getType();
        EXPECT_EQ(col[2], c.c[2]) << "space " << c.in.getType();
    }
}

TEST(UT_Color, ColourArithmetic)
{
    // A colour with saturation 0 keeps its hue and saturation when another is added, and only the
    // value changes, 0.5 + 0.1 = 0.6.
    UT_Color a(UT_Color::HSV, 10, 0, 0.5f);
    a += UT_Color(UT_Color::HSV, 120, 0.5f, 0.1f);
    expectColor(a, UT_Color::HSV, 10, 0, 0.6f);

    UT_Color b(UT_Color::HSV, 10, 0.5f, 0.5f);
    b += UT_Color(UT_Color::HSV, 20, 0.25f, 0.1f);
    // With saturation on both sides every component adds up: hue 10 + 20, saturation 0.5 + 0.25,
    // value 0.5 + 0.1.
    expectColor(b, UT_Color::HSV, 30, 0.75f, 0.6f);

    // The other colour is taken in this colour's space.
    UT_Color c(UT_Color::RGB, 0.1f, 0.1f, 0.1f);
    c += UT_Color(UT_Color::HSV, 0, 1, 1);
    // HSV 0, 1, 1 is pure red, so 1 is added to the first component. The sum of 1.1 stays, since
    // addition does not clamp.
    expectColor(c, UT_Color::RGB, 1.1f, 0.1f, 0.1f);

    // An achromatic HWB colour keeps its hue.
    UT_Color h(UT_Color::HWB, 50, 0.5f, 0.5f);
    h += UT_Color(UT_Color::HWB, 100, 0.1f, -0.1f);
    expectColor(h, UT_Color::HWB, 50, 0.6f, 0.4f);

    // Subtracting an achromatic colour leaves its hue and saturation alone.
    UT_Color s(UT_Color::HSL, 100, 0.5f, 0.5f);
    s -= UT_Color(UT_Color::HSL, 40, 0, 0.2f);
    expectColor(s, UT_Color::HSL, 140, 0.5f, 0.3f);
    UT_Color t(UT_Color::HSL, 100, 0.5f, 0.5f);
    t -= UT_Color(UT_Color::HSL, 40, 0.25f, 0.2f);
    // With saturation on both sides all three are subtracted: hue 100 - 40, saturation 0.5 - 0.25,
    // lightness 0.5 - 0.2.
    expectColor(t, UT_Color::HSL, 60, 0.25f, 0.3f);
    UT_Color r(UT_Color::YUV, 0.5f, 0.1f, 0.1f);
    r -= UT_Color(UT_Color::YUV, 0.25f, 0.1f, 0.2f);
    // YUV subtracts component by component, and a negative result is kept.
    expectColor(r, UT_Color::YUV, 0.25f, 0, -0.1f);
}

TEST(UT_Color, ScalarOperations)
{
    // Intensity operations touch only the brightness components.
    struct Case { int space; float after[3]; };
    // All rows start from 0.2, 0.4, 0.6 and are doubled. HSL and HSV change the third component,
    // HWB its whiteness, CLU the first, while RGB, YIQ and YUV change all three.
    const Case cases[] = {
        { UT_Color::HSL, { 0.2f, 0.4f, 1.2f } },
        { UT_Color::HSV, { 0.2f, 0.4f, 1.2f } },
        { UT_Color::HWB, { 0.2f, 0.8f, 0.6f } },
        { UT_Color::RGB, { 0.4f, 0.8f, 1.2f } },
        { UT_Color::YIQ, { 0.4f, 0.8f, 1.2f } },
        { UT_Color::YUV, { 0.4f, 0.8f, 1.2f } },
        { UT_Color::CLU, { 0.4f, 0.4f, 0.6f } },
    };
    for (const Case &c : cases) {
        UT_Color col(c.space, 0.2f, 0.4f, 0.6f);
        col.scale(2);
        expectColor(col, c.space, c.after[0], c.after[1], c.after[2]);
        col /= 2;
        expectColor(col, c.space, 0.2f, 0.4f, 0.6f);
        col += 0.5f;
        col -= 0.5f;
        expectColor(col, c.space, 0.2f, 0.4f, 0.6f);
        // Earlier steps may have left rounding in the components, so the state is saved here.
        // Dividing by zero must then leave it exactly as it was.
        const UT_Color before(col);
        col /= 0.0f;
        col.divideAll(0.0f);
        expectColor(col, c.space, before[0], before[1], before[2], 0);
    }
    UT_Color hsl(UT_Color::HSL, 10, 0.5f, 0.5f);
    hsl += 0.25f;
    expectColor(hsl, UT_Color::HSL, 10, 0.5f, 0.75f);

    // These operations include the hue. The components go from 10, 0.5, 0.5 to 11, 1.5, 1.5, then
    // 22, 3, 3, then 21, 2, 2, and end at 10.5, 1, 1.
    UT_Color all(UT_Color::HSL, 10, 0.5f, 0.5f);
    all.addToAll(1);
    all.multiplyAll(2);
    all.subtractFromAll(1);
    all.divideAll(2);
    expectColor(all, UT_Color::HSL, 10.5f, 1, 1);

    UT_Color l(UT_Color::RGB, 0, 0.5f, 1);
    // Unlike addition, lerp takes the other colour's numbers as they stand, without converting
    // them. A quarter of the way from 0, 0.5, 1 to 1, 1, 0 is 0.25, 0.625, 0.75.
    l.lerp(UT_Color(UT_Color::HSV, 1, 1, 0), 0.25f);
    expectColor(l, UT_Color::RGB, 0.25f, 0.625f, 0.75f);

    UT_Color inv(UT_Color::RGB, -1, 0.25f, 2);
    inv.invert();
    // Each component becomes its distance from 1, held within 0 to 1, so -1 gives 1 and 2 gives 0.
    expectColor(inv, UT_Color::RGB, 1, 0.75f, 0, 0);
}

TEST(UT_Color, Comparison)
{
    EXPECT_TRUE(UT_Color(UT_Color::RGB, 1, 0, 0) == UT_Color(UT_Color::HSV, 0, 1, 1));
    // Within one space the components are compared as they are, so two equal greys with different
    // hues are unequal. Against an RGB colour the hue of a grey no longer counts, as the last of
    // these checks shows.
    EXPECT_FALSE(UT_Color(UT_Color::HSL, 0, 0, 0.5f) == UT_Color(UT_Color::HSL, 120, 0, 0.5f));
    EXPECT_TRUE(UT_Color(UT_Color::HSL, 0, 0, 0.5f) != UT_Color(UT_Color::HSL, 120, 0, 0.5f));
    // Equality allows a small difference: 0.000009 passes and 0.00002 does not.
    EXPECT_TRUE(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f) == UT_Color(UT_Color::RGB, 0.500009f, 0.5f, 0.5f));
    EXPECT_FALSE(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f) == UT_Color(UT_Color::RGB, 0.50002f, 0.5f, 0.5f));
    EXPECT_TRUE(UT_Color(UT_Color::HSL, 0, 0, 0.5f) == UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));

    // Close when at least one component lies within the tolerance.
    UT_Color fg(UT_Color::RGB, 0.1f, 0.5f, 0.9f);
    // Green alone decides here, 0.5 against 0.6. In the next pair the differences are 0.8, 0.4 and
    // 0.4, so none is within 0.2.
    EXPECT_TRUE(fg.isClose(UT_Color(UT_Color::RGB, 1, 0.6f, 0), 0.2f));
    EXPECT_FALSE(fg.isClose(UT_Color(UT_Color::RGB, 0.9f, 0.1f, 0.5f), 0.2f));
    EXPECT_FALSE(UT_Color(UT_Color::RGB, 0.25f, 0.5f, 0.75f)
                     .isClose(UT_Color(UT_Color::RGB, 0.5f, 0.75f, 1), 0.25f));   // strict
    EXPECT_TRUE(fg.isClose(UT_Color(UT_Color::HSV, 0, 0, 0.95f), 0.2f));        // in RGB
}

TEST(UT_Color, TextForm)
{
    UT_CharString s("x=");
    // toString appends to what the string already holds, and writes eight decimals.
    UT_Color(UT_Color::RGB, 1, 0.5f, 0).toString(s);
    EXPECT_STREQ(s.buffer(), "x=RGB 1.00000000 0.50000000 0.00000000");
    UT_CharString h;
    UT_Color(UT_Color::HSL, 240, 1, 0.5f).toString(h);
    EXPECT_STREQ(h.buffer(), "HSL 240.00000000 1.00000000 0.50000000");

    struct Case { const char *text; bool ok; UT_Color expect; };
    // A name has to match in case and be followed by three numbers. Leading blanks, tabs and
    // exponents are accepted, further words are ignored, and values out of range are kept. Any
    // failure, a null text included, returns false and sets the colour to magenta.
    const Case cases[] = {
        { "HSV 120 1 1", true, UT_Color(UT_Color::HSV, 120, 1, 1) },
        { "  CLU\t0.5 -1e-1 2", true, UT_Color(UT_Color::CLU, 0.5f, -0.1f, 2) },
        { "YUV 0.5 0 0 more words", true, UT_Color(UT_Color::YUV, 0.5f, 0, 0) },
        { "RGB 1.00000000 0.50000000 0.00000000", true, UT_Color(UT_Color::RGB, 1, 0.5f, 0) },
        { "rgb 1 0 0", false, UT_MAGENTA },
        { "RGB 1 0", false, UT_MAGENTA },
        { "LAB 1 2 3", false, UT_MAGENTA },
        { "RGB 1 x 0", false, UT_MAGENTA },
        { "RGB", false, UT_MAGENTA },
        { "", false, UT_MAGENTA },
        { nullptr, false, UT_MAGENTA },
        // Words longer than a space name never match, even when they start
        // with one (a bounded read must not split them).
        { "RGBA 1 0 0", false, UT_MAGENTA },
        { "RGB1 0 0 0", false, UT_MAGENTA },
        { "HSVHSVHSVHSVHSVHSVHSVHSVHSVHSVHSVHSVHSVHSV 1 1 1", false, UT_MAGENTA },
    };
    for (const Case &c : cases) {
        // Starts as HSL 5, 5, 5, which no row expects, so a call that left the colour alone would
        // be noticed.
        UT_Color col(UT_Color::HSL, 5, 5, 5);
        EXPECT_EQ(col.fromString(c.text), c.ok) << (c.text ? c.text : "(null)");
        EXPECT_EQ(col.getType(), c.expect.getType()) << (c.text ? c.text : "(null)");
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(col[i], c.expect[i]) << (c.text ? c.text : "(null)");
    }

    // Every space survives its own text form.
    for (int space = UT_Color::HSL; space <= UT_Color::CLU; ++space) {
        // The values are sums of powers of two that fit into eight decimals, so the text loses
        // nothing and the exact check below holds. The negative one shows that writing and reading
        // do not clamp.
        UT_Color in(space, 0.125f, -0.25f, 0.5f), out;
        UT_CharString t;
        in.toString(t);
        EXPECT_TRUE(out.fromString(t.buffer())) << t.buffer();
        EXPECT_EQ(out.getType(), space);
        EXPECT_EQ(out[1], -0.25f);
    }
}

TEST(UT_Color, Constants)
{
    EXPECT_EQ(UT_MAGENTA.getType(), UT_Color::RGB);
    expectColor(UT_MAGENTA, UT_Color::RGB, 1, 0, 1, 0);
    expectColor(UT_GREY70, UT_Color::RGB, 0.7f, 0.7f, 0.7f, 0);
    expectColor(UT_NEARWHITE, UT_Color::RGB, 0.957f, 0.957f, 0.957f, 0);
    // The default is black in RGB. Given only a space, the constructor sets all components to zero
    // in it.
    expectColor(UT_Color(), UT_Color::RGB, 0, 0, 0, 0);
    expectColor(UT_Color(UT_Color::YIQ), UT_Color::YIQ, 0, 0, 0, 0);
}

// The report goes to standard output; the death tests read standard error.
#define STDOUT_TO_STDERR dup2(2, 1)

TEST(UT_ColorDeathTest, UnknownSpaceStops)
{
    // The constructor accepts any space number, and the stop comes only when the space is used.
    // The redirection stands inside the statement because that runs in a child process, so the
    // test's own output is not affected.
    EXPECT_DEATH({ STDOUT_TO_STDERR; UT_Color c(9, 0, 0, 0); c.setType(UT_Color::RGB); },
                 "should not have been reached:\n\tUnknown color type\n");
    EXPECT_DEATH({ STDOUT_TO_STDERR; UT_Color c(7, 0, 0, 0); c.clamp(); }, "Unknown color type");
    // toString has its own report, which includes the number. The pattern is a regular expression,
    // so the brackets around -1 are escaped.
    EXPECT_DEATH({ STDOUT_TO_STDERR; UT_Color c(-1, 0, 0, 0); UT_CharString s; c.toString(s); },
                 "should not have been reachedUnknown color type \\(-1\\)");
}
