// The built renderer from outside: its command line, usage, warnings, start
// failures and exit status, and the front end's hand-over to it. Each run
// gets a temporary directory and an empty preference path of its own; the
// plug-ins are the build tree's.

#include "OS_SysInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const std::string theBin = std::string(VONK_BINARY_DIR) + "/gbin/bin/";
const std::string theRender = theBin + "vonk_render";

struct Result
{
    int status = -1;
    std::string output;
};

class RenderProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_render_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/prefs").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Runs the program in myDir with the arguments and extra settings.
    Result run(const std::string &program, const std::vector<std::string> &args,
               const std::vector<std::string> &settings = {})
    {
        std::vector<std::string> words = {program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);

        // The settings come first: the first of a name is the one read.
        std::vector<std::string> env = settings;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        env.push_back("VONK_TMPDIR=" + myDir + "/tmp");
        env.push_back("VONK_PREFERENCES_PATH=" + myDir + "/prefs");
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            if (chdir(myDir.c_str()) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        Result r;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                r.output.append(buffer, size_t(n));
        close(fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    std::string myDir;
};

const std::string theSynopsis =
    "Usage: " + theRender +
    "  [--help] [--processors <number>] [ --start <number> ] [ --end <number> ] [ --incr "
    "<number> ] [ --layer <input name> <start> <end> <incr> ] [ --global <global name> "
    "<global value> ] [ --tile ] file\n";
const std::string theDetails =
    "\n"
    "  --help                        - Print this help screen\n"
    "  --processors <number>         - Number of processors to use\n"
    "  --start <number>              - Start frame applied to all inputs\n"
    "  --end <number>                - End frame applied to all inputs\n"
    "  --incr <number>               - Increment applied to all inputs\n"
    "  --layer <name> <s> <e> <i>    - Render only one layer\n"
    "  --global <name> <value>       - Remap global variables\n"
    "  --tile                        - Use automatic tiling\n";

} // namespace

// Every refused command line prints why and the usage, and exits with 255;
// the detailed lines come with --help and when no project file is given.
TEST_F(RenderProgram, CommandLines)
{
    const std::string machine = std::to_string(OSgetNumProcessors());
    const struct
    {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"--help"}, theSynopsis + theDetails},
        {{"--start", "3", "-he", "p.vonk"}, theSynopsis + theDetails},
        {{}, theSynopsis + theDetails},
        {{"--proc", "2"}, theSynopsis + theDetails},
        {{"--processors", "0", "--tile"},
         "WARNING: Number of processors specified (0) is less than 1, using 1.\n" + theSynopsis +
             theDetails},
        {{"--processors", "100000"},
         "WARNING: Number of processors specified (100000) is more than in system, using " +
             machine + ".\n" + theSynopsis + theDetails},
        // Unreadable numbers of the base options end the start, instead of
        // the next word becoming the project file.
        {{"--processors", "x", "--tag", "3", "p.vonk"},
         "Processors argument 'x' isn't an integer\n" + theSynopsis},
        {{"--tag", "y", "p.vonk"}, "Tag argument 'y' isn't an integer\n" + theSynopsis},
        // The parser's own reports.
        {{"--t", "p.vonk"}, "Option 't' matches more than one option\n" + theSynopsis},
        {{"--bogus", "p.vonk"}, "No such option 'bogus'\n" + theSynopsis},
        {{"--start"}, "Option 'start' needs an argument\n" + theSynopsis},
        {{"--tile=1", "p.vonk"}, "Option 'tile' cannot have an argument\n" + theSynopsis},
        // Frame values: no final period here, one in the layer form.
        {{"--start", "x", "p.vonk"}, "Start 'x' is not a frame number\n" + theSynopsis},
        {{"--end", "1.5", "p.vonk"}, "End '1.5' is not a frame number\n" + theSynopsis},
        {{"--incr", "two", "p.vonk"}, "Increment 'two' is not an integer\n" + theSynopsis},
        {{"--layer", "out1", "1", "x", "1", "p.vonk"},
         "End 'x' is not a frame number.\n" + theSynopsis},
        {{"--layer", "out1", "a", "2", "b", "p.vonk"},
         "Start 'a' is not a frame number.\nIncrement 'b' is not an integer.\n" + theSynopsis},
        {{"--layer", "out1", "1", "2"}, "Set layer missing increment.\n" + theSynopsis},
        {{"--layer", "out1"},
         "Set layer missing start.\nSet layer missing end.\nSet layer missing increment.\n" +
             theSynopsis},
    };
    for (const auto &c : cases)
    {
        Result r = run(theRender, c.args);
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 255) << line;
        EXPECT_EQ(r.output, c.output) << line;
    }
}

// A project file that cannot be read prints the loader's report.
TEST_F(RenderProgram, UnloadableProject)
{
    Result r = run(theRender, {"--proc", "1", "missing.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Unable to open file 'missing.vonk' because : 'No such file or directory'\n");
}

// A manager that does not start names the call and ends the start; plug-ins
// that fail to load are listed after a start that went on.
TEST_F(RenderProgram, StartFailuresAndPluginErrors)
{
    // A temporary directory that is a plain file.
    std::ofstream(myDir + "/file") << "";
    Result r = run(theRender, {"p.vonk"}, {"VONK_TMPDIR=" + myDir + "/file"});
    EXPECT_EQ(r.status, 255);
    const std::string tagLine = "Couldn't start OS_Tag::start( PI_PathCache::get()->getDirectory( "
                                "PI_PathCache::TEMP_DIR ), myTag, \"VONK\" )\n";
    EXPECT_EQ(r.output.rfind("Unable to create temporary directory 'VONK.", 0), 0u) << r.output;
    ASSERT_GE(r.output.size(), tagLine.size());
    EXPECT_EQ(r.output.substr(r.output.size() - tagLine.size()), tagLine) << r.output;

    ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
    std::ofstream(myDir + "/plugins/broken.so") << "not a shared object";
    r = run(theRender, {}, {"VONK_PLUGIN_PATH=" + myDir + "/plugins"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output.rfind("Unable to load so file '" + myDir + "/plugins/broken.so'", 0), 0u)
        << r.output;
    // The start went on to the run step, which found no project file.
    EXPECT_NE(r.output.find("\n" + theSynopsis + theDetails), std::string::npos) << r.output;
}

// The front end hands its render options to the renderer beside it and
// returns the renderer's status.
TEST_F(RenderProgram, FrontEndHandsOver)
{
    std::ofstream(myDir + "/p.vonk") << "";
    Result r = run(theBin + "vonk", {"--render", "--start", "x", "p.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Start 'x' is not a frame number\n" + theSynopsis);

    r = run(theBin + "vonk", {"--render", "--processors", "0", "--layer", "out1", "1", "x", "1",
                              "p.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "End 'x' is not a frame number.\nWARNING: Number of processors "
                        "specified (0) is less than 1, using 1.\n" + theSynopsis);
}
