// Colour palettes on a preference tree in-process: moving to a project,
// the two reading modes, index wrapping and contrast colours, and the
// texts written back.
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_Start.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every test runs on a fresh tree with live message and preference services. The helpers read
// stored texts and compare colours in one colour space.
class SIPalettes : public ::testing::Test
{
protected:
    // The preference manager comes up last. A failed ASSERT here ends SetUp and skips the test
    // body, but googletest still runs TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(PREF_Manager::start());
    }
    void TearDown() override
    {
        // Stops in the reverse of the start order, so the manager goes while the queue still
        // exists.
        PREF_Manager::stop();
        MSG_Queue::stop();
    }
    static PREF_Manager *mgr() { return PREF_Manager::get(); }
    static std::string text(const char *path)
    {
        UT_CharString out;
        PREF_Value *value = mgr()->findValue(path);
        if (!value || !value->getString(out))
            return "<none>";
        return out.buffer() ? out.buffer() : "";
    }
    static void expectRGB(const UT_Color &color, float r, float g, float b)
    {
        // setType converts in place, so it works on a copy. That lets callers pass contrast
        // colours, which arrive as HSV: (90, 1, 1) is compared as (0.5, 1, 0).
        UT_Color rgb = color;
        rgb.setType(UT_Color::RGB);
        EXPECT_NEAR(rgb[0], r, 1e-5);
        EXPECT_NEAR(rgb[1], g, 1e-5);
        EXPECT_NEAR(rgb[2], b, 1e-5);
    }
    // A palette over a group of the given items, moved to project "P".
    static std::unique_ptr<SI_ColorPaletteCurve>
    paletteOf(const std::vector<std::pair<const char *, const char *>> &items)
    {
        PREF_Template::List children;
        for (const auto &item : items)
            children.push_back(
                SI_ColorPaletteCache::colorTemplate(item.first, item.first, item.second));
        PREF_Template group("Curve Color Palette", "Curve Color Palette Settings",
                            PREF_Template::GROUP, children, PREF_Template::FLAGS_NONE);
        // The palette starts under the temporary group without colours; only the move to "P" loads
        // them, so callers get it ready to read.
        auto palette = std::make_unique<SI_ColorPaletteCurve>(group);
        palette->setProjectName("P");
        return palette;
    }
};

} // namespace

TEST_F(SIPalettes, MovesToTheProjectAndLeavesNoTemporaryGroup)
{
    SI_ColorPaletteCurve palette(SI_ColorPaletteCurve::groupTemplate());
    EXPECT_STREQ(palette.getGroupPath(), "__tmpName/Current Colors/Curve Color Palette");
    // The group is already in the tree at this point, yet no colours are loaded: reading waits for
    // a project name.
    EXPECT_NE(mgr()->findGroup("__tmpName/Current Colors/Curve Color Palette"), nullptr);
    EXPECT_EQ(palette.getNumColors(), 0u);

    palette.setProjectName("Shot");
    EXPECT_STREQ(palette.getGroupPath(), "Shot/Current Colors/Curve Color Palette");
    PREF_Group *group = mgr()->findGroup("Shot/Current Colors/Curve Color Palette");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getNumChildren(), 12);
    // The move carries the template's text over unchanged: "1.0" keeps its spelling and is not
    // reformatted as a written colour would be.
    EXPECT_EQ(text("Shot/Current Colors/Curve Color Palette/Color12"), "RGB 1.0 0.0 0.5");
    EXPECT_EQ(mgr()->findGroup("__tmpName"), nullptr);
    ASSERT_EQ(palette.getNumColors(), 12u);
    // Indexes count from 0 and item names from 1, so index 0 is Color1 and index 11 is Color12.
    expectRGB(palette.getColor(0, false), 1, 1, 0);
    expectRGB(palette.getColor(11, false), 1, 0, 0.5f);

    // The same name again does nothing; a change of the group reloads.
    palette.setProjectName("Shot");
    EXPECT_STREQ(palette.getGroupPath(), "Shot/Current Colors/Curve Color Palette");
    // Written through the group, with no prefChanged() call: the palette has to notice the change
    // by itself.
    group->setString("Color1", "RGB 0.25 0.25 0.25");
    expectRGB(palette.getColor(0, false), 0.25f, 0.25f, 0.25f);

    // An empty name leaves entries and path alone.
    palette.setProjectName("");
    // The two paths differ here: the palette path follows the empty project name, while the group
    // path still names the last real group.
    EXPECT_STREQ(palette.getPalettePath(), "");
    EXPECT_EQ(palette.getNumColors(), 12u);
    EXPECT_STREQ(palette.getGroupPath(), "Shot/Current Colors/Curve Color Palette");

    // A project that already holds the palette keeps its colours.
    mgr()->createGroup("Other/Current Colors/Curve Color Palette")
        ->addItem(SI_ColorPaletteCache::colorTemplate("Color1", "Color1", "RGB 0 0 1"));
    palette.setProjectName("Other");
    // One colour, not twelve: the existing group is taken as it is and the template's other items
    // are not added to it.
    ASSERT_EQ(palette.getNumColors(), 1u);
    expectRGB(palette.getColor(0, false), 0, 0, 1);
}

TEST_F(SIPalettes, ReadsByNumberedNamesOrEveryItem)
{
    // One group of items, the colours expected by index, and the order of the group's children
    // afterwards. The items are listed out of order where sorting matters.
    struct Case
    {
        const char *what;
        std::vector<std::pair<const char *, const char *>> items;
        std::vector<UT_Color> expected;
        std::vector<std::string> order;
    };
    // The expected colours are compared by their raw components, so they have to be given as RGB.
    const UT_Color red(UT_Color::RGB, 1, 0, 0), green(UT_Color::RGB, 0, 1, 0),
        blue(UT_Color::RGB, 0, 0, 1), black, magenta(UT_Color::RGB, 1, 0, 1);
    // With numbered names an unreadable item is dropped and later ones move up: in the second case
    // index 1 is Color3. With other names it keeps its place as black. Too few components are
    // filled in: "0 1" reads as (0, 1, 0), a single 0.5 as a grey.
    const Case cases[] = {
        {"stops at the missing Color3",
         {{"Color10", "RGB 0 0 1"}, {"Color2", "RGB 0 1 0"}, {"Color1", "RGB 1 0 0"}},
         {red, green},
         {"Color1", "Color2", "Color10"}},
        {"skips an unreadable numbered item",
         {{"Color1", "RGB 1 0 0"}, {"Color2", "RGB x"}, {"Color3", "RGB 0 0 1"}},
         {red, blue},
         {"Color1", "Color2", "Color3"}},
        {"every item in natural order",
         {{"Red", "RGB 1 0 0"}, {"Green", "RGB 0 1 0"}, {"Blue", "RGB 0 0 1"}},
         {blue, green, red},
         {"Blue", "Green", "Red"}},
        {"readable leading components, none gives black, one a grey",
         {{"A", "RGB 0 1 oops"}, {"B", "garbage"}, {"C", "RGB 0.5"}},
         {green, black, UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f)},
         {"A", "B", "C"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case reuses project "P", where an existing group would win over the new items. The
        // palette therefore has to be destroyed at the end of each round, taking its group along.
        auto palette = paletteOf(c.items);
        // Stops on a wrong count, since getColor() wraps its index and a short palette would show
        // up only as odd colours.
        ASSERT_EQ(palette->getNumColors(), c.expected.size());
        for (unsigned i = 0; i < c.expected.size(); ++i)
            expectRGB(palette->getColor(i, false), c.expected[i][0], c.expected[i][1],
                      c.expected[i][2]);
        // The children are sorted whichever way the colours are read, and by number within the
        // name: Color10 comes after Color2. The first case thus has three children but two
        // colours.
        PREF_Group *group = mgr()->findGroup(palette->getPalettePath());
        std::vector<std::string> order;
        for (auto it = group->childBegin(); it != group->childEnd(); ++it)
            order.push_back((*it)->getName());
        EXPECT_EQ(order, c.order);
    }

    // A subgroup among the items keeps the magenta default at its place.
    auto palette = paletteOf({{"A", "RGB 1 0 0"}});
    mgr()->createGroup("P/Current Colors/Curve Color Palette/B");
    // After this write both changes must show without prefChanged(): the new green of A and the
    // extra entry for B.
    mgr()->findValue("P/Current Colors/Curve Color Palette/A")->setString("RGB 0 1 0");
    ASSERT_EQ(palette->getNumColors(), 2u);
    expectRGB(palette->getColor(0, false), 0, 1, 0);
    expectRGB(palette->getColor(1, false), 1, 0, 1);
    (void)magenta;
}

TEST_F(SIPalettes, WrapsIndexesAndMakesContrastColours)
{
    SI_ColorPaletteCurve curve(SI_ColorPaletteCurve::groupTemplate());
    SI_ColorPaletteOverlayGadget gadget(SI_ColorPaletteOverlayGadget::groupTemplate());
    curve.setProjectName("Shot");
    gadget.setProjectName("Shot");
    // Twelve colours: 12 wraps to index 0, yellow, and 25 to index 1, red.
    expectRGB(curve.getColor(12, false), 1, 1, 0);
    expectRGB(curve.getColor(25, false), 1, 0, 0);

    // Box Color at its fixed position 5, blue: HSV (330, 1, 1).
    ASSERT_EQ(gadget.getNumColors(), 14u);
    // The contrast colour turns the hue by 90 degrees: blue at 240 becomes 330. The result stays
    // in HSV, and hue gets the wider tolerance because it is in degrees.
    UT_Color contrast = gadget.getColor(5, true);
    EXPECT_EQ(contrast.getType(), UT_Color::HSV);
    EXPECT_NEAR(contrast[0], 330.0f, 1e-3);
    EXPECT_NEAR(contrast[1], 1.0f, 1e-5);
    EXPECT_NEAR(contrast[2], 1.0f, 1e-5);
    // Red turns to HSV (90, 1, 1), RGB (0.5, 1, 0); a grey stays.
    expectRGB(gadget.getColor(0, true), 0.5f, 1, 0);
    // A grey has no saturation, so turning its hue changes nothing.
    expectRGB(gadget.getColor(9, true), 0.5f, 0.5f, 0.5f);
    // The gadget palette's positions are not its alphabetical order.
    expectRGB(gadget.getColor(13, false), 0.2f, 0.8f, 0.2f);
    EXPECT_STREQ(SI_ColorPaletteOverlayGadget::getItemName(9), "Active Area Color");

    // A deleted item leaves magenta at its position only.
    mgr()->findGroup("Shot/Current Colors/Overlay Gadget Color Palette")
        ->removeItem("Active Area Color");
    gadget.prefChanged();
    // The count comes from the fixed list of positions, not from the group's children, so the
    // neighbours at 5 and 10 do not shift.
    ASSERT_EQ(gadget.getNumColors(), 14u);
    expectRGB(gadget.getColor(9, false), 1, 0, 1);
    expectRGB(gadget.getColor(5, false), 0, 0, 1);
    expectRGB(gadget.getColor(10, false), 0.8f, 0.2f, 0.2f);

    // A missing group: fourteen magenta entries for the gadget palette, an
    // empty palette answering magenta at any index for the others.
    mgr()->removeRootGroup("Shot");
    gadget.prefChanged();
    curve.prefChanged();
    ASSERT_EQ(gadget.getNumColors(), 14u);
    expectRGB(gadget.getColor(3, false), 1, 0, 1);
    EXPECT_EQ(curve.getNumColors(), 0u);
    // With no entries there is no count to wrap by, so the empty palette needs its own answer.
    expectRGB(curve.getColor(7, false), 1, 0, 1);
    // The fallback is not turned into a contrast colour: magenta at hue 300 would otherwise come
    // out as hue 30, an orange.
    expectRGB(curve.getColor(0, true), 1, 0, 1);
    EXPECT_EQ(curve.getEntry(3).myComponents, (std::vector<float>{1, 0, 1}));
}

TEST_F(SIPalettes, WritesColoursOnlyWhenTheyChange)
{
    SI_ColorPaletteCurve palette(SI_ColorPaletteCurve::groupTemplate());
    palette.setProjectName("Shot");
    const char *color3 = "Shot/Current Colors/Curve Color Palette/Color3";
    PREF_Value *value = mgr()->findValue(color3);
    ASSERT_NE(value, nullptr);

    palette.setColor(2, UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
    // The UT_Color overload writes eight decimals; the vector overload below writes the short
    // form, "0.5".
    EXPECT_EQ(text(color3), "RGB 0.50000000 0.50000000 0.50000000");
    expectRGB(palette.getColor(2, false), 0.5f, 0.5f, 0.5f);
    // Unchanged: no write (the user-set mark is cleared to show one).
    value->clearUserSet();
    palette.setColor(2, UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
    palette.setColor(2, std::vector<float>{0.5f, 0.5f, 0.5f});
    // A write would set the mark again, so its absence shows that both overloads compared first.
    EXPECT_FALSE(value->isUserSet());

    palette.setColor(3, std::vector<float>{0.5f, 0.5f, 0.5f});
    EXPECT_EQ(text("Shot/Current Colors/Curve Color Palette/Color4"), "RGB 0.5 0.5 0.5");

    // Beyond the group's items: refused, nothing written, no stop.
    mgr()->findGroup("Shot/Current Colors/Curve Color Palette")->removeItem("Color12");
    palette.setColor(11, UT_Color(UT_Color::RGB, 0, 0, 0));
    palette.setColor(40, std::vector<float>{0, 0, 0});
    palette.prefChanged();
    EXPECT_EQ(palette.getNumColors(), 11u);
    // Index 10 is Color11, whose own colour is magenta; this is not the answer of an empty
    // palette.
    expectRGB(palette.getColor(10, false), 1, 0, 1);

    // The gadget palette's items have other names: nothing is written.
    SI_ColorPaletteOverlayGadget gadget(SI_ColorPaletteOverlayGadget::groupTemplate());
    gadget.setProjectName("Shot");
    // Colours are written by numbered name, and this group has no such item, so index 0 stays red.
    gadget.setColor(0, UT_Color(UT_Color::RGB, 0, 0, 0));
    expectRGB(gadget.getColor(0, false), 1, 0, 0);
    // Only growable palettes add colours.
    gadget.addColor(UT_Color(UT_Color::RGB, 0, 0, 0));
    EXPECT_EQ(mgr()->findGroup(gadget.getPalettePath())->getNumChildren(), 14);
    palette.addColor(std::vector<float>{0.25f, 0.5f, 1});
    // The new item takes the next free number: eleven items are left, so it becomes Color12, and
    // the palette counts it without prefChanged().
    EXPECT_EQ(text("Shot/Current Colors/Curve Color Palette/Color12"), "RGB 0.25 0.5 1");
    EXPECT_EQ(palette.getNumColors(), 12u);
}

TEST_F(SIPalettes, StartsTheFourPalettesAndStopsThem)
{
    ASSERT_TRUE(SI_Start::startPrefs());
    ASSERT_NE(SI_ColorPaletteOverlayGadget::get(), nullptr);
    ASSERT_NE(SI_ColorPaletteOverlayOutline::get(), nullptr);
    ASSERT_NE(SI_ColorPaletteUnderlay::get(), nullptr);
    ASSERT_NE(SI_ColorPaletteCurve::get(), nullptr);
    // All four palettes share the temporary group until each is given a project.
    EXPECT_EQ(mgr()->findGroup("__tmpName/Current Colors")->getNumChildren(), 4);
    SI_ColorPaletteUnderlay::get()->setProjectName("Shot");
    SI_ColorPaletteOverlayOutline::get()->setProjectName("Shot");
    EXPECT_EQ(SI_ColorPaletteOverlayOutline::get()->getNumColors(), 8u);
    expectRGB(SI_ColorPaletteOverlayOutline::get()->getColor(7, false), 0.2f, 0.5f, 1);
    expectRGB(SI_ColorPaletteUnderlay::get()->getColor(1, false), 0.85f, 0.6f, 0.35f);
    // Only the two moved palettes have left; the temporary group stays while others still use it.
    EXPECT_EQ(mgr()->findGroup("__tmpName/Current Colors")->getNumChildren(), 2);
    SI_Start::stopPrefs();
    EXPECT_EQ(SI_ColorPaletteCurve::get(), nullptr);
    EXPECT_EQ(SI_ColorPaletteOverlayGadget::get(), nullptr);
    EXPECT_EQ(mgr()->findGroup("__tmpName/Current Colors")->getNumChildren(), 0);
    // Stopping removes each palette's group wherever it has moved to, but the enclosing "Current
    // Colors" groups remain, empty.
    EXPECT_EQ(mgr()->findGroup("Shot/Current Colors")->getNumChildren(), 0);
}
