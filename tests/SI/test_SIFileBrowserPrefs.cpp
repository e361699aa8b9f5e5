// The file browser's preferences over "User Interface/File Browser": the
// recent lists before and after the group is read, moves to the front,
// the cap of four, gaps, the setters' keys, and names that must come back
// byte for byte through a saved preference file.

#include "FRD_Reader.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OS_FileStream.h"
#include "PI_FileTestSupport.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "SI_FileBrowserPrefs.h"
#include "UT_CharString.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Counts the change notices of the group it listens to.
class Changes
{
public:
    Changes() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *) { ++count; return nullptr; }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int count = 0;

private:
    MSG_OwnedInterface<Changes> myInterface;
};

class SIFileBrowserPrefs : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_FileBrowserPrefs::start());
        prefs = SI_FileBrowserPrefs::get();
    }
    void TearDown() override
    {
        SI_FileBrowserPrefs::stop();
        PI_FileFixture::TearDown();
    }
    static PREF_Group *group()
    {
        return PREF_Manager::get()->findGroup("User Interface/File Browser");
    }
    static std::string value(const char *key)
    {
        UT_CharString text;
        if (!group()->getString(key, text))
            return "<none>";
        return text.buffer() ? text.buffer() : "";
    }
    static std::string orNull(const char *text) { return text ? text : "<null>"; }
    // The kind's list as the browser sees it, gaps shown as "<null>".
    std::vector<std::string> directories(int kind) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < SI_FileBrowserPrefs::theMaxRecent; ++i)
            out.push_back(orNull(prefs->getRecentDirectory(kind, i)));
        return out;
    }
    // Delivers the bloc's posted change notice.
    static void pump() { MSG_Queue::get()->dispatch(0); }

    SI_FileBrowserPrefs *prefs = nullptr;
};

} // namespace

// Before the first change both directory lists hold the file manager's
// start directory and the file list is empty; the group holds the fifteen
// keys with their defaults.
TEST_F(SIFileBrowserPrefs, BeforeTheFirstChange)
{
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    for (int kind : {0, 1, 7})
    {
        EXPECT_EQ(prefs->getNumRecentDirectories(kind), 1) << kind;
        EXPECT_EQ(orNull(prefs->getRecentDirectory(kind, 0)), cwd) << kind;
        EXPECT_EQ(prefs->getRecentDirectory(kind, 1), nullptr) << kind;
    }
    EXPECT_EQ(prefs->getNumRecentFiles(), 0);
    EXPECT_EQ(prefs->getRecentFile(0), nullptr);
    EXPECT_STREQ(prefs->getFileManager(), "filemanager");
    EXPECT_FALSE(prefs->getShowHidden());
    EXPECT_TRUE(prefs->getCompressFileList());

    PREF_Group *g = group();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getNumChildren(), 15);
    EXPECT_STREQ(g->getTemplate().getLabel(), "File Browser Preferences");
    EXPECT_EQ(g->getTemplate().getFlags(), 8);
    EXPECT_EQ(value("Last File Manager"), "filemanager");
    EXPECT_EQ(value("Last Image Directory 4"), "");
    bool on = false;
    EXPECT_TRUE(g->getBool("Compress File List", on));
    EXPECT_TRUE(on);
}

// Adding moves a name to the front without a duplicate, a fifth drops the
// oldest, and the keys get the list in one change; the image kind has its
// own list and keys.
TEST_F(SIFileBrowserPrefs, AddingRecentDirectories)
{
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // The start directory is written behind the first name added.
    prefs->addRecentDirectory(0, "/a");
    EXPECT_EQ(value("Last Directory 1"), "/a");
    EXPECT_EQ(value("Last Directory 2"), cwd);
    EXPECT_EQ(value("Last Directory 3"), "");
    pump();
    EXPECT_EQ(directories(0), (std::vector<std::string>{"/a", cwd, "<null>", "<null>"}));
    for (const char *d : {"/b", "/c", "/a"})
        prefs->addRecentDirectory(0, d);
    pump();
    EXPECT_EQ(directories(0), (std::vector<std::string>{"/a", "/c", "/b", cwd}));
    EXPECT_EQ(prefs->getNumRecentDirectories(0), 4);
    // Each addition is one change for the group's listeners.
    Changes changes;
    group()->addListener(changes.address());
    prefs->addRecentDirectory(0, "/d");
    pump();
    EXPECT_EQ(changes.count, 1);
    group()->removeListener(changes.address());
    prefs->addRecentDirectory(0, "/e");
    pump();
    EXPECT_EQ(directories(0), (std::vector<std::string>{"/e", "/d", "/a", "/c"}));
    EXPECT_EQ(value("Last Directory 4"), "/c");

    // The image list was read from the group at the first change, which
    // never held the start directory.
    prefs->addRecentDirectory(3, "/images");
    pump();
    EXPECT_EQ(value("Last Image Directory 1"), "/images");
    EXPECT_EQ(orNull(prefs->getRecentDirectory(1, 0)), "/images");
    EXPECT_EQ(prefs->getRecentDirectory(0, 0), std::string("/e"));

    // The empty string takes out every gap and stands first, unreported.
    prefs->addRecentDirectory(1, "");
    pump();
    EXPECT_EQ(directories(1), (std::vector<std::string>{"<null>", "/images", "<null>", "<null>"}));
    EXPECT_EQ(prefs->getNumRecentDirectories(1), 1);
    EXPECT_EQ(prefs->getRecentDirectory(1, -1), nullptr);

    prefs->addRecentFile("/p/one.vonk");
    prefs->addRecentFile("/p/two.vonk");
    pump();
    EXPECT_EQ(prefs->getNumRecentFiles(), 2);
    EXPECT_EQ(orNull(prefs->getRecentFile(0)), "/p/two.vonk");
    EXPECT_EQ(value("Last File 2"), "/p/one.vonk");
    EXPECT_EQ(prefs->getRecentFile(4), nullptr);
    EXPECT_EQ(prefs->getRecentFile(INT_MAX), nullptr);
}

// A group with only keys 1 and 3 set reads as two entries with a gap.
TEST_F(SIFileBrowserPrefs, GapsAndSetters)
{
    PREF_Group *g = group();
    g->beginBloc();
    g->setString("Last Directory 1", "/first");
    g->setString("Last Directory 3", "/third");
    g->setBool("Show Hidden", true);
    g->endBloc();
    pump();
    EXPECT_EQ(prefs->getNumRecentDirectories(0), 2);
    EXPECT_EQ(directories(0), (std::vector<std::string>{"/first", "<null>", "/third", "<null>"}));
    EXPECT_TRUE(prefs->getShowHidden());

    prefs->setFileManager("otherfm");
    prefs->setCompressFileList(false);
    prefs->setShowHidden(false);
    EXPECT_EQ(value("Last File Manager"), "otherfm");
    bool on = true;
    EXPECT_TRUE(g->getBool("Compress File List", on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(g->getBool("Show Hidden", on));
    EXPECT_FALSE(on);
    EXPECT_STREQ(prefs->getFileManager(), "otherfm");
    EXPECT_FALSE(prefs->getCompressFileList());
}

// Names with quotes, blanks, a backslash and UTF-8 bytes come back as they
// were after the group is saved to a preference file and read again.
TEST_F(SIFileBrowserPrefs, NamesSurviveAPreferenceFile)
{
    const std::string odd = "/shots/\"best\" take \\ caf\xc3\xa9 \xe6\x97\xa5";
    const std::string file = "/p/a;b {c}.vonk";
    prefs->addRecentDirectory(0, odd.c_str());
    prefs->addRecentFile(file.c_str());
    pump();
    std::string saved = path("browser.pref");
    ASSERT_TRUE(PREF_Manager::get()->saveGroupToFile(saved.c_str(), "User Interface/File Browser",
                                                     true, false, "File Browser"));

    SI_FileBrowserPrefs::stop();
    ASSERT_TRUE(SI_FileBrowserPrefs::start());
    prefs = SI_FileBrowserPrefs::get();
    EXPECT_EQ(prefs->getNumRecentFiles(), 0);
    OS_FileStream stream;
    ASSERT_TRUE(stream.open(saved.c_str(), OS_FileStream::READ));
    {
        PREF_Reader reader;
        ASSERT_TRUE(FRD_Reader::readSection(stream, nullptr, &reader, nullptr));
    }
    pump();
    EXPECT_TRUE(takeErrors().empty());
    EXPECT_EQ(orNull(prefs->getRecentDirectory(0, 0)), odd);
    EXPECT_EQ(orNull(prefs->getRecentFile(0)), file);
    EXPECT_EQ(prefs->getNumRecentDirectories(0), 2);
}
