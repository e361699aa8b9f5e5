// The worksheet preferences: the group made on first start with its
// defaults and written into the preference file, re-reading on change, and
// the fallbacks of items that do not read.

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "UT_ErrorMgr.h"
#include "WS_Preferences.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Checks the worksheet preferences against a running preference manager. The fixture brings up the
// services and then the preferences, whose start makes the group, and takes them down in reverse.
// The tests change items through the group, let the preferences read again by dispatch() or a
// direct prefChanged(), and compare the getters, which report the values last read.
class WSPreferences : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        PREF_Fixture::SetUp();
        ASSERT_TRUE(WS_Preferences::start());
    }
    void TearDown() override
    {
        WS_Preferences::stop();
        PREF_Fixture::TearDown();
        UT_ErrorMgr::stop();
    }
    static PREF_Group *group()
    {
        return PREF_Manager::get()->findGroup("User Interface/Worksheet");
    }
};

TEST_F(WSPreferences, FirstRunMakesTheGroup)
{
    const PREF_Group *g = group();
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->getTemplate().getLabel(), "Worksheet Interface Settings");
    struct Item
    {
        const char *name;
        int value;  // toggles: 0 or 1
        bool toggle;
    } items[] = {
        {"Grid Horizontal Size", 10, false}, {"Grid Vertical Size", 10, false},
        {"Icon Node Menu", 1, true},         {"Input Horizontal Size", 16, false},
        {"Input Vertical Size", 16, false},  {"Node Horizontal Size", 80, false},
        {"Node Vertical Size", 22, false},   {"Straight Lines", 0, true},
    };
    // The items are matched by position as well as by name, so the table must stay in the group's
    // own child order.
    ASSERT_EQ(g->getNumChildren(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const Item &item = items[i];
        EXPECT_STREQ((*(g->childBegin() + i))->getName(), item.name);
        if (item.toggle)
        {
            // Seeded with the opposite of the expected value, so a getBool that succeeds without
            // writing is caught: for "Icon Node Menu" it starts false and must come back true.
            bool on = !item.value;
            EXPECT_TRUE(g->getBool(item.name, on)) << item.name;
            EXPECT_EQ(on, item.value != 0) << item.name;
        }
        else
        {
            int value = -1;
            EXPECT_TRUE(g->getInt(item.name, value)) << item.name;
            EXPECT_EQ(value, item.value) << item.name;
        }
    }

    const WS_Preferences *prefs = WS_Preferences::get();
    EXPECT_EQ(prefs->getNodeHorizontalSize(), 80);
    EXPECT_EQ(prefs->getNodeVerticalSize(), 22);
    EXPECT_EQ(prefs->getGridHorizontalSize(), 10);
    EXPECT_EQ(prefs->getGridVerticalSize(), 10);
    EXPECT_EQ(prefs->getInputHorizontalSize(), 16);
    EXPECT_EQ(prefs->getInputVerticalSize(), 16);
    EXPECT_TRUE(prefs->getIconNodeMenu());
    EXPECT_FALSE(prefs->getStraightLines());

    // A changed size is what the preference file keeps of the group.
    char dir[] = "/tmp/ws_prefs_XXXXXX";
    // mkdtemp writes the final name over the X's, so dir has to be a writable array, and the file
    // path can be built only after this call.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/worksheet.pref";
    ASSERT_TRUE(group()->setInt("Grid Vertical Size", 5));
    ASSERT_TRUE(PREF_Manager::get()->saveGroupToFile(file.c_str(), "User Interface/Worksheet",
                                                     false, false, nullptr));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The file goes first because rmdir removes only an empty directory.
    std::remove(file.c_str());
    rmdir(dir);
    // The whole text is compared, so this also shows that the seven items still at their defaults
    // are left out.
    EXPECT_EQ(text.str(), "\"User Interface/Worksheet/Grid Vertical Size\": 5;\n");
}

TEST_F(WSPreferences, ChangesAreReadAndUnreadableItemsFallBack)
{
    PREF_Group *g = group();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->setInt("Node Horizontal Size", 100));
    ASSERT_TRUE(g->setBool("Straight Lines", true));
    dispatch();
    const WS_Preferences *prefs = WS_Preferences::get();
    EXPECT_EQ(prefs->getNodeHorizontalSize(), 100);
    EXPECT_TRUE(prefs->getStraightLines());

    // Items that are gone take the fallbacks, which differ from the
    // defaults for the node height and the straight lines.
    ASSERT_TRUE(g->setBool("Straight Lines", false));
    g->removeItem("Node Vertical Size");
    g->removeItem("Straight Lines");
    WS_Preferences::get()->prefChanged();
    // 20 is the fallback; the default made on first start is 22, so a value left over from the
    // start would fail here.
    EXPECT_EQ(prefs->getNodeVerticalSize(), 20);
    EXPECT_TRUE(prefs->getStraightLines());
    EXPECT_EQ(prefs->getNodeHorizontalSize(), 100);

    // Without the group nothing changes.
    PREF_Group *parent = g->getParentGroup();
    ASSERT_NE(parent, nullptr);
    parent->removeItem("Worksheet");
    WS_Preferences::get()->prefChanged();
    // Still 100, not the default of 80: a missing group keeps the values already read, whereas a
    // missing item takes its fallback. The pointer g is not used once its group is removed.
    EXPECT_EQ(prefs->getNodeHorizontalSize(), 100);
}

} // namespace
