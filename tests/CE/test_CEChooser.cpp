// The curve file chooser's pieces: the file types for loading and saving,
// the extension test, the names read from the file under the pointer, and
// the info panel's rows, which pointing at the same file again keeps.

#include "CE_BuiltIns.h"
#include "CE_CurveBrowserExtList.h"
#include "CE_CurveBrowserInfoPanel.h"
#include "CE_CurveBrowserMM.h"
#include "CE_CurveBrowserMenu.h"
#include "CE_TestSupport.h"
#include "COPUI_Environment.h"
#include "PI_FileMgr.h"
#include "PI_Metadata.h"
#include "UI_ScrollFinite.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Every test runs with the built-in plug-ins started on top of the draw fixture, and writes its
// curve files into the fixture's directory myDir. The tests then follow one path: a file's curve
// names are read into a CE_CurveBrowserMM, and the info panel turns those names into menu rows.
class CEChooser : public CE_DrawFixture
{
protected:
    void SetUp() override
    {
        CE_DrawFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be checked here before the built-ins are started.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CE_BuiltIns::start());
    }
    void TearDown() override
    {
        // Tear-down runs in the reverse order of set-up. Google Test calls it even after a fatal
        // failure in SetUp, so stop() can be reached without a successful start().
        CE_BuiltIns::stop();
        CE_DrawFixture::TearDown();
    }
    std::string curveFile(const char *name, const std::string &lines)
    {
        const std::string path = myDir + "/" + name;
        // The header comes first because the text is meant to be read back as a curve file. The
        // temporary stream closes at the end of this statement, so the file is complete before its
        // path is returned.
        std::ofstream(path, std::ios::binary) << CE_BuiltIns::getHeader() << lines;
        return path;
    }
};

TEST_F(CEChooser, FileTypesForLoadingAndSaving)
{
    CE_CurveBrowserExtList load(CE_CurveBrowserExtList::LOAD);
    ASSERT_EQ(load.getNumExtensions(), 3);
    EXPECT_STREQ(load.getLabel(0), "All Curve Files");
    EXPECT_STREQ(load.getLabel(1), "All Files");
    EXPECT_STREQ(load.getLabel(2), "Vonk Curve Files(*.vkc, *.vonkcurve )");
    EXPECT_EQ(load.getExtensionPatterns(0), nullptr);
    EXPECT_EQ(load.getFormatName(1), nullptr);
    EXPECT_STREQ(load.getExtensionPatterns(2), "*.vkc, *.vonkcurve");
    EXPECT_STREQ(load.getFormatName(2), "vonkcurve");
    // Index 3 is one past the last entry and yields null.
    EXPECT_EQ(load.getLabel(3), nullptr);

    CE_CurveBrowserExtList save(CE_CurveBrowserExtList::SAVE);
    ASSERT_EQ(save.getNumExtensions(), 1);
    EXPECT_STREQ(save.getLabel(0), "Vonk Curve Files(*.vkc, *.vonkcurve )");
    EXPECT_STREQ(save.getFormatName(0), "vonkcurve");

    struct Case
    {
        // The extension argument decides, not the name: "A.VKC" with a null extension is refused
        // by entry 0. Letter case is ignored, so "VKC" and "VonkCurve" both match.
        int entry;
        const char *extension;
        bool load, save;
    } cases[] = {
        {0, "VKC", true, true},        {0, "vonkcurve", true, true}, {0, "txt", false, false},
        {0, nullptr, false, false},    {1, "txt", true, false},      {1, nullptr, true, false},
        {2, "VonkCurve", true, false}, {2, "tif", false, false},     {5, "vkc", false, false},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(load.accepts(c.entry, "A.VKC", c.extension), c.load)
            << c.entry << " " << (c.extension ? c.extension : "-");
        // The save list has only entry 0, so cases with entry 1, 2 or 5 are refused here whatever
        // their extension.
        EXPECT_EQ(save.accepts(c.entry, "A.VKC", c.extension), c.save)
            << c.entry << " " << (c.extension ? c.extension : "-");
    }
}

TEST_F(CEChooser, RowsForTheCurvesOfTheFileUnderThePointer)
{
    const std::string first = curveFile("shot.vkc", "size: { 1 };\nblur: { 2 };\n");
    const std::string second = curveFile("other.vonkcurve", "gain: 3;\n");
    const std::string junk = myDir + "/junk.vkc";
    std::ofstream(junk) << "not a curve file at all";

    CE_CurveBrowserMM names({"plate1.size", "plate1.blur"});
    PI_FileMgr manager("filemanager");
    PI_Metadata browser;
    names.modifyMetadata(first.c_str(), &browser, &manager);
    EXPECT_EQ(names.getFileNames(), (std::vector<std::string>{"size", "blur"}));
    names.modifyMetadata(junk.c_str(), &browser, &manager);
    // Each call replaces the names of the call before: "size" and "blur" are gone once the junk
    // file has been read.
    EXPECT_TRUE(names.getFileNames().empty());
    names.modifyMetadata(nullptr, &browser, &manager);
    EXPECT_TRUE(names.getFileNames().empty());

    CE_CurveBrowserInfoPanel panel;
    panel.setMetadataModifier(&names);
    panel.buildContents();
    // The names are read before the panel shows the file, because the panel builds its menus from
    // what the modifier holds.
    names.modifyMetadata(first.c_str(), &browser, &manager);
    panel.showFile("shot.vkc", first.c_str(), &browser, &manager);
    // Rows follow the two names given to the modifier's constructor, not the file: the second file
    // has one curve and still gets two rows.
    ASSERT_EQ(panel.getNumRows(), 2);
    // A label and a menu per row, a separator between the rows.
    EXPECT_EQ(panel.getContents()->getNumChildren(), 5);
    CE_CurveBrowserMenu *menu = panel.getMenu("plate1.blur");
    ASSERT_NE(menu, nullptr);
    // Four items are "None", an item without a label, and the file's two curves. A curve's value
    // is its index among the file's names, so item 3 has the value "1".
    ASSERT_EQ(menu->getNumItems(), 4);
    EXPECT_STREQ(menu->getItemLabel(0), "None");
    EXPECT_EQ(menu->getItemLabel(1), nullptr);
    EXPECT_STREQ(menu->getItemLabel(3), "blur");
    EXPECT_STREQ(menu->getItemValue(3), "1");
    // A row starts at "None" even when the file has a curve of the same name.
    EXPECT_STREQ(panel.getChoice("plate1.blur"), "None");
    menu->setInt(3);
    EXPECT_STREQ(panel.getChoice("plate1.blur"), "blur");
    // An unknown row gives null, which keeps it apart from a row set to "None".
    EXPECT_EQ(panel.getChoice("plate1.gain"), nullptr);

    // The same file again keeps the rows and the choice.
    panel.showFile("shot.vkc", first.c_str(), &browser, &manager);
    // Comparing the pointers shows that the menu was kept, not rebuilt with an equal choice. The
    // old pointer is not used again once another file is shown.
    EXPECT_EQ(panel.getMenu("plate1.blur"), menu);
    EXPECT_STREQ(panel.getChoice("plate1.blur"), "blur");

    // Another file makes new rows over its own curves.
    names.modifyMetadata(second.c_str(), &browser, &manager);
    panel.showFile("other.vonkcurve", second.c_str(), &browser, &manager);
    ASSERT_EQ(panel.getNumRows(), 2);
    EXPECT_STREQ(panel.getChoice("plate1.blur"), "None");
    ASSERT_EQ(panel.getMenu("plate1.size")->getNumItems(), 3);
    EXPECT_STREQ(panel.getMenu("plate1.size")->getItemLabel(2), "gain");

    // A file no plug-in can read leaves only "None".
    names.modifyMetadata(junk.c_str(), &browser, &manager);
    panel.showFile("junk.vkc", junk.c_str(), &browser, &manager);
    // The item without a label stays too, so the count is 2 plus the number of curves, here none.
    EXPECT_EQ(panel.getMenu("plate1.size")->getNumItems(), 2);
}

} // namespace
