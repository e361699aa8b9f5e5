// The front end as a program: a copy of it sits in a directory of its own
// beside fake vonk_gui, vonk_render and vonk_retime scripts, which record
// their argument vectors (NUL-separated) and a copy of the project they were
// given, and exit with VONK_FAKE_STATUS.

#include "OSUnusableFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{
const char *const theFake =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "out=\"$dir/$(basename \"$0\").args\"\n"
    ": > \"$out\"\n"
    "printf '%s\\0' \"$0\" >> \"$out\"\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out\"; done\n"
    "for a in \"$@\"; do case \"$a\" in *.vonk) cp \"$a\" \"$dir/seen.vonk\" 2>/dev/null;; esac; done\n"
    "exit ${VONK_FAKE_STATUS:-0}\n";

std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool
exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The names in a folder (dot files too), sorted.
std::vector<std::string>
listNames(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str()))
    {
        while (dirent *entry = readdir(dir))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Result
{
    int status = -1;
    std::string output;
    // Standard error.
    std::string errors;
};

class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        myBin = myDir + "/bin";
        myTmp = myDir + "/tmp";
        ASSERT_EQ(mkdir(myBin.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(myTmp.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((myDir + "/prefs").c_str(), 0755), 0);
        std::string built = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk";
        {
            std::ofstream out(myBin + "/vonk", std::ios::binary);
            out << readFile(built);
        }
        chmod((myBin + "/vonk").c_str(), 0755);
        for (const char *name : {"vonk_gui", "vonk_render", "vonk_retime"})
        {
            std::string path = myBin + "/" + name;
            std::ofstream(path) << theFake;
            chmod(path.c_str(), 0755);
        }
    }

    void TearDown() override
    {
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // The plug-in path of run; empty: myDir's "plugins".
    std::string myPluginPath;
    // A shell text run() starts the program through (as "$0", its
    // arguments as "$@"); empty: the program itself.
    std::string myShell;

    // Runs the copy with the arguments, in myDir, with its output and
    // errors captured. The settings come first: the first of a name is the
    // one read.
    Result run(const std::vector<std::string> &args, const char *fakeStatus = "0",
               const std::vector<std::string> &settings = {})
    {
        std::vector<std::string> words = {myBin + "/vonk"};
        if (!myShell.empty())
            words.insert(words.begin(), {"/bin/sh", "-c", myShell});
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);

        std::vector<std::string> env = settings;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        env.push_back("VONK_TMPDIR=" + myTmp);
        env.push_back("VONK_PLUGIN_PATH=" +
                      (myPluginPath.empty() ? myDir + "/plugins" : myPluginPath));
        env.push_back("VONK_PREFERENCES_PATH=" + myDir + "/prefs");
        env.push_back(std::string("VONK_FAKE_STATUS=") + fakeStatus);
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        const std::string errors = myDir + "/stderr.txt";
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err < 0)
                _exit(126);
            dup2(err, 2);
            close(err);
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
        r.errors = readFile(errors);
        unlink(errors.c_str());
        return r;
    }

    // The argument vector the fake program of that name received.
    std::vector<std::string> received(const char *program)
    {
        std::string all = readFile(myBin + "/" + program + ".args");
        std::vector<std::string> args;
        size_t from = 0;
        for (size_t at; (at = all.find('\0', from)) != std::string::npos; from = at + 1)
            args.push_back(all.substr(from, at - from));
        return args;
    }

    std::string myDir, myBin, myTmp;
};
} // namespace

TEST_F(Program, HandOverPassesEveryValueUnchanged)
{
    const std::string value = "v a l 'q' \"d\" $(touch PWNED) `touch PWNED` \\ ;\nline2";
    Result r = run({"--tag", "4242", "--processors", "2", "--global", "g", value, "--display",
                    ":0; touch PWNED", "--start", "-5", "im g.0001.tif", "im g.0002.tif",
                    "--blur", "5", "--write", "tiff", "o u t.tif"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const std::string project = myTmp + "/VONK.4242/tmp000000.vonk";
    EXPECT_EQ(received("vonk_render"),
              (std::vector<std::string>{myBin + "/vonk_render", "--processors", "2", "--global",
                                        "g", value, "--display", ":0; touch PWNED", "--start",
                                        "-5", "--tag", "4242", project}));
    EXPECT_FALSE(exists(myDir + "/PWNED"));
    // The program saw the whole project; afterwards it is gone, and so is
    // the emptied temporary directory.
    std::string seen = readFile(myBin + "/seen.vonk");
    EXPECT_NE(seen.find("node1 = imagein(  )\n{\n  full.file_info.file_id: \"im g.$F4.tif\";\n}\n\n"
                        "node2 = blur( node1 )\n"),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("node3 = imageout( node2 )"), std::string::npos);
    EXPECT_NE(seen.find("%% Node GUI\n\nselection node2;\n"), std::string::npos);
    EXPECT_FALSE(exists(project));
    EXPECT_FALSE(exists(myTmp + "/VONK.4242"));
}

TEST_F(Program, ExitStatusOfTheStartedProgram)
{
    for (const char *status : {"0", "3", "200"})
    {
        Result r = run({"--tag", "7", "a.tif", "--gamma", "2"}, status);
        EXPECT_EQ(r.status, atoi(status)) << r.output;
        // Without an output command the project opens in the GUI, untitled.
        EXPECT_EQ(received("vonk_gui"),
                  (std::vector<std::string>{myBin + "/vonk_gui", "--untitled", "--tag", "7",
                                            myTmp + "/VONK.7/tmp000000.vonk"}));
        EXPECT_FALSE(exists(myTmp + "/VONK.7/tmp000000.vonk"));
    }
}

TEST_F(Program, ProjectOrRetimeFileAlone)
{
    Result r = run({"--tag", "9", "shot.vonk", "--untitled"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(received("vonk_gui"), (std::vector<std::string>{myBin + "/vonk_gui", "--untitled",
                                                              "--tag", "9", "shot.vonk"}));
    EXPECT_FALSE(exists(myDir + "/shot.vonk"));

    r = run({"--tag", "9", "--retime", "--start", "1", "--curve", "\"float\" {{1} {2}}",
             "a b.retime"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(received("vonk_retime"),
              (std::vector<std::string>{myBin + "/vonk_retime", "--start", "1", "--curve",
                                        "\"float\" {{1} {2}}", "--tag", "9", "a b.retime"}));

    r = run({"--retime", "--start", "1"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Cannot run vonk --retime without a .retime file\n");
}

TEST_F(Program, FileModeWritesANamedProjectOnce)
{
    Result r = run({"--file", "new.vonk", "--gamma", "2.2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Creating vonk file new.vonk\n");
    std::string text = readFile(myDir + "/new.vonk");
    EXPECT_EQ(text.substr(text.find("node1")),
              "node1 = gamma(  )\n{\n  gamma: 2.2;\n}\n\n%% Node GUI\n\nselection node1;\n");
    EXPECT_FALSE(exists(myBin + "/vonk_gui.args"));

    r = run({"new.vonk", "--gamma", "3"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Error creating vonk file from script options:\n"
                        "Trying to create an already existing vonk file\n\n");
    EXPECT_EQ(readFile(myDir + "/new.vonk"), text);
}

TEST_F(Program, NamedProjectExistsOnlyWhenWrittenWhole)
{
    // A command that fails leaves no project of the name behind.
    Result r = run({"--file", "half.vonk", "--invert", "--gamma"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Error creating vonk file from script options:\n"
                        "Gamma command missing gamma value.\n\n");
    EXPECT_FALSE(exists(myDir + "/half.vonk"));

    // A link of the name, even one to nothing, is an existing file: it is
    // neither followed nor replaced.
    ASSERT_EQ(symlink((myDir + "/elsewhere.vonk").c_str(), (myDir + "/link.vonk").c_str()), 0);
    r = run({"--file", "link.vonk", "--invert"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.output.find("Trying to create an already existing vonk file\n"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(exists(myDir + "/elsewhere.vonk"));
    struct stat st;
    EXPECT_TRUE(lstat((myDir + "/link.vonk").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
}

// A project past the file-size limit (a quota, ulimit -f) is a failed
// write naming the file, not a front end killed by SIGXFSZ with the
// project's temporary and its own temporary directory left behind.
TEST_F(Program, ProjectPastTheFileSizeLimitIsAFailedWrite)
{
    myShell = "ulimit -f 0; exec \"$0\" \"$@\"";
    const Result r = run({"--file", "new.vonk", "--gamma", "2.2"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Error creating vonk file from script options:\n"
                        "Unable to write file 'new.vonk':\nFile too large\n\n");
    EXPECT_EQ(listNames(myDir), (std::vector<std::string>{"bin", "plugins", "prefs", "tmp"}));
    EXPECT_EQ(listNames(myTmp), std::vector<std::string>{});
}

TEST_F(Program, FailuresOfTheFrontEnd)
{
    // A command that fails stops the writing; the temporary project goes.
    Result r = run({"--tag", "11", "a.tif", "--gamma"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Error creating vonk file from script options:\n"
                        "Gamma command missing gamma value.\n\n");
    EXPECT_FALSE(exists(myTmp + "/VONK.11/tmp000000.vonk"));
    EXPECT_FALSE(exists(myBin + "/vonk_gui.args"));

    unlink((myBin + "/vonk_render").c_str());
    r = run({"x.vonk", "--render"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Cannot find the program '" + myBin + "/vonk_render'\n"
                        "Error running vonk:\nUnknown error\n");

    r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.substr(0, 12), "Usage: vonk ");

    r = run({"--tag", "1", "--tag", "2"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Can't have multiple 'tag' options\n");
}

// Two modes that cannot go together are named as they were given.
TEST_F(Program, ConflictingModesAreNamed)
{
    const struct
    {
        std::vector<std::string> args;
        const char *told;
    } cases[] = {
        {{"--render", "--flip"}, "Can't use --flip and --render together\n"},
        {{"--gui", "--render"}, "Can't use --gui and --render together\n"},
        {{"--retime", "--flip"}, "Can't use --flip and --retime together\n"},
        {{"--render", "--retime"}, "Can't use --render and --retime together\n"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.told);
        Result r = run(c.args);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.output.substr(0, strlen(c.told) + 12), c.told + std::string("Usage: vonk "));
        EXPECT_FALSE(exists(myBin + "/vonk_gui.args"));
        EXPECT_FALSE(exists(myBin + "/vonk_render.args"));
        EXPECT_FALSE(exists(myBin + "/vonk_retime.args"));
    }
}

// A temporary folder that cannot be used does not stop the front end: the
// next variable's folder takes its place, with a warning on standard error
// naming the variable and both folders, and the program started shares the
// directory made there.
TEST_F(Program, UnusableTemporaryFolderIsPassedOver)
{
    OSUnusableFolders unusable(myDir);
    const std::string fallback = myDir + "/fallback";
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    for (const OSUnusableFolder &f : unusable.folders())
    {
        SCOPED_TRACE(f.what);
        Result r = run({"--tag", "4243", "--render", "--blur", "5"}, "0",
                       {"VONK_TMPDIR=" + f.path, "TMPDIR=" + fallback});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors, OSunusableFolderWarning("VONK_TMPDIR", f.path, f.why, fallback));
        const std::vector<std::string> args = received("vonk_render");
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args.back(), fallback + "/VONK.4243/tmp000000.vonk");
        EXPECT_NE(readFile(myBin + "/seen.vonk").find("blur"), std::string::npos);
        // The directory goes with the temporary project.
        EXPECT_FALSE(exists(fallback + "/VONK.4243"));
    }
}

TEST_F(Program, UnreadablePreferencesAreReportedAndTheRunGoesOn)
{
    std::ofstream(myDir + "/prefs/bad.pref") << "Group {\n  value = = ;\n";
    Result r = run({"--file", "p.vonk", "--invert"});
    EXPECT_EQ(r.status, 0);
    const std::string head = "Error loading file '" + myDir + "/prefs/bad.pref':\n";
    EXPECT_EQ(r.output.substr(0, head.size()), head) << r.output;
    // The list after the start names the file its reports come from.
    size_t listed = r.output.find("Error Loading Preferences:\nIn '" + myDir +
                                  "/prefs/bad.pref':\nError on line ");
    EXPECT_NE(listed, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Creating vonk file p.vonk\n", listed), std::string::npos);
    EXPECT_TRUE(exists(myDir + "/p.vonk"));
}

TEST_F(Program, PluginsFoundAtStartUp)
{
    {
        std::ofstream out(myDir + "/plugins/vonk_test_plugin.so", std::ios::binary);
        out << readFile(std::string(VONK_BINARY_DIR) + "/tests/vonk/plugins/vonk_test_plugin.so");
    }
    // A plug-in cannot take the name of a built-in command.
    const std::string refused = "Pre-existing script option by that name 'blur'\n";
    Result r = run({"--help-file-types"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.substr(0, r.output.find("\nFor more options")),
              refused + "Available image file types:\n\nanother\ntestfmt\n");

    r = run({"--file", "--help"});
    EXPECT_NE(r.output.find("  --pixmath <\"expression\">\n  --oddname\n  --testopt <minus_one>\n\n"),
              std::string::npos)
        << r.output;

    // The plug-in's command runs with the previous node and its arguments,
    // writes its node through the project's open file, and the node it
    // names is the input of the next command.
    r = run({"--file", "p.vonk", "--invert", "--testopt", "-1", "--blur", "0.5f"});
    EXPECT_EQ(r.status, 0) << r.output;
    std::string text = readFile(myDir + "/p.vonk");
    EXPECT_NE(text.find("}\n\npluginnode = invert( node1 )\n{\n}\n\nnode2 = blur( pluginnode )\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("node2 = blur( pluginnode )\n"), std::string::npos) << text;

    // A name handed out by a plug-in is quoted like any other text.
    r = run({"--file", "q.vonk", "--oddname", "--blur", "0.5f", "--oddname"});
    EXPECT_EQ(r.status, 0) << r.output;
    text = readFile(myDir + "/q.vonk");
    EXPECT_NE(text.find("node1 = blur( \"odd name; }\" )\n"), std::string::npos) << text;
    EXPECT_NE(text.find("selection \"odd name; }\";\n"), std::string::npos) << text;

    // Plug-ins in sub-directories of a plug-in path entry are loaded too; a
    // link back up the tree is not followed round again.
    const std::string sub = myDir + "/plugins/formats/png";
    ASSERT_EQ(mkdir((myDir + "/plugins/formats").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    {
        std::ofstream out(sub + "/png.so", std::ios::binary);
        out << readFile(std::string(VONK_BINARY_DIR) + "/gbin/plugIns/png.so");
    }
    ASSERT_EQ(symlink("../..", (sub + "/up").c_str()), 0);
    r = run({"--help-file-types"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.substr(0, r.output.find("\nFor more options")),
              refused + "Available image file types:\n\nanother\npng\ntestfmt\n");

    // A relative entry of the plug-in path would load code from wherever the
    // program is run: only absolute directories are searched.
    myPluginPath = "plugins";
    r = run({"--help-file-types"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("testfmt"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("png"), std::string::npos) << r.output;
}
