// The worksheet's pop-up help as the help manager finds it.

#include "UT_PopupHelpMgr.h"
#include "WS_HelpTags.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(WSHelpTags, TableIsRegistered)
{
    EXPECT_FALSE(WS_HelpTags::registerHelp());  // no manager yet
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(WS_HelpTags::registerHelp());
    const UT_PopupHelpMgr *mgr = UT_PopupHelpMgr::get();
    EXPECT_STREQ(mgr->getPopupText("worksheet.input"),
                 "<Left> to connect input\n<Space> insert node menu");
    EXPECT_STREQ(mgr->getPopupText("worksheet.group.edit"), "<Left> Group Edit Menu");
    const char *canvas = mgr->getPopupText("worksheet.scrollinfinite");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(std::string(canvas).find("<Left><Ctrl> create underlay\n"), 52u);

    // Eighteen distinct tags, each found with its own text.
    std::set<std::string> keys;
    int rows = 0;
    for (const UT_PopupHelpEntry *e = WS_HelpTags::getTable(); e->key; ++e, ++rows)
    {
        keys.insert(e->key);
        EXPECT_STREQ(mgr->getPopupText(e->key), e->text) << e->key;
    }
    EXPECT_EQ(rows, 18);
    EXPECT_EQ(keys.size(), 18u);
    UT_PopupHelpMgr::stop();
}
