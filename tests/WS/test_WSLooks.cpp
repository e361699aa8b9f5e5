// The worksheet's theme colours and attribute sets, read from the theme of
// a running X server connection and again after a theme change.

#include "LO_AttrCache.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "WS_AttributesList.h"
#include "WS_ImportExportLook.h"
#include "WS_InputText.h"
#include "WS_Looks.h"
#include "WS_UnderlayLook.h"

namespace {

// Checks that the colours and attribute sets in the attributes list match what the theme holds
// under each name, and that the shared looks are built on those sets. The list lives inside the
// base fixture's lifetime: started after it, stopped before it.
class WSLooks : public LO_Fixture
{
protected:
    void SetUp() override
    {
        LO_Fixture::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the list would be started on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WS_AttributesList::start());
    }
    void TearDown() override
    {
        WS_AttributesList::stop();
        LO_Fixture::TearDown();
    }
    static UT_Color themed(const char *name)
    {
        PREF_Group *group = theme();
        UT_Color c;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. A missing group or name is reported with that name, and c is returned
        // as constructed.
        EXPECT_TRUE(group && group->getColor(name, c)) << name;
        return c;
    }
};

TEST_F(WSLooks, ColoursAndSetsFollowTheTheme)
{
    WS_AttributesList *list = WS_AttributesList::get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumAttributes(), 6);
    EXPECT_TRUE(sameColor(list->getSelectedColor(), themed("Worksheet Selected Color")));
    EXPECT_TRUE(sameColor(list->getTextColor(), themed("Base Foreground Color")));
    EXPECT_TRUE(sameColor(list->getErrorColor(), themed("Worksheet Error Color")));
    EXPECT_TRUE(sameColor(list->getConnectionColor(0),
                          themed("Worksheet Output Background Color")));
    EXPECT_TRUE(sameColor(list->getConnectionColor(2), themed("Worksheet Connection Two Color")));
    EXPECT_TRUE(sameColor(list->getConnectionColor(6),
                          themed("Worksheet Connection Selected Color")));

    // Expected backgrounds of sets 0 to 4: the first three share one colour, 3 takes the clone
    // colour and 4 the expression colour. Set 5 is left out because its bevel type differs.
    const char *middles[5] = {
        "Worksheet Connection Foreground Color", "Worksheet Connection Foreground Color",
        "Worksheet Connection Foreground Color", "Worksheet Clone Foreground Color",
        "Worksheet Expression Foreground Color"};
    for (int n = 0; n < 5; ++n)
    {
        const LO_Attributes *set = list->getAttributes(n);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(sameColor(set->getBackground(), themed(middles[n]))) << n;
        EXPECT_TRUE(sameColor(set->getBevelColor(), themed("Worksheet Connection Border Color")))
            << n;
        EXPECT_EQ(set->getBevelType(), 0) << n;
        // Compares pointers, so each set must hold the cache's own font object, not an equal one.
        EXPECT_EQ(set->getFont(), LO_AttrCache::get()->getFont(LO_AttrCache::BASE_FONT));
    }
    EXPECT_EQ(list->getAttributes(5)->getBevelType(), 6);

    // A theme change is read without a restart.
    const UT_Color red(UT_Color::RGB, 1, 0, 0);
    const UT_Color teal(UT_Color::RGB, 0, 0.5f, 0.5f);
    ASSERT_TRUE(theme()->setColor("Worksheet Selected Color", red));
    ASSERT_TRUE(theme()->setColor("Worksheet Clone Foreground Color", teal));
    pump();
    // Read through the pointer taken before the change, so the running list must update itself in
    // place.
    EXPECT_TRUE(sameColor(list->getSelectedColor(), red));
    EXPECT_TRUE(sameColor(list->getCloneColor(), teal));
    // The getter and the set are checked separately, as a set holding a stale copy of the colour
    // would pass the line above.
    EXPECT_TRUE(sameColor(list->getAttributes(3)->getBackground(), teal));
}

} // namespace

namespace {

// The shared looks: one per kind, made once, none for the kinds without.
TEST_F(WSLooks, SharedLooksAreMadeOncePerKind)
{
    ASSERT_TRUE(WS_Looks::start());
    WS_Looks *looks = WS_Looks::get();
    ASSERT_NE(looks, nullptr);
    for (int kind : {-1, 2, 4, 6, 7})
        EXPECT_EQ(looks->getLook(kind), nullptr) << kind;
    auto *exportLook = dynamic_cast<WS_ImportExportLook *>(looks->getLook(WS_Looks::EXPORT_MARKER));
    auto *importLook = dynamic_cast<WS_ImportExportLook *>(looks->getLook(WS_Looks::IMPORT_MARKER));
    // A null look and a look of the wrong class both end up null after the cast, so this covers
    // either failure.
    ASSERT_TRUE(exportLook && importLook);
    EXPECT_EQ(exportLook->getDirection(), WS_ImportExportLook::EXPORT);
    EXPECT_EQ(importLook->getDirection(), WS_ImportExportLook::IMPORT);
    EXPECT_EQ(exportLook->getAttributes(), WS_AttributesList::get()->getAttributes(2));
    LO_Look *stub = looks->getLook(WS_Looks::INPUT_STUB);
    ASSERT_NE(dynamic_cast<WS_InputText *>(stub), nullptr);
    // Asking again must return the same object, not a new look per call.
    EXPECT_EQ(looks->getLook(WS_Looks::INPUT_STUB), stub);
    EXPECT_EQ(looks->getLook(WS_Looks::EXPORT_MARKER), exportLook);
    // Every holder leaves it alone.
    EXPECT_TRUE(stub->hasKindFlag(LO_Look::KIND_SHARED));
    EXPECT_TRUE(exportLook->hasKindFlag(LO_Look::KIND_SHARED));
    auto *underlay = dynamic_cast<WS_UnderlayLook *>(looks->getLook(WS_Looks::UNDERLAY));
    ASSERT_NE(underlay, nullptr);
    EXPECT_EQ(looks->getLook(WS_Looks::UNDERLAY), underlay);
    EXPECT_EQ(underlay->getAttributes(), WS_AttributesList::get()->getAttributes(5));
    EXPECT_TRUE(underlay->hasKindFlag(LO_Look::KIND_SHARED));
    // Stopped here because TearDown() stops just the attributes list, whose sets these looks refer
    // to.
    WS_Looks::stop();
    EXPECT_EQ(WS_Looks::get(), nullptr);
}

// Handles only on interiors of at least 76 x 76, twelve bars inside it:
// corner Ls and edge-middle bars 15 long and 2 thick.
TEST(WSUnderlayLook, HandlesNeedAnInteriorOf76)
{
    struct Case
    {
        int w, h;
        size_t bars;
    };
    // One side of 75 is enough to drop all handles, whatever the other side; 76 x 76 is the
    // smallest interior that has them.
    for (const Case &c : {Case{75, 200, 0}, Case{200, 75, 0}, Case{76, 76, 12}, Case{300, 90, 12}})
    {
        const auto bars = WS_UnderlayLook::handleBars(10, 20, c.w, c.h);
        ASSERT_EQ(bars.size(), c.bars) << c.w << "x" << c.h;
        for (const WS_Geometry::Rect &b : bars)
        {
            EXPECT_GE(b.x, 10);
            EXPECT_GE(b.y, 20);
            // The far edge is exclusive: with a width of 76, a bar may end at exactly 86.
            EXPECT_LE(b.x + b.width, 10 + c.w);
            EXPECT_LE(b.y + b.height, 20 + c.h);
            // Smaller and larger side are compared, so the check holds for horizontal and vertical
            // bars alike.
            EXPECT_EQ(std::min(b.width, b.height), 2);
            EXPECT_EQ(std::max(b.width, b.height), 15);
        }
    }
    // The top middle bar starts 7 before the middle.
    const auto bars = WS_UnderlayLook::handleBars(0, 0, 100, 100);
    // For a width of 100 the middle is 50, so the bar starts at 43 and covers pixels 43 to 57.
    // Searching for it keeps the test independent of the order of the bars.
    bool found = false;
    for (const WS_Geometry::Rect &b : bars)
        found = found || (b.x == 43 && b.y == 0 && b.width == 15);
    EXPECT_TRUE(found);
}

// The text colour is brightened twice, once while pressed.
TEST(WSUnderlayLook, TextColourBrightensUnlessPressed)
{
    WS_UnderlayLook look(nullptr);
    // The zero channel shows that brightening lifts even black, which plain scaling would not; the
    // 0.6 channel must stay within 1 after two rounds.
    look.setColor(UT_Color(UT_Color::RGB, 0.0f, 0.3f, 0.6f));
    const UT_Color once = WS_UnderlayLook::brighten(look.getColor());
    const UT_Color twice = WS_UnderlayLook::brighten(once);
    EXPECT_GT(once[0], 0.0f);
    EXPECT_LE(twice[2], 1.0f);
    EXPECT_FLOAT_EQ(look.getTextColor()[1], twice[1]);
    // Pressing drops one of the two rounds, so the text colour falls back to the value brightened
    // once.
    look.setPressed(true);
    EXPECT_FLOAT_EQ(look.getTextColor()[1], once[1]);
}

} // namespace
