// The docking attribute sets from the theme, and the docking looks by kind.

#include "DOCK_AttributesList.h"
#include "DOCK_Looks.h"
#include "DOCK_ViewMoverLook.h"
#include "LO_AttrCache.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "RE_Font.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The looks are started after the attribute sets and stopped before them, because a look holds a
// pointer to a set: the tests compare getAttributes() with getSet() by address.
class DOCKLooks : public LO_Fixture
{
protected:
    void SetUp() override
    {
        LO_Fixture::SetUp();
        ASSERT_TRUE(DOCK_AttributesList::start());
        ASSERT_TRUE(DOCK_Looks::start());
    }
    void TearDown() override
    {
        DOCK_Looks::stop();
        DOCK_AttributesList::stop();
        LO_Fixture::TearDown();
    }
};

TEST_F(DOCKLooks, SetsFollowTheTable)
{
    // Expected colours and fonts are taken from the cache, so these checks test which entry each
    // set uses and do not depend on the theme's values.
    const LO_AttrCache *cache = LO_AttrCache::get();
    ASSERT_EQ(DOCK_AttributesList::get()->getNumAttributes(), 12);
    // Valid sets run from 0 to 11; the first number past them gives null.
    EXPECT_EQ(DOCK_AttributesList::getSet(12), nullptr);
    UT_Color quarter = cache->getColor(0);
    // The bevel of set 5 is not a cache entry but colour 0 divided by 4.
    quarter /= 4.0f;
    LO_Attributes *five = DOCK_AttributesList::getSet(5);
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(sameColor(five->getBevelColor(), quarter));
    EXPECT_EQ(five->getBevelType(), 6);
    LO_Attributes *four = DOCK_AttributesList::getSet(4);
    EXPECT_EQ(four->getFont(), cache->getFont(1));
    EXPECT_EQ(four->getBevelType(), 9);
    EXPECT_TRUE(sameColor(four->getBevelColor(), cache->getColor(9)));
    for (int n = 0; n < 12; ++n)
    {
        // Set 4 is the one set with font 1, checked above.
        if (n != 4)
        {
            EXPECT_EQ(DOCK_AttributesList::getSet(n)->getFont(), cache->getFont(0)) << n;
        }
    }
    EXPECT_TRUE(sameColor(DOCK_AttributesList::getSet(10)->getBevelColor(), cache->getColor(2)));
    EXPECT_EQ(DOCK_AttributesList::getSet(10)->getBevelType(), 1);
}

TEST_F(DOCKLooks, SharedKindsOnceViewMoverAnew)
{
    DOCK_Looks *looks = DOCK_Looks::get();
    LO_Look *strip = looks->getLook(DOCK_Looks::STRIP);
    ASSERT_NE(strip, nullptr);
    // A second request gives the same object, so a shared look belongs to DOCK_Looks and a caller
    // must not delete it.
    EXPECT_EQ(looks->getLook(DOCK_Looks::STRIP), strip);
    EXPECT_EQ(strip->getAttributes(), DOCK_AttributesList::getSet(3));
    EXPECT_EQ(strip->getKind(), 0x83u);

    // A view mover look is made anew for each request and is the caller's to delete, hence the
    // unique_ptr.
    std::unique_ptr<LO_Look> a(looks->getLook(DOCK_Looks::VIEW_MOVER));
    std::unique_ptr<LO_Look> b(looks->getLook(DOCK_Looks::VIEW_MOVER));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(dynamic_cast<DOCK_ViewMoverLook *>(a.get()));

    // Kinds run from 0 to 19, so these lie just past the end, below the start and far outside.
    for (int kind : {20, 21, -1, 100})
        EXPECT_EQ(looks->getLook(kind), nullptr) << kind;
    // Every decal and frame kind exists with its set.
    const int sets[] = {-1, 2, -1, 3, -1, 4, 5, 6, 7, 8, 9, 9, 9, 9, 10, 11, 11, 11, 11, 11};
    for (int kind = 0; kind < 20; ++kind)
    {
        // A -1 marks a kind that this loop leaves out. Several kinds may share a set: 10 to 13 use
        // set 9, and 15 to 19 use set 11.
        if (sets[kind] < 0)
            continue;
        LO_Look *look = looks->getLook(kind);
        ASSERT_NE(look, nullptr) << kind;
        EXPECT_EQ(look->getAttributes(), DOCK_AttributesList::getSet(sets[kind])) << kind;
    }
}

TEST_F(DOCKLooks, ThemeChangeRefillsSetsInPlace)
{
    LO_Look *frame = DOCK_Looks::get()->getLook(DOCK_Looks::WORK_AREA);
    // The pointer is kept to show that a theme change writes new values into the same set. Looks
    // hold this address, so a replaced set would leave them with the old one.
    LO_Attributes *set = DOCK_AttributesList::getSet(6);
    ASSERT_EQ(frame->getAttributes(), set);
    const UT_Color green(UT_Color::RGB, 0, 0.5f, 0);
    PREF_Group *group = theme();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->setColor("Base Background Color", green));
    // The queued change has to be delivered before the sets are read again.
    pump();
    EXPECT_EQ(frame->getAttributes(), set);
    EXPECT_TRUE(sameColor(set->getBevelColor(), green));
    UT_Color quarter = green;
    quarter /= 4.0f;
    // The derived colour must follow as well: a green of 0.5 becomes 0.125 in set 5.
    EXPECT_TRUE(sameColor(DOCK_AttributesList::getSet(5)->getBevelColor(), quarter));
}

// getMarkBars is static and works on numbers alone, so no fixture or display is needed.
TEST(DOCKMarkBars, MarkedTitleBars)
{
    int leftX, rightX, barY, barWidth, barHeight;
    ASSERT_TRUE(DOCK_ViewMoverLook::getMarkBars(0, 0, 100, 12, 60, leftX, rightX, barY,
                                                barWidth, barHeight));
    // Text 60 wide, centred in 100, covers 20 to 80. The left bar runs from 2 to 16 and the right
    // one from 84 to 98: 2 pixels to the edge and 4 to the text. The height is half of 12, centred
    // at 3.
    EXPECT_EQ(leftX, 2);
    EXPECT_EQ(rightX, 84);
    EXPECT_EQ(barWidth, 14);
    EXPECT_EQ(barHeight, 6);
    EXPECT_EQ(barY, 3);
    // No room: the text and 8 fill the width, or the gap is 2 or less.
    EXPECT_FALSE(DOCK_ViewMoverLook::getMarkBars(0, 0, 68, 12, 60, leftX, rightX, barY,
                                                 barWidth, barHeight));
    // (73 - 60 - 8) / 2 is 2 in whole numbers, still too little, while a width of 74 gives 3 and
    // is enough.
    EXPECT_FALSE(DOCK_ViewMoverLook::getMarkBars(0, 0, 73, 12, 60, leftX, rightX, barY,
                                                 barWidth, barHeight));
    EXPECT_TRUE(DOCK_ViewMoverLook::getMarkBars(10, 0, 74, 12, 60, leftX, rightX, barY,
                                                barWidth, barHeight));
    // The right edge is at 84; a margin of 2 and a bar of 1 put the start at 81.
    EXPECT_EQ(rightX, 10 + 74 - 3);
}

} // namespace

namespace {

// The looks here are made directly by the test, so only the attribute sets have to be started.
class DOCKMarkDrawn : public LO_DrawFixture
{
protected:
    void SetUp() override
    {
        LO_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(DOCK_AttributesList::start());
    }
    void TearDown() override
    {
        DOCK_AttributesList::stop();
        LO_DrawFixture::TearDown();
    }
};

TEST_F(DOCKMarkDrawn, MarkedTitleShowsTwoBars)
{
    DOCK_ViewMoverLook look;
    look.setText("ab");
    LO_Attributes *set = DOCK_AttributesList::getSet(1);
    ASSERT_NE(set, nullptr);
    int ix, iy, iw, ih;
    look.getInterior(0, 0, W, H, ix, iy, iw, ih);
    RE_Font *font = look.getFont();
    ASSERT_NE(font, nullptr);
    int leftX, rightX, barY, barWidth, barHeight;
    // The bars are worked out from the interior and the text width of the look itself, so the
    // sampled points follow the font and the bevel.
    ASSERT_TRUE(DOCK_ViewMoverLook::getMarkBars(ix, iy, iw, ih, font->getStringWidth("ab"),
                                                leftX, rightX, barY, barWidth, barHeight));
    const unsigned long fg = pixelOf(set->getForeground());
    const unsigned long bg = pixelOf(set->getBackground());
    // With equal colours a marked title could not be told from an unmarked one.
    ASSERT_NE(fg, bg);
    int cy = barY + barHeight / 2;
    // The unmarked title is drawn first and must show plain background where the bars would be.
    for (bool marked : {false, true})
    {
        look.setMarked(marked);
        beginWhite();
        look.draw(r, 0, 0, W, H, nullptr);
        std::vector<unsigned long> pixels = endAndRead();
        unsigned long bar = marked ? fg : bg;
        EXPECT_EQ(at(pixels, leftX + barWidth / 2, cy), bar) << marked;
        EXPECT_EQ(at(pixels, rightX + barWidth / 2, cy), bar) << marked;
        // Between a bar and the text, and above the bars, the background.
        EXPECT_EQ(at(pixels, leftX + barWidth, cy), bg) << marked;
        // The top row of the interior lies above the bars, which are centred in its height.
        EXPECT_EQ(at(pixels, leftX + barWidth / 2, iy), bg) << marked;
    }
}

} // namespace
