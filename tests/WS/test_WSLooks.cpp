// The worksheet's theme colours and attribute sets, read from the theme of
// a running X server connection and again after a theme change.

#include "LO_AttrCache.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "WS_AttributesList.h"
#include "WS_ImportExportLook.h"
#include "WS_InputText.h"
#include "WS_Looks.h"

namespace {

class WSLooks : public LO_Fixture
{
protected:
    void SetUp() override
    {
        LO_Fixture::SetUp();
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
        EXPECT_EQ(set->getFont(), LO_AttrCache::get()->getFont(LO_AttrCache::BASE_FONT));
    }
    EXPECT_EQ(list->getAttributes(5)->getBevelType(), 6);

    // A theme change is read without a restart.
    const UT_Color red(UT_Color::RGB, 1, 0, 0);
    const UT_Color teal(UT_Color::RGB, 0, 0.5f, 0.5f);
    ASSERT_TRUE(theme()->setColor("Worksheet Selected Color", red));
    ASSERT_TRUE(theme()->setColor("Worksheet Clone Foreground Color", teal));
    pump();
    EXPECT_TRUE(sameColor(list->getSelectedColor(), red));
    EXPECT_TRUE(sameColor(list->getCloneColor(), teal));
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
    for (int kind : {-1, 2, 4, 6})
        EXPECT_EQ(looks->getLook(kind), nullptr) << kind;
    auto *exportLook = dynamic_cast<WS_ImportExportLook *>(looks->getLook(WS_Looks::EXPORT_MARKER));
    auto *importLook = dynamic_cast<WS_ImportExportLook *>(looks->getLook(WS_Looks::IMPORT_MARKER));
    ASSERT_TRUE(exportLook && importLook);
    EXPECT_EQ(exportLook->getDirection(), WS_ImportExportLook::EXPORT);
    EXPECT_EQ(importLook->getDirection(), WS_ImportExportLook::IMPORT);
    EXPECT_EQ(exportLook->getAttributes(), WS_AttributesList::get()->getAttributes(2));
    LO_Look *stub = looks->getLook(WS_Looks::INPUT_STUB);
    ASSERT_NE(dynamic_cast<WS_InputText *>(stub), nullptr);
    EXPECT_EQ(looks->getLook(WS_Looks::INPUT_STUB), stub);
    EXPECT_EQ(looks->getLook(WS_Looks::EXPORT_MARKER), exportLook);
    // Every holder leaves it alone.
    EXPECT_TRUE(stub->hasKindFlag(LO_Look::KIND_SHARED));
    EXPECT_TRUE(exportLook->hasKindFlag(LO_Look::KIND_SHARED));
    WS_Looks::stop();
    EXPECT_EQ(WS_Looks::get(), nullptr);
}

} // namespace
