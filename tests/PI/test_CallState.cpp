#include "PI_PluginMgr.h"
#include "PRM_DeclList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Gives every test a manager started afresh, so no context pushed by an earlier test can be on its
// stacks.
class PICallState : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        mgr = PI_PluginMgr::get();
    }
    void TearDown() override
    {
        // Stopping the manager may print; the capture keeps that out of the test's output.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }

    PI_PluginMgr *mgr = nullptr;
};

// The stacks hold the contexts by address only.
template <typename T>
T *
fake(int &slot)
{
    // Distinct ints give distinct addresses. The tests compare these pointers and never read
    // through them.
    return reinterpret_cast<T *>(&slot);
}
} // namespace

TEST_F(PICallState, EachThreadSeesOnlyItsOwnContexts)
{
    int main = 0, a = 0, b = 0;
    mgr->pushContext(fake<PI_EvalContext>(main));
    std::atomic<int> pushed{0};
    std::atomic<bool> release{false};
    bool ownA = false, ownB = false;
    std::atomic<bool> emptyOp{true};
    auto worker = [&](int &mine, bool &own) {
        mgr->pushContext(fake<PI_EvalContext>(mine));
        ++pushed;
        // Neither worker looks at its top until both have pushed, so a stack shared between
        // threads would show the other's context to at least one of them.
        while (pushed < 2)
            std::this_thread::yield();
        own = mgr->getContext() == fake<PI_EvalContext>(mine);
        if (mgr->getOpContext() || mgr->getImContext())
            emptyOp = false;
        // Keeps both contexts pushed until the main thread has checked that its own top is still
        // main.
        while (!release)
            std::this_thread::yield();
        mgr->popContext();
    };
    std::thread ta(worker, std::ref(a), std::ref(ownA));
    std::thread tb(worker, std::ref(b), std::ref(ownB));
    while (pushed < 2)
        std::this_thread::yield();
    EXPECT_EQ(mgr->getContext(), fake<PI_EvalContext>(main));
    release = true;
    ta.join();
    tb.join();
    // ownA and ownB are plain bools, each written by one worker and read after the joins. emptyOp
    // is atomic because both workers may write it.
    EXPECT_TRUE(ownA);
    EXPECT_TRUE(ownB);
    EXPECT_TRUE(emptyOp);
    EXPECT_EQ(mgr->getContext(), fake<PI_EvalContext>(main));

    // A thread that never pushed pops nothing.
    PI_EvalContext *seen = fake<PI_EvalContext>(a);
    // seen starts out non-null, so the null found afterwards must have come from this thread.
    std::thread([&] {
        mgr->popContext();
        seen = mgr->getContext();
    }).join();
    EXPECT_EQ(seen, nullptr);
    mgr->popContext();
    // The first pop took main; this one meets an empty stack.
    mgr->popContext();
    EXPECT_EQ(mgr->getContext(), nullptr);
}

TEST_F(PICallState, ThreadsPushAndPopConcurrently)
{
    // Two threads nest contexts of all three kinds over and over at the same
    // time; each sees only its own tops, in order.
    std::atomic<int> ready{0};
    auto worker = [&](int *slots, bool *ok) {
        // Holds each worker back until the other has started, so that their rounds overlap.
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        for (int round = 0; round < 2000 && *ok; ++round)
        {
            for (int depth = 0; depth < 4; ++depth)
            {
                mgr->pushContext(fake<PI_EvalContext>(slots[depth]));
                mgr->pushOpContext(fake<PI_EvalOp>(slots[depth]));
                mgr->pushImContext(fake<PI_EvalIm>(slots[depth]));
            }
            // The last push must come off first: slots[3] is expected on top, then slots[2], down
            // to slots[0]. A mismatch clears *ok, which ends both loops.
            for (int depth = 3; depth >= 0 && *ok; --depth)
            {
                *ok = mgr->getContext() == fake<PI_EvalContext>(slots[depth]) &&
                      mgr->getOpContext() == fake<PI_EvalOp>(slots[depth]) &&
                      mgr->getImContext() == fake<PI_EvalIm>(slots[depth]);
                mgr->popContext();
                mgr->popOpContext();
                mgr->popImContext();
            }
        }
        *ok = *ok && !mgr->getContext() && !mgr->getOpContext() && !mgr->getImContext();
    };
    int a[4] = {}, b[4] = {};
    bool okA = true, okB = true;
    std::thread ta(worker, a, &okA);
    std::thread tb(worker, b, &okB);
    ta.join();
    tb.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST_F(PICallState, NewThreadsAndManagersStartEmpty)
{
    // Threads that end with contexts still pushed leave nothing to the
    // threads after them, however the system reuses thread identities.
    int left = 0;
    // Each thread is joined before the next starts, so the system is free to give a later one the
    // identity of one that has ended.
    for (int i = 0; i < 20; ++i)
    {
        PI_EvalContext *seen = fake<PI_EvalContext>(left);
        std::thread([&] {
            seen = mgr->getContext();
            mgr->pushContext(fake<PI_EvalContext>(left));
            mgr->pushOpContext(fake<PI_EvalOp>(left));
        }).join();
        ASSERT_EQ(seen, nullptr) << "thread " << i;
    }

    // A context left on this thread's stack does not outlive its manager.
    mgr->pushContext(fake<PI_EvalContext>(left));
    mgr->pushImContext(fake<PI_EvalIm>(left));
    // The manager is replaced in mid-test, so mgr has to be fetched again; TearDown then stops the
    // second one.
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    mgr = PI_PluginMgr::get();
    EXPECT_EQ(mgr->getContext(), nullptr);
    EXPECT_EQ(mgr->getImContext(), nullptr);
}

TEST_F(PICallState, StacksOfEachKindAreSeparate)
{
    int op1 = 0, op2 = 0, im = 0;
    mgr->pushOpContext(fake<PI_EvalOp>(op1));
    mgr->pushOpContext(fake<PI_EvalOp>(op2));
    mgr->pushImContext(fake<PI_EvalIm>(im));
    // Two op contexts and one image context are pushed, yet the evaluation stack must still be
    // empty.
    EXPECT_EQ(mgr->getContext(), nullptr);
    EXPECT_EQ(mgr->getOpContext(), fake<PI_EvalOp>(op2));
    mgr->popOpContext();
    EXPECT_EQ(mgr->getOpContext(), fake<PI_EvalOp>(op1));
    EXPECT_EQ(mgr->getImContext(), fake<PI_EvalIm>(im));
    mgr->popImContext();
    // One image context was pushed, so this second pop finds nothing.
    mgr->popImContext();
    EXPECT_EQ(mgr->getImContext(), nullptr);
}

TEST_F(PICallState, GroupsAndDeclarationScopes)
{
    // With no group pushed, the answer is a null label and flags of 0.
    EXPECT_EQ(mgr->getGroup().label.buffer(), nullptr);
    EXPECT_EQ(mgr->getGroup().flags, 0);
    char label[] = "Outer";
    mgr->pushGroup(label, 3);
    label[0] = 'X'; // the stack keeps its own copy
    mgr->pushGroup("Inner", 5);
    EXPECT_STREQ(mgr->getGroup().label.buffer(), "Inner");
    mgr->popGroup();
    EXPECT_STREQ(mgr->getGroup().label.buffer(), "Outer");
    EXPECT_EQ(mgr->getGroup().flags, 3);
    mgr->popGroup();
    // One pop more than the two pushes; the empty answer must come back.
    mgr->popGroup();
    EXPECT_EQ(mgr->getGroup().flags, 0);

    // declareInto hands back what the function declared and leaves the
    // stack as it was, even when the function leaves a list open.
    PRM_DeclList outer;
    mgr->pushDeclList(&outer);
    // Static, so that the lambda below can name it without a capture.
    static PRM_DeclList stray;
    PRM_DeclList *made = mgr->declareInto([] {
        PI_PluginMgr *m = PI_PluginMgr::get();
        m->getDeclList()->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("count", "Count"),
                                          PRM_DeclDefault(), PRM_DeclRange(), PRM_UI_BY_TYPE));
        m->pushDeclList(&stray);
    });
    ASSERT_NE(made, nullptr);
    // The integer went to a list made for the call, which is why outer stays at 0 entries and is
    // current again.
    EXPECT_EQ(made->entries(), 1);
    EXPECT_EQ(mgr->getDeclList(), &outer);
    EXPECT_EQ(outer.entries(), 0);
    // The caller owns the returned list.
    delete made;
    mgr->popDeclList();
    mgr->popDeclList();
    EXPECT_EQ(mgr->getDeclList(), nullptr);
}
