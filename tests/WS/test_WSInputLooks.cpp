// The looks of input stubs and export markers: the stub's letter and when
// it fits, the marker's line and arrowheads.

#include "LO_AttrCache.h"
#include "LO_ClassicStyle.h"
#include "RE_Event.h"
#include "LO_TestSupport.h"
#include "RE_Font.h"
#include "WS_ImportExportLook.h"
#include "WS_AttributesList.h"
#include "WS_InputText.h"
#include "WS_Node.h"

#include <gtest/gtest.h>

namespace {

typedef WS_ImportExportLook L;
typedef L::Pixel P;

TEST(WSInputLooks, StubLetter)
{
    EXPECT_EQ(WS_InputText::letterFor("Source"), 'S');
    EXPECT_EQ(WS_InputText::letterFor(""), 'I');
    EXPECT_EQ(WS_InputText::letterFor(nullptr), 'I');
    EXPECT_FALSE(WS_InputText::fits(nullptr, 100));
    // One shared look for every stub: its holders never delete it, and its
    // colours follow the pressed state of a dragged stub.
    WS_InputText look(nullptr);
    EXPECT_TRUE(look.hasKindFlag(LO_Look::KIND_SHARED));
    EXPECT_TRUE(look.hasKindFlag(LO_Look::KIND_PRESSED_COLORS));
    EXPECT_EQ(look.getCharacter(), ' ');
}

TEST(WSInputLooks, MarkerPaths)
{
    struct Case
    {
        L::Direction direction;
        int a, b, c, d;
        std::vector<P> path;
        int arrowX, arrowY;
    } cases[] = {
        {L::EXPORT, 100, 50, 132, 42, {{100, 50}, {104, 50}, {128, 42}}, 128, 42},
        {L::IMPORT, 100, 50, 132, 42, {{104, 50}, {128, 42}, {132, 42}}, 100, 50},
        {L::EXPORT, 100, 50, 106, 42, {{100, 50}, {106, 42}}, 106, 42},
        {L::IMPORT, 100, 50, 106, 42, {{100, 50}, {106, 42}}, 96, 50},
    };
    for (const Case &c : cases)
    {
        int ax = 0, ay = 0;
        EXPECT_EQ(L::markerPath(c.direction, c.a, c.b, c.c, c.d, 8, ax, ay), c.path) << c.c;
        EXPECT_EQ(ax, c.arrowX) << c.c;
        EXPECT_EQ(ay, c.arrowY) << c.c;
    }
    // The arrowhead's tip lies n / 2 right of its base.
    std::vector<L::Stroke> s = L::arrowhead(10, 20, 8);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].x, 10);
    EXPECT_EQ(s[0].top, 16);
    EXPECT_EQ(s[0].height, 8);
    EXPECT_EQ(s[3].x, 13);
    EXPECT_EQ(s[3].top, 19);
    EXPECT_EQ(s[3].height, 2);
}

class WSInputFont : public LO_Fixture
{
};

TEST_F(WSInputFont, StubTooShortForItsFontShowsNoLetter)
{
    LO_AttrCache *cache = LO_AttrCache::get();
    ASSERT_NE(cache, nullptr);
    RE_Font *tall = cache->getScaledFont(40);
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(WS_InputText::fits(tall, 40));
    // The smallest font is handed out untested; a 3-pixel stub cannot
    // hold it.
    RE_Font *tiny = cache->getScaledFont(3);
    ASSERT_NE(tiny, nullptr);
    EXPECT_FALSE(WS_InputText::fits(tiny, 3));
}

} // namespace

namespace {

class WSTileDraw : public LO_DrawFixture
{
protected:
    void SetUp() override
    {
        LO_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WS_AttributesList::start());
    }
    void TearDown() override
    {
        WS_AttributesList::stop();
        LO_DrawFixture::TearDown();
    }
};

// A tile without a node draws its body only: the face of its bevel in
// the normal colour, in the selected colour once selected, lit while the
// pointer is over it; the bevel's shadow outline and its light top and
// dark bottom lines around it; all inside the 2-pixel band strips.
TEST_F(WSTileDraw, BodyColourFollowsTheSelection)
{
    WS_Node tile(nullptr);
    tile.setGeometry(4, 4, 30, 24);
    tile.setOpen(true);
    ASSERT_TRUE(tile.isOpen());
    WS_AttributesList *list = WS_AttributesList::get();
    auto *style = dynamic_cast<LO_ClassicStyle *>(LO_RenderStyle::getCurrent());
    ASSERT_NE(style, nullptr);
    typedef LO_ClassicStyle::ColorCacheItem S;
    struct Case
    {
        bool selected, located;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.located));
        tile.setSelected(c.selected);
        RE_Event ev(MSG_Address(), RE_Event::MOTION, nullptr, 0, 10, 10);
        if (c.located)
            tile.enter(ev);
        else
            tile.leave(ev);
        EXPECT_EQ(tile.isLocated(), c.located);
        // Placed before the pass, as its canvas would have placed it.
        tile.place(true);
        beginWhite();
        tile.draw(*r);
        std::vector<unsigned long> px = endAndRead();
        ASSERT_FALSE(px.empty());
        const UT_Color base = c.selected ? list->getSelectedColor() : list->getNormalStateColor();
        const S &shades = style->getColorCacheItem(base);
        const unsigned long face = pixelOf(c.located ? shades[S::LOCATED] : base);
        EXPECT_EQ(at(px, 10, 15), face);
        // Body rows 6 to 25: outline, light line, ..., dark line, outline.
        EXPECT_EQ(at(px, 10, 6), pixelOf(shades[S::SHADOW]));
        EXPECT_EQ(at(px, 10, 7), pixelOf(shades[S::LIGHT]));
        EXPECT_EQ(at(px, 10, 8), face);
        EXPECT_EQ(at(px, 10, 24), pixelOf(shades[S::DARK]));
        EXPECT_EQ(at(px, 10, 25), pixelOf(shades[S::SHADOW]));
        EXPECT_EQ(at(px, 5, 15), pixelOf(shades[S::LIGHT]));
        EXPECT_EQ(at(px, 32, 15), pixelOf(shades[S::DARK]));
        // The band strips and outside stay untouched.
        EXPECT_EQ(at(px, 10, 5), white);
        EXPECT_EQ(at(px, 10, 26), white);
        EXPECT_EQ(at(px, 2, 15), white);
    }
    EXPECT_NE(pixelOf(style->getColorCacheItem(list->getNormalStateColor())[S::LOCATED]),
              pixelOf(list->getNormalStateColor()));
}

} // namespace
