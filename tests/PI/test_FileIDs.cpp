// File ids: the default order, sequence search and variable expansion.

#include "OS_File.h"
#include "PI_FileID.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <random>

namespace
{
// Tests the host functions that group numbered files into sequences, expand variables in names,
// resolve the home directory and sort file names. The helpers wrap the C-style calls and return
// plain strings, which the tests compare with tables of expected results. The environment, the
// project name and the preferences are shared by the whole process, so the steps that set them
// must run before the checks that read them.
class PIFileIDs : public PI_FileFixture
{
};

// "name" for a single file, "pattern start end incr" for a sequence.
std::vector<std::string>
search(const std::vector<std::string> &names)
{
    PI_FileIDList *files = fpiCreateFileIDList();
    for (const std::string &name : names)
        fpiAddFileIDToList(files, name.c_str());
    PI_FileIDSeqList *sequences = fpiCreateFileIDSeqList();
    EXPECT_EQ(fpiDefaultSeqSearch(sequences, files), 1);
    std::vector<std::string> out;
    for (int i = 0; i < fpiGetFileIDSeqListSize(sequences); ++i)
    {
        std::string text = fpiGetFileIDFromSeqList(sequences, i);
        // Null metadata marks a single file, which keeps only its name. For a sequence the range
        // is appended, so three numbered files become "img.$F4.tif 1 3 1".
        if (PI_Metadata *md = fpiGetMetadataFromSeqList(sequences, i))
        {
            int start, end, incr;
            EXPECT_TRUE(fpiGetImageRangeStart(md, &start));
            EXPECT_TRUE(fpiGetImageRangeEnd(md, &end));
            EXPECT_TRUE(fpiGetImageRangeIncr(md, &incr));
            text += " " + std::to_string(start) + " " + std::to_string(end) + " " +
                    std::to_string(incr);
        }
        out.push_back(text);
    }
    fpiDeleteFileIDSeqList(sequences);
    fpiDeleteFileIDList(files);
    return out;
}

std::string
frameExpand(const char *text, float time, int size = 256)
{
    // The buffer starts full of 'x', so the end of the returned string must come from a terminator
    // that the expansion wrote.
    std::vector<char> buffer(size_t(size), 'x');
    EXPECT_EQ(fpiDefaultFrameVarExpand(text, buffer.data(), size, time), 1);
    return buffer.data();
}

std::string
globalExpand(const char *text, int size = 1024)
{
    std::vector<char> buffer(size_t(size), 'x');
    fpiDefaultGlobalVarExpand(text, buffer.data(), size);
    return buffer.data();
}

int
reverseOrder(const char *a, const char *b)
{
    return strcmp(b, a);
}

// No order at all: a plug-in's comparison may answer anything.
int
noOrder(const char *, const char *)
{
    return -1;
}
} // namespace

TEST_F(PIFileIDs, SequenceSearch)
{
    typedef std::vector<std::string> Names;
    // Digits that differ between names become the frame variable: 0001 gives $F4, while 9 and 10
    // give a plain $F. Digits that agree stay as text, as in shot$F_v01.tif. Names whose other
    // text differs, such as x1y and x2z, stay single files.
    struct Case
    {
        Names files;
        // Start and end are the lowest and highest frame. Frames 1, 2, 5 give the increment 3, the
        // step from 2 to 5. For 3, 6, 1, 4 the sorted steps are 2, 1, 2, yet 3 is expected, which
        // matches the steps 3 to 6 and 1 to 4 in the order listed.
        Names found;
    } cases[] = {
        {{"img.0001.tif", "img.0002.tif", "img.0003.tif", "readme"}, {"img.$F4.tif 1 3 1", "readme"}},
        {{"a.1.tif", "a.2.tif", "a.5.tif"}, {"a.$F.tif 1 5 3"}},
        {{"a_1.tif", "a_2.tif"}, {"a_$F.tif 1 2 1"}},
        {{"frame001x", "frame002x"}, {"frame${F3}x 1 2 1"}},
        {{"shot2_v01.tif", "shot3_v01.tif"}, {"shot$F_v01.tif 2 3 1"}},
        {{"img.9.tif", "img.10.tif"}, {"img.$F.tif 9 10 1"}},
        {{"a.3.tif", "a.6.tif", "a.1.tif", "a.4.tif"}, {"a.$F.tif 1 6 3"}},
        {{"only.tif"}, {"only.tif"}},
        {{"a.1.tif", "b.tif", "c.1.exr", "c.2.exr", "c.3.tif"}, {"a.1.tif", "b.tif", "c.$F.exr 1 2 1", "c.3.tif"}},
        {{"x1y", "x2z"}, {"x1y", "x2z"}},
        // Runs too long for a frame number are no frame numbers.
        {{"h99999999999.tif", "h99999999998.tif"}, {"h99999999999.tif", "h99999999998.tif"}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(c.files), c.found) << (c.files.empty() ? "" : c.files[0]);
    EXPECT_EQ(fpiDefaultSeqSearch(nullptr, nullptr), 0);
}

TEST_F(PIFileIDs, FrameAndGlobalExpansion)
{
    // Halves round up: 2.5 gives 3 and -0.5 gives 0. A letter right after $F is taken into the
    // variable and lost, so "$Fx" gives "7" while "${F4}x" gives "0007x"; an underscore ends the
    // variable. Other names stay, though "${NAME}s" loses its braces.
    struct Frame
    {
        const char *text;
        float time;
        const char *result;
    } frames[] = {{"$F4", 7.0f, "0007"},       {"${F4}", 7.0f, "0007"}, {"${F4}x", 7.0f, "0007x"},
                  {"$Fx", 7.0f, "7"},          {"$NAME", 7.0f, "$NAME"}, {"img.$F.tif", 2.5f, "img.3.tif"},
                  {"$F", -0.5f, "0"},          {"a$", 1.0f, "a$"},        {"${NAME}s", 1.0f, "$NAMEs"},
                  {"f$F2_$F3", 12.0f, "f12_012"}};
    for (const Frame &f : frames)
        EXPECT_EQ(frameExpand(f.text, f.time), f.result) << f.text;
    EXPECT_EQ(frameExpand("img.$F4.tif", 7.0f, 6), "img.0");
    char buffer[4] = "abc";
    // With a size of 1 there is no room for text: the call returns 0 and leaves the buffer alone,
    // without even writing a terminator.
    EXPECT_EQ(fpiDefaultFrameVarExpand("x", buffer, 1, 0.0f), 0);
    EXPECT_STREQ(buffer, "abc");

    setenv("PI_TEST_A", "1", 1);
    setenv("PITESTHOME", "/home/someone", 1);
    unsetenv("PI_UNSET_X");
    PI_PluginMgr::get()->setProjectName("proj");
    // The same name is 1 in the environment and "global" in the project's preferences. The
    // expected "globalb" shows that the preference wins while a project name is set.
    PREF_Manager::get()->createValue("proj/Globals/PI_TEST_A")->setString("global");
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    // What names nothing known comes back as it was: an unset variable, a lone "$", "$1" and the
    // frame variable $F4. A "~" inside or at the end of a name is plain text, and so is one before
    // an unknown user.
    struct Global
    {
        const char *text;
        std::string result;
    } globals[] = {{"$PITESTHOME/x", "/home/someone/x"},
                   {"$PITESTHOME_x", "/home/someone_x"},
                   {"${PITESTHOME}x", "/home/someonex"},
                   {"$PI_UNSET_X", "$PI_UNSET_X"},
                   {"${PI_TEST_A}b", "globalb"},
                   {"a/b$", "a/b$"},
                   {"$1", "$1"},
                   {"img.$F4.tif", "img.$F4.tif"},
                   {"~nosuchuser_pi/x", "~nosuchuser_pi/x"},
                   {"shot.tif~", "shot.tif~"},
                   {"a~b", "a~b"}};
    for (const Global &g : globals)
        EXPECT_EQ(globalExpand(g.text), g.result) << g.text;
    EXPECT_EQ(globalExpand("$PITESTHOME/x", 6), "/home");
    EXPECT_TRUE(takeErrors().empty());

    // Without a project name every variable reports it, and the
    // environment still answers.
    PI_PluginMgr::get()->setProjectName("");
    EXPECT_EQ(globalExpand("${PI_TEST_A}b"), "1b");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Current Project Name is unavailable"});
    unsetenv("PI_TEST_A");
    unsetenv("PITESTHOME");
}

// One rule for the home everywhere: "~" and the per-user directory are
// HOME when it is set and not empty, else the user database's entry. (The
// autosaves, under "~/.vonk/autosave", once went to the database's home
// while the preferences followed HOME.)
TEST_F(PIFileIDs, HomeFollowsHomeVariable)
{
    UT_CharString login, database;
    ASSERT_TRUE(OSgetUserName(login));
    ASSERT_TRUE(OSgetHomeDirectory(login.buffer(), database));
    // The value is copied because setenv and unsetenv may invalidate the string getenv returned.
    // After the loop the pointer only tells whether HOME was set at all.
    const char *saved = getenv("HOME");
    const std::string before = saved ? saved : "";
    const std::string elsewhere = dir() + "/elsewhere";
    struct Case
    {
        const char *name;
        bool set;
        std::string value, home;
    };
    const Case cases[] = {
        {"set", true, elsewhere, elsewhere},
        {"empty", true, "", database.buffer()},
        {"unset", false, "", database.buffer()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.set)
            setenv("HOME", c.value.c_str(), 1);
        else
            unsetenv("HOME");
        UT_CharString home;
        ASSERT_TRUE(OSgetUserHome(home));
        EXPECT_STREQ(home.buffer(), c.home.c_str());
        EXPECT_EQ(globalExpand("~/.vonk/autosave"), c.home + "/.vonk/autosave");
        // "~login" names that user's entry whatever HOME says.
        EXPECT_EQ(globalExpand(("~" + std::string(login.buffer()) + "/x").c_str()),
                  std::string(database.buffer()) + "/x");
        UT_CharString user;
        // Asked for only while HOME lies in the test's own directory, so the other cases request
        // no directory in the user's real home.
        if (c.home == elsewhere)
        {
            ASSERT_TRUE(OSgetUserDirectory(user, "Preferences"));
            EXPECT_EQ(std::string(user.buffer()), elsewhere + "/.vonk/2.2/Preferences");
        }
    }
    if (saved)
        setenv("HOME", before.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PIFileIDs, DefaultOrderIsStrictAndNatural)
{
    std::vector<std::string> names = {"img.10.tif", "img.9.tif", "IMG.9.tif", "img.09.tif",
                                      "img.9.exr",  "a9b.tif",   "a10.tif",   "a9c.tif",
                                      "readme",     "b",         "B",         "a.1",
                                      "a.01",       "a1",        "",          "x.y.z"};
    // Irreflexive, asymmetric and transitive over every pair and triple.
    for (const std::string &a : names)
    {
        EXPECT_FALSE(PIfileIDLess(a.c_str(), a.c_str())) << a;
        for (const std::string &b : names)
        {
            if (PIfileIDLess(a.c_str(), b.c_str()))
            {
                EXPECT_FALSE(PIfileIDLess(b.c_str(), a.c_str())) << a << " " << b;
            }
            for (const std::string &c : names)
                if (PIfileIDLess(a.c_str(), b.c_str()) && PIfileIDLess(b.c_str(), c.c_str()))
                {
                    EXPECT_TRUE(PIfileIDLess(a.c_str(), c.c_str())) << a << " " << b << " " << c;
                }
        }
    }
    // Runs of digits compare by value, so 9 comes before 10. The other pairs settle near ties: "B"
    // before "b", 09 before 9, and exr before tif when the numbers are equal.
    struct Pair
    {
        const char *a, *b;
    } before[] = {{"img.9.tif", "img.10.tif"}, {"a9b.tif", "a10.tif"}, {"img.9.exr", "img.9.tif"},
                  {"B", "b"},                  {"img.09.tif", "img.9.tif"}, {"a.1", "a1"}};
    for (const Pair &p : before)
        EXPECT_TRUE(PIfileIDLess(p.a, p.b)) << p.a << " before " << p.b;

    // The host functions sort in that order; a plug-in's order may be no
    // order at all and the sort still ends with every name.
    PI_FileIDList *list = fpiCreateFileIDList();
    // The fixed seed draws the same numbers in each run. Names may repeat and repeats are kept, so
    // the list below holds 16 + 40 - 1 = 55 names.
    std::mt19937 random(7);
    std::vector<std::string> shuffled = names;
    for (int i = 0; i < 40; ++i)
        shuffled.push_back("f" + std::to_string(random() % 100) + ".tif");
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const std::string &name : shuffled)
        fpiAddFileIDToList(list, name.c_str());
    int size = fpiGetFileIDListSize(list);
    EXPECT_EQ(size, int(shuffled.size()) - 1); // "" is not added
    fpiSortFileIDList(list, nullptr);
    // The check is that no name belongs before its predecessor. Asking for a strict "less" between
    // neighbours would fail on repeated names.
    for (int i = 1; i < size; ++i)
        EXPECT_FALSE(PIfileIDLess(fpiGetFileIDFromList(list, i), fpiGetFileIDFromList(list, i - 1)));
    fpiSortFileIDList(list, reverseOrder);
    for (int i = 1; i < size; ++i)
        EXPECT_GE(strcmp(fpiGetFileIDFromList(list, i - 1), fpiGetFileIDFromList(list, i)), 0);
    // This comparison puts a before b and also b before a. The sort must still finish with all 55
    // entries, and the indexes just outside the list, 55 and -1, give null.
    fpiSortFileIDList(list, noOrder);
    EXPECT_EQ(fpiGetFileIDListSize(list), size);
    EXPECT_EQ(fpiGetFileIDFromList(list, size), nullptr);
    EXPECT_EQ(fpiGetFileIDFromList(list, -1), nullptr);
    fpiDeleteFileIDList(list);

    PI_FileIDSeqList *sequences = fpiCreateFileIDSeqList();
    fpiAddFileIDToSeqList(sequences, "b", nullptr);
    fpiAddFileIDToSeqList(sequences, "a.$F.tif", fpiCreateMetadata());
    // The empty name is refused, so two entries remain. "b" went in first without metadata; the
    // checks below show that metadata moves together with its name in the sort.
    fpiAddFileIDToSeqList(sequences, "", nullptr);
    fpiSortFileIDSeqList(sequences, nullptr);
    ASSERT_EQ(fpiGetFileIDSeqListSize(sequences), 2);
    EXPECT_STREQ(fpiGetFileIDFromSeqList(sequences, 0), "a.$F.tif");
    EXPECT_NE(fpiGetMetadataFromSeqList(sequences, 0), nullptr);
    EXPECT_EQ(fpiGetMetadataFromSeqList(sequences, 1), nullptr);
    fpiDeleteFileIDSeqList(sequences);
    EXPECT_EQ(fpiGetFileIDListSize(nullptr), 0);
    fpiDeleteFileIDList(nullptr);
}
