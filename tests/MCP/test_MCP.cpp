// The program base: in-process checks of options, usage and preference
// loading, and the fixture program's output and exit status from outside.

#include "MCP.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_SysInfo.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string
tempDir()
{
    char dir[] = "/tmp/mcp_test_XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

void
writeFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct FixtureRun
{
    int status = -100;  // the exit status, or -100 when no exit
    std::string out;
};

// Runs the fixture with the arguments and extra environment settings,
// collecting what it prints on standard output. Its temporary directory is
// one of its own, removed afterwards.
FixtureRun
runFixture(const std::vector<std::string> &args,
           const std::vector<std::string> &env = {})
{
    int pipefd[2];
    FixtureRun run;
    const std::string tmp = tempDir();
    const std::string tmpSetting = "VONK_TMPDIR=" + tmp;
    if (tmp.empty() || pipe(pipefd) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipefd[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        close(pipefd[0]);
        close(pipefd[1]);
        unsetenv("VONK_PREFERENCES_PATH");
        putenv(const_cast<char *>(tmpSetting.c_str()));
        for (const std::string &setting : env)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(MCP_FIXTURE_PATH));
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, size_t(n));
    close(pipefd[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::system(("rm -rf '" + tmp + "'").c_str());
    return run;
}

const std::string theSynopsis =
    std::string("Usage: ") + MCP_FIXTURE_PATH + "  [--help] [--processors <number>]\n";
const std::string theDetails =
    "\n"
    "  --help                        - Print this help screen\n"
    "  --processors <number>         - Number of processors to use\n";

std::string
machineLine(int processors, long long tag)
{
    return "processors " + std::to_string(processors) + " tag " +
           std::to_string(tag) + "\n";
}

} // namespace

// Usage and bad options end the start: the fixture exits with -1 (255)
// without running its job.
TEST(MCPFixture, UsageAndBadOptions)
{
    FixtureRun r = runFixture({"--help"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, theSynopsis + theDetails);

    // "--help" also with a single dash and abbreviated, after other options.
    r = runFixture({"--tag", "5", "-he"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, theSynopsis + theDetails);

    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--processors"},
          std::vector<std::string>{"--bogus"},
          std::vector<std::string>{"--processors", "1", "--tag"}})
    {
        r = runFixture(args);
        EXPECT_EQ(r.status, 255) << args[0];
        EXPECT_EQ(r.out, theSynopsis) << args[0];
    }
}

// The processor count is checked with its exact warnings; tag and
// processors read C numbers with base prefixes.
TEST(MCPFixture, ProcessorsAndTag)
{
    const int machine = OSgetNumProcessors();
    const std::string less0 =
        "WARNING: Number of processors specified (0) is less than 1, using 1.\n";
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"--processors", "0", "--tag", "0x1f"}, less0 + machineLine(1, 31)},
        {{"--processors", "-3", "--tag", "017"},
         "WARNING: Number of processors specified (-3) is less than 1, using 1.\n" +
             machineLine(1, 15)},
        {{"--processors", "100000", "--tag=-2"},
         "WARNING: Number of processors specified (100000) is more than in "
         "system, using " + std::to_string(machine) + ".\n" +
             machineLine(machine, -2)},
        // Beyond an int: the limit, never a wrapped-around count.
        {{"--processors", "99999999999", "--tag", "1"},
         "WARNING: Number of processors specified (2147483647) is more than in "
         "system, using " + std::to_string(machine) + ".\n" +
             machineLine(machine, 1)},
        {{"-proc", "1", "--tag", "12ab"}, machineLine(1, 12)},
        // No number at all: the message, the field 0, and the options after
        // it are not read; the start goes on.
    };
    for (const Case &c : cases)
    {
        const FixtureRun r = runFixture(c.args);
        EXPECT_EQ(r.status, 0) << c.args[1];
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }

    // No number at all: the message, the field 0, and the start goes on.
    // The options after it are not read: the job takes the first of them
    // as its argument, and fails.
    FixtureRun r = runFixture({"--tag", "xyz", "--processors", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Tag argument 'xyz' isn't an integer\n" +
                         machineLine(machine, 0) +
                         "No preference '--processors'\n");
    r = runFixture({"--processors", "abc", "--tag", "7"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Processors argument 'abc' isn't an integer\n" + less0 +
                              "processors 1 tag ", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("No preference '--tag'\n"), std::string::npos) << r.out;
}

// The job reads what the preference files set; it fails (non-zero) for a
// preference that does not exist. Files that fail to read are named with
// their own reports, every report is shown again once the managers are up,
// and none of it ends the start.
TEST(MCPFixture, PreferencesAndJobStatus)
{
    const std::string dir = tempDir();
    ASSERT_FALSE(dir.empty());
    writeFile(dir + "/a.pref",
              "// header\nversion 2.2 \"01-May-2002\";\n\n"
              "\"User Interface\"\n{\n  \"Render/Frames\": \"1-10\";\n}\n");
    writeFile(dir + "/b.pref", "\"User Interface/Render/Frames\": \"5-6\";\n");
    writeFile(dir + "/notes.txt", "\"User Interface/Render/Frames\": 0;\n");
    // Unreadable and dangling: skipped without a word.
    writeFile(dir + "/c.pref", "\"User Interface/Render/Frames\": \"7\";\n");
    chmod((dir + "/c.pref").c_str(), 0);
    const bool root = geteuid() == 0;
    ASSERT_EQ(symlink((dir + "/none").c_str(), (dir + "/d.pref").c_str()), 0);
    const std::string env = "VONK_PREFERENCES_PATH=" + dir + ":/no/such/dir";

    FixtureRun r = runFixture({"--processors", "1", "--tag", "3",
                        "User Interface/Render/Frames"}, {env});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, machineLine(1, 3) + (root ? "7\n" : "5-6\n"));

    r = runFixture({"--processors", "1", "--tag", "3", "No/Such/Value"}, {env});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, machineLine(1, 3) + "No preference 'No/Such/Value'\n");

    // A file that stops the read, and one whose reports are recovered from.
    const std::string bad = dir + "/e.pref";
    writeFile(bad, "\"x\" { a : 1;\n");
    writeFile(dir + "/f.pref", "version 2.2 \"01-May-2002\";\nb : ;\nc : 2;\n");
    r = runFixture({"--processors", "1", "--tag", "3", "c"}, {env});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Error loading file '" + bad + "':\n"
              "Error on line 2 (col 0): parse error\n\n"
              "Error Loading Preferences:\n"
              "In '" + bad + "':\n"
              "Error on line 2 (col 0): parse error\n"
              "In '" + dir + "/f.pref':\n"
              "Error on line 2 (col 4): parse error\n" +
                  machineLine(1, 3) + "2\n");

    std::system(("chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'").c_str());
}

// A manager that does not start ends the chain with the call as written;
// the job does not run.
TEST(MCPFixture, FailedStartNamesTheCall)
{
    const FixtureRun r = runFixture({"--processors", "1"},
                             {"VONK_TMPDIR=/no/such/dir/at/all"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("Couldn't start OS_Tag::start( OS_Directory::getTempDirectory(), "
                         "uint64_t(myTag), \"VONK\" )\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("processors "), std::string::npos) << r.out;
}

namespace
{

class TestProgram : public MCP
{
public:
    explicit TestProgram(bool all) : MCP(all) {}
    using MCP::addInteractiveOptions;
    using MCP::startBase;
};

// The program keeps the argument vector, as a program keeps main's: args
// must outlive it.
std::string
captured(TestProgram &program, std::vector<const char *> &args, bool *ok = nullptr)
{
    args.insert(args.begin(), "prog");
    testing::internal::CaptureStdout();
    const bool result = program.startBase(int(args.size()), const_cast<char **>(args.data()));
    if (ok)
        *ok = result;
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(MCPBase, InteractiveOptionsAndUsage)
{
    TestProgram one(false);
    EXPECT_EQ(one.getProcessors(), 1);
    EXPECT_EQ(one.getProgramName(), nullptr);

    TestProgram program(true);
    program.addInteractiveOptions();
    bool ok = false;
    std::vector<const char *> args = {"--multihead", "--display", ":1", "--help"};
    EXPECT_EQ(captured(program, args, &ok),
              "Usage: prog  [--help] [--processors <number>] [--multihead] "
              "[--display displayname]\n\n"
              "  --help                        - Print this help screen\n"
              "  --processors <number>         - Number of processors to use\n"
              "  --multihead                   - Starts with multiple screens\n"
              "  --display <name>              - Starts on the specified X display\n");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(program.isMultihead());
    EXPECT_STREQ(program.getDisplay().buffer(), ":1");
    EXPECT_STREQ(program.getProgramName(), "prog");
    EXPECT_EQ(program.run(), 0);  // never started: no loop

    // The batch table has no such options.
    TestProgram batch(true);
    std::vector<const char *> batchArgs = {"--display", ":1"};
    EXPECT_EQ(captured(batch, batchArgs, &ok),
              "Usage: prog  [--help] [--processors <number>]\n");
    EXPECT_FALSE(ok);
}

TEST(MCPBase, PreferenceFilesAndLoading)
{
    const std::string dir = tempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    writeFile(dir + "/b.pref", "\"T/x\": 2;\n");
    writeFile(dir + "/a.pref", "\"T/x\": 1;\n\"T/y\": 1;\n");
    writeFile(dir + "/a.pref.bak", "\"T/x\": 9;\n");
    writeFile(dir + "/sub/z.pref", "\"T/x\": 9;\n");
    writeFile(dir + "/bad.pref", "\"T\" { y : 3;\n");
    writeFile(dir + "/extra", "\"T/x\": 3;\n");

    TestProgram program(false);
    program.setPreferencePath({UT_CharString((dir + "/sub/z.pref").c_str()),
                               UT_CharString(dir.c_str()),
                               UT_CharString((dir + "/extra").c_str()),
                               UT_CharString("/no/such/dir")});
    std::vector<UT_CharString> files;
    program.findPreferenceFiles(files);
    std::vector<std::string> names;
    for (const UT_CharString &f : files)
        names.push_back(f.buffer());
    EXPECT_EQ(names, (std::vector<std::string>{dir + "/sub/z.pref", dir + "/a.pref",
                                               dir + "/b.pref", dir + "/bad.pref"}));

    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
    UT_ErrorList errors;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(program.loadPreferences(&errors));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Error loading file '" + dir + "/bad.pref':\n"
                       "Error on line 2 (col 0): parse error\n\n");
    // The file's report comes after a line naming the file.
    ASSERT_EQ(errors.getNumErrors(), 2);
    UT_CharString messages;
    errors.getMessages(messages);
    EXPECT_EQ(std::string(messages.buffer()),
              "In '" + dir + "/bad.pref':\nError on line 2 (col 0): parse error");
    // Later files win; the one that failed still set what it read.
    int x = 0, y = 0;
    ASSERT_NE(PREF_Manager::get()->findValue("T/x"), nullptr);
    EXPECT_TRUE(PREF_Manager::get()->findValue("T/x")->getInt(x));
    EXPECT_TRUE(PREF_Manager::get()->findValue("T/y")->getInt(y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    PREF_Manager::stop();
    MSG_Queue::stop();

    std::system(("rm -rf '" + dir + "'").c_str());
}
