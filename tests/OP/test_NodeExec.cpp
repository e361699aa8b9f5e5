// Cooking: when a node builds its steps, what it keeps per context, the
// caches of its descriptor, a disabled node, and the progress it relays.

#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "OP_BlocType.h"
#include "OP_CookWarnings.h"
#include "OP_Operator.h"
#include "OP_TestNetwork.h"
#include "UT_FrameRange.h"

#include <memory>
#include <string>
#include <vector>

namespace {

IM_Context
at(float frame)
{
    return IM_Context(UT_Frame(frame));
}

class OPNodeExec : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        myMixOp.reset(new OP_Operator("mix", "Mix", nullptr, nullptr, "", 2, 2, 1, 1, 0));
        myNetOp.reset(new OP_Operator("net", "Net", nullptr, nullptr, "", 0, -1, 0, -1, 0));
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        src = add("src", mySourceOp.get());
        mix = add("mix", myMixOp.get());
        ASSERT_TRUE(mix->setInput(0, src, 0));
        myRecorder.reset(new OP_TestRecorder);
        mix->addListener(myRecorder->getAddress());
        dispatch();
    }
    void TearDown() override
    {
        myNet.reset();
        myRecorder.reset();
        mySourceOp.reset();
        myMixOp.reset();
        myNetOp.reset();
        OP_NodeFixture::TearDown();
    }
    OP_TestNode *add(const char *name, OP_Operator *op)
    {
        auto *node = new OP_TestNode(name, myNet.get(), op);
        myNet->addChild(node);
        return node;
    }
    // A request for the node's output into a list of its own.
    EXEC_ProcessNode *request(OP_TestNode *node, const IM_Context &context)
    {
        myLists.emplace_back(new EXEC_ProcessList);
        return node->getOutputOp(context, *myLists.back());
    }

    std::unique_ptr<OP_Operator> mySourceOp, myMixOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    std::unique_ptr<OP_TestRecorder> myRecorder;
    std::vector<std::unique_ptr<EXEC_ProcessList>> myLists;
    OP_TestNode *src = nullptr, *mix = nullptr;
};

} // namespace

TEST_F(OPNodeExec, EqualContextsCookOnce)
{
    ASSERT_TRUE(mix->setInput(1, src, 0));
    EXEC_ProcessList list;
    EXEC_ProcessNode *first = mix->getOutputOp(at(3), list);
    ASSERT_NE(first, nullptr);
    // A source feeding two inputs is in the list once; asking again in the
    // same list gives the same step.
    EXPECT_EQ(list.getNumSteps(), 2);
    EXPECT_EQ(first->getInput(0), first->getInput(1));
    EXPECT_EQ(mix->getOutputOp(at(3), list), first);
    EXPECT_EQ(list.getNumSteps(), 2);
    // A second request copies the kept list.
    EXEC_ProcessNode *second = request(mix, at(3));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(myLists.back()->getNumSteps(), 2);
    EXPECT_EQ(mix->getCookCount(), 1);
    EXPECT_EQ(src->getCookCount(), 1);
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNodeExec, ElevenContextsKeepTenAndTheFirstCooksAgain)
{
    for (int f = 1; f <= 11; ++f)
        ASSERT_NE(request(src, at(float(f))), nullptr);
    EXPECT_EQ(src->getCookCount(), 11);
    EXPECT_EQ(src->getNumKeptLists(), 10);
    // Frame 11 is kept; frame 1 went first and cooks again, which drops
    // frame 2, the least recently used one now.
    ASSERT_NE(request(src, at(11)), nullptr);
    EXPECT_EQ(src->getCookCount(), 11);
    ASSERT_NE(request(src, at(1)), nullptr);
    EXPECT_EQ(src->getCookCount(), 12);
    EXPECT_EQ(src->getNumKeptLists(), 10);
    ASSERT_NE(request(src, at(3)), nullptr);
    EXPECT_EQ(src->getCookCount(), 12);
    ASSERT_NE(request(src, at(2)), nullptr);
    EXPECT_EQ(src->getCookCount(), 13);
}

// A kept list uses its inputs' steps as they were when it cooked. Here a's
// list still holds the source's frame-1 step after the source dropped that
// list for newer frames and cooked it again for b: the request holds one
// source step all the same, and both consumers read it.
TEST_F(OPNodeExec, RecookedInputIsInTheRequestOnce)
{
    OP_TestNode *a = add("a", myMixOp.get());
    OP_TestNode *b = add("b", myMixOp.get());
    for (OP_TestNode *node : {a, b})
    {
        ASSERT_TRUE(node->setInput(0, src, 0));
        ASSERT_TRUE(node->setInput(1, src, 0));
    }
    ASSERT_TRUE(mix->setInput(0, a, 0));
    ASSERT_TRUE(mix->setInput(1, b, 0));
    ASSERT_NE(request(a, at(1)), nullptr);
    for (int f = 2; f <= 11; ++f)
        ASSERT_NE(request(src, at(float(f))), nullptr);
    EXPECT_EQ(src->getCookCount(), 11);

    EXEC_ProcessList list;
    EXEC_ProcessNode *step = mix->getOutputOp(at(1), list);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(src->getCookCount(), 12);
    EXPECT_EQ(a->getCookCount(), 1);
    EXPECT_EQ(list.getNumSteps(), 4);
    EXEC_ProcessNode *source = list.findStep(src->getAddress(), at(1));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(list.getStep(0), source);
    EXPECT_EQ(step->getInput(0), list.findStep(a->getAddress(), at(1)));
    EXPECT_EQ(step->getInput(1), list.findStep(b->getAddress(), at(1)));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(step->getInput(i)->getInput(0), source);
        EXPECT_EQ(step->getInput(i)->getInput(1), source);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNodeExec, OutOfDateDropsEveryKeptList)
{
    ASSERT_TRUE(mix->setInput(1, src, 0));
    ASSERT_NE(request(mix, at(1)), nullptr);
    ASSERT_NE(request(mix, at(2)), nullptr);
    EXPECT_EQ(mix->getNumKeptLists(), 2);
    // A change upstream reaches the consumer.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_EQ(src->getNumKeptLists(), 0);
    EXPECT_EQ(mix->getNumKeptLists(), 0);
    ASSERT_NE(request(mix, at(1)), nullptr);
    EXPECT_EQ(mix->getCookCount(), 3);
    EXPECT_EQ(src->getCookCount(), 3);
}

TEST_F(OPNodeExec, DroppedKeptListsAreFreedOnceTheQueueIsIdle)
{
    // The request's copy of the consumer's step shares the operation of
    // the step kept by the consumer.
    ASSERT_TRUE(mix->setInput(1, src, 0));
    EXEC_ProcessNode *step = request(mix, at(1));
    ASSERT_NE(step, nullptr);
    IM_Op *op = step->getOp();
    ASSERT_NE(op, nullptr);
    const int held = op->getRefCount();
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    // Dropped, and cooked anew when asked, but freed only once nothing is
    // left to deliver.
    EXPECT_EQ(mix->getNumKeptLists(), 0);
    EXPECT_EQ(op->getRefCount(), held);
    dispatch();
    EXPECT_EQ(op->getRefCount(), held - 1);
    EXEC_ProcessNode *second = request(mix, at(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mix->getCookCount(), 2);
    // A node going frees every list dropped so far.
    IM_Op *again = second->getOp();
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    const int heldAgain = again->getRefCount();
    myNet->destroyChild(add("gone", mySourceOp.get()));
    EXPECT_EQ(again->getRefCount(), heldAgain - 1);

    // Without the queue going idle, the backlog is freed once it is full.
    EXEC_ProcessList first;
    IM_Op *oldest = src->getOutputOp(at(1), first)->getOp();
    const int heldOldest = oldest->getRefCount();
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    for (size_t k = 1; k < OP_Exec::kMostDroppedLists; ++k)
    {
        EXEC_ProcessList list;
        ASSERT_NE(src->getOutputOp(at(1), list), nullptr);
        src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    EXPECT_EQ(oldest->getRefCount(), heldOldest);
    EXEC_ProcessList last;
    ASSERT_NE(src->getOutputOp(at(1), last), nullptr);
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_EQ(oldest->getRefCount(), heldOldest - 1);
}

TEST_F(OPNodeExec, DisabledNodePassesInputZeroThrough)
{
    OP_TestNode *other = add("other", mySourceOp.get());
    ASSERT_TRUE(mix->setInput(1, other, 0));
    dispatch();
    myRecorder->take();

    mix->setDisabled(true);
    EXPECT_TRUE(mix->isDisabled());
    EXPECT_EQ(mix->getNumKeptLists(), 0);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = mix->getOutputOp(at(1), list);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step, list.findStep(src->getAddress(), at(1)));
    EXPECT_EQ(list.getNumSteps(), 1);
    EXPECT_EQ(mix->getCookCount(), 0);
    dispatch();
    EXPECT_EQ(myRecorder->take(), "disabled, outofdate");

    // Enabled again, it cooks.
    OP_Action enable(mix->getAddress(), OP_ACTION_ENABLE);
    EXPECT_EQ(mix->handleMessage(&enable), nullptr);
    EXPECT_FALSE(mix->isDisabled());
    ASSERT_NE(request(mix, at(1)), nullptr);
    EXPECT_EQ(mix->getCookCount(), 1);
    dispatch();
    EXPECT_EQ(myRecorder->take(), "enabled, outofdate");

    // A node without inputs is never disabled and says nothing.
    OP_TestRecorder quiet;
    src->addListener(quiet.getAddress());
    src->setDisabled(true);
    EXPECT_FALSE(src->isDisabled());
    dispatch();
    EXPECT_EQ(quiet.take(), "");
}

TEST_F(OPNodeExec, InputReferencesAndMissingInputs)
{
    // A request for the node's input 0 is the source's output.
    IM_Context input = at(1);
    input.setReferenceKind(IM_Context::INPUT);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = mix->getOutputOp(input, list);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step, list.findStep(src->getAddress(), at(1)));
    EXPECT_EQ(mix->getCookCount(), 0);

    input.setReferenceIndex(3);
    EXPECT_EQ(mix->getOutputOp(input, list), nullptr);
    EXPECT_EQ(errors(), "Input image 4 is not connected");

    // Input 1 is empty: the cook fails and nothing is kept.
    EXPECT_EQ(request(mix, at(1)), nullptr);
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_EQ(mix->getNumKeptLists(), 0);
    EXPECT_EQ(request(mix, at(1)), nullptr);
    EXPECT_EQ(mix->getCookCount(), 2);
    errors();
}

TEST_F(OPNodeExec, AFailedCookIsTheNodesErrorStateUntilACookWorks)
{
    myRecorder->take();
    // Input 1 is empty: the errors go to the asker and stay with the node.
    EXPECT_EQ(request(mix, at(1)), nullptr);
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_GE(mix->getErrorSeverity(), 3);
    UT_CharString own;
    mix->getErrorMessages(own);
    EXPECT_NE(std::string(own.buffer() ? own.buffer() : "").find("is not connected"),
              std::string::npos);
    dispatch();
    EXPECT_EQ(myRecorder->take(), "erroroccurred");
    // Failing again tells nothing new.
    EXPECT_EQ(request(mix, at(2)), nullptr);
    errors();
    dispatch();
    EXPECT_EQ(myRecorder->take(), "");

    ASSERT_TRUE(mix->setInput(1, src, 0));
    dispatch();
    myRecorder->take();
    EXPECT_NE(request(mix, at(1)), nullptr);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(mix->getErrorSeverity(), 0);
    dispatch();
    EXPECT_EQ(myRecorder->take(), "errorcleared");
}

TEST_F(OPNodeExec, InfoIsCachedWithItsErrors)
{
    // A failed computation is answered again from the cache, errors and
    // all, without cooking.
    IM_ImgDesc desc;
    EXPECT_FALSE(mix->getInfo(desc, at(1)));
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_FALSE(mix->getInfo(desc, at(1)));
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_EQ(mix->getCookCount(), 1);

    // A successful one: the descriptor of the step, and the full size of
    // input 0.
    src->setImage(720, 576, 2);
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    ASSERT_TRUE(src->getInfo(desc, at(1)));
    EXPECT_EQ(desc.getWindow().getWidth(), 720);
    EXPECT_EQ(desc.getBitDepth(), 2);
    int width = 0, height = 0;
    ASSERT_TRUE(mix->getFullSize(width, height, at(1)));
    EXPECT_EQ(width, 720);
    // Asking for an input that is not there: nothing cached, error each time.
    IM_Context input = at(1);
    input.setReferenceKind(IM_Context::INPUT);
    input.setReferenceIndex(1);
    EXPECT_FALSE(mix->getFullSize(width, height, input));
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_FALSE(mix->getFullSize(width, height, input));
    EXPECT_EQ(errors(), "Input image 2 is not connected");
    EXPECT_TRUE(mix->getInputInfo(desc, at(1), 0));
    EXPECT_EQ(desc.getWindow().getHeight(), 576);
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNodeExec, CacheListsOnSteps)
{
    EXEC_ProcessNode *step = request(src, at(1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getCacheList(), src->getCacheList());

    // Results of a continuous change are not cached.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    src->beginBloc(2, "drag");
    step = request(src, at(1));
    src->endBloc(2);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getCacheList(), nullptr);

    // A step cached without keeping its quality is keyed at high quality.
    EXEC_ProcessNode loose;
    IM_Context low = at(1);
    low.setQuality(IM_Context::LOW);
    src->cacheStep(&loose, low, false);
    EXPECT_EQ(loose.getContext().getQuality(), IM_Context::HIGH);
    src->cacheStep(nullptr, low, true);
}

// Steps cooked while a continuous bloc is open on a node carry no cache
// list; when the bloc ends the lists kept with them are dropped there and
// downstream, so that the next request cooks again and caches the results.
TEST_F(OPNodeExec, CooksOfAContinuousBlocAreDroppedWhenItEnds)
{
    ASSERT_TRUE(mix->setInput(1, src, 0));
    src->beginBloc(OP_BlocType::CONTINUOUS, "drag");
    EXEC_ProcessNode *during = request(mix, at(1));
    ASSERT_NE(during, nullptr) << errors();
    EXPECT_EQ(during->getCacheList(), mix->getCacheList());
    ASSERT_NE(during->getInput(0), nullptr);
    EXPECT_EQ(during->getInput(0)->getCacheList(), nullptr);
    // While the bloc lasts the kept cook serves again.
    const int srcCooks = src->getCookCount(), mixCooks = mix->getCookCount();
    EXPECT_NE(request(mix, at(1)), nullptr);
    EXPECT_EQ(src->getCookCount(), srcCooks);
    EXPECT_EQ(mix->getCookCount(), mixCooks);
    src->endBloc(OP_BlocType::CONTINUOUS);

    EXEC_ProcessNode *after = request(mix, at(1));
    ASSERT_NE(after, nullptr) << errors();
    EXPECT_EQ(src->getCookCount(), srcCooks + 1);
    EXPECT_EQ(mix->getCookCount(), mixCooks + 1);
    EXPECT_EQ(after->getCacheList(), mix->getCacheList());
    ASSERT_NE(after->getInput(0), nullptr);
    EXPECT_EQ(after->getInput(0)->getCacheList(), src->getCacheList());
    EXPECT_NE(mix->getCacheList(), nullptr);

    // A bloc of another type leaves the kept cooks alone.
    src->beginBloc(OP_BlocType::PARM, "edit");
    src->endBloc(OP_BlocType::PARM);
    EXPECT_NE(request(mix, at(1)), nullptr);
    EXPECT_EQ(mix->getCookCount(), mixCooks + 1);
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNodeExec, ProgressIsRelayedToCookStateListenersOnly)
{
    // The fixture's recorder is a plain listener; this one asks for the
    // cooking state, and hears nothing else of what the node tells.
    OP_TestRecorder shower;
    mix->addCookStateListener(shower.getAddress());
    const struct
    {
        int type;
        const char *relayed;
    } cases[] = {{EXEC_Notify::EXECBEGIN, "exec_begin"},
                 {EXEC_Notify::EXECUTING, "exec_executing"},
                 {EXEC_Notify::EXECCACHING, "exec_caching"},
                 {EXEC_Notify::EXECEND, "exec_end"},
                 {EXEC_Notify::ALLDONE, ""}};
    for (const auto &c : cases)
    {
        EXEC_Notify note(c.type);
        delete mix->handleMessage(&note);
        dispatch();
        EXPECT_EQ(shower.take(), c.relayed) << c.type;
        EXPECT_EQ(myRecorder->take(), "") << c.type;
    }

    // Once removed, it hears no more.
    mix->removeCookStateListener(shower.getAddress());
    EXEC_Notify note(EXEC_Notify::EXECBEGIN);
    delete mix->handleMessage(&note);
    dispatch();
    EXPECT_EQ(shower.take(), "");
}

namespace {

// A network that counts the executioner's notices handed to it and gives
// them to its node classes, as the image networks do.
class CountingNetwork : public OP_TestNetwork
{
public:
    using OP_TestNetwork::OP_TestNetwork;
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (!dynamic_cast<EXEC_Notify *>(msg))
            return OP_TestNetwork::handleMessage(msg);
        ++myHeard;
        return OP_Node::handleMessage(msg);
    }
    int myHeard = 0;
};

} // namespace

TEST_F(OPNodeExec, ProgressEndsAtItsNodeAndCountsInEveryNetworkAbove)
{
    // Two nodes in a group inside a project: their progress is not passed
    // on to the networks, yet the group and the project show them cooking
    // as well as each node does.
    CountingNetwork top("top", nullptr, myNetOp.get());
    auto *group = new CountingNetwork("group", &top, myNetOp.get());
    top.addChild(group);
    auto *a = new OP_TestNode("a", group, mySourceOp.get());
    auto *b = new OP_TestNode("b", group, mySourceOp.get());
    group->addChild(a);
    group->addChild(b);
    OP_TestRecorder shower;
    shower.setNamed(true);
    for (OP_Exec *node : std::vector<OP_Exec *>{a, b, group, &top})
        node->addCookStateListener(shower.getAddress());
    const int B = EXEC_Notify::EXECBEGIN, X = EXEC_Notify::EXECUTING,
              C = EXEC_Notify::EXECCACHING, E = EXEC_Notify::EXECEND;
    const struct
    {
        std::vector<std::pair<OP_Node *, int>> turn;
        const char *heard;
    } turns[] = {
        {{{a, B}, {a, X}},
         "a:exec_begin, a:exec_executing, group:exec_begin, group:exec_executing, "
         "top:exec_begin, top:exec_executing"},
        // The networks count the uses open below them.
        {{{b, B}, {b, C}},
         "b:exec_begin, b:exec_caching, group:exec_begin, group:exec_caching, "
         "top:exec_begin, top:exec_caching"},
        {{{a, E}}, "a:exec_end, group:exec_end, top:exec_end"},
        {{{b, E}}, "b:exec_end, group:exec_end, top:exec_end"},
    };
    for (const auto &t : turns)
    {
        for (const auto &[node, type] : t.turn)
        {
            EXEC_Notify note(type);
            EXPECT_FALSE(note.isRequest());
            EXPECT_EQ(node->handleMessage(&note), nullptr);
        }
        dispatch();
        EXPECT_EQ(shower.take(), t.heard);
    }
    EXPECT_EQ(group->myHeard, 0);
    EXPECT_EQ(top.myHeard, 0);
    for (OP_Exec *node : std::vector<OP_Exec *>{a, b, group, &top})
        node->removeCookStateListener(shower.getAddress());
}

TEST_F(OPNodeExec, CookStateListenersAreToldTheStateAtTheEndOfEachTurn)
{
    // The notices of one turn, then what the listener hears once the turn
    // is over: the step from what it was told before to the state now.
    OP_TestRecorder shower;
    mix->addCookStateListener(shower.getAddress());
    const int B = EXEC_Notify::EXECBEGIN, X = EXEC_Notify::EXECUTING,
              C = EXEC_Notify::EXECCACHING, E = EXEC_Notify::EXECEND;
    const struct
    {
        std::vector<int> turn;
        const char *heard;
    } turns[] = {
        // A use that ends in the turn it began leaves nothing to show.
        {{B, X, C, E}, ""},
        {{B, X}, "exec_begin, exec_executing"},
        // Still one use open, but no longer executing.
        {{C, E, B}, "exec_begin, exec_end"},
        {{B, C}, "exec_begin, exec_caching"},
        {{E, E}, "exec_end, exec_end"},
        // An end too many changes nothing.
        {{E}, ""},
    };
    for (const auto &t : turns)
    {
        for (int type : t.turn)
        {
            EXEC_Notify note(type);
            delete mix->handleMessage(&note);
        }
        EXPECT_EQ(shower.take(), "") << "told before the turn is over";
        dispatch();
        EXPECT_EQ(shower.take(), t.heard) << t.turn.size();
    }
    mix->removeCookStateListener(shower.getAddress());
}

TEST_F(OPNodeExec, ANodeDeletedBeforeTheTurnEndsLeavesNobodyTold)
{
    // A node that began cooking goes before the turn is over: the turn's
    // end tells its listener nothing, the other node's listener its own
    // state, and a node made after it starts from idle.
    OP_TestRecorder shower, other;
    OP_TestNode *gone = add("gone", mySourceOp.get());
    gone->addCookStateListener(shower.getAddress());
    mix->addCookStateListener(other.getAddress());
    for (OP_Node *node : std::vector<OP_Node *>{gone, mix})
    {
        EXEC_Notify note(EXEC_Notify::EXECBEGIN);
        delete node->handleMessage(&note);
    }
    myNet->destroyChild(gone);
    dispatch();
    EXPECT_EQ(shower.take(), "");
    EXPECT_EQ(other.take(), "exec_begin");

    OP_TestNode *next = add("next", mySourceOp.get());
    next->addCookStateListener(shower.getAddress());
    EXPECT_EQ(shower.take(), "") << "a new node is idle";
    EXEC_Notify end(EXEC_Notify::EXECEND);
    delete next->handleMessage(&end);
    dispatch();
    EXPECT_EQ(shower.take(), "") << "an end too many changes nothing";
    EXEC_Notify begin(EXEC_Notify::EXECBEGIN);
    delete next->handleMessage(&begin);
    dispatch();
    EXPECT_EQ(shower.take(), "exec_begin");
    next->removeCookStateListener(shower.getAddress());
    mix->removeCookStateListener(other.getAddress());
}

TEST_F(OPNodeExec, ManyNodesCookingAtOnceEachTellTheirOwnState)
{
    // Enough nodes for the states kept by address to grow several times,
    // some of them ending while the others around them stay open.
    OP_TestRecorder shower;
    shower.setNamed(true);
    std::vector<OP_Node *> nodes;
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = "n" + std::to_string(i);
        nodes.push_back(add(name.c_str(), mySourceOp.get()));
        static_cast<OP_Exec *>(nodes.back())->addCookStateListener(shower.getAddress());
    }
    using Codes = std::vector<int>;
    using Texts = std::vector<const char *>;
    const int B = EXEC_Notify::EXECBEGIN, X = EXEC_Notify::EXECUTING,
              C = EXEC_Notify::EXECCACHING, E = EXEC_Notify::EXECEND;
    const struct
    {
        // Per node by its index: the notices of the turn, and what is heard.
        Codes (*notices)(size_t);
        Texts (*heard)(size_t);
    } turns[] = {
        {[](size_t) { return Codes{B}; }, [](size_t) { return Texts{"exec_begin"}; }},
        {[](size_t i) { return i % 2 ? Codes{X} : Codes{E}; },
         [](size_t i) { return i % 2 ? Texts{"exec_executing"} : Texts{"exec_end"}; }},
        {[](size_t i) { return i % 2 ? Codes{E} : Codes{B, E}; },
         [](size_t i) { return i % 2 ? Texts{"exec_end"} : Texts{}; }},
        {[](size_t i) { return i % 3 ? Codes{} : Codes{B, C}; },
         [](size_t i) { return i % 3 ? Texts{} : Texts{"exec_begin", "exec_caching"}; }},
        {[](size_t i) { return i % 3 ? Codes{} : Codes{E}; },
         [](size_t i) { return i % 3 ? Texts{} : Texts{"exec_end"}; }},
    };
    int n = 0;
    for (const auto &t : turns)
    {
        std::string expected;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            for (int type : t.notices(i))
            {
                EXEC_Notify note(type);
                delete nodes[i]->handleMessage(&note);
            }
            for (const char *text : t.heard(i))
                expected += (expected.empty() ? "" : ", ") +
                            std::string(nodes[i]->getName().buffer()) + ":" + text;
        }
        dispatch();
        EXPECT_EQ(shower.take(), expected) << "turn " << ++n;
    }
}

// A collector hears the warnings of every cook behind a request's answer,
// each cook's once, whether the answer cooks or comes from kept lists, and
// however many lists along a chain reuse the one that warned; a collector
// of its own hears them again.
TEST_F(OPNodeExec, CookWarningsReachEachCollectorOnce)
{
    src->setCookWarning("source warns");
    ASSERT_TRUE(mix->setInput(1, src, 0));
    std::vector<OP_TestNode *> chain{mix};
    for (int i = 0; i < 4; ++i)
    {
        OP_TestNode *next = add(("m" + std::to_string(i)).c_str(), myMixOp.get());
        ASSERT_TRUE(next->setInput(0, chain.back(), 0));
        ASSERT_TRUE(next->setInput(1, src, 0));
        chain.push_back(next);
    }
    chain[2]->setCookWarning("middle warns");
    auto collect = [&](const std::vector<OP_TestNode *> &asked, float frame) {
        OP_CookWarnings warnings;
        for (OP_TestNode *node : asked)
            EXPECT_NE(request(node, at(frame)), nullptr);
        std::string heard;
        for (const OP_CookWarnings::Warning &w : warnings.getWarnings())
            heard += w.node + ": " + w.text + "; ";
        return heard;
    };
    const struct
    {
        std::vector<OP_TestNode *> asked;
        float frame;
        const char *heard;
    } cases[] = {
        // Cooked: each input hands its own as it answers, and the chain's
        // lists then borrow each other's.
        {{chain.back()}, 1, "src: source warns; m1: middle warns; "},
        // From kept lists, the chain asked from its middle down.
        {{chain[2], chain[3], chain.back()}, 1, "m1: middle warns; src: source warns; "},
        // Above the node that warns.
        {{chain[1]}, 1, "src: source warns; "},
        // A frame of its own cooks again.
        {{chain[3], chain.back()}, 2, "src: source warns; m1: middle warns; "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(collect(c.asked, c.frame), c.heard) << c.frame;
    EXPECT_EQ(src->getCookCount(), 2);
    EXPECT_EQ(errors(), "");
}
