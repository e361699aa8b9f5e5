/*
 * Checks how PREF_Manager writes preference groups as text, to a stream and to a file on disk. The
 * fixture builds a User Interface tree, changes most of its values and makes a temporary
 * directory. saved() returns the text of one group, and readBack() runs a text through the parser
 * with an EntryLog as receiver, so tests can compare both the exact characters and what a reader
 * gets from them. The expected text of the whole tree is in small.pref, which has to be kept in
 * step with the values set in SetUp().
 */
#include "FRD_Grammar.h"
#include "FRD_PrefReader.h"
#include "FRD_VonkScanner.h"
#include "OS_Stream.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Binary mode keeps the comparison exact to the byte. A file that can't be opened gives an empty
// string, so a missing data file shows up as a mismatch and not as an error of its own.
std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void
writeFile(const std::string &path, const std::string &text)
{
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the caller goes on. Earlier contents are replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// Lets a test notice stray files that a save leaves next to its target. A directory that can't be
// opened counts as 0.
int
countEntries(const std::string &dir)
{
    int n = 0;
    DIR *d = opendir(dir.c_str());
    while (dirent *e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            ++n;
    if (d)
        closedir(d);
    return n;
}

// Records what the text-format reader hands to a preference reader.
class EntryLog : public FRD_PrefReader
{
public:
    void beginGroup(const char *name) override { myLog.push_back(std::string("{ ") + name); }
    void endGroup() override { myLog.push_back("}"); }
    // Null and empty texts are logged alike, as "[]".
    void setString(const char *name, const char *text) override
    { myLog.push_back(std::string(name) + " = [" + (text ? text : "") + "]"); }
    // The log line carries the type, so a test sees whether the parser took a value as a number or
    // as text: 16 gives "int 16", while on gives "[on]".
    void setInt(const char *name, int value) override
    { myLog.push_back(std::string(name) + " = int " + std::to_string(value)); }
    // std::to_string prints six decimals, so 2.5 is logged as "2.500000".
    void setFloat(const char *name, float value) override
    { myLog.push_back(std::string(name) + " = float " + std::to_string(value)); }

    std::vector<std::string> myLog;
};

// Reads a preference text with the text-format reader; false when it
// reported errors.
bool
readBack(const std::string &text, EntryLog &log)
{
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    scanner.setSectionMarker("%% Preferences\n");
    scanner.setPrefReader(&log);
    log.setScanner(&scanner);
    int code = FRDparse(scanner);
    // The log outlives the scanner, which is local here, so the link must be cut before the
    // scanner is destroyed.
    log.setScanner(nullptr);
    UT_ErrorMgr::get()->popErrorList();
    // A reported error counts as failure even if the parser itself returns 0.
    return code == 0 && errors.getNumErrors() == 0;
}

std::string
saved(const char *path, bool onlyUserSet, bool relative, int indent = 0)
{
    UT_StrStream out;
    // EXPECT and not ASSERT, because ASSERT macros can't be used in a function that returns a
    // value. After a failure the text is still returned.
    EXPECT_TRUE(PREF_Manager::get()->saveGroup(path, onlyUserSet, relative, indent, out));
    // The stream's string is null when nothing was written.
    return out.getString() ? out.getString() : "";
}

// User Interface
//   Worksheet: Grid Horizontal Size (10), Icon Node Menu (on),
//              Straight Lines (off), Icon File, Comment ("x")
//   Timeline: Frame Horizontal Size (float 1), Time Display ("frames")
//   Paths: Temporary Directory (path), Outside Image Color (colour)
class Save : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        PREF_Fixture::SetUp();
        PREF_Template::List ws = {
            PREFintTemplate("Grid Horizontal Size", 10),
            PREFboolTemplate("Icon Node Menu", true),
            PREFboolTemplate("Straight Lines", false),
            PREFstringTemplate("Icon File", "icons/a.png"),
            PREFstringTemplate("Comment", "x"),
        };
        PREF_Template::List tl = {
            PREFfloatTemplate("Frame Horizontal Size", 1.0f),
            PREFstringTemplate("Time Display", "frames"),
        };
        PREF_Template::List paths = {
            PREFstringTemplate("Temporary Directory", "filemanager|/tmp", PREF_Template::PATH),
            PREFstringTemplate("Outside Image Color", "RGB 0.0 0.0 0.0", PREF_Template::COLOR),
        };
        PREF_Template::List ui = {
            PREFgroupTemplate("Worksheet", ws),
            PREFgroupTemplate("Timeline", tl),
            PREFgroupTemplate("Paths", paths),
        };
        PREF_Manager::get()->addRootGroup(PREFgroupTemplate("User Interface", ui));
        ui_ = PREF_Manager::get()->findGroup("User Interface");
        ASSERT_NE(ui_, nullptr);

        // Each value set from here on differs from its default. Icon Node Menu and Outside Image
        // Color keep theirs and are therefore absent from the saved text, even when onlyUserSet is
        // false.
        ui_->setInt("User Interface/Worksheet/Grid Horizontal Size", 16);
        ui_->setBool("User Interface/Worksheet/Straight Lines", true);
        ui_->setString("User Interface/Worksheet/Icon File", "my icons/a.png");
        ui_->setString("User Interface/Worksheet/Comment", "");
        ui_->setFloat("User Interface/Timeline/Frame Horizontal Size", 2.5f);
        ui_->setString("User Interface/Timeline/Time Display", "timecode");
        // Saved as one text with the manager in front: "filemanager|/var/tmp".
        ui_->setPathWithManager("User Interface/Paths/Temporary Directory", "/var/tmp",
                                "filemanager");

        // mkdtemp() overwrites the X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char dir[] = "/tmp/pref_save_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        tmpDir = dir;
    }

    void TearDown() override
    {
        std::string cmd = "rm -rf '" + tmpDir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        PREF_Fixture::TearDown();
    }

    PREF_Group *ui_ = nullptr;
    std::string tmpDir;
};

} // namespace

TEST_F(Save, WrittenFormMatchesFixture)
{
    EXPECT_EQ(saved("User Interface", false, false),
              readFile(VONK_TEST_DATA_DIR "/small.pref"));

    // One or two saved children: entries with paths through the group; the
    // base decides where the paths start.
    EXPECT_EQ(saved("User Interface/Timeline", false, false),
              "\"User Interface/Timeline/Frame Horizontal Size\": 2.5;\n"
              "\"User Interface/Timeline/Time Display\": timecode;\n");
    // An indent of 1 puts two spaces before each entry, and relative drops the group's own path
    // from the names.
    EXPECT_EQ(saved("User Interface/Timeline", false, true, 1),
              "  \"Frame Horizontal Size\": 2.5;\n"
              "  \"Time Display\": timecode;\n");
    // Three or more: a block whose head carries the full path when relative.
    EXPECT_EQ(saved("User Interface/Worksheet", false, true),
              "\"User Interface/Worksheet\"\n"
              "{\n"
              "  \"Grid Horizontal Size\": 16;\n"
              "  \"Straight Lines\": on;\n"
              "  \"Icon File\": \"my icons/a.png\";\n"
              "  \"Comment\": \"\";\n"
              "}\n");

    // With onlyUserSet, values not set since clearUserSet drop out; with
    // two groups left to write the root makes no block.
    PREF_Manager::get()->findGroup("User Interface/Worksheet")->clearUserSet();
    // Paths now has two values to save, still below the three that make a block, so both are
    // written as entries with full paths.
    ui_->setColor("User Interface/Paths/Outside Image Color",
                  UT_Color(UT_Color::RGB, 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(saved("User Interface", true, false),
              "\"User Interface/Timeline/Frame Horizontal Size\": 2.5;\n"
              "\"User Interface/Timeline/Time Display\": timecode;\n"
              "\"User Interface/Paths/Temporary Directory\": \"filemanager|/var/tmp\";\n"
              "\"User Interface/Paths/Outside Image Color\": "
              "\"RGB 1.00000000 0.50000000 0.00000000\";\n");

    UT_StrStream out;
    // An unknown group fails before anything is written, so the stream stays untouched.
    EXPECT_FALSE(PREF_Manager::get()->saveGroup("No Such Group", false, false, 0, out));
    EXPECT_EQ(out.getString(), nullptr);
}

TEST_F(Save, TextsCannotEndAnEntry)
{
    // Names and values from outside go through the file form's quoting, so
    // that a quote, a semicolon or a line break stays inside its entry.
    PREF_Group *odd = PREF_Manager::get()->createGroup("Odd");
    ASSERT_NE(odd, nullptr);
    odd->addItem(PREFintTemplate("a\"b", 0));
    odd->addItem(PREFstringTemplate("text", ""));
    odd->addItem(PREFfloatTemplate("num", 0.0f));
    // The item was made as an integer but now holds text, and it is saved as a quoted text.
    // Without the quoting, the semicolon would end the entry and "x" would read as a second one.
    odd->setString("a\"b", "1; \"x\": 2");
    odd->setString("text", "line\nbreak\\");
    // A number given as text to a float item is saved without quotes, so the reader gets a float
    // and not a string.
    odd->setString("num", "-1.5e+06");
    EXPECT_EQ(saved("Odd", false, true),
              "\"Odd\"\n"
              "{\n"
              "  \"a\\\"b\": \"1; \\\"x\\\": 2\";\n"
              "  \"text\": \"line\\nbreak\\\\\";\n"
              "  \"num\": -1.5e+06;\n"
              "}\n");

    // The reader gets back exactly the texts that were written.
    EntryLog log;
    ASSERT_TRUE(readBack(saved("Odd", false, true), log));
    std::vector<std::string> expected = {
        "{ Odd",
        "a\"b = [1; \"x\": 2]",
        "text = [line\nbreak\\]",
        "num = float -1500000.000000",
        "}",
    };
    EXPECT_EQ(log.myLog, expected);
}

TEST_F(Save, FileIsReplacedOnlyWhenWrittenWhole)
{
    PREF_Manager *mgr = PREF_Manager::get();
    std::string target = tmpDir + "/Defaults.pref";
    writeFile(target, "old contents\n");
    // An uncommon mode, so that a replaced file with merely default permissions would be noticed
    // below.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    // Failures leave the old file as it was and no new file behind.
    EXPECT_FALSE(mgr->saveGroupToFile(target.c_str(), "No Such Group", false, false, nullptr));
    EXPECT_FALSE(mgr->saveGroupToFile((tmpDir + "/missing/Defaults.pref").c_str(),
                                      "User Interface", false, false, nullptr));
    // A directory in the target's place is a third way to fail, besides an unknown group and a
    // missing parent directory.
    std::string dirTarget = tmpDir + "/adir";
    ASSERT_EQ(mkdir(dirTarget.c_str(), 0755), 0);
    EXPECT_FALSE(mgr->saveGroupToFile(dirTarget.c_str(), "User Interface", false, false,
                                      nullptr));
    EXPECT_EQ(readFile(target), "old contents\n");
    // The two entries are Defaults.pref and adir; a leftover temporary file would make three.
    EXPECT_EQ(countEntries(tmpDir), 2);

    // Success replaces the file, keeping its mode.
    EXPECT_TRUE(mgr->saveGroupToFile(target.c_str(), "User Interface", false, false, nullptr));
    EXPECT_EQ(readFile(target), readFile(VONK_TEST_DATA_DIR "/small.pref"));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask removes the file type bits from st_mode and leaves the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(countEntries(tmpDir), 2);

    // A whole preference file: the header ends with the version statement
    // and an empty line, then the entries; it reads back without errors.
    EXPECT_TRUE(mgr->saveGroupToFile(target.c_str(), "User Interface", true, false,
                                     "User Interface Preferences for Vonk"));
    std::string text = readFile(target);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("// User Interface Preferences for Vonk 2.2 01-May-2002", 0), 0u);
    // onlyUserSet is true this time, yet the entries equal small.pref, because all seven saved
    // values were set in SetUp() and none has been cleared.
    std::string body = "version 2.2 \"01-May-2002\";\n\n" +
                       readFile(VONK_TEST_DATA_DIR "/small.pref");
    // Guards the subtraction below, which is unsigned and would wrap if the file were shorter than
    // the expected body. The header lines between the first line and the version statement are not
    // compared.
    ASSERT_GE(text.size(), body.size());
    EXPECT_EQ(text.substr(text.size() - body.size()), body);
    EntryLog log;
    EXPECT_TRUE(readBack(text, log));
    // Worksheet has four saved values and arrives as a nested group. Timeline has two and Paths
    // one, so they arrive as single entries whose names still contain the slash; splitting such
    // names is left to the receiver.
    std::vector<std::string> expected = {
        "{ User Interface",
        "{ Worksheet",
        "Grid Horizontal Size = int 16",
        "Straight Lines = [on]",
        "Icon File = [my icons/a.png]",
        "Comment = []",
        "}",
        "Timeline/Frame Horizontal Size = float 2.500000",
        "Timeline/Time Display = [timecode]",
        "Paths/Temporary Directory = [filemanager|/var/tmp]",
        "}",
    };
    EXPECT_EQ(log.myLog, expected);
}
