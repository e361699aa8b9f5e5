// The retime runner: the order of its steps and passes, which answers it
// takes, how a run ends and when it lets go of its last operations. The
// executioner is a stand-in that keeps no list and answers by hand.

#include "COP_RetimeTest.h"

#include "COP_RetimeRunner.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "FM_Analysis.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Records every call as a line; the times are left out.
class RecordingClient : public COP_RetimeRunner::Client
{
public:
    int submitList(EXEC_ProcessList *list) override
    {
        steps.push_back(list->getNumSteps());
        delete list;
        if (refuse)
            return -1;
        return ++lastNumber;
    }
    void stepBegun(const COP_RetimeRunner::Progress &p) override { log("begun", p); }
    void stepSubmitted(const COP_RetimeRunner::Progress &p) override { log("submitted", p); }
    void passEnded(const COP_RetimeRunner::Progress &p) override { log("ended", p); }
    void frameFailed(const COP_RetimeRunner::Progress &p, const UT_ErrorList &) override
    {
        log("frame failed", p);
    }
    void stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text) override
    {
        lines.push_back("step failed " + name(pass) + " " + std::to_string(step) + " '" +
                        (text ? text : "(null)") + "'");
    }
    bool stopRequested() override { return stop; }
    void runEnded(COP_RetimeRunner::Outcome outcome) override
    {
        static const char *const names[] = {"done", "failed", "aborted", "stopped"};
        lines.push_back(std::string("run ") + names[outcome]);
    }

    static std::string name(COP_RetimeRunner::Pass pass)
    {
        return pass == COP_RetimeRunner::ANALYSIS        ? "analysis"
               : pass == COP_RetimeRunner::INTERPOLATION ? "interpolation"
                                                         : "frames";
    }
    void log(const char *what, const COP_RetimeRunner::Progress &p)
    {
        lines.push_back(std::string(what) + " " + name(p.pass) + " " +
                        std::to_string(p.current) + " of " + std::to_string(p.first) + ".." +
                        std::to_string(p.last));
    }

    std::vector<std::string> lines;
    std::vector<int> steps;
    int lastNumber = 0;
    bool refuse = false;
    bool stop = false;
};

class COPRetimeRunner : public COP_RetimeFixture
{
protected:
    void TearDown() override
    {
        myRunner.reset();
        COP_RetimeFixture::TearDown();
    }
    // A motion-vector run over the source frames first..last, started.
    void startFlowmotic(int first, int last)
    {
        myRunner = std::make_unique<COP_RetimeRunner>(myClient);
        const COP_RetimeFlowmotic::Paths paths{"in.$F4.tif", "filemanager", "out.$F4.tif",
                                               "filemanager", "tiff", "vectors.$F4.dat",
                                               "filemanager"};
        ASSERT_TRUE(myRunner->makeFlowmoticOps(*myNode, true, first, last, paths,
                                               {{1, float(first)}}));
        ASSERT_TRUE(myRunner->startFlowmotic(first, last));
    }
    bool answer(int type, unsigned number, const char *text = nullptr)
    {
        std::unique_ptr<EXEC_Notify> note;
        if (type == EXEC_Notify::ERROR)
        {
            auto *error = new EXEC_ErrorNotify(EXEC_Notify::ERROR);
            if (text)
                error->setText(text);
            note.reset(error);
        }
        else
            note = std::make_unique<EXEC_Notify>(type);
        note->setRequestNumber(number);
        return myRunner->answer(*note);
    }
    bool answerLast(int type, const char *text = nullptr)
    {
        return answer(type, unsigned(myClient.lastNumber), text);
    }

    RecordingClient myClient;
    std::unique_ptr<COP_RetimeRunner> myRunner;
};

} // namespace

// Every pair is analysed, then every pair interpolated from the first
// source frame again, one request at a time; answers of other requests and
// the progress of a step move nothing on.
TEST_F(COPRetimeRunner, FlowmoticPassesStepThroughEveryPair)
{
    startFlowmotic(3, 6);
    EXPECT_FALSE(answer(EXEC_Notify::ALLDONE, 99));
    EXPECT_FALSE(answer(EXEC_Notify::EXECBEGIN, 1));
    EXPECT_FALSE(answer(EXEC_Notify::EXECEND, 1));
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(myRunner->isRunning()) << i;
        EXPECT_FALSE(answer(EXEC_Notify::ALLDONE, unsigned(myClient.lastNumber - 1))) << i;
        EXPECT_TRUE(answerLast(EXEC_Notify::ALLDONE)) << i;
    }
    EXPECT_FALSE(myRunner->isRunning());
    const std::vector<std::string> expected = {
        "begun analysis 3 of 3..6",
        "begun analysis 4 of 3..6",
        "submitted analysis 4 of 3..6",
        "begun analysis 5 of 3..6",
        "submitted analysis 5 of 3..6",
        "ended analysis 6 of 3..6",
        "begun interpolation 3 of 3..6",
        "submitted interpolation 3 of 3..6",
        "begun interpolation 4 of 3..6",
        "submitted interpolation 4 of 3..6",
        "begun interpolation 5 of 3..6",
        "submitted interpolation 5 of 3..6",
        "ended interpolation 6 of 3..6",
        "run done",
    };
    EXPECT_EQ(myClient.lines, expected);
    EXPECT_EQ(myClient.steps, std::vector<int>(6, 1));
    // An answer after the end is no one's.
    EXPECT_FALSE(answerLast(EXEC_Notify::ALLDONE));
}

// An error, an abort or a stop ends the run on the step in flight and lets
// go of the operations; only an error names the step.
TEST_F(COPRetimeRunner, ErrorsAbortsAndStopsEndTheRun)
{
    struct Case
    {
        int type;
        const char *text;
        bool stop;
        std::vector<std::string> tail;
    } cases[] = {
        {EXEC_Notify::ERROR, "disk full", false,
         {"step failed analysis 4 'disk full'", "run failed"}},
        {EXEC_Notify::ERROR, nullptr, false, {"step failed analysis 4 ''", "run failed"}},
        {EXEC_Notify::USERABORT, nullptr, false, {"run aborted"}},
        {EXEC_Notify::ALLDONE, nullptr, true, {"run stopped"}},
        {EXEC_Notify::ERROR, "disk full", true, {"run stopped"}},
    };
    for (const Case &c : cases)
    {
        myClient = RecordingClient();
        startFlowmotic(4, 8);
        myClient.stop = c.stop;
        ASSERT_TRUE(answerLast(c.type, c.text));
        std::vector<std::string> expected = {"begun analysis 4 of 4..8"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(myClient.lines, expected) << c.type;
        EXPECT_FALSE(myRunner->isRunning());
        EXPECT_EQ(myRunner->getAnalysis(), nullptr);
        EXPECT_EQ(myRunner->getInterp(), nullptr);
    }
}

// With draining, the run ends only once an empty request submitted after
// the last answer came back: until then the last step's operation is kept.
TEST_F(COPRetimeRunner, DrainingKeepsTheLastStepUntilItsListIsGone)
{
    startFlowmotic(1, 3);
    myRunner->setDrainOnEnd(true);
    FM_Analysis *analysis = myRunner->getAnalysis();
    IM_Op::incRef(analysis);
    ASSERT_TRUE(answerLast(EXEC_Notify::ERROR, "bad pair"));
    EXPECT_EQ(myClient.lines.back(), "step failed analysis 1 'bad pair'");
    EXPECT_TRUE(myRunner->isRunning());
    EXPECT_EQ(myClient.steps, (std::vector<int>{1, 0}));
    // The test's reference and the runner's.
    EXPECT_EQ(analysis->getRefCount(), 2);
    // The empty list is answered as an error, which is no failure of it.
    ASSERT_TRUE(answerLast(EXEC_Notify::ERROR));
    EXPECT_EQ(myClient.lines.back(), "run failed");
    EXPECT_FALSE(myRunner->isRunning());
    EXPECT_EQ(analysis->getRefCount(), 1);
    IM_Op::decRef(analysis);
}

// A frame run starts with an empty request, whose error answer starts the
// first output frame; a frame that cannot be read fails the run there. A
// run nothing took does not start.
TEST_F(COPRetimeRunner, FrameRunsStartWithAnEmptyRequest)
{
    myRunner = std::make_unique<COP_RetimeRunner>(myClient);
    ASSERT_TRUE(myRunner->startFrames(*myNode, true, 5, 9));
    EXPECT_EQ(myClient.steps, std::vector<int>{0});
    ASSERT_TRUE(answerLast(EXEC_Notify::ERROR));
    EXPECT_EQ(myClient.lines, (std::vector<std::string>{"frame failed frames 5 of 5..9",
                                                        "run failed"}));
    EXPECT_FALSE(myRunner->isRunning());

    myClient = RecordingClient();
    myClient.refuse = true;
    EXPECT_FALSE(myRunner->startFrames(*myNode, false, 5, 9));
    EXPECT_FALSE(myRunner->isRunning());
    EXPECT_TRUE(myClient.lines.empty());
}
