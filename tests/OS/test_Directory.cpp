/*
 * Runs the path, directory, environment and file functions against the real file system and the
 * real process environment. Scratch gives a test its own directory and EnvGuard changes a
 * variable, and both undo their work in their destructors, also when an assertion leaves the test
 * early. OS_Directory remembers the temporary folder it has found, so the tests call
 * OS_Directory::stop() after changing variables to force a new lookup. Tests that read variables
 * through these classes start OS_Env first and stop it last.
 */
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_File.h"
#include "OSTestUtil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch directory removed with its contents at the end of a test.
struct Scratch
{
    std::string path;
    Scratch()
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vonk_osdir_XXXXXX";
        path = mkdtemp(tmpl);
    }
    // ADD_FAILURE is used because the fatal assertions return from the function and cannot be used
    // in a destructor.
    ~Scratch()
    {
        std::string cmd = "rm -rf '" + path + "'";
        if (system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not clean " << path;
    }
};

// Makes an empty file, or empties one that is there. It returns void because ASSERT_GE needs that;
// on failure the calling test goes on.
void touch(const std::string &path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    close(fd);
}

// Puts the names in a fixed order, so the checks do not depend on the order in which getEntries
// delivers them.
std::vector<std::string> sorted(const std::vector<UT_CharString> &v)
{
    std::vector<std::string> out;
    for (const UT_CharString &s : v)
        out.push_back(s.buffer());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Directory, PathArithmetic)
{
    struct Case { const char *start, *apply, *result; };
    const Case cases[] = {
        {"/usr/local", "../lib/./x", "/usr/lib/x"},
        {"/", "usr/local/../lib/./x", "/usr/lib/x"},
        {"/tmp", "a/b", "/tmp/a/b"},
        {"/usr", "..", "/"},
        {"/", "..", "/"},
        {"/", "../../..", "/"},
        {"/a/b", "../x", "/a/x"},
        {"/q", "//a///b/", "/a/b"},
        {"/q", "/", "/"},
        {"/q", "", "/q"},
        {"/q", ".", "/q"},
        {"/q", "..x", "/q/..x"},
        {"/q", ".hidden/.", "/q/.hidden"},
    };
    // For "/usr/local" with "../lib/./x", ".." drops "local" and "." is skipped, which leaves
    // "/usr/lib/x". At the root ".." has nothing to drop and stays there. Just whole elements
    // count as dots, so "..x" is an ordinary name, and a path that begins with a slash replaces
    // the start: "/q" with "//a///b/" gives "/a/b".
    for (const Case &c : cases)
    {
        OS_Directory d(c.start);
        d.setPath(c.apply);
        EXPECT_STREQ(d.getPath(), c.result) << c.start << " + " << c.apply;
    }

    OS_Directory d;
    EXPECT_STREQ(d.getPath(), "/");
    // A null path leaves the directory as it was.
    d.setPath(nullptr);
    EXPECT_STREQ(d.getPath(), "/");
    // A relative start is taken from the root, not from the current directory.
    EXPECT_STREQ(OS_Directory("relative/x").getPath(), "/relative/x");

    UT_CharString out;
    d.makePath("x", out);
    // makePath puts a slash between directory and name even when the directory is the root, hence
    // the two slashes.
    EXPECT_STREQ(out.buffer(), "//x");
    OS_Directory("/a/b").makePath("c.txt", out);
    EXPECT_STREQ(out.buffer(), "/a/b/c.txt");

    UT_CharString list("/a:/b::/c");
    OS_Directory::replaceListSeparator(list, '|');
    EXPECT_STREQ(list.buffer(), "/a|/b||/c");
}

TEST(Directory, CreateListRemove)
{
    Scratch s;
    OS_Directory d(s.path.c_str());
    // None of the three levels exists yet, so create has to make the parents as well.
    d.setPath("one/two/three");
    EXPECT_FALSE(d.exists());
    ASSERT_TRUE(d.create()) << d.getError();
    EXPECT_TRUE(d.exists());
    EXPECT_TRUE(d.create());  // already there
    EXPECT_EQ(d.getError(), nullptr);

    OS_Directory top(s.path.c_str());
    touch(s.path + "/file.txt");
    touch(s.path + "/.hidden");
    mkdir((s.path + "/.hiddendir").c_str(), 0700);
    // A link to a directory counts as a directory; a dangling one is skipped.
    ASSERT_EQ(symlink((s.path + "/one").c_str(), (s.path + "/link").c_str()), 0);
    // Its target is missing, so it must turn up in neither list, whatever the hidden flag says.
    ASSERT_EQ(symlink((s.path + "/nowhere").c_str(), (s.path + "/dangling").c_str()), 0);

    std::vector<UT_CharString> files, dirs;
    // With false, names that begin with a dot are left out, for files and directories alike.
    ASSERT_TRUE(top.getEntries(files, dirs, false));
    EXPECT_EQ(sorted(files), (std::vector<std::string>{"file.txt"}));
    EXPECT_EQ(sorted(dirs), (std::vector<std::string>{"link", "one"}));

    // Emptied so that the second listing is judged by itself, whether or not getEntries clears its
    // vectors.
    files.clear();
    dirs.clear();
    ASSERT_TRUE(top.getEntries(files, dirs, true));
    EXPECT_EQ(sorted(files), (std::vector<std::string>{".hidden", "file.txt"}));
    EXPECT_EQ(sorted(dirs), (std::vector<std::string>{".hiddendir", "link", "one"}));

    EXPECT_FALSE(OS_Directory("/no/such/dir/here").getEntries(files, dirs, true));

    // A parent that is a file cannot be made into a directory.
    OS_Directory under(s.path.c_str());
    // The parent is the plain file made above, so no directory can be made below it.
    under.setPath("file.txt/sub");
    EXPECT_FALSE(under.create());

    // The directory still has entries, and remove does not delete contents along with it.
    EXPECT_FALSE(top.remove());
    ASSERT_NE(top.getError(), nullptr);
    // Just the beginning is compared, because systems may give different reasons for a directory
    // that is not empty.
    EXPECT_EQ(std::string(top.getError()).rfind("Could not remove directory '" + s.path + "': ", 0), 0u)
        << top.getError();
    EXPECT_TRUE(top.removeFile("file.txt"));
    EXPECT_FALSE(top.removeFile("file.txt"));
    EXPECT_EQ(std::string(top.getError()),
              "Could not remove file '" + s.path + "/file.txt': " + strerror(ENOENT));
    // Takes away "three" alone; "one" and "one/two" are left for Scratch to delete.
    EXPECT_TRUE(d.remove());
    EXPECT_FALSE(d.exists());
}

TEST(Directory, CreateReportsFailure)
{
    Scratch s;
    // Without write permission an ordinary user gets EACCES when making an entry here.
    ASSERT_EQ(chmod(s.path.c_str(), 0500), 0);
    OS_Directory d(s.path.c_str());
    d.setPath("sub");
    bool made = d.create();
    // Put back before any check can leave the test, so Scratch cleans up a directory with its
    // usual permissions.
    chmod(s.path.c_str(), 0700);
    // For the super-user create succeeds in spite of the mode, so the checks below would fail
    // without meaning anything.
    if (geteuid() == 0)
        GTEST_SKIP() << "the super-user ignores permissions";
    EXPECT_FALSE(made);
    ASSERT_NE(d.getError(), nullptr);
    EXPECT_EQ(std::string(d.getError()),
              "Could not make directory '" + s.path + "/sub': " + strerror(EACCES));
}

// Sets or unsets a variable for one test and restores it afterwards.
struct EnvGuard
{
    std::string name, old;
    // Tells a variable that was unset from one that was set to an empty text; the destructor must
    // bring back the right one of the two.
    bool had;
    EnvGuard(const char *n, const char *value) : name(n)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be good after the variable changes. A null value asks for the variable to be unset.
        const char *o = getenv(n);
        had = o != nullptr;
        if (had)
            old = o;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(Directory, TempDirectoryEnvironmentOrder)
{
    ASSERT_TRUE(OS_Env::start());
    // The columns stand in order of precedence: VONK_TMPDIR, TMPDIR, TEMP, TMP. A null pointer
    // means unset, and a null result means that no folder is given.
    struct Case { const char *vonk, *tmpdir, *temp, *tmp, *result; };
    const Case cases[] = {
        {"/v", "/a", "/b", "/c", "/v"},
        {nullptr, "/a", "/b", "/c", "/a"},
        {nullptr, nullptr, "/b", "/c", "/b"},
        {nullptr, nullptr, nullptr, "/c", "/c"},
        // Taken as it is, not checked.
        {"/no/such/dir", nullptr, nullptr, nullptr, "/no/such/dir"},
        // Set to empty: the later ones are not tried and nothing is found.
        {nullptr, "", "/b", "/c", nullptr},
    };
    for (const Case &c : cases)
    {
        EnvGuard g1("VONK_TMPDIR", c.vonk), g2("TMPDIR", c.tmpdir),
            g3("TEMP", c.temp), g4("TMP", c.tmp);
        // Drops the folder kept from the case before; otherwise "/v" from the first case would
        // come back in all the later ones.
        OS_Directory::stop();
        const char *t = OS_Directory::getTempDirectory();
        if (c.result)
            EXPECT_STREQ(t, c.result);
        else
            EXPECT_EQ(t, nullptr);
    }
    {
        // Once found, the value is kept.
        EnvGuard g1("VONK_TMPDIR", "/first"), g2("TMPDIR", nullptr);
        OS_Directory::stop();
        EXPECT_STREQ(OS_Directory::getTempDirectory(), "/first");
        // The guard remembers the value from before the block, so this direct change is undone as
        // well.
        setenv("VONK_TMPDIR", "/second", 1);
        EXPECT_STREQ(OS_Directory::getTempDirectory(), "/first");
    }
    {
        // An empty value is looked at again on the next call.
        EnvGuard g1("VONK_TMPDIR", nullptr), g2("TMPDIR", "");
        OS_Directory::stop();
        EXPECT_EQ(OS_Directory::getTempDirectory(), nullptr);
        // The variable changes after OS_Env::start, and the new value must still be seen, so it
        // has to be read at the time of the call.
        setenv("TMPDIR", "/later", 1);
        EXPECT_STREQ(OS_Directory::getTempDirectory(), "/later");
    }
    {
        EnvGuard g1("VONK_TMPDIR", nullptr), g2("TMPDIR", nullptr),
            g3("TEMP", nullptr), g4("TMP", nullptr);
        OS_Directory::stop();
        struct stat st;
        // stat follows links, so a "/usr/tmp" that is a link to a directory counts as one.
        const char *expect = stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode) ? "/usr/tmp" : "/tmp";
        EXPECT_STREQ(OS_Directory::getTempDirectory(), expect);
    }
    // Keeps a folder found here from reaching tests that run later in the same process.
    OS_Directory::stop();
    OS_Env::stop();
}

TEST(Directory, FindsTheProgram)
{
    ASSERT_TRUE(OS_Env::start());
    Scratch s;
    std::string bin = s.path + "/opt/vonk/bin";
    OS_Directory(bin.c_str()).create();
    touch(bin + "/vonk_gui");
    std::string other = s.path + "/other";
    OS_Directory(other.c_str()).create();
    ASSERT_EQ(symlink((bin + "/vonk_gui").c_str(), (other + "/linked").c_str()), 0);
    char real[PATH_MAX];
    // The temporary folder may itself be reached through a link. The expected paths are built from
    // the resolved root, because start resolves the path it is given.
    ASSERT_NE(realpath(s.path.c_str(), real), nullptr);
    std::string root = real;

    OS_Directory::stop();
    ASSERT_TRUE(OS_Directory::start((bin + "/vonk_gui").c_str()));
    EXPECT_EQ(std::string(OS_Directory::getProgramPath()), root + "/opt/vonk/bin/vonk_gui");
    EXPECT_EQ(std::string(OS_Directory::getProgramDirectory()), root + "/opt/vonk/bin");
    // The install directory is the program's directory less its last element, here "bin".
    EXPECT_EQ(std::string(OS_Directory::getInstallDirectory()), root + "/opt/vonk");

    {
        // A bare name is searched in the path, up to the first empty element.
        EnvGuard g("PATH", ("/no/such:" + bin + "::" + other).c_str());
        OS_Directory::stop();
        EXPECT_STREQ(OS_Directory::getSystemPath(), ("/no/such:" + bin + "::" + other).c_str());
        ASSERT_TRUE(OS_Directory::start("vonk_gui"));
        // For a plain file found by the search, the expected text starts with the PATH element as
        // it was written, not with the resolved root.
        EXPECT_EQ(std::string(OS_Directory::getProgramPath()), bin + "/vonk_gui");
        // "linked" lies in the folder after the empty element, where the search has already ended.
        EXPECT_FALSE(OS_Directory::start("linked"));

        // A link found in the path gives its target.
        setenv("PATH", (other + ":" + bin).c_str(), 1);
        OS_Directory::stop();
        // The link lies in "other", yet the install directory must be that of its target,
        // "/opt/vonk".
        ASSERT_TRUE(OS_Directory::start("linked"));
        EXPECT_EQ(std::string(OS_Directory::getInstallDirectory()), root + "/opt/vonk");

        // A bare name is not taken from the current directory.
        char cwd[PATH_MAX];
        // The current directory belongs to the whole process, so it is saved here and put back at
        // the end of the block.
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        ASSERT_EQ(chdir(bin.c_str()), 0);
        // The guard restores PATH at the end of this block, before Scratch's destructor needs it
        // to find rm.
        setenv("PATH", "/no/such", 1);
        OS_Directory::stop();
        EXPECT_FALSE(OS_Directory::start("vonk_gui"));
        // After a failed start there is no program path, not the one from an earlier success.
        EXPECT_EQ(OS_Directory::getProgramPath(), nullptr);
        ASSERT_EQ(chdir(cwd), 0);
    }
    {
        EnvGuard g("PATH", nullptr);
        OS_Directory::stop();
        // The search path used when PATH is not set at all.
        EXPECT_STREQ(OS_Directory::getSystemPath(), "/bin:/usr/bin");
    }
    OS_Directory::stop();
    OS_Env::stop();
}

TEST(Env, Values)
{
    ASSERT_TRUE(OS_Env::start());
    OS_Env *env = OS_Env::get();
    ASSERT_NE(env, nullptr);
    struct Case { const char *text; bool ok; int value; };
    // A refusal leaves the value (99) as it was.
    const Case cases[] = {
        {"0x10", true, 16},          {"12abc", false, 99},        {"abc", false, 99},
        {"010", true, 8},            {"-5", true, -5},            {"", false, 99},
        {" 7 ", true, 7},            {"2147483647", true, INT_MAX},
        {"2147483648", false, 99},   {"-2147483649", false, 99},  {"4294967296", false, 99},
        {"99999999999999999999", false, 99},
    };
    // The base follows the prefix: "0x10" is 16 and "010" is octal 8. Blanks around a number are
    // accepted, letters after it are not. Values outside int are refused and not cut down:
    // 4294967296 would become 0 if just its low 32 bits were kept.
    for (const Case &c : cases)
    {
        EnvGuard g("VONK_TEST_VAR", c.text);
        int v = 99;
        EXPECT_EQ(env->getInt("VONK_TEST_VAR", v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    {
        EnvGuard g("VONK_TEST_VAR", nullptr);
        int v = 99;
        float f = 2.5f;
        bool set = true;
        UT_CharString s("keep");
        EXPECT_FALSE(env->getInt("VONK_TEST_VAR", v));
        EXPECT_FALSE(env->getFloat("VONK_TEST_VAR", f));
        EXPECT_FALSE(env->getString("VONK_TEST_VAR", s));
        // Unlike the getters above, isSet writes its output even when it returns false: set starts
        // as true and must end as false.
        EXPECT_FALSE(env->isSet("VONK_TEST_VAR", set));
        EXPECT_EQ(v, 99);
        EXPECT_EQ(f, 2.5f);
        EXPECT_STREQ(s.buffer(), "keep");
        EXPECT_FALSE(set);
    }
    {
        EnvGuard g("VONK_TEST_VAR", "");
        UT_CharString s("keep");
        bool set = false;
        EXPECT_TRUE(env->getString("VONK_TEST_VAR", s));
        EXPECT_STREQ(s.buffer(), "");
        EXPECT_TRUE(env->isSet("VONK_TEST_VAR", set));
        EXPECT_TRUE(set);
    }
    {
        EnvGuard g("VONK_TEST_VAR", "1.5e1x");
        float f = 0;
        // getFloat stops at the first character that does not belong to the number, so "1.5e1x"
        // gives 15, while getInt refuses "12abc". The exact comparison holds because a float can
        // store 15 without rounding.
        EXPECT_TRUE(env->getFloat("VONK_TEST_VAR", f));
        EXPECT_EQ(f, 15.0f);
        std::vector<UT_CharString> names;
        EXPECT_TRUE(env->getNames(names));
        // A match with the bare name shows that getNames leaves out the "=value" part.
        EXPECT_NE(std::find_if(names.begin(), names.end(),
                               [](const UT_CharString &n) { return n.compare("VONK_TEST_VAR") == 0; }),
                  names.end());
    }
    OS_Env::stop();
    EXPECT_EQ(OS_Env::get(), nullptr);
}

TEST(File, InfoAndUser)
{
    Scratch s;
    touch(s.path + "/.dot");
    OS_FileInfo info;
    ASSERT_TRUE(OSgetFileInfo((s.path + "/.dot").c_str(), info));
    EXPECT_TRUE(info.hidden);
    // The kinds seen here are 0 for a plain file, 1 for a directory and 2 for a device such as
    // /dev/null.
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.size, 0);
    ASSERT_TRUE(OSgetFileInfo(s.path.c_str(), info));
    // Hidden goes by the leading dot of the name, which the scratch directory's own name lacks.
    EXPECT_FALSE(info.hidden);
    EXPECT_EQ(info.kind, 1);
    ASSERT_TRUE(OSgetFileInfo("/dev/null", info));
    EXPECT_EQ(info.kind, 2);
    EXPECT_FALSE(OSgetFileInfo((s.path + "/none").c_str(), info));
    EXPECT_TRUE(OSremoveFile((s.path + "/.dot").c_str()));
    // The file went with the first call, so removing it again has to report failure.
    EXPECT_FALSE(OSremoveFile((s.path + "/.dot").c_str()));

    uint64_t total = 0, freeBytes = 0;
    ASSERT_TRUE(OSgetDiskSpace(s.path.c_str(), total, freeBytes));
    EXPECT_GT(total, 0u);
    EXPECT_LE(freeBytes, total);
    EXPECT_FALSE(OSgetDiskSpace("/no/such/path", total, freeBytes));

    EXPECT_EQ(OSisSuperUser(), geteuid() == 0);
    UT_CharString login, home, out;
    // Some accounts have no user entry; the remaining checks need a login name, so the test is
    // skipped for them.
    if (!OSgetUserName(login))
        GTEST_SKIP() << "no user entry";
    ASSERT_TRUE(OSgetHomeDirectory(login.buffer(), home));
    EXPECT_FALSE(OSgetHomeDirectory("no_such_user_vonk_test", home));
    ASSERT_TRUE(OSgetUserDescription(out));
    // The description must hold the login name in brackets after a blank; the text around it is
    // left open, as it depends on the account.
    EXPECT_NE(std::string(out.buffer()).find(" (" + std::string(login.buffer()) + ")"),
              std::string::npos);
}

} // namespace
