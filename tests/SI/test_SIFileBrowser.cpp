// The file browser over the built-in file manager on a temporary
// directory: listing, typed and picked directories, the double-click
// detector on the test clock, the automatic extension, confirming and
// cancelling, reading the result value and sequence compression.

#include "SI_FileBrowserTestSupport.h"

#include "PI_Metadata.h"
#include "RE_Event.h"
#include "SI_FileBrowser.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_Chooser.h"
#include "SI_Label.h"
#include "SI_PromptUser.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Value.h"
#include "si_FBExt_DynMenuList.h"
#include "si_FB_ChooserQuery.h"
#include "si_FB_DefaultInfoPanel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>
strings(const std::vector<UT_CharString> &names)
{
    std::vector<std::string> out;
    for (const UT_CharString &n : names)
        out.emplace_back(n.buffer() ? n.buffer() : "");
    return out;
}

std::string
text(const UI_Value &value)
{
    const char *t = value.getString();
    return t ? t : "";
}

class SIFileBrowser : public SI_FileBrowserFixture
{
protected:
    void TearDown() override
    {
        browser.reset();
        SI_FileBrowserFixture::TearDown();
    }
    // A general browser with OK and Cancel over the result value, opened
    // on the temporary directory.
    SI_FileBrowser &make(SI_FB_ExtensionList *extensions = nullptr, bool autoExtension = false,
                         int mask = SI_DialogWindow::OK | SI_DialogWindow::CANCEL)
    {
        browser.reset(new SI_FileBrowser(nullptr, extensions, nullptr, nullptr, true, nullptr, 0,
                                         nullptr, autoExtension, true, mask, 0, true, false));
        browser->setOpen(true);
        settle();
        type(browser->getDirectoryValue(), dir().c_str());
        return *browser;
    }
    void confirm()
    {
        UI_Action yes(UI_Action::CONFIRM_YES);
        browser->handleMessage(&yes);
        settle();
    }
    std::unique_ptr<SI_FileBrowser> browser;
};

} // namespace

TEST_F(SIFileBrowser, DefaultsAndMinimumSize)
{
    SI_FileBrowser &b = make();
    EXPECT_STREQ(b.getTitle(), "Choose File:");
    ASSERT_NE(b.getExtensionMenu(), nullptr);
    EXPECT_EQ(b.getExtensionMenu()->getNumItems(), 1);
    EXPECT_STREQ(b.getExtensionMenu()->getItemLabel(0), "All Files");
    EXPECT_STREQ(b.getFileManagerName(), "filemanager");
    int w = 0, h = 0;
    b.getNaturalSize(w, h);
    EXPECT_GE(w, 600);
    EXPECT_GE(h, 475);
    EXPECT_EQ(buttonLabels(b), (std::vector<std::string>{"OK", "Cancel"}));

    // The two lists and the panel side by side in the shares 0.35, 0.35
    // and 0.3 of the width the split bars leave.
    SI_Chooser *dirs = b.getDirectoryList();
    SI_Chooser *files = b.getFileList();
    UI_Feel *panelFeel = b.getInfoPanel();
    ASSERT_TRUE(dirs && files && panelFeel);
    int total = dirs->getRawPlacedWidth() + files->getRawPlacedWidth() +
                panelFeel->getRawPlacedWidth();
    EXPECT_GT(total, 500);
    EXPECT_NEAR(dirs->getRawPlacedWidth(), total * 0.35, 3);
    EXPECT_NEAR(files->getRawPlacedWidth(), total * 0.35, 3);
    EXPECT_NEAR(panelFeel->getRawPlacedWidth(), total * 0.3, 3);
    EXPECT_GE(files->getRawPlacedX(), dirs->getRawPlacedX() + dirs->getRawPlacedWidth());
    EXPECT_GE(panelFeel->getRawPlacedX(), files->getRawPlacedX() + files->getRawPlacedWidth());

    // The default panel shows an existing file's lines.
    touch("a.txt");
    type(b.getFileValue(), "a.txt");
    auto *panel = dynamic_cast<si_FB_DefaultInfoPanel *>(b.getInfoPanel());
    ASSERT_NE(panel, nullptr);
    std::string shown = panel->getText();
    EXPECT_NE(shown.find("Filename: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("File size: "), std::string::npos) << shown;
    EXPECT_EQ(b.getFullPath(), path("a.txt"));
}

TEST_F(SIFileBrowser, ListsWithAndWithoutHiddenFiles)
{
    touch("b.txt");
    touch("a.txt");
    touch(".secret");
    makeDir("sub");
    makeDir(".cache");
    SI_FileBrowser &b = make();
    EXPECT_EQ(strings(b.getDirectories()), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(strings(b.getFiles()), (std::vector<std::string>{"a.txt", "b.txt"}));
    b.getShowHiddenValue().setInt(1);
    b.getShowHiddenValue().changed(nullptr, 1);
    settle();
    EXPECT_EQ(strings(b.getDirectories()), (std::vector<std::string>{"..", ".cache", "sub"}));
    EXPECT_EQ(strings(b.getFiles()), (std::vector<std::string>{".secret", "a.txt", "b.txt"}));

    type(b.getDirectoryValue(), "/");
    for (const std::string &d : strings(b.getDirectories()))
        EXPECT_NE(d, "..");

    // A directory that cannot be listed gives empty lists; the text stays.
    std::string missing = path("nowhere");
    type(b.getDirectoryValue(), missing.c_str());
    EXPECT_TRUE(b.getDirectories().empty());
    EXPECT_TRUE(b.getFiles().empty());
    EXPECT_EQ(text(b.getDirectoryValue()), missing);
}

TEST_F(SIFileBrowser, TypedDirectoriesAreCleanedAndListedOnce)
{
    makeDir("sub");
    touch("sub/f");
    SI_FileBrowser &b = make();
    struct Case
    {
        std::string typed, shown;
    } cases[] = {
        {dir() + "/sub/", dir() + "/sub"},
        {dir() + "//sub", dir() + "/sub"},
        {dir() + "/", dir()},
    };
    for (const Case &c : cases)
    {
        type(b.getDirectoryValue(), c.typed.c_str());
        EXPECT_EQ(text(b.getDirectoryValue()), c.shown) << c.typed;
        EXPECT_EQ(b.getLastListed(), c.shown) << c.typed;
    }
    // Empty restores the last listed directory; the same text lists nothing.
    type(b.getDirectoryValue(), "");
    EXPECT_EQ(text(b.getDirectoryValue()), dir());
    int listings = b.getListingCount();
    type(b.getDirectoryValue(), dir().c_str());
    EXPECT_EQ(b.getListingCount(), listings);

    // Picking a directory in the list goes into it; ".." comes back.
    type(b.getDirectoryPickValue(), "sub");
    EXPECT_EQ(text(b.getDirectoryValue()), dir() + "/sub");
    EXPECT_EQ(strings(b.getFiles()), (std::vector<std::string>{"f"}));
    type(b.getDirectoryPickValue(), "..");
    EXPECT_EQ(text(b.getDirectoryValue()), dir());
    // The parent button goes up one.
    b.getParentValue().setInt(1);
    b.getParentValue().changed(nullptr, 1);
    settle();
    EXPECT_EQ(text(b.getDirectoryValue()), dir().substr(0, dir().rfind('/')));
}

// Clicks on a folder's row: one selects it and stays in the folder; a
// second on the same row within the double-click time goes in, once, though
// the folder holds one of the same name; a second after the time, or on
// another row, only selects. Two releases that reach the list before the
// first is taken count the same.
TEST_F(SIFileBrowser, OneClickSelectsAFolderADoubleClickEntersIt)
{
    makeDir("shots");
    makeDir("shots/shots");
    makeDir("other");
    SI_FileBrowser &b = make();
    si_FB_ChooserQuery *rows = b.getDirectoryQuery();
    ASSERT_NE(rows, nullptr);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 0, 0, 0, 0);
    auto rowOf = [&](const char *name) {
        std::vector<std::string> names = strings(b.getDirectories());
        auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : int(at - names.begin());
    };
    auto click = [&](const char *name, bool settled) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        rows->setCurrentItem(0, row);
        rows->itemReleased(0, release);
        if (settled)
            settle();
    };

    click("shots", true);
    EXPECT_EQ(text(b.getDirectoryValue()), dir());
    EXPECT_EQ(rows->getCurrent(), rowOf("shots"));
    // Too late for a double click, then another row: still here.
    advance(1.0f);
    click("shots", true);
    click("other", true);
    EXPECT_EQ(text(b.getDirectoryValue()), dir());
    advance(1.0f);
    // A quick double click, both releases taken together.
    click("shots", false);
    click("shots", false);
    settle();
    EXPECT_EQ(text(b.getDirectoryValue()), dir() + "/shots");
    // The double click ended: one more click in the folder shown selects.
    click("shots", true);
    EXPECT_EQ(text(b.getDirectoryValue()), dir() + "/shots");
    click("shots", true);
    EXPECT_EQ(text(b.getDirectoryValue()), dir() + "/shots/shots");
}

TEST_F(SIFileBrowser, DoubleClickConfirms)
{
    touch("a.txt");
    touch("b.txt");
    UI_Value result(UT_Value::STRING);
    SI_FileBrowser &b = make();
    b.setResultValue(&result);
    type(b.getDirectoryValue(), dir().c_str());
    SI_AnswerRecorder notified;
    b.setNotifyAddress(notified.address());

    // Two different names do not confirm; the same name twice does.
    type(b.getFileValue(), "a.txt");
    type(b.getFileValue(), "b.txt");
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(notified.myAnswers.empty());
    // The timer runs out between two clicks: no confirmation.
    advance(1.0f);
    type(b.getFileValue(), "b.txt");
    EXPECT_TRUE(b.isOpen());
    type(b.getFileValue(), "b.txt");
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(text(result), path("b.txt"));
    ASSERT_EQ(notified.myAnswers.size(), 1u);
    EXPECT_EQ(notified.myAnswers[0].type, UI_Action::CONFIRM_YES);

    // A third change after a double click starts a new detection.
    b.setOpen(true);
    settle();
    type(b.getFileValue(), "b.txt");
    EXPECT_TRUE(b.isOpen());
    b.setResultValue(nullptr);
}

TEST_F(SIFileBrowser, DoubleClickAppliesWithApplyMask)
{
    touch("a.txt");
    SI_FileBrowser &b = make(nullptr, false, SI_DialogWindow::CANCEL | SI_DialogWindow::APPLY);
    // The apply action is the derived browser's: it reaches the dialog's
    // base handling and leaves the dialog open.
    type(b.getFileValue(), "a.txt");
    type(b.getFileValue(), "a.txt");
    EXPECT_TRUE(b.isOpen());
}

TEST_F(SIFileBrowser, AutoExtension)
{
    struct Case
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"shot", "shot.vonk"},
        {"shot.cvonk", "shot.cvonk"},
        {"shot.tif", "shot.tif.vonk"},
        {"shot.vonk", "shot.vonk"},
    };
    SI_FileBrowser &b =
        make(new SI_TestExtList(std::vector<SI_TestExtList::Entry>{
                 {"Vonk Files (*.vonk, *.cvonk )", "*.vonk, *.cvonk"}}),
             true);
    for (const Case &c : cases)
    {
        type(b.getFileValue(), c.typed);
        EXPECT_EQ(text(b.getFileValue()), c.shown) << c.typed;
        EXPECT_EQ(b.getFullPath(), path(c.shown)) << c.typed;
        advance(1.0f);
    }
    // Nothing is appended with the default list.
    browser.reset();
    SI_FileBrowser &plain = make(nullptr, true);
    type(plain.getFileValue(), "shot");
    EXPECT_EQ(text(plain.getFileValue()), "shot");
}

TEST_F(SIFileBrowser, ConfirmWithOneFieldAndEmptyFields)
{
    UI_Value result(UT_Value::STRING);
    SI_FileBrowser &b = make();
    b.setResultValue(&result);
    type(b.getDirectoryValue(), dir().c_str());

    // Only a directory.
    b.getFileValue().setString("");
    confirm();
    EXPECT_EQ(text(result), dir());
    EXPECT_FALSE(b.isOpen());

    // Only a file text: written as it is.
    b.setOpen(true);
    settle();
    b.getDirectoryValue().setString("");
    b.getFileValue().setString("loose.txt");
    confirm();
    EXPECT_EQ(text(result), "loose.txt");

    // Both empty: the line, the dialog stays open, the result untouched.
    b.setOpen(true);
    settle();
    b.getDirectoryValue().setString("");
    b.getFileValue().setString("");
    testing::internal::CaptureStdout();
    confirm();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Empty directory and file fields\n");
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(text(result), "loose.txt");
    b.setResultValue(nullptr);
}

TEST_F(SIFileBrowser, ResultValueIsResolved)
{
    makeDir("shots");
    touch("shots/a.tif");
    // An empty directory stands for "the start directory": any, not empty.
    // A relative text that names nothing takes it with the whole text as
    // the file name, and the walk up ends.
    struct Case
    {
        std::string result, directory, file;
    } cases[] = {
        {path("shots"), path("shots"), ""},
        {path("shots/a.tif"), path("shots"), "a.tif"},
        {path("shots/missing/deeper/x.tif"), path("shots"), ""},
        {"no_such_dir/x", "", "no_such_dir/x"},
    };
    for (const Case &c : cases)
    {
        UI_Value result(c.result.c_str());
        SI_FileBrowser b(nullptr, nullptr, nullptr, &result, true, nullptr, 0, nullptr, false,
                         true, 3, 0, false, false);
        if (c.directory.empty())
            EXPECT_FALSE(text(b.getDirectoryValue()).empty()) << c.result;
        else
            EXPECT_EQ(text(b.getDirectoryValue()), c.directory) << c.result;
        EXPECT_EQ(text(b.getFileValue()), c.file) << c.result;
        b.setResultValue(nullptr);
    }
}

TEST_F(SIFileBrowser, CancelRestoresAndConfirmRemembers)
{
    makeDir("sub");
    touch("sub/f.txt");
    UI_Value result(UT_Value::STRING);
    SI_FileBrowser &b = make();
    b.setResultValue(&result);
    type(b.getDirectoryValue(), dir().c_str());
    b.setOpen(false);
    b.setOpen(true);
    settle();
    type(b.getDirectoryValue(), path("sub").c_str());
    UI_Action cancel(UI_Action::CONFIRM_CANCEL);
    b.handleMessage(&cancel);
    settle();
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(text(b.getDirectoryValue()), dir());
    EXPECT_TRUE(result.getString() == nullptr || text(result).empty());

    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    b.setOpen(true);
    settle();
    type(b.getDirectoryValue(), path("sub").c_str());
    b.getFileValue().setString("f.txt");
    confirm();
    EXPECT_EQ(text(result), path("sub/f.txt"));
    ASSERT_GT(prefs->getNumRecentDirectories(0), 0);
    EXPECT_STREQ(prefs->getRecentDirectory(0, 0), path("sub").c_str());
    EXPECT_STREQ(prefs->getRecentFile(0), path("sub/f.txt").c_str());
    EXPECT_STREQ(prefs->getFileManager(), "filemanager");

    // "$HOME" itself is not stored among the recent directories.
    setenv("HOME", dir().c_str(), 1);
    b.setOpen(true);
    settle();
    b.getDirectoryValue().setString("$HOME");
    b.getFileValue().setString("x");
    confirm();
    EXPECT_STREQ(prefs->getRecentDirectory(0, 0), path("sub").c_str());
    b.setResultValue(nullptr);
}

// A whole path typed into the file field (absolute, or starting with a
// variable or the home directory that expands to one) is the path as it is;
// any other name is looked for in the directory shown.
TEST_F(SIFileBrowser, TypedWholePathsAreTakenAsTheyAre)
{
    makeDir("elsewhere");
    touch("elsewhere/c.tif");
    setenv("HOME", path("elsewhere").c_str(), 1);
    UI_Value result(UT_Value::STRING);
    SI_FileBrowser &b = make();
    b.setResultValue(&result);
    type(b.getDirectoryValue(), dir().c_str());
    struct Case
    {
        std::string typed, full;
    } cases[] = {
        {path("elsewhere/c.tif"), path("elsewhere/c.tif")},
        {"$HOME/c.tif", "$HOME/c.tif"},
        {"~/c.tif", "~/c.tif"},
        {"c.tif", path("c.tif")},
        // A variable that names no directory is a name here.
        {"$F4.tif", path("$F4.tif")},
    };
    for (const Case &c : cases)
    {
        type(b.getFileValue(), c.typed.c_str());
        EXPECT_EQ(b.getFullPath(), c.full) << c.typed;
        advance(1.0f);
    }
    EXPECT_TRUE(SI_FileBrowser::isWholePath("~/c.tif"));
    EXPECT_FALSE(SI_FileBrowser::isWholePath("$F4.tif"));
    // Confirmed, the result is the path as typed, not joined to the
    // directory.
    b.getFileValue().setString(path("elsewhere/c.tif").c_str());
    confirm();
    EXPECT_EQ(text(result), path("elsewhere/c.tif"));
    b.setResultValue(nullptr);
}

TEST_F(SIFileBrowser, CompressedSequence)
{
    for (int i = 1; i <= 100; i++)
    {
        char name[32];
        snprintf(name, sizeof(name), "shot.%04d.tif", i);
        touch(name);
    }
    touch("notes.txt");
    SI_FileBrowser &b = make();
    b.getCompressValue().setInt(1);
    b.getCompressValue().changed(nullptr, 1);
    settle();
    ASSERT_TRUE(b.getSequencesFound());
    si_FB_ChooserQuery *query = b.getFileQuery();
    ASSERT_NE(query, nullptr);
    std::vector<std::string> rows;
    for (int r = 0; r < query->getNumRows(); r++)
        rows.emplace_back(query->getItemLabel(0, r));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "shot.$F4.tif"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "shot.0001.tif"), rows.end());

    // Picking it holds a copy of the sequence's metadata.
    int listings = b.getListingCount();
    type(b.getFileValue(), "shot.$F4.tif");
    PI_Metadata *md = b.getMetadata();
    ASSERT_NE(md, nullptr);
    EXPECT_TRUE(md->hasKey("IMG_SEQ_STARTFRAME"));

    // Toggling compress off shows the single frames without a new listing.
    b.getCompressValue().setInt(0);
    b.getCompressValue().changed(nullptr, 1);
    settle();
    EXPECT_EQ(query->getNumRows(), 101);
    EXPECT_EQ(b.getListingCount(), listings);
}

// A browser that lists no sequences shows numbered files one by one, with
// the compress toggle on, and picking one picks that file.
TEST_F(SIFileBrowser, SequencesNotListed)
{
    for (const char *name : {"b1.vonk", "b2.vonk", "s0.vonk", "s1.vonk", "s2.vonk"})
        touch(name);
    SI_FileBrowser &b = make();
    b.setSequencesListed(false);
    b.getCompressValue().setInt(1);
    b.getCompressValue().changed(nullptr, 1);
    settle();
    EXPECT_FALSE(b.getSequencesListed());
    EXPECT_FALSE(b.getSequencesFound());
    si_FB_ChooserQuery *query = b.getFileQuery();
    ASSERT_NE(query, nullptr);
    std::vector<std::string> rows;
    for (int r = 0; r < query->getNumRows(); r++)
        rows.emplace_back(query->getItemLabel(0, r));
    EXPECT_EQ(rows, (std::vector<std::string>{"b1.vonk", "b2.vonk", "s0.vonk", "s1.vonk",
                                               "s2.vonk"}));
    type(b.getFileValue(), "b2.vonk");
    EXPECT_EQ(b.getFullPath(), path("b2.vonk"));

    // Listed again, the same files group.
    b.setSequencesListed(true);
    b.rescan(true);
    settle();
    EXPECT_TRUE(b.getSequencesFound());
}

TEST_F(SIFileBrowser, NewDirectoryThroughThePrompt)
{
    SI_FileBrowser &b = make();
    b.getNewDirectoryValue().setInt(1);
    b.getNewDirectoryValue().changed(nullptr, 1);
    settle();
    SI_PromptUser *prompt = b.getPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_STREQ(prompt->getTitle(), "New Directory Name?");
    EXPECT_STREQ(prompt->getMessageLabel()->getText(), "Enter the name of the new directory:");
    EXPECT_TRUE(prompt->isOpen());
    ASSERT_NE(prompt->getField(), nullptr);
    prompt->getField()->setText("made/deeper");
    ASSERT_TRUE(press(findButton(*prompt, "OK")));
    settle();
    EXPECT_TRUE(std::filesystem::is_directory(path("made/deeper")));
    EXPECT_EQ(strings(b.getDirectories()), (std::vector<std::string>{"..", "made"}));
}

// A last file manager the menu does not offer: no file manager, nothing
// listed, and confirming both fields fails on the join until one is set.
TEST_F(SIFileBrowser, WithoutAFileManagerTheJoinFails)
{
    touch("a.txt");
    SI_FileBrowserPrefs::get()->setFileManager("nosuchmanager");
    UI_Value result(UT_Value::STRING);
    browser.reset(new SI_FileBrowser(nullptr, nullptr, nullptr, &result, true, nullptr, 0,
                                     nullptr, false, true, 3, 0, true, false));
    SI_FileBrowser &b = *browser;
    EXPECT_EQ(b.getFileManagerName(), nullptr);
    b.setOpen(true);
    settle();
    type(b.getDirectoryValue(), dir().c_str());
    EXPECT_TRUE(b.getFiles().empty());
    b.getFileValue().setString("a.txt");
    testing::internal::CaptureStdout();
    confirm();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't concatenate dir and file values\n");
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(text(result).empty());

    b.setFileManager("filemanager");
    settle();
    EXPECT_STREQ(b.getFileManagerName(), "filemanager");
    EXPECT_EQ(strings(b.getFiles()), (std::vector<std::string>{"a.txt"}));
    confirm();
    EXPECT_EQ(text(result), path("a.txt"));
    b.setResultValue(nullptr);
}
