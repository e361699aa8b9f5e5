#include "EXEC_ErrorNotify.h"
#include "EXEC_Executioner.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "MSG_OwnedInterface.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const int W = 8, H = 4;

// Records every message's text and the text of error outcomes.
class Recorder
{
public:
    Recorder() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        myReceived.push_back(EXECmessageText(msg));
        myYields.push_back(msg->yields());
        if (auto *error = dynamic_cast<EXEC_ErrorNotify *>(msg))
            myErrorText = error->getText() ? error->getText() : "";
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int count(const std::string &word) const
    {
        int n = 0;
        for (const std::string &s : myReceived)
            n += s.find(word) != std::string::npos;
        return n;
    }
    std::vector<std::string> outcomes() const
    {
        std::vector<std::string> out;
        for (const std::string &s : myReceived)
            if (s.find("execbegin") == std::string::npos && s.find("execend") == std::string::npos &&
                s.find("executing") == std::string::npos)
                out.push_back(s);
        return out;
    }
    std::vector<std::string> myReceived;
    // Whether each message received yields to the others.
    std::vector<bool> myYields;
    std::string myErrorText;

private:
    MSG_OwnedInterface<Recorder> myInterface;
};

class EXECExecutioner : public EXEC_RunFixture
{
protected:
    void SetUp() override
    {
        EXEC_RunFixture::SetUp();
        ASSERT_TRUE(EXEC_Executioner::start());
        exec = EXEC_Executioner::get();
        ASSERT_NE(exec, nullptr);
    }
    void TearDown() override
    {
        myOpen = true;
        EXEC_Executioner::stop();
        deliver();
        EXEC_RunFixture::TearDown();
    }
    // A one-step list whose source runs the hook first.
    EXEC_ProcessList *list(EXEC_Gen **out = nullptr, const MSG_Address *notify = nullptr)
    {
        EXEC_Gen *gen = make<EXEC_Gen>(W, H);
        auto *l = new EXEC_ProcessList;
        EXEC_ProcessNode *step = l->addOp(gen);
        if (notify)
            step->addNotifyAddress(*notify);
        l->setResultRegion(IM_Region(W, H));
        if (out)
            *out = gen;
        return l;
    }
    // A list whose source waits until the gate opens.
    EXEC_ProcessList *blocker(EXEC_Gen **out)
    {
        EXEC_ProcessList *l = list(out);
        (*out)->myHook = [this]() {
            while (!myOpen)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        };
        return l;
    }
    template <class Pred> bool waitUntil(Pred pred)
    {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;)
        {
            deliver();
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    EXEC_Executioner *exec = nullptr;
    std::atomic<bool> myOpen{false};
};

TEST_F(EXECExecutioner, RunsByPriorityThenSubmission)
{
    Recorder r;
    EXEC_Gen *block;
    EXPECT_EQ(exec->submit(blocker(&block), r.address(), 0), 1);
    ASSERT_TRUE(waitUntil([&] { return block->myRuns > 0; }));
    EXPECT_EQ(exec->submit(list(), r.address(), 10), 2);
    EXPECT_EQ(exec->submit(list(), r.address(), 5), 3);
    EXPECT_EQ(exec->submit(list(), r.address(), 10), 4);
    myOpen = true;
    ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 4; }));
    EXPECT_EQ(r.myReceived,
              (std::vector<std::string>{"exec_notify alldone 1", "exec_notify alldone 3",
                                        "exec_notify alldone 2", "exec_notify alldone 4"}));
}

// Begin to the listeners, the steps' progress, the outcome, end.
TEST_F(EXECExecutioner, MessagesComeInOrder)
{
    Recorder r;
    exec->addListener(r.address());
    MSG_Address a = r.address();
    int n = exec->submit(list(nullptr, &a), r.address(), 10);
    ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 6; }));
    // The step's progress yields to the executioner's notices and answer,
    // which may overtake it; each kind comes in order.
    std::vector<std::string> step, others;
    for (size_t i = 0; i < r.myReceived.size(); ++i)
        (r.myYields[i] ? step : others).push_back(r.myReceived[i]);
    EXPECT_EQ(step, (std::vector<std::string>{"exec_notify execbegin 0", "exec_notify executing 0",
                                              "exec_notify execend 0"}));
    EXPECT_EQ(others,
              (std::vector<std::string>{"exec_notify execbegin 0",
                                        "exec_notify alldone " + std::to_string(n),
                                        "exec_notify execend 0"}));
    exec->removeListener(r.address());
}

// A source that tells, as it goes, on which thread and whether the answer
// of its list was heard by then.
class EXEC_GoneGen : public EXEC_Gen
{
public:
    EXEC_GoneGen(const Recorder &heard, std::thread::id &thread, bool &afterAnswer)
        : EXEC_Gen(W, H), myHeard(heard), myThread(thread), myAfterAnswer(afterAnswer)
    {
    }
    ~EXEC_GoneGen() override
    {
        myThread = std::this_thread::get_id();
        myAfterAnswer = myHeard.count("alldone") > 0;
    }

private:
    const Recorder &myHeard;
    std::thread::id &myThread;
    bool &myAfterAnswer;
};

// The steps of a list were made on the main thread, which frees them too,
// once the answer was heard and the queue is idle: freed on the executioner
// thread, each free would contend with the main thread's own.
TEST_F(EXECExecutioner, AnsweredListsAreFreedOnTheMainThreadWhenIdle)
{
    Recorder r;
    std::thread::id gone;
    bool afterAnswer = false;
    for (int k = 0; k < 3; ++k)
    {
        gone = std::thread::id();
        afterAnswer = false;
        auto *l = new EXEC_ProcessList;
        auto *gen = new EXEC_GoneGen(r, gone, afterAnswer);
        l->addOp(gen);
        IM_Op::decRef(gen);
        l->setResultRegion(IM_Region(W, H));
        exec->submit(l, r.address(), 10);
        ASSERT_TRUE(waitUntil([&] { return gone != std::thread::id(); }));
        EXPECT_EQ(gone, std::this_thread::get_id());
        EXPECT_TRUE(afterAnswer);
        r.myReceived.clear();
    }
}

// A stop request ends the thread after the running request; a request
// submitted after it still runs, those queued before it never do.
TEST_F(EXECExecutioner, StopRequestEndsTheThread)
{
    Recorder r;
    EXEC_Gen *block, *before, *after;
    exec->submit(blocker(&block), r.address(), 0);
    ASSERT_TRUE(waitUntil([&] { return block->myRuns > 0; }));
    exec->submit(list(&before), r.address(), 10);
    EXPECT_EQ(exec->submit(nullptr, r.address(), 10), 0);
    exec->submit(list(&after), r.address(), 10);
    myOpen = true;
    ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 2; }));
    EXPECT_EQ(r.myReceived,
              (std::vector<std::string>{"exec_notify alldone 1", "exec_notify alldone 3"}));
    EXEC_Executioner::stop();
    deliver();
    EXPECT_EQ(before->myRuns, 0);
    EXPECT_EQ(r.myReceived.size(), 2u);
}

// An abort stops the running request and drops the queued ones, each
// answered "userabort" (a dropped request's requester would otherwise wait
// for it for good); the next request runs normally.
TEST_F(EXECExecutioner, AbortStopsRunningAndDropsQueued)
{
    struct Case
    {
        const char *name;
        bool fromInside;  // aborted during the last instruction itself
    } cases[] = {{"from the main thread", false}, {"in the last instruction", true}};
    int number = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        myOpen = false;
        Recorder r;
        EXEC_Gen *block, *queued;
        EXEC_ProcessList *first = blocker(&block);
        if (c.fromInside)
            block->myHook = [this]() {
                while (!myOpen)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                EXEC_Executioner::get()->abortAll();
                return true;
            };
        int running = exec->submit(first, r.address(), 0);
        ASSERT_TRUE(waitUntil([&] { return block->myRuns > 0; }));
        const int dropped = exec->submit(list(&queued), r.address(), 10);
        if (!c.fromInside)
            exec->abortAll();
        myOpen = true;
        ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 2; }));
        // The dropped request is answered at the abort, the running one
        // when its instruction has ended.
        EXPECT_EQ(r.myReceived,
                  (std::vector<std::string>{"exec_notify userabort " + std::to_string(dropped),
                                            "exec_notify userabort " + std::to_string(running)}));
        int next = exec->submit(list(), r.address(), 10);
        ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 3; }));
        EXPECT_EQ(r.myReceived[2], "exec_notify alldone " + std::to_string(next));
        EXPECT_EQ(queued->myRuns, 0);
        number = next;
    }
    EXPECT_GT(number, 0);
}

TEST_F(EXECExecutioner, AbortWhileIdleClearsAtTheNextStart)
{
    Recorder r;
    exec->abortAll();
    EXPECT_TRUE(EXEC_Executioner::isAborted());
    int n = exec->submit(list(), r.address(), 10);
    ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 1; }));
    EXPECT_EQ(r.myReceived[0], "exec_notify alldone " + std::to_string(n));
    EXPECT_FALSE(EXEC_Executioner::isAborted());
}

TEST_F(EXECExecutioner, UnplannableListGetsAnError)
{
    Recorder r;
    auto *l = new EXEC_ProcessList;
    l->addOp(make<EXEC_Pair>(1, 1), l->addOp(make<EXEC_Gen>(W, H)));
    l->setResultRegion(IM_Region(W, H));
    int n = exec->submit(l, r.address(), 10);
    ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 1; }));
    EXPECT_EQ(r.myReceived[0], "exec_notify error " + std::to_string(n));
    EXPECT_NE(r.myErrorText.find("Couldn't build image processing list"), std::string::npos);
}

} // namespace

// Overlapping requests run at the same time; a plain request taken after
// them waits until they have ended, the listeners hear one begin and one
// end for the lot, and an abort stops every one of them.
TEST_F(EXECExecutioner, OverlappingRequestsRunTogether)
{
    for (bool abort : {false, true})
    {
        SCOPED_TRACE(abort ? "aborted" : "opened");
        myOpen = false;
        Recorder r, listener;
        exec->addListener(listener.address());
        EXEC_Gen *first, *second, *plain;
        const int a = exec->submit(blocker(&first), r.address(), 10, 1, true);
        const int b = exec->submit(blocker(&second), r.address(), 10, 1, true);
        const int c = exec->submit(list(&plain), r.address(), 10);
        ASSERT_TRUE(waitUntil([&] { return first->myRuns > 0 && second->myRuns > 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(plain->myRuns, 0);
        if (abort)
            exec->abortAll();
        myOpen = true;
        ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 3; }));
        std::vector<std::string> got = r.myReceived;
        std::sort(got.begin(), got.end());
        // Aborted, the plain request that waited is answered too.
        const std::string kind = abort ? "exec_notify userabort " : "exec_notify alldone ";
        std::vector<std::string> want{kind + std::to_string(a), kind + std::to_string(b),
                                      kind + std::to_string(c)};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        ASSERT_TRUE(waitUntil([&] { return listener.count("execend") == (abort ? 1 : 2); }));
        EXPECT_EQ(listener.count("execbegin"), abort ? 1 : 2);
        exec->removeListener(listener.address());
    }
}

namespace {

// Counts the lists in a stretch at once, and the most there were.
struct Overlap
{
    std::atomic<int> now{0}, most{0};
    void enter()
    {
        const int n = ++now;
        int seen = most.load();
        while (n > seen && !most.compare_exchange_weak(seen, n))
        {
        }
    }
    void leave() { --now; }
};

} // namespace

// Overlapping lists that hold a megabyte or more take turns: one computes
// at a time and one reads ahead of it, while small lists compute together.
// A stop given while lists wait for their turn ends every one of them.
TEST_F(EXECExecutioner, LargeOverlappingListsTakeTurns)
{
    const struct
    {
        const char *name;
        int w, h;
        bool abort;
        int mostReading, mostComputing;  // -1: not checked
    } cases[] = {
        {"large", 1024, 1024, false, 1, 1},
        {"small", W, H, false, -1, 3},
        {"large, stopped while waiting", 1024, 1024, true, 1, 1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        myOpen = !c.abort;
        Overlap reading, computing;
        Recorder r;
        std::vector<int> numbers;
        for (int i = 0; i < 3; ++i)
        {
            EXEC_Gen *gen = make<EXEC_Gen>(c.w, c.h);
            EXEC_AddOne *add = make<EXEC_AddOne>();
            gen->myHook = [&reading]() {
                reading.enter();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                reading.leave();
                return true;
            };
            // Each waits for the others to compute beside it: where they
            // must, for as long as a busy machine may take to get them
            // there; where they must not, a while, in which a list that
            // wrongly computes beside it would show.
            const auto patience = c.mostComputing == 3 ? std::chrono::milliseconds(60000)
                                                       : std::chrono::milliseconds(300);
            add->myHook = [this, &computing, patience]() {
                computing.enter();
                const auto until = std::chrono::steady_clock::now() + patience;
                // Once the three have met, none waits for the others again.
                while ((computing.most < 3 && std::chrono::steady_clock::now() < until) || !myOpen)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                computing.leave();
                return true;
            };
            auto *l = new EXEC_ProcessList;
            l->addOp(add, l->addOp(gen));
            l->setResultRegion(IM_Region(c.w, c.h));
            numbers.push_back(exec->submit(l, r.address(), 10, 1, true));
        }
        if (c.abort)
        {
            ASSERT_TRUE(waitUntil([&] { return computing.now == 1; }));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            exec->abortAll();
            myOpen = true;
        }
        ASSERT_TRUE(waitUntil([&] { return r.myReceived.size() == 3; }));
        std::vector<std::string> got = r.myReceived, want;
        std::sort(got.begin(), got.end());
        for (int n : numbers)
            want.push_back((c.abort ? "exec_notify userabort " : "exec_notify alldone ") +
                           std::to_string(n));
        EXPECT_EQ(got, want);
        if (c.mostReading >= 0)
        {
            EXPECT_EQ(reading.most, c.mostReading);
        }
        EXPECT_EQ(computing.most, c.mostComputing);
    }
}
