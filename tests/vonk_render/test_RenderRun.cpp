// The renderer's options and run step in-process, over a project access
// that records what it is asked: the jobs it builds and posts, the globals
// it sets and what it prints when a step fails.

#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "OS_SysInfo.h"
#include "PJ_NotifyRender.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_ErrorMgr.h"
#include "VONK_Render.h"
#include "VONK_RenderStatus.h"
#include "VRTestProjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

class TestRender : public VONK_Render
{
public:
    explicit TestRender(VONK_ProjectAccess *projects) : VONK_Render(projects) {}
    using MCP::startBase;
};

class RenderRun : public testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(MSG_LockedQueue::start());
        ASSERT_TRUE(PREF_Manager::start());
    }
    void TearDown() override
    {
        program.reset();
        PREF_Manager::stop();
        MSG_LockedQueue::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }

    // Reads the options of the command line, then runs the run step; the
    // result of the step, with what it printed.
    bool run(const std::vector<std::string> &args, bool loadWorks = true)
    {
        words = {"vonk_render"};
        words.insert(words.end(), args.begin(), args.end());
        argv.clear();
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        projects = new VRTestProjects;
        projects->loadWorks = loadWorks;
        program.reset(new TestRender(projects));
        testing::internal::CaptureStdout();
        bool ok = program->startBase(int(words.size()), argv.data()) && program->run();
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    // The jobs posted so far.
    std::vector<std::unique_ptr<OP_ActionRender>> posted()
    {
        MSG_LockedQueue::get()->processEvents();
        std::vector<std::unique_ptr<OP_ActionRender>> out;
        while (MSG_Message *m = MSG_Queue::get()->popMessage())
        {
            auto *job = dynamic_cast<OP_ActionRender *>(m);
            EXPECT_NE(job, nullptr);
            if (job)
                out.emplace_back(job);
            else
                delete m;
        }
        return out;
    }
    // Ends the current job, which posts the next.
    void finishJob()
    {
        PJ_NotifyRender done(PJ_Notify::RENDER_FINISHED);
        testing::internal::CaptureStdout();
        program->getStatus()->handleMessage(&done);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rendering complete\n");
    }

    std::vector<std::string> words;
    std::vector<char *> argv;
    VRTestProjects *projects = nullptr;
    std::unique_ptr<TestRender> program;
    std::string printed;
};

struct Range
{
    bool start, end, increment, node;
    float s, e, i;
    uint32_t address;
};

void
expectJob(const OP_ActionRender &job, const Range &r)
{
    EXPECT_TRUE(job.hasTarget(MSG_Address(900)));
    EXPECT_EQ(job.hasStart(), r.start);
    EXPECT_EQ(job.hasEnd(), r.end);
    EXPECT_EQ(job.hasIncrement(), r.increment);
    EXPECT_EQ(job.hasNode(), r.node);
    if (r.start)
    {
        EXPECT_EQ(float(job.getStart()), r.s);
    }
    if (r.end)
    {
        EXPECT_EQ(float(job.getEnd()), r.e);
    }
    if (r.increment)
    {
        EXPECT_EQ(float(job.getIncrement()), r.i);
    }
    if (r.node)
    {
        EXPECT_EQ(job.getNode(), MSG_Address(r.address));
    }
}

} // namespace

// Layers render in name order, one job after the other; tiling asks for the
// tiled run mode and terse lines.
TEST_F(RenderRun, LayerJobsInNameOrder)
{
    ASSERT_TRUE(run({"--layer", "out1", "1", "10", "2", "--layer", "beauty", "5", "5", "1",
                     "--tile", "scene.vonk"}))
        << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(projects->loads, std::vector<std::string>{"project1 scene.vonk filemanager"});
    EXPECT_EQ(projects->runMode, 256);
    EXPECT_TRUE(program->getStatus()->isTerse());
    ASSERT_EQ(projects->listeners.size(), 1u);
    EXPECT_EQ(projects->listeners[0], program->getStatus()->getAddress());

    auto first = posted();
    ASSERT_EQ(first.size(), 1u);
    expectJob(*first[0], {true, true, true, true, 5, 5, 1, 901});
    EXPECT_TRUE(posted().empty());
    finishJob();
    auto second = posted();
    ASSERT_EQ(second.size(), 1u);
    expectJob(*second[0], {true, true, true, true, 1, 10, 2, 902});
    finishJob();
    EXPECT_TRUE(MSG_Queue::get()->isQuitting());
}

// Without layers, one job carries only the frame values given.
TEST_F(RenderRun, OneJobWithTheGivenRange)
{
    const struct
    {
        std::vector<std::string> args;
        Range range;
    } cases[] = {
        {{"--start", "1", "--end", "10", "p.vonk"}, {true, true, false, false, 1, 10, 0, 0}},
        {{"-s", "-3", "--incr", "2", "p.vonk"}, {true, false, true, false, -3, 0, 2, 0}},
        {{"--proc", "2", "--terse", "p.vonk"}, {false, false, false, false, 0, 0, 0, 0}},
    };
    for (const auto &c : cases)
    {
        ASSERT_TRUE(run(c.args)) << printed;
        EXPECT_EQ(projects->runMode, 1);
        // One worker unless more are asked for.
        EXPECT_EQ(program->getProcessors(),
                  c.args[0] == "--proc" ? std::min(2, OSgetNumProcessors()) : 1);
        auto jobs = posted();
        ASSERT_EQ(jobs.size(), 1u) << c.args[0];
        expectJob(*jobs[0], c.range);
        EXPECT_EQ(program->getStatus()->getNumPending(), 0);
    }
}

// A failed step prints the collected errors and posts nothing.
TEST_F(RenderRun, FailedStepsPrintTheirErrors)
{
    EXPECT_FALSE(run({"--layer", "missing", "1", "2", "1", "--layer", "out1", "1", "2", "1",
                      "p.vonk"}));
    EXPECT_EQ(printed, "Cannot find Image Out node 'missing'.\n");
    EXPECT_TRUE(posted().empty());

    // What the load reported comes on standard error, under the file's name.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run({"--layer", "out1", "1", "2", "1", "bad.vonk"}, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error loading Vonk project file 'bad.vonk':\nBad project\n");
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(projects->listeners.empty());
    EXPECT_TRUE(posted().empty());
}

// Globals are values of the project's "/Globals" group; a repeated name
// keeps its last value, names the group lacks are passed over.
TEST_F(RenderRun, GlobalsSetTheProjectsValues)
{
    PREF_Value *gamma = PREF_Manager::get()->createValue("project1/Globals/gamma");
    ASSERT_NE(gamma, nullptr);
    ASSERT_TRUE(gamma->setString("1"));
    ASSERT_TRUE(run({"--global", "gamma", "2.2", "--global", "nothere", "5", "--global", "gamma",
                     "3", "p.vonk"}))
        << printed;
    UT_CharString text;
    ASSERT_TRUE(gamma->getString(text));
    EXPECT_STREQ(text.buffer(), "3");
    EXPECT_EQ(PREF_Manager::get()->findValue("project1/Globals/nothere"), nullptr);
    EXPECT_EQ(program->getGlobals().size(), 2u);
}
