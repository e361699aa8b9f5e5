// The request helper: what reaches the nodes, with the editor's address as
// sender, and what its recorder sees in place of delivery.

#include "COPUI_Action.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "MSG_Interface.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_BlocType.h"
#include "OP_QueryCreate.h"
#include "OP_Return.h"
#include "OP_ReturnTarget.h"
#include "OP_TestSupport.h"

#include <string>
#include <vector>

namespace {

// A receiver that notes the text and sender of whatever reaches it.
struct TEST_Receiver
{
    // The interface is built with this receiver as its owner, so messages sent to its address end
    // up in handleMessage. The destructor clears that owner, and the interface is left with no
    // pointer to a receiver that is going away.
    TEST_Receiver() : myInterface(this) {}
    ~TEST_Receiver() { myInterface.clearOwner(); }
    // Text and sender are noted for every message before the answer is chosen. A reply is made
    // only for a NODE_FIND that arrives as a request; the same action arriving by send or post
    // gets null. The reply is newly allocated and passes to whoever asked, which is why the first
    // test deletes it.
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        texts.push_back(OPmessageText(*msg));
        senders.push_back(msg->getSender());
        return msg->isRequest() && msg->getSubType() == COPUI_Action::NODE_FIND
                   ? new COPUI_Action(COPUI_Action::DECLONE)
                   : nullptr;
    }
    bool getName(UT_CharString &) const { return false; }
    bool findChild(const MSG_WordList &, MSG_Address &) { return false; }
    std::vector<std::string> texts;
    std::vector<MSG_Address> senders;
    MSG_OwnedInterface<TEST_Receiver> myInterface;
};

class COPUIRequest : public OP_Fixture
{
};

// Takes one action down each of the three routes, send, post and query, and checks at the end that
// they arrived in that order under the editor's address.
TEST_F(COPUIRequest, DeliversWithTheSender)
{
    TEST_Receiver node;
    TEST_Receiver editor;
    COPUI_Request request(editor.myInterface.getAddress());
    COPUI_Action add(COPUI_Action::ADD_KEY);
    // The action is delivered before send returns, so it can live on the stack and the count is
    // already 1 on the next line.
    request.send(add, node.myInterface.getAddress());
    ASSERT_EQ(node.texts.size(), 1u);
    // A posted action is handed over as a heap object that the test does not delete. It only waits
    // in the queue here, so the node still has one text afterwards.
    request.post(new COPUI_Action(COPUI_Action::DELETE_KEY), node.myInterface.getAddress());
    EXPECT_EQ(node.texts.size(), 1u);
    // The queue has to run before the query below. The query is answered at once, so without this
    // the node would note node_find ahead of delete_key.
    MSG_Queue::get()->dispatch(0);
    COPUI_Action find(COPUI_Action::NODE_FIND);
    // For a COPUI_Action the query gives a plain pointer that the caller must delete.
    MSG_Message *reply = request.query(find, node.myInterface.getAddress());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->getSubType(), COPUI_Action::DECLONE);
    delete reply;
    EXPECT_EQ(node.texts, (std::vector<std::string>{"copui_action add_key",
                                                    "copui_action delete_key",
                                                    "copui_action node_find"}));
    for (const MSG_Address &sender : node.senders)
        EXPECT_EQ(sender, editor.myInterface.getAddress());
}

TEST_F(COPUIRequest, TheRecorderTakesEverythingInOrder)
{
    TEST_Receiver node;
    COPUI_RequestRecorder recorder;
    // The recorder is shared by all requests, not tied to one object, and it is a local of this
    // test. It must therefore be taken out again before the test ends.
    COPUI_Request::setRecorder(&recorder);
    // Any number will do as the sender, because nothing is delivered and the address is only
    // compared with what the entries hold.
    const MSG_Address sender(7);
    COPUI_Request request(sender);
    const MSG_Address target = node.myInterface.getAddress();
    request.beginBloc(target, OP_BlocType::PARM, "a label");
    COPUI_Action add(COPUI_Action::ADD_KEY);
    request.send(add, target);
    request.post(new COPUI_Action(COPUI_Action::EXPORT), target);
    request.endBloc(target, OP_BlocType::PARM);
    COPUI_Action find(COPUI_Action::NODE_FIND);
    // The plain recorder notes the query but has no answer to give, so the caller gets null even
    // though the receiver would have answered a NODE_FIND.
    EXPECT_EQ(request.query(find, target), nullptr);
    COPUI_Request::setRecorder(nullptr);
    // With the recorder gone, an action that had slipped into the queue would be delivered now and
    // show up in the node's texts. Dispatching first makes the empty check cover the post as well
    // as the direct calls.
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(node.texts.empty());

    const auto &entries = recorder.getEntries();
    ASSERT_EQ(entries.size(), 5u);
    // The depth column shows when the recorder counts: the opening message is already inside its
    // bloc (1), the closing one still is (1), and the query made after it is outside (0).
    struct Expected
    {
        COPUI_RequestRecorder::Kind kind;
        const char *type;
        int subType;
        int depth;
    } expected[] = {
        {COPUI_RequestRecorder::SEND, "op_action", OP_ACTION_BEGIN_BLOC, 1},
        {COPUI_RequestRecorder::SEND, "copui_action", COPUI_Action::ADD_KEY, 1},
        {COPUI_RequestRecorder::POST, "copui_action", COPUI_Action::EXPORT, 1},
        {COPUI_RequestRecorder::SEND, "op_action", OP_ACTION_END_BLOC, 1},
        {COPUI_RequestRecorder::QUERY, "copui_action", COPUI_Action::NODE_FIND, 0},
    };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
        EXPECT_EQ(entries[i].type, expected[i].type) << i;
        EXPECT_EQ(entries[i].subType, expected[i].subType) << i;
        EXPECT_EQ(entries[i].blocDepth, expected[i].depth) << i;
        EXPECT_EQ(entries[i].sender, sender) << i;
        EXPECT_EQ(entries[i].target, target) << i;
    }
    EXPECT_EQ(entries[1].text, "copui_action add_key");
    EXPECT_EQ(recorder.getBlocDepth(), 0);
}

} // namespace

// A query whose class declares its reply gets it as that class; a reply of
// another class comes back as none. A message without a declared reply
// still gets whatever was answered.
TEST_F(COPUIRequest, AQueryGetsTheReplyItsClassDeclares)
{
    // Overrides only the answer, so queries are still recorded as usual. The flag switches between
    // a reply of the class OP_QueryCreate declares and one of another class.
    struct Answering : COPUI_RequestRecorder
    {
        MSG_Message *reply(const MSG_Message &) override
        {
            // The cast gives both arms of the conditional the same pointer type.
            return target ? static_cast<MSG_Message *>(new OP_ReturnTarget(0, MSG_Address(12)))
                          : new OP_Return(OP_RETURN_UNKNOWN);
        }
        bool target = true;
    } recorder;
    COPUI_Request::setRecorder(&recorder);
    COPUI_Request request(MSG_Address(7));
    OP_QueryCreate create(OP_QUERY_CREATE);
    create.setNodeType("plate");
    std::unique_ptr<OP_ReturnTarget> made = request.query(create, MSG_Address(3));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getAddress(), MSG_Address(12));
    recorder.target = false;
    // The recorder now answers with an OP_Return, which is not the declared OP_ReturnTarget, so
    // the caller sees null although an answer was made.
    EXPECT_EQ(request.query(create, MSG_Address(3)), nullptr);

    COPUI_Action find(COPUI_Action::NODE_FIND);
    // The flag is still false, so the answer is again an OP_Return. This time it comes through,
    // because the action declares no reply class that it could fail to match.
    std::unique_ptr<MSG_Message> any(request.query(find, MSG_Address(3)));
    EXPECT_NE(any, nullptr);
    COPUI_Request::setRecorder(nullptr);
    // All three queries count, including the one whose reply was withheld.
    EXPECT_EQ(recorder.getEntries().size(), 3u);
}
