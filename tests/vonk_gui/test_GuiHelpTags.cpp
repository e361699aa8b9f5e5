// The pop-up help of the whole application, started in the test's own
// process: every help key a built widget carries gives the text registered
// for it in the compiled-in help tables, or no tip at all; no tip is ever
// the key itself.

#include "VGShellFixture.h"

#include "MSG_Address.h"
#include "UI_Feel.h"
#include "UT_PopupHelpMgr.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace
{

class GuiHelpTags : public VGShellFixture
{
protected:
    // Key to the tips its feels show, over every feel the program has made
    // (each has an address of the counter that hands them out).
    static void collect(std::map<std::string, std::set<std::string>> &tips,
                        std::set<std::string> &silent, std::vector<std::string> &wrong)
    {
        std::set<const UI_Feel *> seen;
        for (uint32_t a = 1; a < theAddressBound; ++a)
        {
            const UI_Feel *feel = UI_Feel::castFromAddress(MSG_Address(a));
            if (!feel || !seen.insert(feel).second)
                continue;
            const char *key = feel->getHelpKey();
            if (!key)
                continue;
            const char *tip = feel->getHelpTag();
            if (!tip || !*tip)
                silent.insert(key);
            else
            {
                tips[key].insert(tip);
                const char *text = UT_PopupHelpMgr::get()->getPopupText(key);
                if (!text || std::strcmp(text, tip) != 0 || std::strcmp(tip, key) == 0)
                    wrong.push_back(key);
            }
        }
    }
    static const uint32_t theAddressBound = 400000;
};

} // namespace

TEST_F(GuiHelpTags, EveryKeyGivesItsTextOrNoTip)
{
    // A node in the worksheet, so that its tile carries its key too.
    startProgram("version 2.2 \"01-May-2002\";\n\ntransform1 = transform(  )\n{\n}\n");
    std::map<std::string, std::set<std::string>> tips;
    std::set<std::string> silent;
    std::vector<std::string> wrong;
    collect(tips, silent, wrong);
    EXPECT_TRUE(wrong.empty()) << "first wrong key: " << (wrong.empty() ? "" : wrong[0]);

    // A key with a tip shows the text of its table, never the key. Those the
    // first main window shows a new user:
    struct Case
    {
        const char *key;
        const char *start;
    } cases[] = {
        {"worksheet.scrollinfinite", "<Left> box select\n"},
        {"worksheet.node", "<Left> to select/move/connect\n"},
        {"nodemenu.addnode", "<Left> Click Here to Add Nodes"},
        {"nodemenu.importfootage", "<Left> Click Here to Import Footage"},
        {"slider", "<Left> change value\n"},
        {"viewer_zoom", "<Left> Select viewer zoom factor"},
        {"dock.delete", "<Left> deletes pane"},
        {"stop", "Stop the current cook"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(tips.count(c.key), 1u);
        ASSERT_EQ(tips[c.key].size(), 1u);
        EXPECT_EQ(tips[c.key].begin()->rfind(c.start, 0), 0u) << *tips[c.key].begin();
    }
    // The viewer's own key has a help page but no popup text: no tip
    // follows the pointer over the image.
    EXPECT_EQ(silent.count("main"), 1u);
    EXPECT_EQ(tips.count("main"), 0u);
    // Every key set is one or the other, and a key without a tip has no
    // text now either (no widget was built before its table was known).
    for (const auto &entry : tips)
        EXPECT_EQ(silent.count(entry.first), 0u) << entry.first;
    for (const std::string &key : silent)
    {
        const char *text = UT_PopupHelpMgr::get()->getPopupText(key.c_str());
        EXPECT_TRUE(!text || !*text) << key << ": " << text;
    }
    EXPECT_GT(tips.size(), 15u);
}
