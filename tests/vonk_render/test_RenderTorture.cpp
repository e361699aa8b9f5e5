// Every registered node type rendered by the built program with each of its
// numeric parameters in turn set to values a project may hold: NaN, both
// infinities, -1, 0, 1e30 and 2^31, each on a 16 x 9 image. Each case must
// end either with a finite image written and the job complete, or with a
// message and the job failed; never a crash, a hang, an exception, or a
// complete job that wrote nothing. One program run per node type renders
// all of its cases, one job each.

#include "COP_Node.h"
#include "COP_Table.h"
#include "CMD_Manager.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

// A parameter's value as project text. The values that are no number, and
// the large ones, come from expressions, so that they reach the cook: the
// reader refuses such a number written out where the parameter cannot hold
// it, and a load that reports anything fails the whole run (the load
// reports' test has those). The cases a load refuses (a size of -1 or 0,
// say) are taken out after that run names their nodes, and the rest run
// again.
const char *const theValues[] = {
    "constant 0@-10000 expression( \"acos(2)\" ) 0@10000 constant",
    "constant 0@-10000 expression( \"1e30 * 1e30\" ) 0@10000 constant",
    "constant 0@-10000 expression( \"-1e30 * 1e30\" ) 0@10000 constant",
    "-1",
    "0",
    "constant 0@-10000 expression( \"1e30\" ) 0@10000 constant",
    "constant 0@-10000 expression( \"2147483648\" ) 0@10000 constant",
};

// Types that are no image node of their own: the output itself, and the
// ones that need files, plug-ins or a network around them.
const std::set<std::string> theSkipped = {"imageout", "imagein", "comment", "group", "plugin"};

struct TypeCases
{
    std::string type;
    int inputs = 1;
    std::vector<std::string> parms;
};

// The numeric parameters of every type, by path, read from nodes made in
// this process.
std::vector<TypeCases>
collectTypes()
{
    std::vector<TypeCases> types;
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    CMD_Manager::start();
    UT_PopupHelpMgr::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    OP_Start::start();
    COP_Node::start();
    for (const UT_CharString &name : COP_Table::get()->getTypeNames())
    {
        const std::string type = name.buffer() ? name.buffer() : "";
        if (type.empty() || theSkipped.count(type))
            continue;
        std::unique_ptr<OP_Node> node(
            COP_Table::get()->createNode(type.c_str(), nullptr, "n"));
        auto *cop = dynamic_cast<COP_Node *>(node.get());
        if (!cop || !cop->getParmGroup())
            continue;
        TypeCases cases;
        cases.type = type;
        const OP_Operator *op = cop->getOperator();
        cases.inputs = op ? std::max(op->getMinInputs(), op->getMaxInputs() > 0 ? 1 : 0) : 1;
        cases.inputs = std::min(cases.inputs, 2);
        std::vector<const PRM_List *> lists{cop->getParmGroup()->getParms()};
        while (!lists.empty())
        {
            const PRM_List *list = lists.back();
            lists.pop_back();
            if (!dynamic_cast<const PRM_StaticList *>(list))
                continue;
            for (unsigned i = 0; i < list->getNumParms(); ++i)
            {
                const PRM_Base *member = list->getParm(i);
                if (const auto *inner = dynamic_cast<const PRM_List *>(member))
                    lists.push_back(inner);
                else if (const auto *parm = dynamic_cast<const PRM_Parm *>(member))
                {
                    UT_Value value;
                    if (!parm->getValue(value, UT_Frame(1.0f)) ||
                        (value.getType() != UT_Value::INT && value.getType() != UT_Value::FLOAT))
                        continue;
                    UT_CharString path;
                    cop->getParmGroup()->getPathOfId(parm->getId(), path, nullptr);
                    if (path.buffer() && *path.buffer())
                        cases.parms.push_back(path.buffer());
                }
            }
        }
        types.push_back(cases);
        node.reset();
        MSG_Queue::get()->dispatch(0);
    }
    COP_Node::stop();
    OP_Start::stop();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
    return types;
}

struct TypeRun
{
    pid_t pid = -1;
    std::string output;
    int status = 0;
    std::string dir;
    const TypeCases *cases = nullptr;
    size_t jobs = 0;
    // The jobs left out, for the load refused their nodes in an earlier run.
    std::set<size_t> refused;
};

class RenderTorture : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_torture_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Writes the type's project into its own directory and starts the
    // renderer on every case as a job of its own, killed after the limit.
    TypeRun start(const TypeCases &cases, int seconds, const std::set<size_t> &refused = {})
    {
        TypeRun run;
        run.cases = &cases;
        run.refused = refused;
        run.dir = myDir + "/" + cases.type;
        mkdir(run.dir.c_str(), 0700);
        mkdir((run.dir + "/tmp").c_str(), 0700);
        mkdir((run.dir + "/prefs").c_str(), 0700);
        std::string project = "version 2.2 \"01-May-2002\";\n";
        std::vector<std::string> args = {theRender};
        size_t job = 0;
        for (const std::string &parm : cases.parms)
            for (const char *value : theValues)
            {
                char id[32];
                snprintf(id, sizeof(id), "%05zu", job++);
                if (refused.count(job - 1))
                    continue;
                // A source of its own for every case: a node feeding
                // hundreds would only time the layout of the loader.
                std::string inputs;
                for (int i = 0; i < cases.inputs; ++i)
                {
                    const std::string source = "c" + std::string(id) + "_" + std::to_string(i);
                    project += source + " = color(  )\n{\n  size.width: 16;\n  size.height: 9;\n"
                               "  bit_depth: 2;\n  color.red: 0.5;\n  color.alpha: 0.75;\n}\n";
                    inputs += (i ? ", " : "") + source;
                }
                project += std::string("n") + id + " = " + cases.type + "( " + inputs +
                           " )\n{\n  " + parm + ": " + value + ";\n}\n";
                project += std::string("o") + id + " = imageout( n" + id +
                           " )\n{\n  path.format: tiff;\n  path.file_id: \"o" + id +
                           ".$F4.tif\";\n  conversion.bit_depth: \"native\";\n"
                           "  range.begin: 1;\n  range.end: 1;\n}\n";
                for (const std::string &word : {std::string("--layer"), "o" + std::string(id),
                                                std::string("1"), std::string("1"),
                                                std::string("1")})
                    args.push_back(word);
            }
        run.jobs = job;
        std::ofstream(run.dir + "/p.vonk") << project;
        args.push_back("p.vonk");

        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        env.push_back("VONK_TMPDIR=" + run.dir + "/tmp");
        env.push_back("VONK_PREFERENCES_PATH=" + run.dir + "/prefs");
        std::vector<char *> argv, envp;
        for (std::string &a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        for (std::string &e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        const std::string log = run.dir + "/log";
        run.pid = fork();
        if (run.pid == 0)
        {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                _exit(126);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
            if (chdir(run.dir.c_str()) != 0)
                _exit(126);
            // The limit goes with the program: SIGALRM ends it.
            alarm(unsigned(seconds));
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return run;
    }

    static void finish(TypeRun &run)
    {
        while (waitpid(run.pid, &run.status, 0) < 0 && errno == EINTR)
        {
        }
        std::ifstream in(run.dir + "/log", std::ios::binary);
        run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // True when the float, 8-bit or 16-bit TIFF reads and holds only
    // finite samples.
    static bool finiteImage(const std::string &file)
    {
        TIFF *tif = TIFFOpen(file.c_str(), "r");
        if (!tif)
            return false;
        uint16_t format = SAMPLEFORMAT_UINT, bits = 8;
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        uint32_t height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
        bool ok = height > 0;
        for (uint32_t y = 0; ok && y < height; ++y)
        {
            ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
            if (ok && format == SAMPLEFORMAT_IEEEFP && bits == 32)
                for (size_t i = 0; ok && i + 4 <= row.size(); i += 4)
                {
                    float v;
                    memcpy(&v, &row[i], 4);
                    ok = std::isfinite(v);
                }
        }
        TIFFClose(tif);
        return ok;
    }

    // The faults of one type's run, one line each.
    static std::vector<std::string> faults(const TypeRun &run, size_t &complete)
    {
        std::vector<std::string> found;
        const std::string &type = run.cases->type;
        auto caseName = [&](size_t job) {
            const size_t parm = job / (sizeof(theValues) / sizeof(theValues[0]));
            const size_t value = job % (sizeof(theValues) / sizeof(theValues[0]));
            return type + " " + run.cases->parms[parm] + ": " + theValues[value];
        };
        if (!WIFEXITED(run.status))
        {
            const int sig = WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0;
            found.push_back(type + ": " +
                            (sig == SIGALRM ? std::string("did not finish in time")
                                            : "ended by signal " + std::to_string(sig)) +
                            "; last output: " +
                            run.output.substr(run.output.size() > 300
                                                  ? run.output.size() - 300
                                                  : 0));
            return found;
        }
        // A sanitizer's report (the program's standard error is in the log)
        // is a fault even when the program went on or ended normally.
        const size_t report = run.output.find("Sanitizer");
        if (report != std::string::npos)
            found.push_back(type + ": " + run.output.substr(report, 300));
        // One outcome per job, in the jobs' (name) order.
        std::vector<std::string> outcomes;
        size_t at = 0;
        while (at < run.output.size())
        {
            size_t end = run.output.find('\n', at);
            if (end == std::string::npos)
                end = run.output.size();
            std::string line = run.output.substr(at, end - at);
            const size_t cr = line.rfind('\r');
            if (cr != std::string::npos)
                line = line.substr(cr + 1);
            if (line == "Rendering complete" || line.rfind("Rendering failed:", 0) == 0)
                outcomes.push_back(line);
            at = end + 1;
        }
        if (outcomes.size() != run.jobs - run.refused.size())
        {
            found.push_back(type + ": " + std::to_string(outcomes.size()) + " outcomes for " +
                            std::to_string(run.jobs - run.refused.size()) + " jobs; output: " +
                            run.output.substr(0, 400));
            return found;
        }
        bool anyFailed = false;
        size_t outcome = 0;
        for (size_t job = 0; job < run.jobs; ++job)
        {
            if (run.refused.count(job))
                continue;
            char id[32];
            snprintf(id, sizeof(id), "%05zu", job);
            const std::string file = run.dir + "/o" + id + ".0001.tif";
            struct stat info;
            const bool written = stat(file.c_str(), &info) == 0;
            const std::string &result = outcomes[outcome++];
            if (result == "Rendering complete")
            {
                ++complete;
                if (!written)
                    found.push_back(caseName(job) + ": complete without an image");
                else if (!finiteImage(file))
                    found.push_back(caseName(job) + ": an image that is not finite");
            }
            else
            {
                anyFailed = true;
                if (result.size() <= std::strlen("Rendering failed: "))
                    found.push_back(caseName(job) + ": failed without a message");
                if (written)
                    found.push_back(caseName(job) + ": failed yet wrote an image");
            }
        }
        const int status = WEXITSTATUS(run.status);
        if ((status != 0) != anyFailed)
            found.push_back(type + ": status " + std::to_string(status) +
                            (anyFailed ? " with failed jobs" : " with every job complete"));
        return found;
    }

    // The jobs whose nodes a load that failed names ("node n00012"); empty
    // when the run was no failed load. A failed load that names none, or
    // names a job left out already, is a fault.
    static std::set<size_t> refusedByLoad(const TypeRun &run, std::vector<std::string> &found)
    {
        std::set<size_t> named;
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 255 ||
            run.output.rfind("Error loading Vonk project file", 0) != 0)
            return named;
        for (size_t at = run.output.find("node n"); at != std::string::npos;
             at = run.output.find("node n", at + 1))
        {
            const std::string digits = run.output.substr(at + 6, 5);
            if (digits.size() == 5 && digits.find_first_not_of("0123456789") == std::string::npos)
            {
                const size_t job = size_t(std::stoul(digits));
                if (run.refused.count(job) || job >= run.jobs)
                    found.push_back(run.cases->type + ": the load named job " + digits +
                                    " again");
                else
                    named.insert(job);
            }
        }
        if (named.empty())
            found.push_back(run.cases->type + ": a failed load that names no node: " +
                            run.output.substr(0, 400));
        return named;
    }

    std::string myDir;
};

} // namespace

TEST_F(RenderTorture, EveryNumericParameterOfEveryType)
{
    const std::vector<TypeCases> types = collectTypes();
    ASSERT_GT(types.size(), 50u);
    // A few runs at a time: one program per type, each within its limit.
    const size_t parallel = 4;
    std::vector<TypeRun> running;
    std::vector<std::string> found;
    size_t next = 0, jobs = 0, complete = 0;
    while (next < types.size() || !running.empty())
    {
        while (next < types.size() && running.size() < parallel)
        {
            if (!types[next].parms.empty())
                running.push_back(start(types[next], 60));
            ++next;
        }
        if (running.empty())
            continue;
        finish(running.front());
        std::set<size_t> refused = refusedByLoad(running.front(), found);
        if (!refused.empty())
        {
            // The refused cases named their nodes: the others run again.
            refused.insert(running.front().refused.begin(), running.front().refused.end());
            TypeRun again = start(*running.front().cases, 60, refused);
            running.erase(running.begin());
            running.push_back(again);
            continue;
        }
        jobs += running.front().jobs - running.front().refused.size();
        for (const std::string &f : faults(running.front(), complete))
            found.push_back(f);
        running.erase(running.begin());
    }
    std::string report;
    for (const std::string &f : found)
        report += f + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " faults:\n" << report;
    // Most values leave an image to check: a fixture that made every job
    // fail would test nothing.
    EXPECT_GT(complete, jobs / 2) << complete << " of " << jobs << " jobs complete";
}
