// Search paths: kinds from the environment and the preferences, per-user
// directories, and the file searches over a scratch tree.

#include "OS_Directory.h"
#include "OS_File.h"
#include "OS_Tag.h"
#include "OSTestUtil.h"
#include "PI_FileMgr.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_PathCache.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// SetUp, TearDown and the per-user test walk this one list, so a variable added here is set and
// cleared everywhere. It holds no variable for the help path, which is why HELP_PATH is expected
// to start empty.
const char *const theVariables[] = {"VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                    "VONK_LAYOUT_PATH",      "VONK_DOCUMENT_PATH",
                                    "VONK_PLUGIN_PATH",      "VONK_PRESET_PATH",
                                    "VONK_CUSTOMNODE_PATH",  "VONK_FONT_PATH"};

class PIPathCache : public PI_FileFixture
{
protected:
    // The base runs first because dir() is needed for the variables. The working directory is
    // remembered because one test changes into the scratch directory.
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        // Every kind points into the scratch directory unless a test says
        // otherwise, so that no test makes directories in the home.
        for (const char *name : theVariables)
            setenv(name, dir().c_str(), 1);
        // getcwd gives null when the path does not fit the buffer. The assertion then ends SetUp
        // and the test body is not run, but TearDown still is.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        myCwd = cwd;
    }
    void TearDown() override
    {
        // A failure here is recorded without leaving the function, so the variables are still
        // cleared and the base still torn down.
        if (chdir(myCwd.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << myCwd;
        // The environment belongs to the whole process; a value left here would reach the next
        // test that runs in it.
        for (const char *name : theVariables)
            unsetenv(name);
        PI_FileFixture::TearDown();
    }

    // A null list and an empty one both come back as an empty vector, so callers compare with {}
    // in either case. An entry with a null buffer becomes "", since a std::string cannot be built
    // from null.
    static std::vector<std::string> entries(int kind)
    {
        std::vector<std::string> out;
        if (const std::vector<UT_CharString> *list = PI_PathCache::get()->getSearchPath(kind))
            for (const UT_CharString &entry : *list)
                out.push_back(entry.buffer() ? entry.buffer() : "");
        return out;
    }

    // Unlike entries(), this needs every path in the list to have a buffer.
    static std::vector<std::string> strings(const PI_PathCache::FileList &list)
    {
        std::vector<std::string> out;
        for (const UT_CharString &s : list)
            out.push_back(s.buffer());
        return out;
    }

    std::string myCwd;
};

// Filter for findFiles: true keeps the path. It looks at the whole path, so "a/sub/y.so" is
// dropped while "a/sub/deeper/z.so" stays.
bool
notY(const char *path)
{
    return std::string(path).find("y.so") == std::string::npos;
}
} // namespace

TEST_F(PIPathCache, KindsFromTheEnvironmentAndThePreferences)
{
    // These replace what SetUp stored and must come before start(), which reads them. Between them
    // they cover ':' and '|' as separators, and "/prefs::/more" checks that an empty entry is kept
    // in its place: "/prefs", "", "/more".
    setenv("VONK_PLUGIN_PATH", "/p1:/p2", 1);
    setenv("VONK_THEME_PATH", "/t1|/t2", 1);
    setenv("VONK_PREFERENCES_PATH", "/prefs::/more", 1);
    unsetenv("VONK_DOCUMENT_PATH");
    ASSERT_TRUE(PI_PathCache::start());
    PI_PathCache *cache = PI_PathCache::get();
    ASSERT_NE(cache, nullptr);

    typedef std::vector<std::string> Entries;
    struct Case
    {
        int kind;
        Entries expected;
    } cases[] = {
        {PI_PathCache::PREFERENCE_PATH, {"/prefs", "", "/more"}},
        {PI_PathCache::THEME_PATH, {"/t1", "/t2"}},
        {PI_PathCache::LAYOUT_PATH, {dir()}},
        {PI_PathCache::HELP_PATH, {}},
        {PI_PathCache::PLUGIN_PATH, {"/p1", "/p2"}},
        {PI_PathCache::FONT_PATH, {dir()}},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(entries(c.kind), c.expected) << "kind " << c.kind;
        // hasSearchPath must agree with the list: false for the help path, whose list is empty,
        // and true for a list that merely contains an empty entry.
        EXPECT_EQ(cache->hasSearchPath(c.kind), !c.expected.empty()) << "kind " << c.kind;
    }
    // The preference holds the system path with '|' between its entries, so the expected text is
    // converted in the same way before the two are compared.
    UT_CharString system(OS_Directory::getSystemPath());
    OS_Directory::replaceListSeparator(system, '|');
    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/File Paths");
    ASSERT_NE(group, nullptr);
    UT_CharString text;
    EXPECT_TRUE(group->getString("System Search Path", text));
    EXPECT_STREQ(text.buffer(), system.buffer());
    // Numbers outside the known kinds answer false, and a directory number without a directory
    // answers null.
    EXPECT_FALSE(cache->hasSearchPath(9));
    EXPECT_FALSE(cache->hasSearchPath(-1));
    EXPECT_EQ(cache->getDirectory(1), nullptr);

    // Preference changes replace the lists; kind 0 stays.
    EXPECT_TRUE(group->setString("Plugin Search Path", "/q1|/q2|/q3"));
    EXPECT_EQ(entries(PI_PathCache::PLUGIN_PATH), (Entries{"/q1", "/q2", "/q3"}));
    EXPECT_TRUE(group->setString("Help Search Path", "http://help|/docs"));
    EXPECT_EQ(entries(PI_PathCache::HELP_PATH), (Entries{"http://help", "/docs"}));
    EXPECT_EQ(entries(PI_PathCache::PREFERENCE_PATH), (Entries{"/prefs", "", "/more"}));

    const char *fallback = OS_Directory::getTempDirectory();
    // A value of exactly two parts gives its second part: "fm|/scratch" gives "/scratch". One
    // part, as in "/tmp", or three, as in "a|b|c", falls back to the system's temporary directory.
    struct Temp
    {
        const char *value;
        std::string directory;
    } temps[] = {{"fm|/scratch", "/scratch"}, {"/tmp", fallback ? fallback : ""},
                 {"a|b|c", fallback ? fallback : ""}, {"filemanager|/x/y", "/x/y"}};
    for (const Temp &t : temps)
    {
        group->setString("Temporary Directory", t.value);
        EXPECT_EQ(std::string(cache->getDirectory(PI_PathCache::TEMP_DIR)), t.directory) << t.value;
    }

    // Stopping also takes the preference group away, so the group pointer fetched above is not
    // used past this point.
    PI_PathCache::stop();
    EXPECT_EQ(PI_PathCache::get(), nullptr);
    EXPECT_EQ(PREF_Manager::get()->findGroup("User Interface/File Paths"), nullptr);
}

TEST_F(PIPathCache, PerUserDirectoriesAreMadeWhenNoVariableIsSet)
{
    // The home is $HOME when it is set, else the user database's.
    struct passwd *pw = getpwuid(getuid());
    const char *fromEnv = getenv("HOME");
    // An empty HOME counts as unset. With HOME="" and a user entry of "/home/u" the result is
    // "/home/u"; with neither it is "" and the test is skipped.
    const std::string home = fromEnv && *fromEnv ? fromEnv : pw && pw->pw_dir ? pw->pw_dir : "";
    // The test makes real directories in the home, so an account without a writable one skips it
    // instead of failing.
    if (home.empty() || access(home.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no writable home directory";
    // Undoes what SetUp set; with the variables in place the per-user directories would not be
    // used.
    for (const char *name : theVariables)
        unsetenv(name);
    ASSERT_TRUE(PI_PathCache::start());
    std::string base = home + "/.vonk/2.2/";
    struct Case
    {
        int kind;
        const char *directory;
    } cases[] = {{PI_PathCache::PREFERENCE_PATH, "Preferences"},
                 {PI_PathCache::THEME_PATH, "Themes"},
                 {PI_PathCache::LAYOUT_PATH, "Layouts"},
                 {PI_PathCache::PRESET_PATH, "Presets"},
                 {PI_PathCache::CUSTOMNODE_PATH, "Custom"}};
    for (const Case &c : cases)
    {
        // The whole list is compared, so the per-user directory must be the only entry of its
        // kind.
        EXPECT_EQ(entries(c.kind), std::vector<std::string>{base + c.directory});
        struct stat st;
        // stat runs first because st has no usable content when it fails; the && keeps the mode
        // from being read then.
        EXPECT_TRUE(stat((base + c.directory).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            << c.directory;
    }
    EXPECT_FALSE(PI_PathCache::get()->hasSearchPath(PI_PathCache::HELP_PATH));
}

TEST_F(PIPathCache, SearchesTheTreeInPathOrder)
{
    makeDirs("a/sub/deeper");
    makeDirs("b/Icons");
    for (const char *name : {"a/x.so", "b/x.so", "a/sub/y.so", "a/sub/deeper/z.so", "a/note.txt",
                             "b/Icons/a.tif", "local.so"})
        writeFile(path(name), "x");
    // A link back up the tree, and one to a sibling.
    ASSERT_EQ(symlink(path("a").c_str(), path("a/sub/loop").c_str()), 0);
    // The same a.tif is expected below both a/sub/icons and b/Icons, while nothing is expected
    // below a/sub/loop. The search therefore has to follow links to directories, yet stop at one
    // that leads back to a directory it is already inside.
    ASSERT_EQ(symlink(path("b/Icons").c_str(), path("a/sub/icons").c_str()), 0);
    setenv("VONK_PLUGIN_PATH", (path("a") + ":" + path("b")).c_str(), 1);
    // The list holds a directory that does not exist, an empty entry from the "||", and b. Both
    // leading entries have to be passed over without ending the search.
    setenv("VONK_THEME_PATH", (path("missing") + "||" + path("b")).c_str(), 1);
    ASSERT_TRUE(PI_PathCache::start());
    PI_PathCache *cache = PI_PathCache::get();
    const int plugins = PI_PathCache::PLUGIN_PATH;
    const int themes = PI_PathCache::THEME_PATH;

    struct Find
    {
        int kind;
        std::string name;
        std::string first, last;
    } finds[] = {
        {plugins, "x.so", path("a/x.so"), path("b/x.so")},
        {plugins, "*.so", path("a/x.so"), path("b/x.so")},
        {plugins, "sub/y.so", path("a/sub/y.so"), path("a/sub/y.so")},
        {themes, "Icons/a.tif", path("b/Icons/a.tif"), path("b/Icons/a.tif")},
        {themes, "Ic*s/a.tif", "", ""},
        {themes, "Icons/*.tif", path("b/Icons/a.tif"), path("b/Icons/a.tif")},
        // An absolute name that exists is its own answer; one that does not
        // is looked for below each entry.
        {themes, path("a/note.txt"), path("a/note.txt"), path("a/note.txt")},
        {themes, "/Icons/a.tif", path("b/Icons/a.tif"), path("b/Icons/a.tif")},
        // A relative name is never taken from the current directory.
        {plugins, "local.so", "", ""},
        {9, "local.so", "", ""},
        {-1, path("a/x.so"), path("a/x.so"), path("a/x.so")},
    };
    // This puts local.so into the current directory. Without it the "local.so" cases would find
    // nothing for the wrong reason.
    ASSERT_EQ(chdir(dir().c_str()), 0);
    for (const Find &f : finds)
    {
        UT_CharString first, last;
        cache->findFile(first, f.kind, f.name.c_str());
        cache->findPath(last, f.kind, f.name.c_str());
        // EXPECT_STREQ tells null from "", so a search without an answer has to leave an empty
        // string here.
        EXPECT_STREQ(first.buffer(), f.first.c_str()) << f.name;
        EXPECT_STREQ(last.buffer(), f.last.c_str()) << f.name;
    }

    PI_PathCache::FileList list;
    // findFiles must replace what the list held; this entry would show up in the next comparison
    // if it appended.
    list.emplace_back("stale");
    // A directory's own files come before those of its subdirectories, and everything below a
    // comes before b.
    cache->findFiles(list, plugins, "*.so", nullptr, true);
    EXPECT_EQ(strings(list), (std::vector<std::string>{path("a/x.so"), path("a/sub/y.so"),
                                                       path("a/sub/deeper/z.so"), path("b/x.so")}));
    cache->findFiles(list, plugins, "*.tif", nullptr, true);
    EXPECT_EQ(strings(list), (std::vector<std::string>{path("a/sub/icons/a.tif"),
                                                       path("b/Icons/a.tif")}));
    cache->findFiles(list, plugins, "*.so", notY, true);
    EXPECT_EQ(strings(list), (std::vector<std::string>{path("a/x.so"), path("a/sub/deeper/z.so"),
                                                       path("b/x.so")}));
    // With false as the last argument the search stays at the top level of each entry, so y.so and
    // z.so are missing.
    cache->findFiles(list, plugins, "*.so", nullptr, false);
    EXPECT_EQ(strings(list), (std::vector<std::string>{path("a/x.so"), path("b/x.so")}));
    // a/x.so and b/x.so share a file name, so one of them is kept, and it is the one from the
    // later entry.
    cache->findUniqueFiles(list, plugins, "*.so", nullptr);
    EXPECT_EQ(strings(list), std::vector<std::string>{path("b/x.so")});
    // Emptied by hand, so the next check holds whether findFilesInDirectory replaces or appends.
    list.clear();
    // The directory part of the pattern is followed even though the search does not descend by
    // itself.
    cache->findFilesInDirectory(list, path("a/sub").c_str(), "deeper/*.so", nullptr, false);
    EXPECT_EQ(strings(list), std::vector<std::string>{path("a/sub/deeper/z.so")});
    // Searches report nothing, even for a missing entry.
    EXPECT_TRUE(takeErrors().empty());

    // Too small on purpose: the call still reports 1, and the path is cut to seven characters and
    // a terminator.
    char found[8];
    EXPECT_EQ(fpiFindLocalFile(found, sizeof(found), "*.so", 0, 1), 1);
    EXPECT_EQ(std::string(found), path("a/x.so").substr(0, 7));
    EXPECT_EQ(fpiFindLocalFile(found, sizeof(found), "*.so", 2, 1), 0);
    EXPECT_EQ(fpiFindLocalFile(found, sizeof(found), "", 0, 1), 0);
    EXPECT_EQ(takeErrors(),
              (std::vector<std::string>{"Unknown path to search in", "Empty pattern to search for"}));
}

// A plain name is looked up with one look at each entry's file of that
// name, never by listing the entries (a system path can hold thousands of
// programs); what answers is what the listing would have given: a regular
// file or a link to one, not a directory of the name. A pattern still
// lists.
TEST_F(PIPathCache, PlainNamesAreLookedUpWithoutListing)
{
    // A directory with the searched name in the first entry; the search must go on to second/tool.
    makeDirs("first/tool");
    makeDirs("second");
    makeDirs("third");
    writeFile(path("second/tool"), "x");
    writeFile(path("third/tool"), "x");
    writeFile(path("third/real"), "x");
    // A link to a file is answered with the link's own path, second/linked, and not with its
    // target.
    ASSERT_EQ(symlink(path("third/real").c_str(), path("second/linked").c_str()), 0);
    ASSERT_EQ(symlink(path("missing").c_str(), path("first/dangling").c_str()), 0);
    setenv("VONK_PLUGIN_PATH", (path("first") + ":" + path("second") + ":" + path("third")).c_str(),
           1);
    ASSERT_TRUE(PI_PathCache::start());
    PI_PathCache *cache = PI_PathCache::get();
    const int kind = PI_PathCache::PLUGIN_PATH;
    const struct
    {
        const char *name;
        std::string first, last;
        bool lists;
    } cases[] = {
        {"tool", path("second/tool"), path("third/tool"), false},
        {"linked", path("second/linked"), path("second/linked"), false},
        {"dangling", "", "", false},
        {"absent", "", "", false},
        {"to*l", path("second/tool"), path("third/tool"), true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The counter keeps running, so it is read afresh for each case. Both searches run before
        // it is compared, so a listing made by either one shows.
        const unsigned long before = PI_FileMgr::getListings();
        UT_CharString first, last;
        cache->findFile(first, kind, c.name);
        cache->findPath(last, kind, c.name);
        // Here a null buffer and an empty string both count as not found.
        EXPECT_STREQ(first.buffer() ? first.buffer() : "", c.first.c_str());
        EXPECT_STREQ(last.buffer() ? last.buffer() : "", c.last.c_str());
        if (c.lists)
            EXPECT_GT(PI_FileMgr::getListings(), before);
        else
            EXPECT_EQ(PI_FileMgr::getListings(), before);
    }
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PIPathCache, StartUpLoadsEveryPluginBelowThePluginPath)
{
    // The plug-in lies one level below the search path entry, so only a search that descends finds
    // it.
    makeDirs("plugins/formats");
    std::string copy = path("plugins/formats/fakeformats.so");
    writeFile(copy, readFile(pluginPath("fakeformats")));
    setenv("VONK_PLUGIN_PATH", path("plugins").c_str(), 1);
    ASSERT_TRUE(PI_PathCache::start());
    PI_PathCache::FileList files;
    PI_PathCache::get()->findFiles(files, PI_PathCache::PLUGIN_PATH, "*.so", nullptr, true);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(PI_PluginMgr::get()->initialize(files));
    EXPECT_NE(PI_PluginMgr::get()->findImageReader("rdA"), nullptr);
    // The library name is the full path of the file that was loaded, here the copy, and the
    // library path is the directory holding it.
    EXPECT_STREQ(fpiGetLibraryName("rdA"), copy.c_str());
    EXPECT_STREQ(fpiGetLibraryPath("rdA"), path("plugins/formats").c_str());
}

// The program's temporary directory goes to the first folder that can hold
// it; when none can, one report names the directory and every folder with
// why it failed and with what named it.
TEST_F(PIPathCache, TemporaryDirectoryInTheFirstFolderThatHoldsIt)
{
    const std::string missing = path("none"), file = path("file"), good = path("good");
    writeFile(file, "");
    makeDirs("good");
    // Each pair is a folder and what named it. An empty second part makes the report speak of the
    // system's temporary folder.
    PI_PathCache::TempFolders folders = {{UT_CharString(missing.c_str()), "the variable TMPDIR"},
                                         {UT_CharString(file.c_str()), UT_CharString()}};
    std::string out = captureStdout(
        [&] { EXPECT_FALSE(PI_PathCache::startTempDirectory(folders, 77, "VONK")); });
    EXPECT_EQ(out, "Unable to create temporary directory 'VONK.77' in any temporary folder:\n"
                   "  the variable TMPDIR names the folder '" + missing +
                       "', which does not exist\n"
                       "  the system's temporary folder '" + file + "' is not a folder\n");
    // A failed start must leave no tag behind.
    EXPECT_EQ(OS_Tag::get(), nullptr);
    out = captureStdout(
        [&] { EXPECT_FALSE(PI_PathCache::startTempDirectory({}, 77, "VONK")); });
    EXPECT_EQ(out, "Unable to create temporary directory 'VONK.77': no temporary folder is "
                   "known\n");

    // The good folder comes last, so the two that failed are tried again first. Their failures
    // must stay silent once a later folder works.
    folders.push_back({UT_CharString(good.c_str()), UT_CharString()});
    out = captureStdout(
        [&] { EXPECT_TRUE(PI_PathCache::startTempDirectory(folders, 77, "VONK")); });
    EXPECT_EQ(out, "");
    ASSERT_NE(OS_Tag::get(), nullptr);
    // The directory's name is the prefix, a dot and the number: "VONK" and 77 give "VONK.77".
    EXPECT_EQ(std::string(OS_Tag::get()->getPath()), good + "/VONK.77");
    // The tag is reached through a static get(), so it is stopped here rather than left for later
    // tests.
    OS_Tag::stop();
}
