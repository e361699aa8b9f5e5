// The render status in-process: its progress lines, its job chain through
// the locked queue and the end of the main loop.

#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OS_Printf.h"
#include "PJ_NotifyRender.h"
#include "UT_ErrorMgr.h"
#include "VONK_RenderStatus.h"
#include "VRTestProjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// An output node: only its name and address matter here.
class TestOutput : public OP_Node
{
public:
    using OP_Node::OP_Node;
    bool reloadFromText(const char *) override { return true; }
};

class RenderStatus : public testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(MSG_LockedQueue::start());
        myOp.reset(new OP_Operator("out", "Out", nullptr, nullptr, "", 0, 1, 0, 0, 0));
        out1.reset(new TestOutput("out1", nullptr, myOp.get()));
        beauty.reset(new TestOutput("beauty", nullptr, myOp.get()));
        status.reset(new VONK_RenderStatus);
        // Each test starts with no progress line left open by another.
        testing::internal::CaptureStdout();
        OSprintf("\n");
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        status.reset();
        beauty.reset();
        out1.reset();
        myOp.reset();
        MSG_LockedQueue::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }

    // A render notification of a frame (progress) or of the end of a job.
    std::unique_ptr<PJ_NotifyRender> notify(int type, bool started, float frame, float first,
                                            float last, const char *error = "",
                                            std::vector<MSG_Address> nodes = {})
    {
        if (nodes.empty())
            nodes.push_back(out1->getAddress());
        return std::make_unique<PJ_NotifyRender>(MSG_Address(), type, 0.0f, started,
                                                 UT_Frame(first), UT_Frame(last),
                                                 UT_Frame(frame), error, nodes);
    }
    // What the status prints for the notifications, in order.
    std::string feed(const std::vector<std::unique_ptr<PJ_NotifyRender>> &messages)
    {
        testing::internal::CaptureStdout();
        for (const auto &m : messages)
            EXPECT_EQ(status->handleMessage(m.get()), nullptr);
        return testing::internal::GetCapturedStdout();
    }
    // The progress and end of frames first..last of a job without errors.
    std::vector<std::unique_ptr<PJ_NotifyRender>> frames(float first, float last)
    {
        std::vector<std::unique_ptr<PJ_NotifyRender>> all;
        for (float f = first; f <= last; f += 1.0f)
        {
            all.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, f, first, last));
            all.push_back(notify(PJ_Notify::RENDER_PROGRESS, false, f, first, last));
        }
        all.push_back(notify(PJ_Notify::RENDER_FINISHED, false, last, first, last));
        return all;
    }
    // Moves what was posted through the locked queue into the main queue and
    // takes it out again.
    std::vector<std::unique_ptr<MSG_Message>> posted()
    {
        MSG_LockedQueue::get()->processEvents();
        std::vector<std::unique_ptr<MSG_Message>> out;
        while (MSG_Message *m = MSG_Queue::get()->popMessage())
            out.emplace_back(m);
        return out;
    }

    std::unique_ptr<OP_Operator> myOp;
    std::unique_ptr<OP_Node> out1, beauty;
    std::unique_ptr<VONK_RenderStatus> status;
};

// The text with each number of seconds before " seconds\n" replaced by
// "#"; empty when such a number is missing or is no "%g" text.
std::string
maskSeconds(std::string text)
{
    const std::string unit = " seconds\n";
    for (size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at))
    {
        size_t from = at;
        while (from > 0 && std::string("0123456789.e+-").find(text[from - 1]) != std::string::npos)
            --from;
        char *end = nullptr;
        const std::string number = text.substr(from, at - from);
        std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0')
            return "";
        text.replace(from, at - from, "#");
        at = from + 1 + unit.size();
    }
    return text;
}

} // namespace

TEST_F(RenderStatus, VerboseLinesOfATwoFrameRender)
{
    // On a terminal the completion overwrites the frame's line; in a log
    // each event has a line of its own.
    const struct
    {
        bool terminal;
        const char *expected;
    } forms[] = {
        {true, "Rendering 'out1' frame 1 in range 1 to 2\rCompleted out1 frame 1 in range 1 to 2: "
               "# seconds\n"
               "Rendering 'out1' frame 2 in range 1 to 2\rCompleted out1 frame 2 in range 1 to 2: "
               "# seconds\n"
               "Rendering complete\n"},
        {false, "Rendering 'out1' frame 1 in range 1 to 2\nCompleted out1 frame 1 in range 1 to 2: "
                "# seconds\n"
                "Rendering 'out1' frame 2 in range 1 to 2\nCompleted out1 frame 2 in range 1 to 2: "
                "# seconds\n"
                "Rendering complete\n"},
    };
    for (const auto &form : forms)
    {
        status->setTerminal(form.terminal);
        const std::string out = feed(frames(1, 2));
        EXPECT_EQ(maskSeconds(out), form.expected) << out;
    }
    EXPECT_FALSE(status->hasFailed());

    // The time printed is the one the render manager measured for the
    // frame, not the time between the two notifications' handling.
    std::vector<std::unique_ptr<PJ_NotifyRender>> timed;
    timed.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, 1, 1, 1));
    timed.push_back(notify(PJ_Notify::RENDER_PROGRESS, false, 1, 1, 1));
    timed.back()->setSeconds(2.5f);
    EXPECT_EQ(feed(timed), "Rendering 'out1' frame 1 in range 1 to 1\nCompleted out1 frame 1 in "
                           "range 1 to 1: 2.5 seconds\n");

    // Several outputs are named together; addresses of no node are left out.
    std::vector<std::unique_ptr<PJ_NotifyRender>> both;
    both.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, 3, 3, 3, "",
                          {beauty->getAddress(), MSG_Address(), out1->getAddress()}));
    EXPECT_EQ(feed(both), "Rendering 'beauty, out1' frame 3 in range 3 to 3\n");
}

TEST_F(RenderStatus, FailuresAreReportedAndRemembered)
{
    std::vector<std::unique_ptr<PJ_NotifyRender>> all;
    all.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, 4, 1, 10));
    all.push_back(notify(PJ_Notify::RENDER_PROGRESS, false, 4, 1, 10, "Disk full"));
    // The error starts a line of its own in both forms: on a terminal it
    // ends the frame's open line first.
    const char *const failure = "ERROR: Incomplete render of 'out1' frame 4 in range 1 to 10\n"
                                "\tFailed because : Disk full\n";
    EXPECT_EQ(feed(all), std::string("Rendering 'out1' frame 4 in range 1 to 10\n") + failure);
    status->setTerminal(true);
    EXPECT_EQ(feed(all), std::string("Rendering 'out1' frame 4 in range 1 to 10\n") + failure);
    // A failed frame already makes the run a failure.
    EXPECT_TRUE(status->hasFailed());

    VONK_RenderStatus terse;
    terse.setTerse(true);
    terse.setTerminal(true);
    testing::internal::CaptureStdout();
    terse.handleMessage(notify(PJ_Notify::RENDER_PROGRESS, true, 4, 1, 10).get());
    terse.handleMessage(notify(PJ_Notify::RENDER_PROGRESS, false, 4, 1, 10, "No input").get());
    EXPECT_TRUE(terse.hasFailed());
    terse.handleMessage(notify(PJ_Notify::RENDER_FINISHED, false, 4, 1, 10, "Stopped").get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Rendering frame 4 of 1 to 10 error: No input\nRendering failed: Stopped\n");

    VONK_RenderStatus job;
    testing::internal::CaptureStdout();
    job.handleMessage(notify(PJ_Notify::RENDER_FINISHED, false, 1, 1, 1, "Aborted").get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rendering failed: Aborted\n");
    EXPECT_TRUE(job.hasFailed());
}

TEST_F(RenderStatus, TerseLinesAndFrameRounding)
{
    status->setTerse(true);
    std::vector<std::unique_ptr<PJ_NotifyRender>> all;
    all.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, 5, 1, 10));
    all.push_back(notify(PJ_Notify::RENDER_PROGRESS, false, 5, 1, 10));
    std::string out = feed(all);
    EXPECT_EQ(maskSeconds(out), "Rendering frame 5 of 1 to 10\ncompleted in # seconds\n") << out;
    status->setTerminal(true);
    out = feed(all);
    EXPECT_EQ(maskSeconds(out), "Rendering frame 5 of 1 to 10 completed in # seconds\n") << out;

    const struct
    {
        float frame;
        int printed;
    } cases[] = {{9.5f, 10}, {9.4f, 9}, {-0.5f, 0}, {-1.5f, -1}, {-1.6f, -2}, {0.49f, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(VONK_RenderStatus::roundFrame(UT_Frame(c.frame)), c.printed) << c.frame;
    all.clear();
    all.push_back(notify(PJ_Notify::RENDER_PROGRESS, true, 9.5f, -0.5f, 9.4f));
    EXPECT_EQ(feed(all), "Rendering frame 10 of 0 to 9 ");
}

TEST_F(RenderStatus, JobsArePostedOneAfterAnotherUntilTheLast)
{
    status->setQuitWhenDone(true);
    MSG_Address manager(77);
    for (int start : {1, 5, 9})
    {
        auto *job = new OP_ActionRender(OP_ACTION_RENDER_START);
        job->addTarget(manager);
        job->setStart(UT_Frame(float(start)));
        status->addJob(job);
    }
    EXPECT_EQ(status->getNumPending(), 3);
    status->submitNext();

    auto finished = [this](const char *error) {
        std::vector<std::unique_ptr<PJ_NotifyRender>> one;
        one.push_back(notify(PJ_Notify::RENDER_FINISHED, false, 1, 1, 1, error));
        return feed(one);
    };
    std::string lines;
    for (int start : {1, 5, 9})
    {
        auto jobs = posted();
        ASSERT_EQ(jobs.size(), 1u) << start;
        auto *job = dynamic_cast<OP_ActionRender *>(jobs[0].get());
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(float(job->getStart()), float(start));
        EXPECT_TRUE(job->hasTarget(manager));
        EXPECT_FALSE(MSG_Queue::get()->isQuitting());
        // The second job fails; the third is still posted.
        lines += finished(start == 5 ? "Out of memory" : "");
    }
    EXPECT_EQ(lines, "Rendering complete\nRendering failed: Out of memory\nRendering complete\n");
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(MSG_Queue::get()->isQuitting());
    EXPECT_TRUE(status->hasFailed());
}

TEST_F(RenderStatus, OtherMessagesAndUnwatchedEndsLeaveTheLoopRunning)
{
    // Quit-when-done is not set: the end of the last job does not quit.
    EXPECT_EQ(feed(frames(1, 1)).find("Rendering complete\n") != std::string::npos, true);
    EXPECT_FALSE(MSG_Queue::get()->isQuitting());

    // Other sub-types and other messages are ignored.
    status->setQuitWhenDone(true);
    PJ_Notify selection(PJ_Notify::SELECTION_CHANGED);
    OP_ActionRender action(OP_ACTION_RENDER_START);
    testing::internal::CaptureStdout();
    EXPECT_EQ(status->handleMessage(&selection), nullptr);
    EXPECT_EQ(status->handleMessage(&action), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(MSG_Queue::get()->isQuitting());

    // Watching: only a loaded project's listeners get the address.
    VRTestProjects projects;
    status->watchProject(projects, nullptr);
    status->watchProject(projects, "project7");
    status->watchProject(projects, "project1");
    ASSERT_EQ(projects.listeners.size(), 1u);
    EXPECT_EQ(projects.listeners[0], status->getAddress());
}
