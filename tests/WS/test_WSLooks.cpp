// The worksheet's theme colours and attribute sets, read from the theme of
// a running X server connection and again after a theme change.

#include "LO_AttrCache.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "WS_AttributesList.h"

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
