// The built renderer on projects that load with reports: what loading said
// comes on standard error before the render, the exit status follows the
// render, and the images written are the ones the project asks for. Each
// run gets a temporary directory and an empty preference path of its own.

#include "VRCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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
        std::ofstream(myDir + "/p.vonk", std::ios::binary) << project;
        return start(theRender, {"p.vonk"});
    }
    // Runs a program of the build in myDir with the arguments.
    Rendered start(const std::string &program, const std::vector<std::string> &words)
    {
        const VRCommand command(program, words, myDir);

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
            execve(command.argv()[0], command.argv(), command.envp());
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
    // The image files in myDir (any name ending in .tif or .tiff), sorted.
    std::vector<std::string> images() const
    {
        std::vector<std::string> names;
        if (DIR *dir = opendir(myDir.c_str()))
        {
            while (const dirent *entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                for (const char *end : {".tif", ".tiff"})
                    if (name.size() > strlen(end) &&
                        name.compare(name.size() - strlen(end), strlen(end), end) == 0)
                        names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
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

// What the loader reported comes on standard error, under the file's name;
// a project that loaded with reports fails the job before anything renders
// (status 255, no frame), so that a frame made from defaults never replaces
// a good one. A clean load renders.
TEST_F(RenderLoadReports, LoaderReportsFailTheJob)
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
                     "Error on line 7 (col 18): No network to load node x into\n",
         255, {}, {"a.0001.tif"}},
        {"unknown node type feeding the output",
         theHead + "x = nosuchtype( c ) { }\n" + output("o", "x", "b"),
         theReport + "Error on line 7 (col 18): Unknown node type 'nosuchtype'\n"
                     "Error on line 7 (col 18): No network to load node x into\n"
                     "Error on line 14 (col 0): Input 1 of node o (x) doesn't exist\n",
         255, {}, {"b.0001.tif"}},
        {"unknown parameter name",
         theHead + "g = gamma( c ) { nosuchparm: 2; }\n" + output("o", "g", "d"),
         theReport + "Error on line 7 (col 30): Couldn't find parameter nosuchparm for node g\n",
         255, {}, {"d.0001.tif"}},
        {"parse error in a node block",
         theHead + "g = gamma( c ) { gamma 2; }\n" + output("o", "g", "e"),
         theReport + "Error on line 7 (col 24): parser error, expected version, export, import, "
                     "clone, or connect\n",
         255, {}, {"e.0001.tif"}},
        {"time range that is no number",
         theHead + output("o", "c", "f") + "%% Node GUI\ntimerange nan 5;\n",
         theReport + "Error on line 15 (col 15): timerange needs 2 numbers\n", 255, {},
         {"f.0001.tif"}},
        {"node name that cannot be addressed",
         theHead + "\"with/slash\" = gamma( c ) { }\n" + output("o", "\"with/slash\"", "g"),
         theReport + "Error on line 7 (col 24): Node name with/slash is not valid, renamed to "
                     "with_slash\n",
         255, {}, {"g.0001.tif"}},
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
        if (c.status != 0)
        {
            EXPECT_EQ(r.out.find("Rendering"), std::string::npos) << r.out;
        }
        for (const char *file : c.written)
            EXPECT_TRUE(exists(file)) << file << "\n" << r.out;
        for (const char *file : c.absent)
            EXPECT_FALSE(exists(file)) << file << "\n" << r.out;
    }
}

// Texts that once rendered from defaults (or a file named by nobody) with
// status 0, and texts that are no project at all, through the renderer,
// the front end and the retimer. Each is reported under the file's name,
// naming the node, the parameter or the line; the job fails with status
// 255 and no frame is written. A file whose first bytes are no text (a
// compressed stream, NUL bytes) is refused in one line without parsing.
TEST_F(RenderLoadReports, BadTextsFailWithoutAFrame)
{
    const std::string big = "version 2.2 \"01-May-2002\";\n"
                            "c = color(  )\n{\n  size.width: 64;\n  size.height: 48;\n}\n";
    auto with = [](std::string text, const std::string &from, const std::string &to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string good = big + output("o", "c", "a");
    const std::string gamma = big + "g = gamma( c ) { gamma_list.gamma: 2; }\n" +
                              output("o", "g", "a");
    const std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x2b\x4b\x2d\x2a", 14);
    const std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    const std::string retimeText = "input.path.file_id: \"in.$F4.tif\";\n"
                                   "output.path.file_id: \"a.$F4.tif\";\n"
                                   "operation: frame_rounding;\n";
    const std::string head = "Error loading Vonk project file 'p.vonk':\n";
    const std::string retimeTail = "Couldn't open .retime file 'r.retime'\n";
    const struct
    {
        const char *what;
        const char *program; // "render", "vonk" (--render) or "retime"
        std::string text;
        // The report begins with this (on standard error for the renderer,
        // on standard output for the retimer), and holds each of these.
        std::string starts;
        std::vector<std::string> holds;
        // The whole report, when it is one refusal.
        bool whole = false;
        // The project's name: a compressed one is read through bzip2.
        std::string file = "p.vonk";
    } cases[] = {
        {"a width that is no number", "render", with(good, "64", "\"abc\""), head,
         {"Error on line 4 (col 19): Couldn't load parameter size.width for node c (abc)\n"}},
        {"a negative width", "render", with(good, "64", "-64"), head,
         {"Error on line 4 (col 17): Parameter size.width of node c is not a positive size "
          "(-64)\n"}},
        {"a zero height", "render", with(good, "48", "0"), head,
         {"Error on line 5 (col 16): Parameter size.height of node c is not a positive size "
          "(0)\n"}},
        {"a negative full size of an input", "render",
         "version 2.2 \"01-May-2002\";\ni = imagein( ) { full.file_info.file_id: \"" VONK_SOURCE_DIR
         "/examples/icon.tif\";\n  user_size.width: -64; }\n" + output("o", "i", "a"),
         head,
         {"Error on line 3 (col 22): Parameter user_size.width of node i is not a positive size "
          "(-64)\n"}},
        {"an output path without its closing quote", "render",
         with(good, "a.$F4.tif\";", "a.$F4.tif;"), head, {"parse error\n"}},
        {"an unknown output format", "render", with(good, "format: tiff", "format: nosuch"),
         head, {"Couldn't load parameter path.format for node o (nosuch)\n"}},
        {"a quoted curve that does not read", "render",
         with(gamma, "gamma: 2;", "gamma: `1 +* `;"), head, {"Error on line 7 (col "}},
        {"an expression that does not read", "render",
         with(gamma, "gamma: 2;",
              "gamma: constant 0@-10000 expression( \"1 +* \" ) 0@10000 constant;"),
         head,
         {"Error on line 7 (col ", "Parameter gamma_list.gamma of node g has an expression "
                                   "that does not read (parse error at 4): 1 +* \n"}},
        {"a byte-order mark", "render", "\xef\xbb\xbf" + good, head,
         {"Error on line 1 (col 0): parse error\n"}},
        {"an unknown parameter", "render", with(gamma, "gamma_list.gamma", "gama"), head,
         {"Couldn't find parameter gama for node g\n"}},
        {"too many inputs", "render", with(gamma, "gamma( c )", "gamma( c, c, c )"), head,
         {"Can't connect input 3 of node g to c\n"}},
        {"a truncated project", "render", good.substr(0, 60), head, {"parse error\n"}},
        {"a newer version", "render", with(good, "2.2", "3.0"), head,
         {"Error on line 1 (col 25): version is newer\n"}},
        {"text that is no project", "render", "Dear farm,\nplease render this.\n", head,
         {"parse error\n"}},
        {"NUL bytes", "render", good + std::string("\0\0junk", 6),
         "p.vonk is not a Vonk project file: it holds NUL bytes\n", {}, true},
        {"an image", "render", png, "p.vonk is not a Vonk project file: it holds NUL bytes\n", {},
         true},
        {"a gzip-compressed project", "render", gzip,
         "p.vonk is not a Vonk project file: it begins with gzip-compressed data\n", {}, true},
        {"bzip2 data under the plain name", "render", "BZh91AY&SY\x01\x02",
         "p.vonk is not a Vonk project file: it begins with bzip2-compressed data\n", {}, true},
        {"gzip data under the compressed name", "render", gzip,
         "p.cvonk is not a Vonk project file: it begins with gzip-compressed data\n", {}, true,
         "p.cvonk"},
        {"plain text under the compressed name", "render", good,
         "p.cvonk is not a Vonk project file: it holds no bzip2-compressed data\n", {}, true,
         "p.cvonk"},
        {"the front end on an unknown parameter", "vonk", with(gamma, "gamma_list.gamma", "gama"),
         head, {"Couldn't find parameter gama for node g\n"}},
        {"the retimer on a gzip-compressed retime file", "retime", gzip,
         "failed because : 'r.retime is not a retime settings file: it begins with "
         "gzip-compressed data'\n" + retimeTail,
         {}, true},
        // The control of the retimer's case: the same settings as text run.
        {"the retimer on retime settings with an unknown parameter", "retime",
         retimeText + "operatoin: frame_averaging;\n",
         "failed because : 'Error on line 4 (col 26): Couldn't find parameter operatoin for node "
         "retiming1'\n" + retimeTail,
         {}, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string program = c.program;
        Rendered r;
        if (program == "retime")
        {
            std::ofstream(myDir + "/r.retime", std::ios::binary) << c.text;
            r = start(std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_retime",
                      {"--start", "1", "--end", "2", "r.retime"});
        }
        else
        {
            std::ofstream(myDir + "/" + c.file, std::ios::binary) << c.text;
            r = program == "vonk"
                    ? start(std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk", {"--render", c.file})
                    : start(theRender, {c.file});
        }
        const std::string &report = program == "retime" ? r.out : r.err;
        EXPECT_EQ(r.status, 255) << r.out << r.err;
        if (c.whole)
        {
            EXPECT_EQ(report, c.starts) << r.out << r.err;
        }
        else
        {
            EXPECT_EQ(report.substr(0, c.starts.size()), c.starts) << report;
        }
        for (const std::string &text : c.holds)
            EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
        // Nothing was parsed from a refused file, and nothing rendered.
        if (c.whole && program != "retime")
        {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.out.find("Rendering"), std::string::npos) << r.out;
        EXPECT_EQ(images(), std::vector<std::string>()) << r.out;
    }

    // The same project, clean, renders through the front end.
    std::ofstream(myDir + "/p.vonk", std::ios::binary) << good;
    Rendered r = start(std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk", {"--render", "p.vonk"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "") << r.out;
    EXPECT_EQ(images(), std::vector<std::string>{"a.0001.tif"}) << r.out;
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
        // Beside another report, the refusal is reported too.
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

    // A width below one pixel is no size the bound may take in as one
    // pixel: it is refused with the node, however far below it lies.
    Rendered r = render("version 2.2 \"01-May-2002\";\nc = color( ) { size.width: -1e30; "
                        "size.height: 2; }\n" + output("o", "c", "low"));
    EXPECT_EQ(r.err, theReport + "Error on line 2 (col 32): Parameter size.width of node c is "
                                 "not a positive size (-1e+30)\n")
        << r.out;
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_FALSE(exists("low.0001.tif")) << r.out;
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
