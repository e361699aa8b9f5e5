/*
 * Exercises the base layer of a node: valid names, the changed flag, nested blocs, change stamps,
 * error state and lookup by address. The fixture puts one node into a small network and lets a
 * recorder listen to it. A test typically changes the node, dispatches the queue and compares what
 * the recorder took. The undo stack and the stamp counter belong to the whole process, so tests
 * measure against a value read at their start, or run in a fresh process.
 */
#include "MSG_Undo.h"
#include "OP_BlocType.h"
#include "OP_Error.h"
#include "OP_Operator.h"
#include "OP_TestNetwork.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "OP_NotifySampleRange.h"

#include <clocale>
#include <cstdlib>
#include <vector>

namespace {

// A node that counts its bloc hooks.
class BlocNode : public OP_Connections
{
public:
    BlocNode(const char *name, OP_Node *parent, OP_Operator *op)
        : OP_Connections(name, parent, op)
    {
    }
    // The type is part of the log, so one string shows which hooks ran, for what, in which order
    // and how often.
    void blocBegun(int type) override { myHooks += "begun " + std::to_string(type) + ";"; }
    void blocEnded(int type) override { myHooks += "ended " + std::to_string(type) + ";"; }
    std::string myHooks;
};

// Keeps the stamps of the "outofdate" notifications it is given.
class StampRecorder
{
public:
    StampRecorder() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        // Other kinds of message are ignored, so the stamps can be compared by index.
        if (auto *note = dynamic_cast<OP_NotifySampleRange *>(msg))
            myStamps.push_back(note->getChangeStamp());
        return nullptr;
    }
    MSG_OwnedInterface<StampRecorder> myInterface;
    std::vector<uint64_t> myStamps;
};

class OPNodeBase : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        myOp.reset(new OP_Operator("blur", "Blur", nullptr, nullptr, "COP_Blur", 1, 2, 1, 1, 0));
        myNet.reset(new OP_TestNetwork("proj", nullptr, myOp.get()));
        myNode = new BlocNode("blur1", myNet.get(), myOp.get());
        // From here on the network owns the node, which is why TearDown deletes only the network.
        myNet->addChild(myNode);
        myRecorder.reset(new OP_TestRecorder);
        myNode->addListener(myRecorder->getAddress());
    }
    void TearDown() override
    {
        // Takes myNode with it, while the operator it was made from and the recorder listening to
        // it still exist.
        myNet.reset();
        myOp.reset();
        myRecorder.reset();
        OP_NodeFixture::TearDown();
    }
    int undoBlocks() const { return MSG_Undo::get()->getNumUndoBlocks(); }

    std::unique_ptr<OP_Operator> myOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    BlocNode *myNode = nullptr;
    std::unique_ptr<OP_TestRecorder> myRecorder;
};

} // namespace

TEST_F(OPNodeBase, MakeValidNameKeepsLengthAndSafeBytes)
{
    // Bytes are judged in the "C" locale whatever locale is set.
    const char *old = std::setlocale(LC_CTYPE, nullptr);
    // A copy, because a later setlocale() call may overwrite the string that the pointer refers
    // to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // Each unwanted byte becomes one underscore, so the length stays the same: the accented letter
    // is two bytes in UTF-8 and gives two underscores. Spaces and hyphens are kept.
    struct Case
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"a#b/c.d", "a_b_c_d"},
        {"Blur 1-x_y", "Blur 1-x_y"},
        {"", ""},
        {"caf\xc3\xa9", "caf__"},
        {"tab\there;", "tab_here_"},
    };
    for (const Case &c : cases)
    {
        UT_CharString text(c.in);
        myNode->makeValidName(text);
        // The buffer may be null for an empty text, and the comparison needs a string.
        EXPECT_STREQ(text.buffer() ? text.buffer() : "", c.out) << c.in;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST_F(OPNodeBase, SetNameRenamesWithUndo)
{
    dispatch();
    myRecorder->take();
    int blocks = undoBlocks();

    EXPECT_FALSE(myNode->setName(""));
    EXPECT_FALSE(myNode->setName(nullptr));
    // Setting the name it already has succeeds but does nothing: no undo block, no notification,
    // no changed flag.
    EXPECT_TRUE(myNode->setName("blur1"));
    dispatch();
    EXPECT_EQ(undoBlocks(), blocks);
    EXPECT_EQ(myRecorder->take(), "");
    EXPECT_FALSE(myNode->isChanged());

    EXPECT_TRUE(myNode->setName("a/b"));
    // The name is made valid before it is stored, so callers must read it back and not assume the
    // text they passed.
    EXPECT_STREQ(myNode->getName().buffer(), "a_b");
    EXPECT_TRUE(myNode->isChanged());
    EXPECT_EQ(undoBlocks(), blocks + 1);
    UT_CharString name;
    MSG_Undo::get()->getUndoName(name);
    EXPECT_STREQ(name.buffer(), "node rename");
    // The name has changed already, but listeners are told only at the dispatch.
    EXPECT_EQ(myRecorder->take(), "");
    dispatch();
    EXPECT_EQ(myRecorder->take(), "namechanged");

    // The record goes to the node, which passes it to its network.
    MSG_Undo::get()->undo();
    EXPECT_STREQ(myNode->getName().buffer(), "blur1");
    MSG_Undo::get()->redo();
    EXPECT_STREQ(myNode->getName().buffer(), "a_b");
}

TEST_F(OPNodeBase, ChangeLockHoldsChangedFlag)
{
    myNode->setChangeLock(true);
    myNode->setChanged();
    EXPECT_FALSE(myNode->isChanged());
    // A call made under the lock does not reach the network either. Nor is it kept for later:
    // setChanged() has to be called again after unlocking.
    EXPECT_FALSE(myNet->isChanged());
    myNode->setChangeLock(false);
    myNode->setChanged();
    EXPECT_TRUE(myNode->isChanged());
    // Without the lock the flag travels up to the network holding the node.
    EXPECT_TRUE(myNet->isChanged());
    myNode->clearChanged();
    EXPECT_FALSE(myNode->isChanged());
}

TEST_F(OPNodeBase, BlocsNestIntoOneUndoStep)
{
    dispatch();
    myRecorder->take();
    // The second number is the count of undo blocks that the bloc itself opens. A LOCATION bloc
    // opens none, so a change inside it records its own.
    struct Case
    {
        int type;
        int undoBlocks;
    } cases[] = {{OP_BlocType::PARM, 1}, {OP_BlocType::LOCATION, 0},
                 {OP_BlocType::CONTINUOUS, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        int blocks = undoBlocks();
        myNode->beginBloc(c.type, "drag");
        // Only the outermost begin and its matching end count: one pair of hooks, one pair of
        // notifications, and "drag" rather than "inner" as the undo name.
        myNode->beginBloc(c.type, "inner");
        EXPECT_TRUE(myNode->isBlocOpen(c.type));
        EXPECT_TRUE(myNode->isInBloc());
        // Something recorded inside lands in the bloc's undo block.
        myNode->setName("inside");
        // The begin arrives without a dispatch, while the rename and the end wait in the queue.
        // Listeners therefore know of the bloc before they hear of anything done in it.
        EXPECT_EQ(myRecorder->take(), "bloc_begin");
        myNode->endBloc(c.type);
        myNode->endBloc(c.type);
        EXPECT_FALSE(myNode->isInBloc());
        EXPECT_EQ(myNode->myHooks,
                  "begun " + std::to_string(c.type) + ";ended " + std::to_string(c.type) + ";");
        myNode->myHooks.clear();
        EXPECT_EQ(myRecorder->take(), "");
        dispatch();
        EXPECT_EQ(myRecorder->take(), "namechanged, bloc_end");
        if (c.undoBlocks)
        {
            UT_CharString name;
            MSG_Undo::get()->getUndoName(name);
            EXPECT_STREQ(name.buffer(), "drag");
            // The rename made inside adds no second block.
            EXPECT_EQ(undoBlocks(), blocks + 1);
        }
        else
        {
            // The rename made its own block.
            UT_CharString name;
            MSG_Undo::get()->getUndoName(name);
            EXPECT_STREQ(name.buffer(), "node rename");
        }
        // One undo restores the name whichever block holds the rename, and the next case starts
        // from "blur1" again.
        MSG_Undo::get()->undo();
        EXPECT_STREQ(myNode->getName().buffer(), "blur1");
        dispatch();
        myRecorder->take();
    }
}

TEST_F(OPNodeBase, BlocsOfUnknownTypeAndStrayEndsDoNothing)
{
    dispatch();
    myRecorder->take();
    // Type 3 is none that the node knows, so neither its begin nor its end may leave a trace.
    int blocks = undoBlocks();
    myNode->beginBloc(3, "x");
    EXPECT_FALSE(myNode->isBlocOpen(3));
    EXPECT_FALSE(myNode->isInBloc());
    myNode->endBloc(3);
    myNode->endBloc(OP_BlocType::PARM);
    myNode->endBloc(OP_BlocType::PARM);
    // Stray ends must not take the count below zero, or the next begin would not count as the
    // outermost one.
    EXPECT_EQ(myNode->getBlocCount(OP_BlocType::PARM), 0);
    dispatch();
    EXPECT_EQ(myRecorder->take(), "");
    EXPECT_EQ(myNode->myHooks, "");
    EXPECT_EQ(undoBlocks(), blocks);

    // After the stray ends a bloc still opens and closes as usual (having
    // changed nothing, it leaves no undo step).
    myNode->beginBloc(OP_BlocType::PARM, "after");
    EXPECT_TRUE(myNode->isBlocOpen(OP_BlocType::PARM));
    // The undo block opens with the bloc and is dropped at the end if nothing was recorded in it.
    EXPECT_EQ(undoBlocks(), blocks + 1);
    myNode->endBloc(OP_BlocType::PARM);
    EXPECT_FALSE(myNode->isBlocOpen(OP_BlocType::PARM));
    EXPECT_EQ(undoBlocks(), blocks);
    EXPECT_EQ(myNode->myHooks, "begun 0;ended 0;");
}

TEST_F(OPNodeBase, OutOfDateStampsIncrease)
{
    StampRecorder stamps;
    myNode->addListener(stamps.myInterface.getAddress());
    myNode->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    myNode->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    // A stamp given by the caller is passed on as it is.
    myNode->setOutOfDate(UTfullFrameRange, 7);
    EXPECT_TRUE(stamps.myStamps.empty());
    dispatch();
    ASSERT_EQ(stamps.myStamps.size(), 3u);
    EXPECT_GT(stamps.myStamps[0], 1u);
    EXPECT_GT(stamps.myStamps[1], stamps.myStamps[0]);
    EXPECT_EQ(stamps.myStamps[2], 7u);
    // Only the two requests for a new stamp drew from the counter. The 7 did not move it, so the
    // next stamp follows the second one directly.
    EXPECT_EQ(OP_Base::nextChangeStamp(), stamps.myStamps[1] + 1);
}

TEST_F(OPNodeBase, FirstStampOfAProcessIsTwo)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style runs the test program anew for the child, so the counter starts fresh
    // there, whatever stamps this process has drawn. The child reports through its exit code, 0
    // when the first stamp is 2.
    EXPECT_EXIT(std::exit(OP_Base::nextChangeStamp() == 2 ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(OPNodeBase, ErrorsPostOnlyChanges)
{
    dispatch();
    myRecorder->take();
    // Each round is judged against the one before: failing twice posts one "erroroccurred", and
    // being clear twice posts one "errorcleared". The order of the steps matters.
    struct Step
    {
        bool fail;
        const char *posted;
    } steps[] = {
        {false, ""}, {true, "erroroccurred"}, {true, ""}, {false, "errorcleared"}, {false, ""},
    };
    for (const Step &s : steps)
    {
        // Errors raised between begin and end go to the node's own list, and the outcome is
        // compared and posted when the round ends.
        myNode->beginErrors();
        if (s.fail)
            myNode->error(OP_Error::UNKNOWN_NODE_TYPE, "zap");
        myNode->endErrors();
        dispatch();
        EXPECT_EQ(myRecorder->take(), s.posted);
        EXPECT_EQ(myNode->getErrorSeverity() > 0, s.fail);
    }
    // The node's own list caught the error; the test's list saw nothing.
    myNode->beginErrors();
    myNode->warning(OP_Error::UNKNOWN_NODE_TYPE, "w");
    myNode->endErrors();
    UT_CharString text;
    myNode->getErrorMessages(text);
    EXPECT_STREQ(text.buffer(), "Unknown node type 'w'");
    EXPECT_EQ(errors(), "");
    myNode->clearErrors();
    EXPECT_EQ(myNode->getErrorSeverity(), 0);
}

TEST_F(OPNodeBase, LookupFindsOnlyNodes)
{
    EXPECT_EQ(OP_Base::lookup(myNode->getAddress()), myNode);
    EXPECT_EQ(OP_Base::lookup(myNet->getAddress()), myNet.get());
    EXPECT_EQ(OP_Base::lookup(MSG_Address()), nullptr);
    // The recorder has a real address but is no node, so a registered address alone is not enough.
    EXPECT_EQ(OP_Base::lookup(myRecorder->getAddress()), nullptr);
    EXPECT_EQ(OP_Base::lookup(MSG_Address(999999)), nullptr);
    // Read beforehand, because the node is deleted by the next line and myNode must not be used
    // after it.
    MSG_Address gone = myNode->getAddress();
    myNet->destroyChild(myNode);
    EXPECT_EQ(OP_Base::lookup(gone), nullptr);
}
