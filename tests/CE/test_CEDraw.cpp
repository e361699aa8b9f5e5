// The curve canvas's looks, read back from the X server: the grid at the
// viewport's ticks, a keyless curve, two keys at one frame, sampled
// segments on narrow and far windows, labels of selected keys, a segment
// of an unknown kind, and the pick values under keys and segments.

#include "CE_CurveLook.h"
#include "CE_CurvesLook.h"
#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "CE_AttributesList.h"
#include "COPUI_Environment.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Expression.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"
#include "LO_AttrCache.h"
#include "LO_Attributes.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "SI_ColorPaletteCurve.h"

#include <cstdio>
#include <string>
#include <memory>

namespace {

// Fixture for reading drawn curves back as pixels. The view covers the whole W by H window, so
// what toPixel returns indexes straight into the pixel array that endAndRead gives. drawCurve
// makes one visible pass and hands out the look, and pickAt runs that same look again in a pick
// pass, so both see the same geometry.
class CEDraw : public CE_DrawFixture
{
protected:
    void SetUp() override
    {
        CE_DrawFixture::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so it has to be checked
        // for here before the colours are turned into pixel values.
        if (HasFatalFailure())
            return;
        view.setPixelRect(0, 0, W, H);
        // Colours are kept as the window's pixel values, so the tests compare the read-back pixels
        // by plain equality.
        white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
        black = pixelOf(UT_Color(UT_Color::RGB, 0, 0, 0));
    }
    // Draws the curve alone on black; its colour is white without a
    // palette.
    std::vector<unsigned long> drawCurve(CE_TestCurve &curve, CE_CurveLook *&look)
    {
        // The look gets the addresses of the curve and the view and reads them again in each draw,
        // so both must stay alive as long as a test uses the look.
        look = new CE_CurveLook(&curve, &view, UT_Color(UT_Color::RGB, 0, 0, 0), 0);
        curve.setLook(look);
        beginBlack();
        look->draw(r, 0, 0, W, H, nullptr);
        return endAndRead();
    }
    // White pixels in the rectangle.
    int whiteIn(const std::vector<unsigned long> &p, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        // Both ends of the rectangle count, and it is cut to the window first, so a box around a
        // label or key near the edge cannot index outside the pixels. A rectangle whose end lies
        // before its start gives 0.
        for (int y = std::max(0, y0); y <= std::min(H - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); ++x)
                n += at(p, x, y) == white;
        return n;
    }
    // What a pick pass finds at the pixel.
    bool pickAt(CE_CurveLook *look, int x, int y, MSG_Address &address, int &value)
    {
        // The pick rectangle is 3 by 3 around the pixel, which allows a miss of one pixel to each
        // side. If the pass cannot begin, address and value are left as the caller set them.
        if (!r->beginPick(window, RE_Rect{x - 1, y - 1, 3, 3}))
            return false;
        // Picking has no drawing code of its own here: the same draw call runs between beginPick
        // and endPick.
        look->draw(r, 0, 0, W, H, nullptr);
        return r->endPick(address, value);
    }

    CE_Viewport view;
    unsigned long white = 0, black = 0;
};

// The theme colour of a key.
UT_Color
themeColor(const char *key)
{
    // A linear search over the colour indices. getColorKey may give null for an index, and a
    // std::string must not be built from null, hence the inner test.
    for (int i = 0; i < LO_AttrCache::NUM_COLORS; ++i)
        if (const char *k = LO_AttrCache::getColorKey(i))
            if (std::string(k) == key)
                return LO_AttrCache::get()->getColor(i);
    // An unknown key fails the test without ending it, and the caller goes on with a default
    // colour.
    ADD_FAILURE() << key;
    return UT_Color();
}

TEST_F(CEDraw, AttributeSetsComeFromTheTheme)
{
    // The place in the table is the number of the set. Sets 1 and 2 are expected to have the same
    // colours.
    struct Set
    {
        const char *fg, *bg, *third;
    } sets[] = {
        {"Curve Editor Foreground Color", "Curve Editor Background Color",
         "Curve Editor Foreground Color"},
        {"Curve Editor Grid Color", "Curve Editor Background Color", "Base Background Color"},
        {"Curve Editor Grid Color", "Curve Editor Background Color", "Base Background Color"},
        {"Time Scooter Foreground Color", "Time Scooter Background Color",
         "Base Background Color"},
    };
    for (int n = 0; n < 4; ++n)
    {
        LO_Attributes *set = CE_AttributesList::getSet(n);
        ASSERT_NE(set, nullptr) << n;
        EXPECT_TRUE(set->getForeground() == themeColor(sets[n].fg)) << n;
        EXPECT_TRUE(set->getBackground() == themeColor(sets[n].bg)) << n;
        EXPECT_TRUE(set->getBevelColor() == themeColor(sets[n].third)) << n;
        EXPECT_EQ(set->getFont(), LO_AttrCache::get()->getFont(LO_AttrCache::BASE_FONT)) << n;
    }
    // 4 is the first number past the last set, and it gives null.
    EXPECT_EQ(CE_AttributesList::getSet(4), nullptr);
}

TEST_F(CEDraw, GridLinesAtTheTicks)
{
    CE_State state(env.get());
    // A reference into the state. The look draws through this viewport and not through the
    // fixture's view, so the line positions below must be converted with it too.
    CE_Viewport &v = state.getViewport();
    v.setPixelRect(0, 0, W, H);
    v.raiseTickSpacing(80, 30); // ten slots across and up
    CE_CurvesLook look(env.get(), &state);
    LO_Attributes *set = CE_AttributesList::get()->getAttributes(0);
    const unsigned long fg = pixelOf(set->getForeground());
    const unsigned long bg = pixelOf(set->getBackground());
    // If the two colours were the same pixel value, counting lines against the background would
    // prove nothing.
    ASSERT_NE(fg, bg);
    beginBlack();
    look.draw(r, 0, 0, W, H, nullptr);
    const std::vector<unsigned long> p = endAndRead();
    dump(p, "grid");
    // Frames -5 to 100 over 10 slots: a step of 20, lines at 0, 20 ... 100
    // (the last on the window's right edge).
    for (int t = 0; t < 100; t += 20)
    {
        int px, py;
        v.toPixel(float(t), 0.0f, px, py);
        EXPECT_GE(countColumn(p, px, fg), H - 2) << t;
        // Five pixels beside a vertical line only the horizontal lines should show. At a step of
        // 0.5 there are at most nine of them from -2 to 2, so one pixel each stays under 12.
        EXPECT_LE(countColumn(p, px + 5, fg), 12) << "between lines only crossings, " << t;
    }
    // Values 2 to -2 over 10 slots: 0.4 raw, a step of 0.5.
    for (float value : {-1.5f, -1.0f, 0.0f, 0.5f, 1.5f})
    {
        // Apart from 0, none of these values is a multiple of 0.4, so lines drawn at the raw step
        // would miss them.
        int px, py;
        v.toPixel(0.0f, value, px, py);
        EXPECT_GE(countRow(p, py, fg), W - 2) << value;
    }
    // This pixel lies left of the line at frame 0 and between the values 2 and 1.5, so no grid
    // line crosses it.
    EXPECT_EQ(at(p, 3, 3), bg);
}

TEST_F(CEDraw, KeylessCurveIsOneDashedLine)
{
    // With no keys the curve has the one value 1 at any frame, so the line is looked for in that
    // value's row.
    CE_TestCurve curve("", 1.0f);
    CE_CurveLook *look = nullptr;
    const std::vector<unsigned long> p = drawCurve(curve, look);
    int px, py;
    view.toPixel(0.0f, 1.0f, px, py);
    const int lit = countRow(p, py, white);
    // Dashes of 7 on, 5 off across the window.
    EXPECT_GT(lit, W * 7 / 12 - 20);
    // The pattern repeats after 12 pixels. For a width of 800 that makes about 466 lit, and the 20
    // either way allow for a cut dash at the edge.
    EXPECT_LT(lit, W * 7 / 12 + 20);
    // The row of the line and one row to each side are left out. Anything lit above or below them
    // would be a key box or a second line.
    EXPECT_EQ(whiteIn(p, 0, 0, W - 1, py - 2) + whiteIn(p, 0, py + 2, W - 1, H - 1), 0)
        << "no key boxes, no other line";
}

TEST_F(CEDraw, KeysAtOneFrameAreJoinedByADottedLine)
{
    view.setTimeRange(0.0f, 100.0f);
    CE_TestCurve curve("");
    curve.addKey(10.0f, -1.5f, FC_INTERP_LINEAR);
    curve.addKey(10.0f, 1.5f, FC_INTERP_LINEAR);
    // The two keys stand apart only by their values: the second is put at
    // the same frame by hand.
    ASSERT_EQ(curve.getNumKeys(), 1) << "one key per frame in the curve";
    // Two addKey calls at one frame left a single key, so its value is set again to make it the
    // lower one whatever the second call did.
    curve.curve().getKey(0).setValue(UT_Value(-1.5f));
    // The key is inserted half a frame away, because at frame 10 it would meet the existing key.
    // Setting its time afterwards moves it there, and the count below checks that the two were not
    // merged.
    const unsigned second = curve.curve().insertKey(UT_Frame(10.5f), 0);
    curve.curve().getKey(second).setValue(UT_Value(1.5f));
    curve.curve().getKey(second).setTime(UT_Frame(10.0f));
    ASSERT_EQ(curve.getNumKeys(), 2);
    CE_CurveLook *look = nullptr;
    const std::vector<unsigned long> p = drawCurve(curve, look);
    int px, ya, yb, unused;
    // Pixel rows grow downwards, so the higher value gives the smaller row: ya is the upper key
    // and yb the lower. Both share the column px.
    view.toPixel(10.0f, 1.5f, px, ya);
    view.toPixel(10.0f, -1.5f, unused, yb);
    // Between the boxes: one pixel in three.
    const int lit = whiteIn(p, px, ya + 6, px, yb - 6);
    // The number of rows from ya + 6 to yb - 6 with both ends counted. With ya at 0 and yb at 100
    // that is rows 6 to 94, which is 89.
    const int span = yb - ya - 11;
    EXPECT_GT(lit, span / 3 - 4);
    EXPECT_LT(lit, span / 3 + 4);
    // Both key boxes are outlines: their corners lit, their centres dark.
    EXPECT_EQ(at(p, px - 4, ya - 4), white);
    EXPECT_EQ(at(p, px - 4, yb - 4), white);
    // One pixel off the centre, to keep clear of the dotted line's own column.
    EXPECT_EQ(at(p, px - 1, ya - 1), black);

    // In a pick pass the segment is picked by its kind like any other.
    MSG_Address address;
    int value = -1;
    // The line lights one pixel in three and the pick rectangle is three rows high, so it meets a
    // dot wherever the pattern starts.
    ASSERT_TRUE(pickAt(look, px, (ya + yb) / 2, address, value));
    EXPECT_EQ(address, curve.getAddress());
    EXPECT_EQ(value, CE_CurveLook::pickValue(CE_CurveLook::PICK_SEGMENT, 0));
}

TEST_F(CEDraw, SampledSegmentsTakeOneVertexPerPixelAtMost)
{
    // The expected count depends on the part of the segment inside the window. With keys at 0 and
    // 50 in a window of 0 to 100, the 50 frames and the end key make 51. In a window of -50 to 150
    // with both keys far outside, the 200 visible frames make 200.
    struct Case
    {
        float start, end;   // the window
        float ta, tb;       // the keys
        int samples;
    } cases[] = {
        {0.0f, 2.0f, -10.0f, 20.0f, 100},  // 100 samples across a narrow window
        {0.0f, 10.0f, 0.0f, 20.0f, 10},    // one per frame
        {0.0f, 100.0f, 0.0f, 50.0f, 51},   // one per frame, and the end key
        // Keys a million frames out: a vertex per pixel column, or per frame
        // where frames are wider than pixels.
        {-1.0e6f, 1.0e6f, -1.0e6f, 1.0e6f, 800},
        {-1.0e5f, 1.0e5f, -1.0e6f, 1.0e6f, 800},
        {-50.0f, 150.0f, -1.0e6f, 1.0e6f, 200},
    };
    for (const Case &c : cases)
    {
        view.setTimeRange(c.start, c.end);
        CE_TestCurve curve("");
        curve.addKey(c.ta, -1.0f, FC_INTERP_EASE);
        curve.addKey(c.tb, 1.0f, FC_INTERP_EASE);
        CE_CurveLook *look = nullptr;
        const std::vector<unsigned long> p = drawCurve(curve, look);
        // The count belongs to the draw that drawCurve has just made, so it is read before the
        // next case makes a new look.
        EXPECT_EQ(look->getSampleCount(), c.samples) << c.start << " " << c.end;
        // The curve shows in the middle of the window.
        EXPECT_GT(whiteIn(p, W / 2 - 2, 0, W / 2 + 2, H - 1), 0) << c.start << " " << c.end;
    }
}

TEST_F(CEDraw, SelectedKeysShowTheirLabels)
{
    view.setTimeRange(0.0f, 100.0f);
    CE_TestCurve curve("");
    // Both keys have the same value and the segment is constant, so the curve stays in one row and
    // cannot light pixels in the label boxes, which begin 8 rows below it.
    curve.addKey(25.0f, 0.5f, FC_INTERP_CONSTANT);
    curve.addKey(75.0f, 0.5f, FC_INTERP_CONSTANT);
    curve.select(1, true);
    CE_CurveLook *look = nullptr;
    const std::vector<unsigned long> p = drawCurve(curve, look);
    RE_Font *font = look->getFont();
    ASSERT_NE(font, nullptr);
    const int th = font->getAscent() + font->getDescent();
    for (int key : {0, 1})
    {
        const float t = key == 0 ? 25.0f : 75.0f;
        int px, py;
        view.toPixel(t, 0.5f, px, py);
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(t));
        // The box is as wide as the text and ends 9 pixels left of the key, so the key's own
        // outline, which reaches 4 pixels out, is not counted as label.
        const int frameLit = whiteIn(p, px - 8 - font->getStringWidth(text), py + 8, px - 9,
                                     py + 8 + th);
        const int valueLit =
            whiteIn(p, px + 12, py + 8, px + 12 + font->getStringWidth("0.500"), py + 8 + th);
        if (key == 1)
        {
            EXPECT_GT(frameLit, 5) << "the frame label left of the key";
            EXPECT_GT(valueLit, 5) << "the value label right of the key";
            EXPECT_EQ(at(p, px - 1, py - 1), white) << "a filled box";
        }
        else
        {
            EXPECT_EQ(frameLit, 0);
            EXPECT_EQ(valueLit, 0);
            EXPECT_EQ(at(p, px - 1, py - 1), black) << "an outline";
        }
    }
}

TEST_F(CEDraw, ASegmentOfAnUnknownKindDrawsNothing)
{
    view.setTimeRange(0.0f, 100.0f);
    CE_TestCurve curve("");
    curve.addKey(20.0f, -1.0f, FC_INTERP_LINEAR);
    curve.addKey(80.0f, 1.0f, FC_INTERP_LINEAR);
    curve.setSegmentAt(0, FC_Interp::createByName("nosuchkind", false));
    // The segment must exist with its unknown kind. Were it null, the test would be about a
    // missing segment instead.
    ASSERT_NE(curve.getSegmentInterp(0), nullptr);
    CE_CurveLook *look = nullptr;
    const std::vector<unsigned long> p = drawCurve(curve, look);
    int xa, xb, py;
    view.toPixel(20.0f, 0.0f, xa, py);
    view.toPixel(80.0f, 0.0f, xb, py);
    // The count starts 6 pixels inside each key, clear of the boxes, and takes the full height, so
    // a line of any shape would be found.
    EXPECT_EQ(whiteIn(p, xa + 6, 0, xb - 6, H - 1), 0);
    // The keys still show.
    EXPECT_GT(whiteIn(p, xa - 4, 0, xa + 4, H - 1), 0);
    EXPECT_GT(whiteIn(p, xb - 4, 0, xb + 4, H - 1), 0);
}

TEST_F(CEDraw, CurveColourIsThePaletteEntryOfItsIndex)
{
    ASSERT_TRUE(SI_ColorPaletteCurve::start());
    SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get();
    palette->setProjectName("Shot");
    ASSERT_GT(palette->getNumColors(), 2u);
    CE_TestCurve curve("", 0.0f);
    // The last index is past the end of the palette and must wrap: with n colours, (n + 1) % n is
    // 1, so it shares its colour with the first case.
    for (int index : {1, 2, int(palette->getNumColors()) + 1})
    {
        CE_CurveLook *look = new CE_CurveLook(&curve, &view, UT_Color(UT_Color::RGB, 0, 0, 0),
                                              index);
        curve.setLook(look);
        beginBlack();
        look->draw(r, 0, 0, W, H, nullptr);
        const std::vector<unsigned long> p = endAndRead();
        const UT_Color expected =
            palette->getColor(unsigned(index) % palette->getNumColors(), false);
        EXPECT_TRUE(look->getCurveColor() == expected) << index;
        int px, py;
        view.toPixel(0.0f, 0.0f, px, py);
        // The keyless line is dashed and lights about 7/12 of the width, so a third is a safe
        // lower bound that stray pixels would not reach.
        EXPECT_GT(countRow(p, py, pixelOf(expected)), W / 3) << index;
    }
    curve.setLook(nullptr);
    SI_ColorPaletteCurve::stop();
}

TEST_F(CEDraw, PickValuesTellKeysSegmentsAndTheOutside)
{
    view.setTimeRange(0.0f, 100.0f);
    CE_TestCurve curve("size");
    curve.addKey(20.0f, 0.0f, FC_INTERP_LINEAR);
    curve.addKey(60.0f, 0.0f, FC_INTERP_LINEAR);
    CE_CurveLook *look = nullptr;
    drawCurve(curve, look);
    // The second number of a pick value depends on the kind. It is the key's index, the index of
    // the segment's left key, or for the outside 0 before the first key and 1 after the last.
    // Frame 5 is left of the key at 20 and gives 0, and frame 90 is right of the key at 60 and
    // gives 1.
    struct Case
    {
        float t;
        int value;
    } cases[] = {
        {20.0f, CE_CurveLook::pickValue(CE_CurveLook::PICK_KEY, 0)},
        {60.0f, CE_CurveLook::pickValue(CE_CurveLook::PICK_KEY, 1)},
        {40.0f, CE_CurveLook::pickValue(CE_CurveLook::PICK_SEGMENT, 0)},
        {5.0f, CE_CurveLook::pickValue(CE_CurveLook::PICK_OUTSIDE, 0)},
        {90.0f, CE_CurveLook::pickValue(CE_CurveLook::PICK_OUTSIDE, 1)},
    };
    for (const Case &c : cases)
    {
        int px, py;
        view.toPixel(c.t, 0.0f, px, py);
        MSG_Address address;
        int value = -1;
        ASSERT_TRUE(pickAt(look, px, py, address, value)) << c.t;
        EXPECT_EQ(address, curve.getAddress()) << c.t;
        EXPECT_EQ(value, c.value) << c.t;
    }
    int px, py;
    // The same frame as the segment's case above but 1.5 higher, so just the distance in value
    // keeps the pick from hitting.
    view.toPixel(40.0f, 1.5f, px, py);
    MSG_Address address;
    int value = -1;
    EXPECT_FALSE(pickAt(look, px, py, address, value)) << "nothing far from the curve";
}

TEST_F(CEDraw, TangentHandlesArePickedAsHandles)
{
    view.setTimeRange(0.0f, 100.0f);
    const float ta = 20.0f, tb = 80.0f, d = tb - ta;
    // The points lie half way along the handles, away from both the key box and the handle's end,
    // so that a hit there can come from the handle's line.
    struct Case
    {
        const char *what;
        FC_Interp *segment;
        float outT, outV; // a point half way along the outgoing handle
        float inT, inV;   // and along the incoming one
    };
    auto *cubic = new FC_Cubic;
    cubic->setStartSlope(0.3f);  // to (ta + 0.2 d, 1.5)
    cubic->setEndSlope(-0.3f);   // from (tb - 0.2 d, -1.5)
    auto *bezier = new FC_Bezier;
    // The first number is a fraction of the segment's length, the second a value. With keys at 20
    // and 80 the handle ends at frame 35 and value 1.5, so its half-way point is frame 27.5 and
    // value 0.75.
    bezier->setHandle1(0.25f, 1.5f);
    bezier->setHandle2(0.75f, -1.5f);
    auto *quintic = new FC_Quintic;
    // These numbers are expected to put the handles where the bezier's are: the slope gives the
    // height and the curvature the fraction of the length.
    quintic->setStartSlope(1.5f);
    quintic->setStartCurvature(0.25f);
    quintic->setEndSlope(-1.5f);
    quintic->setEndCurvature(0.75f);
    Case cases[] = {
        {"cubic", cubic, ta + 0.1f * d, 0.75f, tb - 0.1f * d, -0.75f},
        {"bezier", bezier, ta + 0.125f * d, 0.75f, ta + 0.875f * d, -0.75f},
        {"quintic", quintic, ta + 0.125f * d, 0.75f, ta + 0.875f * d, -0.75f},
    };
    for (Case &c : cases)
    {
        CE_TestCurve curve("");
        // Both keys are at value 0, so the heights in the table are measured from the keys as well
        // as from zero.
        curve.addKey(ta, 0.0f);
        curve.addKey(tb, 0.0f);
        curve.setSegmentAt(0, c.segment);
        CE_CurveLook *look = nullptr;
        const std::vector<unsigned long> p = drawCurve(curve, look);
        int px, py;
        view.toPixel(c.outT, c.outV, px, py);
        EXPECT_GT(whiteIn(p, px - 1, py - 1, px + 1, py + 1), 0) << c.what << " shows a handle";
        MSG_Address address;
        int value = -1;
        ASSERT_TRUE(pickAt(look, px, py, address, value)) << c.what;
        // Handles are numbered by the key they belong to. The outgoing one carries key 0 and the
        // incoming one key 1, though both shape segment 0.
        EXPECT_EQ(value, CE_CurveLook::pickValue(CE_CurveLook::PICK_OUT_HANDLE, 0)) << c.what;
        view.toPixel(c.inT, c.inV, px, py);
        ASSERT_TRUE(pickAt(look, px, py, address, value)) << c.what;
        EXPECT_EQ(value, CE_CurveLook::pickValue(CE_CurveLook::PICK_IN_HANDLE, 1)) << c.what;
    }
}

TEST_F(CEDraw, ExpressionSegmentsAreSampledAndJoinedToTheirKeys)
{
    view.setTimeRange(0.0f, 100.0f);
    CE_TestCurve curve("");
    curve.addKey(20.0f, -1.0f);
    curve.addKey(60.0f, -1.0f);
    // A constant expression makes a flat line at 1.5, away from both keys at -1, so the joining
    // lines have a known length.
    curve.setSegmentAt(0, new FC_Expression("1.5"));
    CE_CurveLook *look = nullptr;
    const std::vector<unsigned long> p = drawCurve(curve, look);
    // One sample a frame across the segment, and its end.
    EXPECT_EQ(look->getSampleCount(), 41);
    int px, py, xa, ya, xb, yb;
    view.toPixel(40.0f, 1.5f, px, py);
    EXPECT_GT(whiteIn(p, px - 1, py - 1, px + 1, py + 1), 0) << "the expression's value";
    // Dashed lines from each key up to the expression's value.
    view.toPixel(20.0f, -1.0f, xa, ya);
    view.toPixel(60.0f, -1.0f, xb, yb);
    const int span = ya - py;
    for (int x : {xa, xb})
    {
        // The count leaves out the expression's own line at the top and the key box at the bottom.
        // The upper bound below then tells a dashed line from a solid one, which would light
        // nearly the whole stretch.
        const int lit = whiteIn(p, x, py + 2, x, ya - 6);
        EXPECT_GT(lit, (span - 8) * 7 / 12 - 6) << x;
        EXPECT_LT(lit, span - 8) << x << ": dashed";
    }
}

} // namespace
