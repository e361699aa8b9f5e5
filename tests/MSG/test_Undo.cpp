#include "MSG_TestSupport.h"
#include "MSG_Undo.h"
#include "UNDO_Notify.h"

#include <memory>

namespace {

// A value that records its own undo: each change records the message that
// sets the old value back, also while a replay applies it.
class Counter
{
public:
    Counter() : myInterface(this) {}

    void set(int v, const char *blockName = "parameter change")
    {
        MSG_Undo *undo = MSG_Undo::get();
        undo->beginUndo(blockName);
        undo->addUndo(address(), new TEST_Message(TEST_Message::SET, myValue));
        myValue = v;
        undo->endUndo();
    }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        auto *m = static_cast<TEST_Message *>(msg);
        if (m->myKind == TEST_Message::SET)
            set(m->myValue, "ignored inner name");
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }

    int myValue = 0;
    MSG_OwnedInterface<Counter> myInterface;
};

class Undo : public MSG_Fixture
{
protected:
    void SetUp() override
    {
        MSG_Fixture::SetUp();
        undo = MSG_Undo::get();
        ASSERT_NE(undo, nullptr);
        listener = std::make_unique<TEST_Receiver>();
        undo->addListener(listener->address());
    }
    void TearDown() override
    {
        listener.reset();
        MSG_Fixture::TearDown();
    }
    // "changed" notifications that have arrived so far.
    int notifications()
    {
        queue()->dispatch(0);
        return int(listener->myReceived.size());
    }
    std::string undoName()
    {
        UT_CharString s;
        return undo->getUndoName(s) ? s.buffer() : "<none>";
    }
    std::string redoName()
    {
        UT_CharString s;
        return undo->getRedoName(s) ? s.buffer() : "<none>";
    }

    MSG_Undo *undo = nullptr;
    std::unique_ptr<TEST_Receiver> listener;
};

TEST_F(Undo, NestedBlocksMakeOneBlockNamedAfterTheOutermost)
{
    Counter c;
    undo->beginUndo("outer");
    c.set(1, "inner 1");
    undo->beginUndo("inner 2");
    c.set(2);
    undo->endUndo();
    c.set(3);
    undo->endUndo();

    EXPECT_EQ(undo->getDepth(), 0);
    EXPECT_EQ(undo->getNumUndoBlocks(), 1);
    EXPECT_EQ(undo->getLastUndoBlock()->getNumEntries(), 3);
    EXPECT_EQ(undoName(), "outer");
    // One "changed" per endUndo, at every level, posted for a later turn.
    EXPECT_EQ(listener->myReceived.size(), 0u);
    EXPECT_EQ(notifications(), 5);
    EXPECT_EQ(listener->myReceived[0], "undo changed");

    // Undo replays the three in reverse: back to 0, in one redo block.
    undo->undo();
    EXPECT_EQ(c.myValue, 0);
    EXPECT_EQ(undo->getNumUndoBlocks(), 0);
    EXPECT_EQ(redoName(), "outer");
    EXPECT_EQ(undo->getLastRedoBlock()->getNumEntries(), 3);
    EXPECT_FALSE(undo->isUndoingOrRedoing());

    undo->redo();
    EXPECT_EQ(c.myValue, 3);
    EXPECT_EQ(undoName(), "outer");
    EXPECT_EQ(undo->getNumRedoBlocks(), 0);
    EXPECT_EQ(TEST_Message::theLive, 3);   // the three in the undo block
}

TEST_F(Undo, TheLimitIsTheNumberOfBlocksKept)
{
    Counter c;
    for (int i = 1; i <= 30; ++i)
        c.set(i, ("step " + std::to_string(i)).c_str());
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);
    // Dropped blocks deleted theirs, but for the last one dropped, held
    // back until the next step.
    EXPECT_EQ(TEST_Message::theLive, 26);

    for (int i = 0; i < 25; ++i)
        undo->undo();
    EXPECT_EQ(c.myValue, 5);
    EXPECT_EQ(undo->getNumRedoBlocks(), 25);
    undo->undo();                       // empty list: nothing
    EXPECT_EQ(c.myValue, 5);
    EXPECT_EQ(redoName(), "step 6");
}

// A change called off (undone and forgotten) on a full list gives back the
// oldest step its block pushed out; any other block, undo or redo in
// between forgets it.
TEST_F(Undo, AChangeCalledOffOnAFullListKeepsTheOldestStep)
{
    Counter c;
    for (int i = 1; i <= 25; ++i)
        c.set(i, ("step " + std::to_string(i)).c_str());
    c.set(26, "called off");
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);
    undo->undoAndForget();
    EXPECT_EQ(c.myValue, 25);
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);
    EXPECT_EQ(undo->getNumRedoBlocks(), 0);
    for (int i = 0; i < 25; ++i)
        undo->undo();
    EXPECT_EQ(c.myValue, 0);
    EXPECT_EQ(redoName(), "step 1");

    for (int i = 0; i < 25; ++i)
        undo->redo();
    c.set(26, "kept");
    c.set(27, "called off");
    undo->undoAndForget();              // "step 1" went for "kept" for good
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);
    EXPECT_EQ(undoName(), "kept");
    EXPECT_EQ(TEST_Message::theLive, 25);
    for (int i = 0; i < 25; ++i)
        undo->undo();
    EXPECT_EQ(c.myValue, 1);            // down to "step 2"'s undo
}

TEST_F(Undo, RedoIsClearedByANewBlockButNotByARedo)
{
    Counter c;
    c.set(1, "a");
    c.set(2, "b");
    c.set(3, "c");
    undo->undo();
    undo->undo();
    EXPECT_EQ(c.myValue, 1);
    EXPECT_EQ(undo->getNumRedoBlocks(), 2);

    undo->redo();                       // opens an undo block, keeps redo
    EXPECT_EQ(c.myValue, 2);
    EXPECT_EQ(undo->getNumRedoBlocks(), 1);
    EXPECT_EQ(redoName(), "c");

    c.set(10, "d");                     // a new action drops the redo history
    EXPECT_EQ(undo->getNumRedoBlocks(), 0);
    EXPECT_EQ(redoName(), "<none>");
    EXPECT_EQ(undoName(), "d");
}

// A user action that records nothing is no step: the list, the oldest step
// a full list would have dropped for it and the redo history stay as they
// were, and the listeners still hear of the close.
TEST_F(Undo, AnActionThatRecordsNothingLeavesNoStep)
{
    Counter c;
    for (int i = 1; i <= 25; ++i)
        c.set(i, ("step " + std::to_string(i)).c_str());
    const int heard = notifications();
    auto nothing = [&] {
        undo->beginUndo("outer");
        undo->beginUndo("nested");
        undo->endUndo();
        undo->endUndo();
    };
    nothing();
    EXPECT_EQ(undo->getDepth(), 0);
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);
    EXPECT_EQ(undoName(), "step 25");
    EXPECT_EQ(notifications(), heard + 2);
    for (int i = 0; i < 25; ++i)
        undo->undo();
    EXPECT_EQ(c.myValue, 0);            // "step 1" is still the oldest step

    undo->redo();
    nothing();
    EXPECT_EQ(undo->getNumRedoBlocks(), 24);
    EXPECT_EQ(redoName(), "step 2");
    undo->redo();
    EXPECT_EQ(c.myValue, 2);
}

TEST_F(Undo, AReplayThatRecordsNothingLeavesAnEmptyNamedBlock)
{
    TEST_Receiver silent;               // applies nothing, records nothing
    undo->beginUndo("mute");
    undo->addUndo(silent.address(), new TEST_Message(TEST_Message::PING));
    undo->endUndo();
    undo->undo();
    EXPECT_EQ(silent.myReceived, std::vector<std::string>{"test_msg ping"});
    EXPECT_EQ(redoName(), "mute");
    EXPECT_TRUE(undo->getLastRedoBlock()->isEmpty());
    undo->redo();
    EXPECT_EQ(undoName(), "mute");
    EXPECT_EQ(undo->getNumRedoBlocks(), 0);
    EXPECT_EQ(TEST_Message::theLive, 0);
}

TEST_F(Undo, DisablingAndRecordingOutsideABlock)
{
    Counter c;
    undo->addUndo(c.address(), new TEST_Message(TEST_Message::PING));
    EXPECT_EQ(TEST_Message::theLive, 0);    // no block open: deleted

    undo->enable();                         // not disabled: stays at 0
    EXPECT_FALSE(undo->isDisabled());
    undo->disable();
    undo->disable();
    c.set(5);
    EXPECT_EQ(TEST_Message::theLive, 0);    // recorded while disabled: deleted
    EXPECT_EQ(undo->getNumUndoBlocks(), 0);
    EXPECT_EQ(undo->getDepth(), 0);
    undo->enable();
    EXPECT_TRUE(undo->isDisabled());
    undo->enable();
    EXPECT_FALSE(undo->isDisabled());
    EXPECT_EQ(notifications(), 0);
}

// A recorder learns whether its message was kept, and can take back its own
// last record while the block is open, never another's.
TEST_F(Undo, RecordsAreReportedAndTheLastCanBeTakenBack)
{
    Counter c;
    auto *outside = new TEST_Message(TEST_Message::PING);
    EXPECT_FALSE(undo->addUndo(c.address(), outside));
    EXPECT_FALSE(undo->dropLastUndo(nullptr));

    undo->beginUndo("step");
    auto *first = new TEST_Message(TEST_Message::PING);
    auto *second = new TEST_Message(TEST_Message::PING);
    EXPECT_TRUE(undo->addUndo(c.address(), first));
    EXPECT_TRUE(undo->addUndo(c.address(), second));
    EXPECT_FALSE(undo->addUndo(c.address(), nullptr));
    EXPECT_FALSE(undo->dropLastUndo(first));    // not the last one
    EXPECT_EQ(TEST_Message::theLive, 2);
    undo->disable();
    EXPECT_FALSE(undo->dropLastUndo(second));   // nothing changes while off
    undo->enable();
    EXPECT_TRUE(undo->dropLastUndo(second));
    EXPECT_EQ(TEST_Message::theLive, 1);
    EXPECT_TRUE(undo->dropLastUndo(first));
    EXPECT_FALSE(undo->dropLastUndo(first));
    EXPECT_EQ(TEST_Message::theLive, 0);
    c.set(3);
    undo->endUndo();
    ASSERT_EQ(undo->getLastUndoBlock()->getNumEntries(), 1);
    EXPECT_FALSE(undo->dropLastUndo(nullptr));  // no block open
    undo->undo();
    EXPECT_EQ(c.myValue, 0);
}

TEST_F(Undo, UndoAndRedoAreRefusedWhileABlockIsOpen)
{
    Counter c;
    c.set(1, "first");
    undo->beginUndo("open");
    c.set(2);
    undo->undo();
    EXPECT_EQ(c.myValue, 2);
    EXPECT_EQ(undo->getNumUndoBlocks(), 2);
    EXPECT_EQ(undo->getNumRedoBlocks(), 0);
    undo->endUndo();
    undo->undo();
    EXPECT_EQ(c.myValue, 1);
    undo->beginUndo("again");
    undo->redo();
    EXPECT_EQ(c.myValue, 1);
    undo->endUndo();
}

} // namespace
