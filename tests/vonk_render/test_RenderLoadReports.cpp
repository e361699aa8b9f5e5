// The built renderer on projects that load with reports: what loading said
// comes on standard error before the render, the exit status follows the
// render, and the images written are the ones the project asks for. Each
// run gets a temporary directory and an empty preference path of its own.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

struct Rendered
{
    int status = -1;
    std::string out;
    std::string err;
};

// Reads a pipe to its end.
std::string
drain(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buffer, size_t(n));
    close(fd);
    return text;
}

class RenderLoadReports : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_loadreports_XXXXXX";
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

    // Renders p.vonk in myDir; standard output and error apart. The error
    // text is small, so reading the two pipes one after the other is safe.
    Rendered render(const std::string &project)
    {
        std::ofstream(myDir + "/p.vonk") << project;
        std::string program = theRender, file = "p.vonk";
        std::vector<char *> argv = {&program[0], &file[0], nullptr};
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        env.push_back("VONK_TMPDIR=" + myDir + "/tmp");
        env.push_back("VONK_PREFERENCES_PATH=" + myDir + "/prefs");
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        int out[2], err[2];
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(err), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {out[0], out[1], err[0], err[1]})
                close(fd);
            if (chdir(myDir.c_str()) != 0)
                _exit(126);
            // A generous guard against a load that takes far too long (the
            // slow loads of old took over half a minute); the alarm
            // outlives the exec.
            alarm(20);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        Rendered r;
        r.err = drain(err[0]);
        r.out = drain(out[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    bool exists(const std::string &file) const
    {
        struct stat info;
        return stat((myDir + "/" + file).c_str(), &info) == 0;
    }

    std::string myDir;
};

// A 4 x 3 colour source "c" on lines 2 to 6 of every project below.
const std::string theHead = "version 2.2 \"01-May-2002\";\n"
                            "c = color(  )\n{\n  size.width: 4;\n  size.height: 3;\n}\n";

std::string
output(const char *name, const char *input, const char *file, int end = 1)
{
    return std::string(name) + " = imageout( " + input + " )\n{\n  path.format: tiff;\n" +
           "  path.file_id: \"" + file + ".$F4.tif\";\n  range.begin: 1;\n  range.end: " +
           std::to_string(end) + ";\n}\n";
}

const std::string theReport = "Error loading Vonk project file 'p.vonk':\n";

} // namespace

TEST_F(RenderLoadReports, LoaderReportsComeBeforeTheRender)
{
    const struct
    {
        const char *what;
        std::string project;
        std::string err;                  // standard error, exactly
        int status;
        std::vector<const char *> written; // files the render made
        std::vector<const char *> absent;  // files it must not make
    } cases[] = {
        {"unknown node type beside the render",
         theHead + "x = nosuchtype( c ) { }\n" + output("o", "c", "a"),
         theReport + "Error on line 7 (col 18): Unknown node type 'nosuchtype'\n"
                     "Error on line 7 (col 18): No network to load node xinto\n",
         0, {"a.0001.tif"}, {}},
        {"unknown node type feeding the output",
         theHead + "x = nosuchtype( c ) { }\n" + output("o", "x", "b"),
         theReport + "Error on line 7 (col 18): Unknown node type 'nosuchtype'\n"
                     "Error on line 7 (col 18): No network to load node xinto\n"
                     "Error on line 14 (col 0): Input 1 of node o (x) doesn't exist\n",
         1, {}, {"b.0001.tif"}},
        {"unknown parameter name",
         theHead + "g = gamma( c ) { nosuchparm: 2; }\n" + output("o", "g", "d"),
         theReport + "Error on line 7 (col 30): Couldn't find parameter nosuchparm for node g\n", 0,
         {"d.0001.tif"}, {}},
        {"parse error in a node block",
         theHead + "g = gamma( c ) { gamma 2; }\n" + output("o", "g", "e"),
         theReport + "Error on line 7 (col 24): parser error, expected version, export, import, "
                     "clone, or connect\n", 0, {"e.0001.tif"}, {}},
        {"time range that is no number",
         theHead + output("o", "c", "f") + "%% Node GUI\ntimerange nan 5;\n",
         theReport + "Error on line 15 (col 15): timerange needs 2 numbers\n", 0, {"f.0001.tif"},
         {}},
        {"node name that cannot be addressed",
         theHead + "\"with/slash\" = gamma( c ) { }\n" + output("o", "\"with/slash\"", "g"),
         theReport + "Error on line 7 (col 24): Node name with/slash is not valid, renamed to "
                     "with_slash\n",
         0, {"g.0001.tif"}, {}},
        // Every statement of an old render-output block reaches its output.
        {"old render-output block",
         "version 1.1 \"01-Jan-2001\";\n"
         "c = color(  ) { size.width: 4; size.height: 3; }\n"
         "r = renderout( c )\n{\n  renders[0]\n  {\n    range.end: 2;\n    path.format: tiff;\n"
         "    path.file_id: \"old_c.$F4.tif\";\n  }\n}\n",
         "", 0, {"old_c.0001.tif", "old_c.0002.tif"}, {"old_c.0003.tif", "output.0001.tiff"}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        Rendered r = render(c.project);
        EXPECT_EQ(r.err, c.err) << r.out;
        EXPECT_EQ(r.status, c.status) << r.out;
        for (const char *file : c.written)
            EXPECT_TRUE(exists(file)) << file << "\n" << r.out;
        for (const char *file : c.absent)
            EXPECT_FALSE(exists(file)) << file << "\n" << r.out;
    }
}

// Projects with a value their text gives a parameter that cannot hold it
// (some once crashed the load). The load reports it at its line with the
// node and the parameter; the parameter would keep another value, so the
// job fails there: status 255 as for a load that failed, nothing rendered
// and the older output byte for byte as it was.
TEST_F(RenderLoadReports, RefusedValuesFailTheJob)
{
    const std::string old("older\0output\n", 13);
    const struct
    {
        const char *what;
        std::string project;
        std::string err; // standard error, exactly
        const char *file;
    } cases[] = {
        {"NaN in a linear white feeding an output",
         theHead + "l = logtolin( c ) { linear_white_list.linear_white: nan; }\n" +
             output("o", "l", "lw"),
         theReport + "Error on line 7 (col 55): Parameter linear_white_list.linear_white of "
                     "node l is not a finite number\n",
         "lw.0001.tif"},
        {"infinity in a gamma",
         theHead + "g = gamma( c ) { gamma_list.gamma: inf; }\n" + output("o", "g", "gi"),
         theReport + "Error on line 7 (col 38): Parameter gamma_list.gamma of node g is not a "
                     "finite number\n",
         "gi.0001.tif"},
        {"a key beyond the float range in a film gamma of an input",
         theHead + "i = imagein( ) { full.file_info.file_id: \"" VONK_SOURCE_DIR
                   "/examples/icon.tif\";\n  conversion.advanced.film_gamma: constant 1@1 "
                   "linear 1e39@10 constant; }\n" +
             output("o", "i", "fg"),
         theReport + "Error on line 8 (col 70): Parameter conversion.advanced.film_gamma of node "
                     "i is not a finite number\n",
         "fg.0001.tif"},
        {"2^31 in an integer width",
         "version 2.2 \"01-May-2002\";\nc = color( ) { size.width: 2147483648; }\n" +
             output("o", "c", "w"),
         theReport + "Error on line 2 (col 37): Parameter size.width of node c is out of range "
                     "(2147483648)\n",
         "w.0001.tif"},
        {"NaN as a menu item",
         "version 2.2 \"01-May-2002\";\nc = color( ) { bit_depth: nan; }\n" +
             output("o", "c", "m"),
         theReport + "Error on line 2 (col 29): Parameter bit_depth of node c is not a finite "
                     "number\n",
         "m.0001.tif"},
        {"2^31 in the range end of the output",
         theHead + output("o", "c", "r", 0).replace(
                       output("o", "c", "r", 0).find("range.end: 0"), 12,
                       "range.end: 2147483648"),
         theReport + "Error on line 12 (col 23): Parameter range.end of node o is out of range "
                     "(2147483648)\n",
         "r.0001.tif"},
        // Beside a report that renders on, the refusal still fails.
        {"refusal beside an unknown parameter",
         theHead + "g = gamma( c ) { nosuchparm: 2; gamma_list.red: -1e39; }\n" +
             output("o", "g", "both"),
         theReport + "Error on line 7 (col 30): Couldn't find parameter nosuchparm for node g\n"
                     "Error on line 7 (col 53): Parameter gamma_list.red of node g is not a finite "
                     "number\n",
         "both.0001.tif"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(myDir + "/" + c.file, std::ios::binary) << old;
        Rendered r = render(c.project);
        EXPECT_EQ(r.err, c.err) << r.out;
        EXPECT_EQ(r.status, 255) << r.out;
        EXPECT_EQ(r.out.find("Rendering"), std::string::npos) << r.out;
        std::ifstream in(myDir + "/" + c.file, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, old) << r.out;
    }

    // What a hard bound of the range takes in is no refusal: a width far
    // below the int range is the smallest width.
    Rendered r = render("version 2.2 \"01-May-2002\";\nc = color( ) { size.width: -1e30; "
                        "size.height: 2; }\n" + output("o", "c", "low"));
    EXPECT_EQ(r.err, "") << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(exists("low.0001.tif")) << r.out;
}

// Projects that once hung the load or the render.
TEST_F(RenderLoadReports, LargeOrRecursiveLoadsFinish)
{
    // Texts that once took the load minutes: one node feeding twelve
    // without places (plain, and merges with a second source), and a list
    // of 8,000 entries. Each loads and renders (the alarm above is the
    // guard; their speed is measured apart).
    std::string fanOut = theHead;
    for (int i = 0; i < 12; ++i)
        fanOut += "g" + std::to_string(i) + " = gamma( c ) { }\n";
    fanOut += output("o", "g11", "fan");
    // Thirty with merges between two sources, each order in turn.
    std::string merges = theHead + "d = color(  )\n{\n  size.width: 4;\n  size.height: 3;\n}\n";
    for (int i = 0; i < 30; ++i)
        merges += "m" + std::to_string(i) + " = " +
                  (i % 3 == 0 ? "gamma( c )" : i % 3 == 1 ? "over( c, d )" : "over( d, c )") +
                  " { }\n";
    merges += output("o", "m29", "merges");
    std::string list = theHead + "n = channelswap( c )\n{\n  channel_list:";
    for (int i = 0; i < 8000; ++i)
        list += " swap_channel_red";
    list += "\n  {\n";
    for (int i = 0; i < 8000; ++i)
        list += "    channel_list[" + std::to_string(i) + "]: \"black\";\n";
    list += "  }\n}\n" + output("o", "n", "list");
    for (const auto &[project, file] : {std::pair{fanOut, "fan.0001.tif"},
                                        std::pair{merges, "merges.0001.tif"},
                                        std::pair{list, "list.0001.tif"}})
    {
        SCOPED_TRACE(file);
        Rendered r = render(project);
        EXPECT_EQ(r.err, "") << r.out;
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(exists(file)) << r.out;
    }

    // A NaN the parameter computes, copied by the output each time its
    // input changes, comes to rest: the render ends with a status.
    Rendered r = render(theHead + "l = logtolin( c ) { linear_white_list.linear_white: constant "
                                  "0@-10000 expression( \"acos(2)\" ) 0@10000 constant; }\n" +
                        output("o", "l", "x"));
    EXPECT_GE(r.status, 0) << r.err << r.out;
}
