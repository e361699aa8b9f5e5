// The built renderer on projects that load with reports: what loading said
// comes on standard error before the render, the exit status follows the
// render, and the images written are the ones the project asks for. Each
// run gets a temporary directory and an empty preference path of its own.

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
