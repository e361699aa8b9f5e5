// Image file browsing with the tiff and png plug-ins: the extension menu
// and its filter, the image metadata added from the file, and the
// information panel's text and thumbnail frames.

#include "IS_TestSupport.h"
#include "PI_BuiltIns.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "SI_IB_MetadataModifier.h"
#include "SI_ImageEngineTestSupport.h"
#include "SI_ImageBrowserInfoPanel.h"
#include "SI_ImageExtList.h"
#include "SI_TestSupport.h"

#include <memory>
#include <string>

namespace {

// The fixture starts the tiff and png plug-ins on top of the widget fixture and gives the tests a
// directory, a panel and hand-made metadata. The tests follow a file's path: the extension list
// filters names, PI_FileMgr makes metadata for a file, SI_IB_MetadataModifier adds what the image
// itself tells, and the panel turns the result into text and thumbnail frames. The modifier must
// run before the panel shows the file, because the panel takes over the source the modifier left
// open. Text composing is static, so several cases check it without a panel.
class SIImageBrowsing : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The callback hands back what was printed during start-up through its argument and
        // success through its result. The && chain stops at the first step that fails, yet the
        // capture is still ended on that path, so no later capture finds one open. The menu test
        // expects tiff at entry 2 and png at 3, the order they are listed in here.
        engine.start([](std::string &out) {
            testing::internal::CaptureStdout();
            bool ok = PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                              PI_PluginMgr::IMAGEREADER,
                                          PI_PluginMgr::FileList()) &&
                      PI_BuiltIns::start() &&
                      PI_PluginMgr::get()->initialize(
                          {VONK_PLUGIN_DIR "/tiff.so", VONK_PLUGIN_DIR "/png.so"});
            out = testing::internal::GetCapturedStdout();
            return ok;
        });
        myDir = engine.dir();
    }
    void TearDown() override
    {
        // The panel goes first, while the engine and the widget fixture it was built under still
        // stand. gtest runs TearDown even after a fatal failure in SetUp, so engine.stop() can be
        // reached without engine.start().
        panel.reset();
        engine.stop();
        SI_WidgetFixture::TearDown();
    }
    // The fixture owns the panel: the reference holds until the next makePanel() or TearDown.
    SI_ImageBrowserInfoPanel &makePanel()
    {
        panel.reset(new SI_ImageBrowserInfoPanel);
        panel->buildContents();
        return *panel;
    }
    // Sets the sequence keys alone, so text composed from it has no image format to show unless a
    // test adds one.
    static std::unique_ptr<PI_Metadata> range(int start, int end, int incr)
    {
        std::unique_ptr<PI_Metadata> md(new PI_Metadata);
        md->setInt32("IMG_SEQ_STARTFRAME", start);
        md->setInt32("IMG_SEQ_ENDFRAME", end);
        md->setInt32("IMG_SEQ_INCR", incr);
        return md;
    }
    SI_ImageEngine engine;
    std::string myDir;
    std::unique_ptr<SI_ImageBrowserInfoPanel> panel;
};

} // namespace

TEST_F(SIImageBrowsing, ExtensionMenuAndFilter)
{
    SI_ImageExtList list;
    // Two fixed entries, then one for each of the two plug-ins; index 4 below is therefore the
    // first one past the end and gives null.
    ASSERT_EQ(list.getNumExtensions(), 4);
    EXPECT_STREQ(list.getLabel(0), "All Image Files");
    EXPECT_STREQ(list.getLabel(1), "All Files");
    EXPECT_STREQ(list.getLabel(2), "TIFF Files (*.tif, *.tiff )");
    EXPECT_STREQ(list.getExtensionPatterns(2), "*.tif, *.tiff");
    EXPECT_STREQ(list.getFormatName(2), "tiff");
    EXPECT_STREQ(list.getFormatName(3), "png");
    EXPECT_EQ(list.getLabel(4), nullptr);
    EXPECT_EQ(list.getExtensionPatterns(0), nullptr);
    EXPECT_EQ(list.getFormatName(1), nullptr);

    // A name without an extension passes entry 0 only if it looks like a frame number ("0042", not
    // "notes"), passes "All Files" either way, and does not pass a format's entry. "TIF" matches
    // "*.tif", so case does not count. Entry 9 does not exist and accepts nothing.
    struct Case
    {
        int entry;
        const char *name;
        const char *ext;
        bool accepted;
    } cases[] = {
        {0, "0042", nullptr, true},   {0, "notes", nullptr, false},
        {1, "0042", nullptr, true},   {1, "notes", nullptr, true},
        {0, "A.TIF", "TIF", true},    {2, "A.TIF", "TIF", true},
        {3, "A.TIF", "TIF", false},   {3, "b.png", "png", true},
        {0, "c.txt", "txt", false},   {2, "0042", nullptr, false},
        {9, "A.TIF", "TIF", false},   {0, "", nullptr, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.accepts(c.entry, c.name, c.ext), c.accepted)
            << c.entry << " " << c.name;
}

TEST_F(SIImageBrowsing, PanelText)
{
    // Depths between the named sizes go up: 12 bits read as Uint16. 0 and 33 lie outside the known
    // range and give UNKNOWN. The step is printed only when it is not 1, and equal ends make a
    // single frame.
    struct Case
    {
        int start, end, incr, bits;
        std::string rangeLine, depthLine;
    } cases[] = {
        {1, 100, 1, 12, "Frame Range: 1 to 100\n", "Depth: 3 channels of Uint16\n"},
        {1, 100, 2, 8, "Frame Range: 1 to 100 ( by 2 )\n", "Depth: 3 channels of Uint8\n"},
        {5, 5, 1, 0, "Single Frame\n", "Depth: 3 channels of UNKNOWN\n"},
        {1, 3, 1, 32, "Frame Range: 1 to 3\n", "Depth: 3 channels of Float\n"},
        {1, 3, 1, 33, "Frame Range: 1 to 3\n", "Depth: 3 channels of UNKNOWN\n"},
    };
    for (const Case &c : cases)
    {
        auto md = range(c.start, c.end, c.incr);
        md->setInt64("FILESIZE", 1234);
        md->setInt32("IMG_CHANNELS", 3);
        md->setInt32("IMG_BITDEPTH", c.bits);
        std::string text = SI_ImageBrowserInfoPanel::composeText("shot.$F4.tif", md.get()).buffer();
        EXPECT_EQ(text, "Filename: shot.$F4.tif\nBytes: 1234\n" + c.rangeLine +
                            "Unknown format or corrupt file\n" + c.depthLine)
            << c.start << ".." << c.end;
    }
    EXPECT_STREQ(SI_ImageBrowserInfoPanel::composeText("x", nullptr).buffer(),
                 "File Does Not Exist");
    EXPECT_STREQ(SI_ImageBrowserInfoPanel::composeText(nullptr, range(1, 2, 1).get()).buffer(),
                 "File Does Not Exist");
}

TEST_F(SIImageBrowsing, ThumbnailFrames)
{
    SI_ImageBrowserInfoPanel &p = makePanel();
    PI_FileMgr fm("filemanager");
    // Longer ranges give first, middle and last frame. The middle one must be a frame the step
    // reaches: 1 to 99 by 2 gives 49, which is 1 + 24 * 2. Two frames, or an end below the start,
    // leave just the first.
    struct Case
    {
        int start, end, incr;
        std::vector<int> frames;
    } cases[] = {
        {1, 100, 1, {1, 51, 100}},
        {1, 2, 1, {1}},
        {1, 100, 0, {1, 51, 100}},   // an increment of 0 counts as 1
        {10, 1, 1, {10}},            // an end below the start: no division
        {1, 99, 2, {1, 49, 99}},
    };
    for (const Case &c : cases)
    {
        auto md = range(c.start, c.end, c.incr);
        p.showFile("shot.$F4.tif", (myDir + "/shot.$F4.tif").c_str(), md.get(), &fm);
        EXPECT_EQ(p.getThumbnailFrames(), c.frames) << c.start << ".." << c.end << "/" << c.incr;
        EXPECT_TRUE(p.showsThumbnails());
    }
    // No metadata: "File Does Not Exist" and no thumbnails.
    p.showFile("gone.tif", (myDir + "/gone.tif").c_str(), nullptr, &fm);
    EXPECT_STREQ(p.getText(), "File Does Not Exist");
    // The last case left 1, 49 and 99 in this same panel, so an empty list shows that the old
    // frames were dropped.
    EXPECT_TRUE(p.getThumbnailFrames().empty());
    EXPECT_FALSE(p.showsThumbnails());
}

TEST_F(SIImageBrowsing, ModifierReadsTheImage)
{
    std::string file = myDir + "/A.TIF";
    ISwriteTiff(file, 8, 6, 3, 16, [](int, int, int) { return 0.5f; });
    PI_FileMgr fm("filemanager");
    SI_IB_MetadataModifier modifier;
    PI_Metadata *md = fm.getFileInfo(file.c_str());
    ASSERT_NE(md, nullptr);
    modifier.modifyMetadata(file.c_str(), md, &fm);
    char format[256] = "";
    EXPECT_TRUE(md->getImageFormat(format, int(sizeof(format))));
    EXPECT_STREQ(format, "tiff");
    int fw = 0, fh = 0, w = 0, h = 0, x = 0, y = 0;
    EXPECT_TRUE(fpiGetImageSize(md, &fw, &fh, &w, &h, &x, &y));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);

    // The panel shows it and reuses the modifier's source for one thumbnail.
    SI_ImageBrowserInfoPanel &p = makePanel();
    p.setMetadataModifier(&modifier);
    ASSERT_NE(modifier.getSource(), nullptr);
    p.showFile("A.TIF", file.c_str(), md, &fm);
    // Showing the file took the source away from the modifier, so it serves one thumbnail and is
    // not there for a second.
    EXPECT_EQ(modifier.getSource(), nullptr);
    std::string text = p.getText();
    EXPECT_NE(text.find("Format: tiff\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Size: 8 x 6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Single Frame\n"), std::string::npos) << text;
    EXPECT_EQ(p.getThumbnailFrames(), std::vector<int>{1});
    // The test owns what getFileInfo returns, here and for the junk file below.
    delete md;

    // A file no reader can open keeps the file manager's lines.
    std::string junk = myDir + "/junk.tif";
    FILE *f = fopen(junk.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("not an image", f);
    fclose(f);
    PI_Metadata *bad = fm.getFileInfo(junk.c_str());
    ASSERT_NE(bad, nullptr);
    // The same modifier is used again after its source was taken, this time on a file whose
    // extension says tiff but whose content does not.
    modifier.modifyMetadata(junk.c_str(), bad, &fm);
    text = SI_ImageBrowserInfoPanel::composeText("junk.tif", bad).buffer();
    EXPECT_NE(text.find("Unknown format or corrupt file\n"), std::string::npos) << text;
    delete bad;
}

// The pane breaks a line that is wider than it: at the last blank that
// fits, a word wider than the pane after its last character that fits; the
// lines that fit and the line breaks stay as they are.
TEST(SIImageBrowserInfoWrap, LinesWiderThanThePaneAreBroken)
{
    // Six pixels a character.
    auto measure = [](const std::string &s) { return int(s.size()) * 6; };
    // Widths come to 20, 10 and 16 characters. At 120 pixels "Unknown format or" (17) fits and
    // "corrupt" would make 25, so the break replaces the blank before it. At 96 the long name has
    // no blank, so it is cut after its 16th character and "e.tif" follows.
    struct Case
    {
        const char *text;
        int width;
        const char *shown;
    } cases[] = {
        {"Bytes: 13\n", 120, "Bytes: 13\n"},
        {"Unknown format or corrupt file\n", 120, "Unknown format or\ncorrupt file\n"},
        {"Unknown format or corrupt file\n", 60, "Unknown\nformat or\ncorrupt\nfile\n"},
        {"Filename: averyverylongname.tif\nSingle Frame\n", 96,
         "Filename:\naveryverylongnam\ne.tif\nSingle Frame\n"},
        {"", 60, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SI_ImageBrowserInfoPanel::wrapToWidth(c.text, c.width, measure), c.shown)
            << c.text << " at " << c.width;
}
