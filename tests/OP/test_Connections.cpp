/*
 * Tests the wiring between nodes: inputs that name a source and an output index, and the consumer
 * list that each output keeps in return. The fixture builds a small network, lets a test edit it,
 * and compares the state text, the error text and the notifications heard by a recorder. Edits
 * made through direct calls, action messages and text all end in the same structures, so
 * expectListsAgree can check both directions after any of them. Undo and redo run over the same
 * edits. Notifications arrive either during the edit or later through dispatch, so the order of
 * take and dispatch matters in the tests that compare them.
 */
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionMoveItem.h"
#include "OP_Notify.h"
#include "OP_Operator.h"
#include "OP_QueryInputOutput.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_TestNetwork.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

class OPConnections : public OP_NodeFixture
{
public:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        // The numbers bound the slots: node takes up to 5 inputs and 4 outputs, one takes 2 inputs
        // and 1 output. For net, -1 sets no maximum of its own, so only the general slot limit
        // applies.
        myNodeOp.reset(new OP_Operator("node", "Node", nullptr, nullptr, "", 1, 5, 1, 4, 0));
        myOneOp.reset(new OP_Operator("one", "One", nullptr, nullptr, "", 1, 2, 1, 1, 0));
        myNetOp.reset(new OP_Operator("net", "Net", nullptr, nullptr, "", 0, -1, 0, -1, 4));
        myRecorder.reset(new OP_TestRecorder);
        myRecorder->setNamed(true);
    }
    void TearDown() override
    {
        // The network goes first because its nodes were created with pointers to the operators
        // released below.
        myNet.reset();
        myRecorder.reset();
        myNodeOp.reset();
        myOneOp.reset();
        myNetOp.reset();
        OP_NodeFixture::TearDown();
    }

    // src feeds a and b; b reads src:1, src, one and src:
    //   src(/* no input */) ->[a b] [b]; a(src) ->[]; ...
    void build()
    {
        // Destroys the old network before the new one is constructed; a single reset with new
        // would have both alive for a moment.
        myNet.reset();
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        // A fresh undo history for each case.
        MSG_Undo::stop();
        ASSERT_TRUE(MSG_Undo::start(25));
        src = myNet->createChild("src", myNodeOp.get());
        a = myNet->createChild("a", myNodeOp.get());
        b = myNet->createChild("b", myNodeOp.get());
        one = myNet->createChild("one", myOneOp.get());
        // The argument is an index, so this gives src two outputs and lets b read src:1 below.
        ASSERT_TRUE(src->ensureOutput(1));
        ASSERT_TRUE(a->setInput(0, src, 0));
        ASSERT_TRUE(b->setInput(0, src, 1));
        ASSERT_TRUE(b->setInput(1, src, 0));
        ASSERT_TRUE(b->setInput(2, one, 0));
        ASSERT_TRUE(b->setInput(3, src, 0));
        // Listening starts only after the wiring, and the dispatch and take below empty the queue
        // and the recorder, so a case sees nothing but its own notifications.
        for (int i = 0; i < myNet->getNumChildren(); ++i)
            myNet->getChild(i)->addListener(myRecorder->getAddress());
        dispatch();
        myRecorder->take();
        ASSERT_EQ(errors(), "");
    }

    // Sends a message to a node at once; the reply is dropped.
    static void send(OP_Connections *node, MSG_Message *msg)
    {
        // Handling a message does not consume it: the caller frees both the reply, which may be
        // null, and the message.
        delete node->handleMessage(msg);
        delete msg;
    }

    std::unique_ptr<OP_Operator> myNodeOp, myOneOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    std::unique_ptr<OP_TestRecorder> myRecorder;
    // Plain pointers to children of myNet. They are stale once the network is reset, until build()
    // sets them again.
    OP_Connections *src = nullptr, *a = nullptr, *b = nullptr, *one = nullptr;
};

// Each bracket after an arrow is the consumer list of one output, in index order. Output 0 is
// written as the bare name and output 1 as src:1. b reads output 0 of src in two slots but stands
// once in its list.
const char *const theStart = "src(/* no input */) ->[a b] [b]; a(src) ->[]; "
                             "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b]; ";

// Checks that every consumer list agrees with the inputs of the nodes.
void
expectListsAgree(const OP_TestNetwork &net)
{
    // The function returns void because the ASSERT macros leave it with a plain return.
    std::vector<OP_Connections *> nodes;
    for (int i = 0; i < net.getNumChildren(); ++i)
        nodes.push_back(net.getChild(i));
    for (OP_Connections *s : nodes)
        for (unsigned k = 0; k < s->getNumOutputs(); ++k)
        {
            const OP_NodeList &list = *s->getOutputList(k);
            for (size_t n = 0; n < list.size(); ++n)
            {
                // A consumer must be a child of this network and may stand only once in a list,
                // however many of its slots read that output.
                ASSERT_NE(std::find(nodes.begin(), nodes.end(), list[n]), nodes.end());
                ASSERT_EQ(std::count(list.begin(), list.end(), list[n]), 1);
            }
            for (OP_Connections *c : nodes)
            {
                // True when at least one slot of c reads output k of s. It must match the list
                // exactly, which catches both a missing consumer and one left behind after a
                // disconnect.
                bool reads = false;
                for (unsigned i = 0; i < c->getNumInputs(); ++i)
                    reads = reads || (c->getInputSlot(i)->source == s &&
                                      c->getInputOutputIndex(i) == k);
                bool listed = std::find(list.begin(), list.end(), c) != list.end();
                ASSERT_EQ(reads, listed) << s->getName().buffer() << ":" << k << " -> "
                                         << c->getName().buffer();
            }
        }
    for (OP_Connections *c : nodes)
        for (unsigned i = 0; i < c->getNumInputs(); ++i)
        {
            if (const OP_Connections *s = c->getInputSlot(i)->source)
            {
                // The loops above only look at outputs that exist, so an index past the end would
                // slip by them.
                ASSERT_LT(c->getInputOutputIndex(i), s->getNumOutputs());
            }
        }
}

} // namespace

// Runs a table of single edits, each on a freshly built network. A refused edit must leave state
// and undo history alone; an accepted one must add exactly one undo block that can be undone,
// redone and undone again.
TEST_F(OPConnections, EditsNotifyAndUndoExactly)
{
    typedef OPConnections F;
    struct Case
    {
        const char *name;
        std::function<bool(F &)> edit;
        bool result;
        // Compared with the full error text, so an empty string demands that no error was raised,
        // even when the edit returns false.
        const char *errors;
        const char *state;   // null: unchanged
        // Names the node and slot in order of delivery. Queued notifications are not part of it.
        const char *notes;   // delivered at once
    };
    // Most range errors count from one, so input index 3 is reported as asking for 4. The check on
    // the source's output prints the index as it is: output 1 of a node with one output reads
    // "asking for 1, 1 available".
    const Case cases[] = {
        {"loop", [](F &f) { return f.src->setInput(0, f.a, 0); }, false,
         "Input loops are not allowed", nullptr, ""},
        {"self", [](F &f) { return f.a->setInput(0, f.a, 0); }, false,
         "Input loops are not allowed", nullptr, ""},
        {"output beyond one", [](F &f) { return f.a->setInput(0, f.one, 1); }, false,
         "Beyond end of outputs, asking for 1, 1 available", nullptr, ""},
        {"input beyond max", [](F &f) { return f.one->setInput(3, f.src, 0); }, false,
         "Cannot add input, asking for 4, 2 allowed", nullptr, ""},
        {"same again", [](F &f) { return f.a->setInput(0, f.src, 0); }, false, "", nullptr, ""},
        {"grow and connect", [](F &f) { return f.a->setInput(3, f.src, 0); }, true, "",
         "src(/* no input */) ->[a b] [b]; a(src, /* no input */, /* no input */, src) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b]; ",
         "a:inputadded 1, a:inputadded 2, a:inputadded 3, src:outputchanged 0, "
         "a:inputchanged 3"},
        {"one of two readers", [](F &f) { return f.b->setInput(1, nullptr, 0); }, true, "",
         "src(/* no input */) ->[a b] [b]; a(src) ->[]; "
         "b(src:1, /* no input */, one, src) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, b:inputchanged 1"},
        {"both readers",
         [](F &f) {
             // Joins the two disconnects into one undo block, as the loop expects one block per
             // case. The first leaves b in the list of src output 0 because slot 3 still reads it;
             // only the second takes b out.
             MSG_Undo::get()->beginUndo("both");
             bool ok = f.b->setInput(1, nullptr, 0) && f.b->setInput(3, nullptr, 0);
             MSG_Undo::get()->endUndo();
             return ok;
         },
         true, "",
         "src(/* no input */) ->[a] [b]; a(src) ->[]; "
         "b(src:1, /* no input */, one, /* no input */) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, b:inputchanged 1, src:outputchanged 0, b:inputchanged 3"},
        {"move to another source", [](F &f) { return f.a->setInput(0, f.one, 0); }, true, "",
         "src(/* no input */) ->[b] [b]; a(one) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b a]; ",
         "src:outputchanged 0, one:outputchanged 0, a:inputchanged 0"},
        {"remove input beyond", [](F &f) { return f.b->removeInput(4); }, false,
         "Beyond end of inputs, asking for 5, 4 available", nullptr, ""},
        {"remove input", [](F &f) { return f.b->removeInput(0); }, true, "",
         "src(/* no input */) ->[a b] []; a(src) ->[]; "
         "b(src, one, src) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 1, b:inputremoved 0"},
        {"insert input", [](F &f) { return f.a->insertInput(0, f.one, 0); }, true, "",
         "src(/* no input */) ->[a b] [b]; a(one, src) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b a]; ",
         "a:inputadded 0, one:outputchanged 0, a:inputchanged 0"},
        {"insert input beyond", [](F &f) { return f.b->insertInput(5, nullptr, 0); }, false,
         "Beyond end of inputs, asking for 6, 4 available", nullptr, ""},
        {"insert looping input", [](F &f) { return f.src->insertInput(0, f.b, 0); }, false,
         "Input loops are not allowed", nullptr, ""},
        {"remove output", [](F &f) { return f.src->removeOutput(0); }, true, "",
         "src(/* no input */) ->[b]; a(/* no input */) ->[]; "
         "b(src, /* no input */, one, /* no input */) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, a:inputchanged 0, src:outputchanged 0, b:inputchanged 1, "
         "src:outputchanged 0, b:inputchanged 3, src:outputremoved 0"},
        {"remove output beyond", [](F &f) { return f.src->removeOutput(2); }, false,
         "Beyond end of outputs, asking for 3, 2 available", nullptr, ""},
        {"insert output first", [](F &f) { return f.src->insertOutput(0); }, true, "",
         "src(/* no input */) ->[] [a b] [b]; a(src:1) ->[]; "
         "b(src:2, src:1, one, src:1) ->[]; one(/* no input */) ->[b]; ",
         "src:outputadded 0"},
        {"insert output between", [](F &f) { return f.src->insertOutput(1); }, true, "",
         "src(/* no input */) ->[a b] [] [b]; a(src) ->[]; "
         "b(src:2, src, one, src) ->[]; one(/* no input */) ->[b]; ",
         "src:outputadded 1"},
        {"insert output beyond", [](F &f) { return f.src->insertOutput(3); }, false,
         "Beyond end of outputs, asking for 4, 2 available", nullptr, ""},
        {"insert output into full", [](F &f) { return f.one->insertOutput(0); }, false,
         "Cannot add output, asking for 1, 1 allowed", nullptr, ""},
        {"move output last",
         [](F &f) {
             // The target is a gap counted before the item is taken out. With two outputs, gap 2
             // is the end, so output 0 becomes output 1, and the readers' indices follow.
             send(f.src, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_OUTPUT, 0, 2));
             return true;
         },
         true, "",
         "src(/* no input */) ->[b] [a b]; a(src:1) ->[]; "
         "b(src, src:1, one, src:1) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, src:outputchanged 1"},
        {"move output first",
         [](F &f) {
             // With two outputs, moving 1 to the front gives the same order as moving 0 to the
             // end, so state and notifications match the case above.
             send(f.src, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_OUTPUT, 1, 0));
             return true;
         },
         true, "",
         "src(/* no input */) ->[b] [a b]; a(src:1) ->[]; "
         "b(src, src:1, one, src:1) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, src:outputchanged 1"},
        {"move input last",
         [](F &f) {
             // Gap 3 lies before the last input, so src:1 goes from slot 0 to slot 2 and slot 3
             // stays put. Only slots 0 to 2 are announced.
             send(f.b, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_INPUT, 0, 3));
             return true;
         },
         true, "",
         "src(/* no input */) ->[a b] [b]; a(src) ->[]; "
         "b(src, one, src:1, src) ->[]; one(/* no input */) ->[b]; ",
         "b:inputchanged 0, b:inputchanged 1, b:inputchanged 2"},
        {"move input first",
         [](F &f) {
             // When moving towards the front, the target needs no adjustment: slot 2 lands in slot
             // 0, and the former slots 0 and 1 each shift up by one.
             send(f.b, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_INPUT, 2, 0));
             return true;
         },
         true, "",
         "src(/* no input */) ->[a b] [b]; a(src) ->[]; "
         "b(one, src:1, src, src) ->[]; one(/* no input */) ->[b]; ",
         "b:inputchanged 0, b:inputchanged 1, b:inputchanged 2"},
        {"move input beyond", [](F &f) { return f.b->moveInput(4, 0) || f.b->moveInput(0, 5); },
         false, "", nullptr, ""},
        {"export input",
         [](F &f) {
             // Goes to the network, with the node named by address. An exported input cannot keep
             // its source, so src loses a as a consumer first, and both steps share one undo
             // block.
             send(f.myNet.get(), new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_INPUT,
                                                     f.a->getAddress(), 0, true));
             return true;
         },
         true, "",
         "src(/* no input */) ->[b] [b]; a(/* exported */) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b]; ",
         "src:outputchanged 0, a:inputchanged 0, a:inputexported 0"},
        {"export output",
         [](F &f) {
             // The star in the expected state marks the exported output. Unlike an exported input,
             // it keeps its existing consumer b.
             send(f.myNet.get(), new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_OUTPUT,
                                                     f.src->getAddress(), 1, true));
             return true;
         },
         true, "",
         "src(/* no input */) ->[a b] [b]*; a(src) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b]; ",
         "src:outputexported 1"},
        {"connect request passed up",
         [](F &f) {
             // Sent to the node itself, which hands it to its network; the outcome equals a direct
             // setInput to the same source.
             send(f.a, new OP_ActionInputSet(MSG_Address(), OP_ACTION_CONNECT, f.a->getAddress(),
                                             0, f.one->getAddress(), 0));
             return true;
         },
         true, "",
         "src(/* no input */) ->[b] [b]; a(one) ->[]; "
         "b(src:1, src, one, src) ->[]; one(/* no input */) ->[b a]; ",
         "src:outputchanged 0, one:outputchanged 0, a:inputchanged 0"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        build();
        ASSERT_EQ(myNet->state(), theStart);
        // This form of the state ignores the order within consumer lists. Undoing the move of a to
        // another source leaves src with b before a, which the plain state would report as a
        // difference.
        const std::string sorted = myNet->state(true);
        int blocks = MSG_Undo::get()->getNumUndoBlocks();
        EXPECT_EQ(c.edit(*this), c.result);
        EXPECT_EQ(errors(), c.errors);
        // Taken before any dispatch, so it holds only what was delivered during the edit itself.
        EXPECT_EQ(myRecorder->take(), c.notes);
        expectListsAgree(*myNet);
        if (!c.result)
        {
            EXPECT_EQ(myNet->state(), theStart);
            EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks);
            continue;
        }
        EXPECT_EQ(myNet->state(), c.state);
        const std::string changed = myNet->state(true);
        EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
        dispatch();
        // Undo gives back every slot; a consumer that is connected again
        // goes to the end of its list.
        MSG_Undo::get()->undo();
        EXPECT_EQ(myNet->state(true), sorted);
        expectListsAgree(*myNet);
        MSG_Undo::get()->redo();
        EXPECT_EQ(myNet->state(true), changed);
        // A second undo shows that redo left the record usable.
        MSG_Undo::get()->undo();
        EXPECT_EQ(myNet->state(true), sorted);
        EXPECT_EQ(errors(), "");
        // Flushes what undo and redo queued while the nodes of this case still exist.
        dispatch();
        myRecorder->take();
    }
}

// Consumers learn that their source is out of date during the call itself, while ordinary
// listeners hear of it only on dispatch.
TEST_F(OPConnections, OutOfDateReachesConsumersAtOnce)
{
    // Counts the "outofdate" notifications delivered to it.
    struct Counting : OP_Connections
    {
        using OP_Connections::OP_Connections;
        MSG_Message *handleMessage(MSG_Message *msg) override
        {
            // The cast gives null for other message types, which are passed on uncounted.
            // Everything goes to the base class, so the node still behaves normally.
            if (auto *note = dynamic_cast<OP_Notify *>(msg))
                if (note->getType() == OP_NOTIFY_OUT_OF_DATE)
                    ++myCount;
            return OP_Connections::handleMessage(msg);
        }
        int myCount = 0;
    };
    build();
    auto *counting = new Counting("count", myNet.get(), myNodeOp.get());
    myNet->addChild(counting);
    // Three slots, but only two consumer entries: slots 0 and 1 share the entry on output 0, and
    // slot 2 has its own on output 1.
    ASSERT_TRUE(counting->setInput(0, src, 0));
    ASSERT_TRUE(counting->setInput(1, src, 0));
    ASSERT_TRUE(counting->setInput(2, src, 1));
    dispatch();
    myRecorder->take();
    // Drops whatever the wiring above delivered, so only setOutOfDate is counted.
    counting->myCount = 0;
    // One delivery per consumer entry: output 0 and output 1.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_EQ(counting->myCount, 2);
    // The recorder is a listener, not a consumer, so it has nothing until dispatch runs and then
    // gets a single note for src.
    EXPECT_EQ(myRecorder->take(), "");
    dispatch();
    EXPECT_EQ(myRecorder->take(), "src:outofdate");
}

// Covers messages that name their target by address and so may be handed to any child of the
// network, and refused requests that must leave the wiring as it was.
TEST_F(OPConnections, RequestsAndQueriesThroughTheNetwork)
{
    build();
    // An "addoutput" query sent to a child is answered by its network.
    OP_QueryInputOutput query(OP_QUERY_ADD_OUTPUT, src->getAddress(), 2);
    // The query lives on the stack and stays with the caller; only the reply has to be freed.
    std::unique_ptr<MSG_Message> reply(a->handleMessage(&query));
    auto *answer = dynamic_cast<OP_ReturnNodeInputOutput *>(reply.get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getIndex(), 2u);
    // Asking for output index 2 grows src from two outputs to three, and one undo takes it back.
    EXPECT_EQ(src->getNumOutputs(), 3u);
    MSG_Undo::get()->undo();
    EXPECT_EQ(myNet->state(), theStart);

    // Requests made from text with numbers out of range are refused with
    // their errors and change nothing.
    struct Case
    {
        // The capitals A and S stand for the addresses of a and src, which are known only after
        // build().
        std::string text;
        // Counting from one wraps at the top of 32 bits, so 4294967295 is reported as asking for
        // 0, while 77 gives 78. An export beyond the maximum reports two errors, one per line.
        const char *errors;
    } cases[] = {
        {"op_action connect A S 4294967295 0", "Cannot add input, asking for 0, 5 allowed"},
        {"op_action connect A S 0 4000000000",
         "Beyond end of outputs, asking for 4000000000, 4 available"},
        {"op_action removeinput A 4294967295", "Beyond end of inputs, asking for 0, 1 available"},
        {"op_action removeoutput S 77", "Beyond end of outputs, asking for 78, 2 available"},
        {"op_action exportinput A 70000 true",
         "Cannot add input, asking for 70001, 5 allowed\n"
         "Beyond end of inputs, asking for 70001, 1 available"},
    };
    for (Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // Only the first match is replaced. That is enough because the keywords are lower case and
        // the inserted addresses are digits.
        for (auto [from, to] : {std::make_pair('A', a), std::make_pair('S', src)})
        {
            size_t at = c.text.find(from);
            if (at != std::string::npos)
                c.text.replace(at, 1, std::to_string(to->getAddress().getValue()));
        }
        std::string built;
        std::unique_ptr<MSG_Message> msg = OPbuild(c.text.c_str(), built);
        ASSERT_NE(msg, nullptr) << built;
        // Always handed to a, even when the text names src: the address in the message decides
        // which node is changed. The message stays with its unique_ptr, so only the reply is
        // deleted here.
        delete a->handleMessage(msg.get());
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(myNet->state(), theStart);
    }
    // Moves with negative positions are refused.
    send(b, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_INPUT, -1, 0));
    send(b, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_OUTPUT, 0, -1));
    EXPECT_EQ(myNet->state(), theStart);
}

// Removing output 0 must lower the higher indices by exactly one, although b hears of it both as
// consumer and as listener. Slot 2 goes from src:2 to src:1; lowering it twice would give src:0.
TEST_F(OPConnections, ConsumerThatListensIsRenumberedOnce)
{
    // b reads outputs 1 and 0 of src and also listens to src, as a group
    // listens to the nodes that feed it.
    build();
    src->addListener(b->getAddress());
    ASSERT_TRUE(src->ensureOutput(2));
    // Takes the slot away from one, whose consumer list is therefore empty in the expected state.
    ASSERT_TRUE(b->setInput(2, src, 2));
    // Slots 1 and 3 of b and the input of a read the removed output, so they are left without a
    // source.
    ASSERT_TRUE(src->removeOutput(0));
    EXPECT_EQ(myNet->state(), "src(/* no input */) ->[b] [b]; a(/* no input */) ->[]; "
                              "b(src, /* no input */, src:1, /* no input */) ->[]; "
                              "one(/* no input */) ->[]; ");
    expectListsAgree(*myNet);
}

// An operator without a maximum is still held to theSlotLimit, and a refused request must not
// create some of the slots.
TEST_F(OPConnections, SlotLimitsHoldForUnlimitedTypes)
{
    myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
    OP_Connections *wide = myNet->createChild("wide", myNetOp.get());
    // The argument is an index, so 4000000000 would need one slot more than that, which is the
    // number reported.
    EXPECT_FALSE(wide->ensureInput(4000000000u));
    EXPECT_EQ(errors(), "Cannot add input, asking for 4000000001, 65536 allowed");
    // Used as an index, the limit itself is the first value refused: index 65536 needs 65537
    // slots.
    EXPECT_FALSE(wide->ensureOutput(OP_Connections::theSlotLimit));
    EXPECT_EQ(errors(), "Cannot add output, asking for 65537, 65536 allowed");
    EXPECT_EQ(wide->getNumInputs(), 0u);
    EXPECT_EQ(wide->getNumOutputs(), 0u);
    EXPECT_TRUE(wide->ensureInput(9));
    EXPECT_EQ(wide->getNumInputs(), 10u);
}

// Checks the written forms of connections, paths and labels on a node that has connected, empty
// and exported inputs side by side.
TEST_F(OPConnections, ConnectionTextAndPaths)
{
    myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
    OP_Connections *blur = myNet->createChild("blur1", myNodeOp.get());
    OP_Connections *named = myNet->createChild("my node", myNodeOp.get());
    OP_Connections *x = myNet->createChild("x", myNodeOp.get());
    ASSERT_TRUE(x->setInput(0, blur, 0));
    // Setting slot 2 also creates slot 1, which stays empty and appears as "no input" in the list.
    ASSERT_TRUE(x->setInput(2, named, 2));
    ASSERT_TRUE(x->exportInput(3, true));
    ASSERT_TRUE(x->setInput(4, named, 0));

    UT_StrStream list;
    // The list keeps a place for each slot so that positions stay meaningful. A name with a space
    // is quoted, and output 0 is left out.
    EXPECT_TRUE(x->saveInputList(0, list));
    EXPECT_STREQ(list.getString(),
                 "blur1, /* no input */, \"my node\":2, /* exported */, \"my node\"");
    UT_StrStream in;
    // Unlike the list, this writes only slots with a source, so the empty slot 1 and the exported
    // slot 3 are skipped, and output 0 is spelled out. The first argument is the indent level; one
    // level gives two spaces.
    EXPECT_TRUE(x->saveInputConnections(1, in));
    EXPECT_STREQ(in.getString(), "  connect input 0 blur1 0;\n"
                                 "  connect input 2 \"my node\" 2;\n"
                                 "  connect input 4 \"my node\" 0;\n");
    UT_StrStream out;
    // Sorted by output of the named node; the last number is the input of the consumer, so x reads
    // output 0 in its slot 4.
    EXPECT_TRUE(named->saveOutputConnections(0, out));
    EXPECT_STREQ(out.getString(), "connect output 0 x 4;\nconnect output 2 x 2;\n");

    EXPECT_STREQ(blur->getFullPath().buffer(), "/proj/blur1");
    UT_CharString path;
    EXPECT_TRUE(blur->getMessagePath(path));
    EXPECT_STREQ(path.buffer(), "/nodes/proj/blur1");
    // Filled beforehand to tell an untouched string from an emptied one. The network does not lie
    // below blur, so the second call leaves its string alone.
    UT_CharString rel("unchanged");
    blur->getRelativePath(myNet.get(), rel);
    EXPECT_STREQ(rel.buffer(), "blur1");
    UT_CharString other("unchanged");
    myNet->getRelativePath(blur, other);
    EXPECT_STREQ(other.buffer(), "unchanged");
    EXPECT_STREQ(blur->getProjectName().buffer(), "proj");
    EXPECT_STREQ(myNet->getProjectName().buffer(), "proj");
    EXPECT_STREQ(myNet->getFullPath().buffer(), "/proj");

    // Labels count from one within the five inputs the operator allows, so index 4 gives "Input
    // image 5". From index 5 on, a general label is returned.
    struct Label
    {
        unsigned index;
        const char *text;
    } labels[] = {{0, "Input image 1"}, {4, "Input image 5"}, {5, "Input Image"},
                  {99, "Input Image"}};
    for (const Label &l : labels)
        EXPECT_STREQ(x->getInputLabel(l.index), l.text);
    EXPECT_STREQ(x->getOutputLabel(3), "Output Image");
    // Slots 0, 2 and 4; the exported slot 3 does not count.
    EXPECT_EQ(x->getNumConnectedInputs(), 3u);
}

// An exported slot stands for the same slot of the network: inner input 0 reads what the network's
// input 0 is connected to, and readers of the network's output 0 are found from last's output 0.
TEST_F(OPConnections, ExportsResolveThroughTheNetwork)
{
    myNet.reset(new OP_TestNetwork("grp", nullptr, myNetOp.get()));
    // These two are locals outside the network, which outlives them until TearDown. That is why
    // the test disconnects both at its end.
    OP_Connections outside("ext", nullptr, myNodeOp.get());
    OP_Connections after("after", nullptr, myNodeOp.get());
    OP_Connections *inner = myNet->createChild("inner", myNodeOp.get());
    OP_Connections *last = myNet->createChild("last", myNodeOp.get());

    ASSERT_TRUE(inner->exportInput(0, true));
    ASSERT_TRUE(myNet->setInput(0, &outside, 0));
    EXPECT_EQ(inner->getInput(0), &outside);
    // The slot itself holds no source; getInput finds it through the network at the time of the
    // call.
    EXPECT_EQ(inner->getInputSlot(0)->source, nullptr);

    ASSERT_TRUE(last->setInput(0, inner, 0));
    ASSERT_TRUE(last->exportOutput(0, true));
    ASSERT_TRUE(after.setInput(0, myNet.get(), 0));
    ASSERT_NE(last->getExportedOutputNodes(0), nullptr);
    EXPECT_EQ(last->getExportedOutputNodes(0)->front(), &after);
    // The loop check follows the export out of the group.
    EXPECT_TRUE(inner->reaches(&after));
    EXPECT_FALSE(inner->setInput(1, &after, 0));
    EXPECT_EQ(errors(), "Input loops are not allowed");
    EXPECT_FALSE(after.reaches(inner));

    after.setInput(0, nullptr, 0);
    myNet->setInput(0, nullptr, 0);
}

// A parent that does not implement exported inputs makes the lookup return null and print a
// message instead of crashing.
TEST_F(OPConnections, NodeWithoutNetworkReportsVirtualMember)
{
    OP_TestNode parent("plain", nullptr, myNodeOp.get());
    OP_Connections child("child", &parent, myNodeOp.get());
    ASSERT_TRUE(child.exportInput(0, true));
    testing::internal::CaptureStdout();
    EXPECT_EQ(child.getInput(0), nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 tests for a prefix. The line number after it is left
    // out, so the test does not depend on it.
    EXPECT_EQ(printed.rfind("Virtual member: OP_TestNode::getExportedInput must be defined "
                            "in file lib/OP/OP_Connections,line ",
                            0),
              0u)
        << printed;
}

// Applies 400 mixed edits, many of which may be refused, and checks after each one only that
// inputs and consumer lists agree.
TEST_F(OPConnections, RandomEditsKeepListsAndRecordsInStep)
{
    myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
    std::vector<OP_Connections *> nodes;
    for (int i = 0; i < 8; ++i)
        nodes.push_back(
            myNet->createChild(("n" + std::to_string(i)).c_str(), myNodeOp.get()));
    // The fixed seed gives the same edits on each run, so a step number from a failure can be
    // reached again.
    std::mt19937 rng(20261218);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        OP_Connections *n = nodes[size_t(pick(8))];
        // One draw in six gives a null source, which turns a connect into a disconnect.
        OP_Connections *s = pick(6) ? nodes[size_t(pick(8))] : nullptr;
        // Both stay within the operator's maximum of 5 inputs and 4 outputs but may lie beyond the
        // slots a node has at that moment.
        unsigned i = unsigned(pick(5)), k = unsigned(pick(4));
        switch (pick(11))
        {
        case 0:
        case 1:
        case 2:
            n->setInput(i, s, k);
            break;
        case 3:
            // The remainder gives a position from 0 up to the current count, so inserting at the
            // very end is included.
            n->insertInput(i % (n->getNumInputs() + 1), s, k);
            break;
        case 4:
            n->removeInput(i);
            break;
        case 5:
            n->insertOutput(k % (n->getNumOutputs() + 1));
            break;
        case 6:
            n->removeOutput(k);
            break;
        case 7:
            // The target can be as high as 5, past the end of a short node, so refused moves are
            // exercised too.
            send(n, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_INPUT, int(i),
                                          pick(6)));
            break;
        case 8:
            send(n, new OP_ActionMoveItem(MSG_Address(), OP_ACTION_MOVE_OUTPUT, int(k),
                                          pick(5)));
            break;
        case 9:
            // Undo and redo are mixed in with the edits, so records are replayed from many
            // different states.
            MSG_Undo::get()->undo();
            break;
        case 10:
            MSG_Undo::get()->redo();
            break;
        }
        // Reading the errors also clears them; refusals are expected here and their text does not
        // matter.
        errors();
        // A failed ASSERT inside the helper returns only from the helper, so this wrapper is
        // needed to stop the test at the first bad step.
        ASSERT_NO_FATAL_FAILURE(expectListsAgree(*myNet));
        // Dispatching only now and then lets queued notifications pile up over several edits.
        if (step % 16 == 0)
            dispatch();
    }
    // Nodes are destroyed in mixed order, so some go while others still read them and some while
    // they still read others. Each one has to vanish from both sides.
    std::shuffle(nodes.begin(), nodes.end(), rng);
    for (OP_Connections *n : nodes)
    {
        myNet->destroyChild(n);
        ASSERT_NO_FATAL_FAILURE(expectListsAgree(*myNet));
    }
    EXPECT_EQ(myNet->getNumChildren(), 0);
    // Delivers what is still queued after the last child is gone.
    dispatch();
}
