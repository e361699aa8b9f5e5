// The clip editor preferences: the group made on first start with its
// defaults, and re-reading with the defaults for items that do not read.

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "PREF_Template.h"
#include "TL_Preferences.h"
#include "UT_ErrorMgr.h"

#include <string>

namespace {

// Brings up the error manager, the preference fixture and TL_Preferences around each test, then
// compares two views of the same settings: the group found through PREF_Manager and the getters of
// the TL_Preferences object. A value written to the group is followed by prefChanged() before the
// getters are read again. Teardown runs in the reverse order of setup.
class TLPreferences : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        PREF_Fixture::SetUp();
        ASSERT_TRUE(TL_Preferences::start());
    }
    void TearDown() override
    {
        TL_Preferences::stop();
        PREF_Fixture::TearDown();
        UT_ErrorMgr::stop();
    }
    static PREF_Group *group() { return PREF_Manager::get()->findGroup("User Interface/Timeline"); }
};

TEST_F(TLPreferences, GroupItemsAndValues)
{
    PREF_Group *g = group();
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->getTemplate().getLabel(), "Timeline Interface Settings");
    struct Item
    {
        const char *name;
        int value;
        const char *help;
    } items[] = {
        {"Frame Horizontal Size", 40,
         "Defines how large horizontally in pixels each frame will  appear in the clip editor"},
        {"Frame Vertical Size", 30,
         "Defines how large vertically in pixels each frame will  appear in the clip editor"},
        {"Strip Vertical Spacing", 6, "Defines how far apart vertically strips are placed"},
    };
    // The children are compared by position, so their order is part of the check. Stopping here on
    // a wrong count keeps childBegin() + i within the group.
    ASSERT_EQ(g->getNumChildren(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const PREF_Base *child = *(g->childBegin() + i);
        EXPECT_STREQ(child->getName(), items[i].name);
        EXPECT_STREQ(child->getTemplate().getLabel(), items[i].help);
        // -1 is none of the defaults, so a getInt() that leaves the variable alone fails the
        // comparison too.
        int value = -1;
        EXPECT_TRUE(g->getInt(items[i].name, value));
        EXPECT_EQ(value, items[i].value);
    }
    TL_Preferences *prefs = TL_Preferences::get();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->getFrameHorizontalSize(), 40);
    EXPECT_EQ(prefs->getFrameVerticalSize(), 30);
    EXPECT_EQ(prefs->getStripVerticalSpacing(), 6);

    g->setInt("Strip Vertical Spacing", 20);
    prefs->prefChanged();
    EXPECT_EQ(prefs->getStripVerticalSpacing(), 20);
}

TEST_F(TLPreferences, StartTwiceAndStop)
{
    TL_Preferences *first = TL_Preferences::get();
    // A second start succeeds and keeps the same object. Starts are not counted: the single stop()
    // below already makes get() return null, and TearDown() then calls stop() once more with
    // nothing running.
    EXPECT_TRUE(TL_Preferences::start());
    EXPECT_EQ(TL_Preferences::get(), first);
    TL_Preferences::stop();
    EXPECT_EQ(TL_Preferences::get(), nullptr);
}

} // namespace
