/*
 * Checks the lookup of help texts and documents by key, from static tables and from entries added
 * at run time. Tables are indexed in the order they are registered, and the first entry for a key
 * answers both lookups. The second test uses the shared manager, which exists between start() and
 * stop().
 */
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

namespace {

const UT_PopupHelpEntry theFirst[] = {
    {"pass_thru", "ops/pass", "Passes its input through"},
    {"worksheet.underlay.textedit", "", "Underlay text"},
    {nullptr, nullptr, nullptr},
};
const UT_PopupHelpEntry theSecond[] = {
    {"pass_thru", "other", "Second table's text"},
    {"blur", nullptr, "Blurs\nthe image"},
    {nullptr, nullptr, nullptr},
};
// The null key ends a table, so this one has no entries although its other two fields are set.
const UT_PopupHelpEntry theEmpty[] = {{nullptr, "x", "y"}};

TEST(PopupHelp, FirstRegisteredEntryWins)
{
    UT_PopupHelpMgr mgr;
    mgr.addHelpTable(theFirst);
    mgr.addHelpTable(theSecond);
    mgr.addHelpTable(theEmpty);
    mgr.addHelpTable(nullptr);
    EXPECT_STREQ(mgr.getPopupText("pass_thru"), "Passes its input through");
    EXPECT_STREQ(mgr.getHelpDocument("pass_thru"), "ops/pass");
    EXPECT_EQ(mgr.find("pass_thru"), &theFirst[0]);      // indexed, not copied
    EXPECT_STREQ(mgr.getPopupText("blur"), "Blurs\nthe image");
    EXPECT_EQ(mgr.getHelpDocument("blur"), nullptr);
    EXPECT_EQ(mgr.getPopupText("nothing"), nullptr);
    EXPECT_EQ(mgr.getPopupText(nullptr), nullptr);
    EXPECT_EQ(mgr.getHelpDocument(nullptr), nullptr);

    // A plug-in's entry under a known key is made but not found.
    const UT_PopupHelpEntry *added = mgr.addHelp("pass_thru", "doc", "plug-in text");
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->text, "plug-in text");
    EXPECT_STREQ(mgr.getPopupText("pass_thru"), "Passes its input through");
    EXPECT_EQ(mgr.addHelp(nullptr, "d", "t"), nullptr);
}

TEST(PopupHelp, AddedEntriesHoldCopies)
{
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    UT_PopupHelpMgr *mgr = UT_PopupHelpMgr::get();
    ASSERT_NE(mgr, nullptr);
    char key[] = "plugin.gain", text[] = "Gain";
    const UT_PopupHelpEntry *entry = mgr->addHelp(key, nullptr, text);
    // Changing the caller's buffers after the call shows that the entry keeps its own copies: a
    // stored pointer would now read "Xlugin.gain" and "Xain".
    key[0] = 'X';
    text[0] = 'X';
    EXPECT_EQ(mgr->find("plugin.gain"), entry);
    EXPECT_STREQ(mgr->getPopupText("plugin.gain"), "Gain");
    EXPECT_EQ(mgr->getHelpDocument("plugin.gain"), nullptr);
    mgr->addHelpTable(theFirst);        // a table after an entry: entry stays
    // The entry belongs to the manager, so it is not used after this.
    UT_PopupHelpMgr::stop();
    EXPECT_EQ(UT_PopupHelpMgr::get(), nullptr);
}

} // namespace
