#include "MSG_Generator.h"
#include "MSG_TestSupport.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A generator with nothing to wait for, which counts the loop's turns and
// can act on each of them.
class CountingGenerator : public MSG_Generator
{
public:
    OS_Waitable getWaitable() override { return OS_Waitable(); }
    void processEvents() override
    {
        ++myTurns;
        if (myOnTurn)
            myOnTurn(myTurns);
    }
    void shutdown() override { ++myShutdowns; }

    int myTurns = 0;
    int myShutdowns = 0;
    std::function<void(int)> myOnTurn;
};

using Queue = MSG_Fixture;

// A query that declares its reply: a TEST_Message.
class TEST_Question : public TEST_Message
{
public:
    using Reply = TEST_Message;
    using TEST_Message::TEST_Message;
};

// Another class of reply.
class TEST_OtherAnswer : public MSG_Message
{
public:
    TEST_OtherAnswer() { ++TEST_Message::theLive; }
    ~TEST_OtherAnswer() override { --TEST_Message::theLive; }
    const char *getTypeName() const override { return "test_other"; }
};

void
post(TEST_Receiver &to, int value)
{
    to.iface().postMessage(new TEST_Message(TEST_Message::SET, value), to.address());
}

TEST_F(Queue, APostDuringATurnIsDeliveredOnTheNextTurn)
{
    CountingGenerator gen;
    gen.myOnTurn = [](int turn) {
        if (turn == 5)
            MSG_Queue::get()->quit(0);
    };
    queue()->addGenerator(&gen);
    queue()->addGenerator(&gen);
    EXPECT_EQ(queue()->getGenerators().size(), 1u);

    TEST_Receiver r;
    std::vector<int> turns;
    r.myHook = [&](MSG_Message *) -> MSG_Message * {
        turns.push_back(gen.myTurns);
        if (!MSG_Queue::get()->isQuitting())
            post(r, int(turns.size()));
        return nullptr;
    };
    post(r, 0);

    EXPECT_EQ(queue()->run(), 0);
    // One delivery per turn: the handler's own post never runs within the
    // delivery that made it.
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(gen.myShutdowns, 1);
    EXPECT_EQ(TEST_Message::theLive, 0);
    queue()->removeGenerator(&gen);
}

TEST_F(Queue, QuitInTheMiddleOfATurn)
{
    CountingGenerator gen;
    queue()->addGenerator(&gen);
    TEST_Receiver r;
    r.myHook = [&](MSG_Message *msg) -> MSG_Message * {
        int v = static_cast<TEST_Message *>(msg)->myValue;
        if (v == 1)
            MSG_Queue::get()->quit(7);
        if (v == 2)
            post(r, 4);     // posted after quit: delivered by the final drain
        return nullptr;
    };
    post(r, 1);
    post(r, 2);
    post(r, 3);

    EXPECT_EQ(queue()->run(), 7);
    // The rest of the turn is delivered, the generators are not asked again,
    // every shutdown runs, then the drain delivers what is left.
    EXPECT_EQ(r.myReceived, (std::vector<std::string>{
                                "test_msg set 1", "test_msg set 2",
                                "test_msg set 3", "test_msg set 4"}));
    EXPECT_EQ(gen.myTurns, 1);
    EXPECT_EQ(gen.myShutdowns, 1);
    EXPECT_EQ(queue()->getNumPending(), 0);
    queue()->removeGenerator(&gen);
}

TEST_F(Queue, TheFinalDrainIsBounded)
{
    TEST_Receiver r;
    int calls = 0;
    r.myHook = [&](MSG_Message *) -> MSG_Message * {
        ++calls;
        post(r, calls);     // forever
        return nullptr;
    };
    post(r, 0);
    queue()->quit(3);
    EXPECT_EQ(queue()->run(), 3);
    EXPECT_EQ(calls, MSG_Queue::theMaxDrainRounds);
    EXPECT_EQ(queue()->getNumPending(), 1);
    MSG_Queue::stop();      // deletes what is left, undelivered
    EXPECT_EQ(TEST_Message::theLive, 0);
    ASSERT_TRUE(MSG_Queue::start());
}

TEST_F(Queue, OutOfEventsWithoutGenerators)
{
    TEST_Receiver r;
    post(r, 1);
    post(r, 2);
    testing::internal::CaptureStdout();
    int code = queue()->run();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.myReceived.size(), 2u);
    EXPECT_EQ(out, "MSG_Queue: I'm out of events to process... quitting\n");
}

TEST_F(Queue, DispatchCountsAndZeroMeansEverything)
{
    TEST_Receiver r;
    r.myHook = [&](MSG_Message *msg) -> MSG_Message * {
        if (static_cast<TEST_Message *>(msg)->myValue == 3)
            post(r, 4);
        return nullptr;
    };
    post(r, 1);
    post(r, 2);
    post(r, 3);
    EXPECT_EQ(queue()->dispatch(1), 1);
    EXPECT_EQ(queue()->getNumPending(), 2);
    EXPECT_EQ(queue()->dispatch(0), 3);
    EXPECT_EQ(r.myReceived.back(), "test_msg set 4");
    EXPECT_EQ(queue()->dispatch(5), 0);
}

// The turn and the number of deliveries the receiver had at each turn-end
// call; a call asks for itself again once, and the other posts a message.
std::vector<std::pair<int, size_t>> theTurnEnds;
TEST_Receiver *theWatched = nullptr;
CountingGenerator *theTurns = nullptr;

void
noteTurnEnd()
{
    theTurnEnds.emplace_back(theTurns ? theTurns->myTurns : 0, theWatched->myReceived.size());
    if (theTurnEnds.size() == 1)
        MSG_Queue::get()->callAtTurnEnd(&noteTurnEnd);
}

void
postAtTurnEnd()
{
    post(*theWatched, 9);
}

// The loop the turn-end and idle calls are watched in: a generator that
// counts its turns and quits it on the fourth, and the receiver the calls
// note. After stopCounting() the generator is gone and the calls note turn
// 0; once the loop goes nothing is watched.
struct WatchedLoop
{
    CountingGenerator gen;
    TEST_Receiver r;

    WatchedLoop()
    {
        gen.myOnTurn = [](int turn) {
            if (turn == 4)
                MSG_Queue::get()->quit(0);
        };
        MSG_Queue::get()->addGenerator(&gen);
        theWatched = &r;
        theTurns = &gen;
    }
    ~WatchedLoop()
    {
        if (theTurns)
            stopCounting();
        theWatched = nullptr;
    }
    void stopCounting()
    {
        MSG_Queue::get()->removeGenerator(&gen);
        theTurns = nullptr;
    }
};

TEST_F(Queue, TurnEndCallsRunOnceAfterTheTurnsDeliveries)
{
    WatchedLoop loop;
    TEST_Receiver &r = loop.r;
    theTurnEnds.clear();
    // Asked by every delivery of the first turn.
    r.myHook = [](MSG_Message *) -> MSG_Message * {
        MSG_Queue::get()->callAtTurnEnd(&noteTurnEnd);
        return nullptr;
    };
    post(r, 1);
    post(r, 2);
    post(r, 3);
    EXPECT_EQ(queue()->run(), 0);
    // Once after all three, and what the call asked for at the next turn's
    // end, not within the same call.
    EXPECT_EQ(theTurnEnds, (std::vector<std::pair<int, size_t>>{{1, 3}, {2, 3}}));
    loop.stopCounting();

    // Dispatching until nothing is left makes the call and delivers what
    // it posts.
    r.myHook = nullptr;
    queue()->callAtTurnEnd(&postAtTurnEnd);
    EXPECT_EQ(queue()->dispatch(0), 1);
    EXPECT_EQ(r.myReceived.back(), "test_msg set 9");
    EXPECT_EQ(queue()->dispatch(0), 0);
}

// The turn and the number of deliveries the receiver had at each idle
// call; the first call asks for itself again and posts a message.
std::vector<std::pair<int, size_t>> theIdleCalls;

void
noteIdle()
{
    theIdleCalls.emplace_back(theTurns ? theTurns->myTurns : 0, theWatched->myReceived.size());
    if (theIdleCalls.size() == 1)
    {
        MSG_Queue::get()->callWhenIdle(&noteIdle);
        post(*theWatched, 8);
    }
}

TEST_F(Queue, IdleCallsRunOnceNothingIsLeftToDeliver)
{
    WatchedLoop loop;
    TEST_Receiver &r = loop.r;
    theIdleCalls.clear();
    // Asked by every delivery, the one of the message it posts included.
    r.myHook = [](MSG_Message *) -> MSG_Message * {
        MSG_Queue::get()->callWhenIdle(&noteIdle);
        return nullptr;
    };
    post(r, 1);
    post(r, 2);
    EXPECT_EQ(queue()->run(), 0);
    // Once after both, and again only once the message it posted was
    // delivered.
    EXPECT_EQ(theIdleCalls, (std::vector<std::pair<int, size_t>>{{1, 2}, {2, 3}}));
    loop.stopCounting();

    // Dispatching a number of messages leaves the call for later;
    // dispatching until nothing is left makes it after the turn's end (whose
    // call posts 9), and again after the message it posted.
    r.myHook = nullptr;
    theIdleCalls.clear();
    post(r, 3);
    queue()->callWhenIdle(&noteIdle);
    queue()->callAtTurnEnd(&postAtTurnEnd);
    EXPECT_EQ(queue()->dispatch(1), 1);
    EXPECT_TRUE(theIdleCalls.empty());
    EXPECT_EQ(queue()->dispatch(0), 2);
    EXPECT_EQ(theIdleCalls, (std::vector<std::pair<int, size_t>>{{0, 5}, {0, 6}}));
    EXPECT_EQ(r.myReceived.back(), "test_msg set 8");
    EXPECT_EQ(queue()->dispatch(0), 0);
}

// A generator with nothing to wait for that quits the loop on its tenth
// turn, can say a message has arrived, and then brings one in.
class ArrivingGenerator : public CountingGenerator
{
public:
    bool hasArrivals() const override { return myHolding != nullptr; }
    void processEvents() override
    {
        CountingGenerator::processEvents();
        if (myTurns == 10)
            MSG_Queue::get()->quit(0);
        if (myHolding)
        {
            MSG_Queue::get()->enqueue(myHolding);
            myHolding = nullptr;
        }
    }
    MSG_Message *myHolding = nullptr;
};

void
postYielding(TEST_Receiver &to, int value)
{
    auto *msg = new TEST_Message(TEST_Message::SET, value);
    msg->setYields(true);
    to.iface().postMessage(msg, to.address());
}

// How yielding messages are delivered among others in the loop: what is
// posted before it runs, what a delivery of each value does, and the
// deliveries as value@turn.
struct YieldCase
{
    const char *what;
    std::function<void(TEST_Receiver &)> post;
    std::function<void(TEST_Receiver &, ArrivingGenerator &, int)> onValue;
    std::vector<std::string> expected;
};

const YieldCase theYieldCases[] = {
    {"a message posted after yielding ones is heard first, they keep their order",
     [](TEST_Receiver &r) {
         postYielding(r, 101);
         postYielding(r, 102);
         post(r, 1);
     },
     nullptr,
     {"1@1", "101@1", "102@1"}},
    {"a stream of messages holds a yielding one back for two turns only",
     [](TEST_Receiver &r) {
         postYielding(r, 101);
         post(r, 1);
     },
     [](TEST_Receiver &r, ArrivingGenerator &, int value) {
         if (value < 4)
             post(r, value + 1);
     },
     {"1@1", "2@2", "3@3", "101@3", "4@4"}},
    {"a message arriving from outside stops the yielding ones between two",
     [](TEST_Receiver &r) {
         postYielding(r, 101);
         postYielding(r, 102);
         postYielding(r, 103);
     },
     [](TEST_Receiver &r, ArrivingGenerator &gen, int value) {
         if (value != 101)
             return;
         gen.myHolding = new TEST_Message(TEST_Message::SET, 7);
         gen.myHolding->addTarget(r.address());
     },
     {"101@1", "7@2", "102@2", "103@2"}},
};

class QueueYielding : public MSG_Fixture, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(QueueYielding, OvertakenByOthersAndHeldBackTwoTurnsAtMost)
{
    const YieldCase &c = theYieldCases[GetParam()];
    SCOPED_TRACE(c.what);
    ArrivingGenerator gen;
    queue()->addGenerator(&gen);
    TEST_Receiver r;
    std::vector<std::string> order;
    r.myHook = [&](MSG_Message *msg) -> MSG_Message * {
        const int value = static_cast<TEST_Message *>(msg)->myValue;
        order.push_back(std::to_string(value) + "@" + std::to_string(gen.myTurns));
        if (c.onValue)
            c.onValue(r, gen, value);
        return nullptr;
    };
    c.post(r);
    EXPECT_EQ(queue()->run(), 0);
    EXPECT_EQ(order, c.expected);
    queue()->removeGenerator(&gen);
    EXPECT_EQ(TEST_Message::theLive, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueYielding,
                         ::testing::Range(size_t(0), std::size(theYieldCases)));

TEST_F(Queue, DispatchingHearsYieldingMessagesAfterTheOthers)
{
    TEST_Receiver r;
    postYielding(r, 101);
    post(r, 1);
    postYielding(r, 102);
    EXPECT_EQ(queue()->getNumPending(), 3);
    EXPECT_EQ(queue()->dispatch(0), 3);
    EXPECT_EQ(r.myReceived, (std::vector<std::string>{"test_msg set 1", "test_msg set 101",
                                                      "test_msg set 102"}));
    EXPECT_EQ(queue()->getNumPending(), 0);
}

// A notice posted with a late copy: the listeners that are not late hear
// it in its turn, the late ones after what was posted later, and each kind
// keeps its place when listeners come and go.
TEST_F(Queue, LateListenersHearANoticeAfterTheOthers)
{
    TEST_Receiver node, viewer, tile, other;
    std::vector<std::string> heard;
    auto record = [&heard](const char *who) {
        return [&heard, who](MSG_Message *msg) -> MSG_Message * {
            heard.push_back(std::string(who) + " " + TESTmessageText(msg));
            return nullptr;
        };
    };
    viewer.myHook = record("viewer");
    tile.myHook = record("tile");
    other.myHook = record("other");
    node.iface().addLateListener(tile.address());
    node.iface().addListener(viewer.address());
    EXPECT_TRUE(node.iface().hasLateListeners());
    node.iface().postToListeners(new TEST_Message(TEST_Message::SET, 1),
                                 new TEST_Message(TEST_Message::SET, 2));
    post(other, 3);
    EXPECT_EQ(queue()->dispatch(0), 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"viewer test_msg set 1", "other test_msg set 3",
                                               "tile test_msg set 2"}));

    // Only late listeners: nothing goes to the others; a plain post still
    // reaches every listener, late ones included.
    heard.clear();
    EXPECT_FALSE(node.iface().hasOnlyLateListeners());
    node.iface().removeListener(viewer.address());
    EXPECT_TRUE(node.iface().hasOnlyLateListeners());
    node.iface().postToListeners(new TEST_Message(TEST_Message::SET, 4),
                                 new TEST_Message(TEST_Message::SET, 5));
    node.iface().postToListeners(new TEST_Message(TEST_Message::SET, 6));
    EXPECT_EQ(queue()->dispatch(0), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"tile test_msg set 6", "tile test_msg set 5"}));

    // The late one gone, a listener added since is not late.
    heard.clear();
    node.iface().addListener(viewer.address());
    node.iface().removeListener(tile.address());
    EXPECT_FALSE(node.iface().hasLateListeners());
    node.iface().postToListeners(new TEST_Message(TEST_Message::SET, 7),
                                 new TEST_Message(TEST_Message::SET, 8));
    EXPECT_EQ(queue()->dispatch(0), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"viewer test_msg set 7"}));
    EXPECT_EQ(TEST_Message::theLive, 0);
}

TEST_F(Queue, OwnershipOfSentPostedAndQueriedMessages)
{
    TEST_Receiver r, asker;
    r.myHook = [](MSG_Message *msg) -> MSG_Message * {
        // Answers every message; replies nobody asked for must not leak.
        return new TEST_Message(TEST_Message::SET,
                                static_cast<TEST_Message *>(msg)->myValue + 100);
    };

    // Sent: delivered at once, the caller keeps it.
    TEST_Message *sent = new TEST_Message(TEST_Message::SET, 1);
    sent->setSender(asker.address());
    asker.iface().sendMessage(sent, r.address());
    EXPECT_EQ(r.myReceived.size(), 1u);
    EXPECT_EQ(TEST_Message::theLive, 1);
    EXPECT_EQ(sent->getSender(), asker.address());
    delete sent;

    // Queried: the reply is the caller's.
    TEST_Message question(TEST_Message::SET, 2);
    MSG_Message *reply = asker.iface().queryMessage(&question, r.address());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(TESTmessageText(reply), "test_msg set 102");
    delete reply;
    EXPECT_EQ(asker.iface().queryMessage(&question, MSG_Address(99999)), nullptr);

    // Posted: the queue delivers it on a later turn and deletes it.
    post(r, 3);
    EXPECT_EQ(r.myReceived.size(), 2u);
    queue()->dispatch(0);
    EXPECT_EQ(r.myReceived.size(), 3u);
    EXPECT_EQ(TEST_Message::theLive, 1);   // only the question is left
}

TEST_F(Queue, ListenersAndTheirEdgeCases)
{
    TEST_Receiver owner, l1, l2;

    // No listener: a post deletes the message at once, a send leaves it be.
    owner.iface().postToListeners(new TEST_Message(TEST_Message::PING));
    EXPECT_EQ(TEST_Message::theLive, 0);
    TEST_Message kept(TEST_Message::PING);
    kept.addTarget(MSG_Address(42));
    owner.iface().sendToListeners(&kept);
    EXPECT_EQ(kept.getNumTargets(), 1);
    EXPECT_TRUE(kept.hasTarget(MSG_Address(42)));

    owner.iface().addListener(l1.address());
    owner.iface().addListener(l1.address());
    owner.iface().addListener(l2.address());
    owner.iface().sendToListeners(&kept);
    EXPECT_EQ(l1.myReceived.size(), 2u);
    EXPECT_EQ(l2.myReceived.size(), 1u);

    owner.iface().removeListener(l1.address());
    EXPECT_TRUE(owner.iface().hasListener(l1.address()));
    owner.iface().sendToListenersExcept(&kept, l2.address());
    EXPECT_EQ(l1.myReceived.size(), 3u);
    EXPECT_EQ(l2.myReceived.size(), 1u);

    // Every listener excluded: queued with no target, deleted undelivered.
    owner.iface().removeListener(l1.address());
    owner.iface().postToListenersExcept(new TEST_Message(TEST_Message::PING), l2.address());
    EXPECT_EQ(queue()->getNumPending(), 1);
    queue()->dispatch(0);
    EXPECT_EQ(l2.myReceived.size(), 1u);
    EXPECT_EQ(TEST_Message::theLive, 1);   // only "kept"
}

TEST(QueueHooks, WithoutAQueueNothingIsDelivered)
{
    MSG_Interface::postHook = nullptr;
    MSG_Interface::sendHook = nullptr;
    MSG_Interface::queryHook = nullptr;
    MSG_Interface::registerHook = nullptr;
    MSG_Interface::unregisterHook = nullptr;
    {
        TEST_Receiver r;
        EXPECT_EQ(r.address().getValue(), 0u);
        TEST_Message *msg = new TEST_Message(TEST_Message::PING);
        r.iface().postMessage(msg, r.address());   // stays the caller's
        EXPECT_EQ(msg->getNumTargets(), 0);
        EXPECT_EQ(r.iface().queryMessage(msg, r.address()), nullptr);
        delete msg;
    }
}

} // namespace

TEST_F(Queue, AQueryGetsTheReplyItsClassDeclares)
{
    TEST_Receiver r, asker;
    bool other = false;
    r.myHook = [&other](MSG_Message *msg) -> MSG_Message * {
        if (other)
            return new TEST_OtherAnswer;
        return new TEST_Message(TEST_Message::SET, static_cast<TEST_Message *>(msg)->myValue + 1);
    };
    TEST_Question question(TEST_Message::SET, 6);
    std::unique_ptr<TEST_Message> reply = asker.iface().query(question, r.address());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->myValue, 7);
    reply.reset();
    EXPECT_EQ(TEST_Message::theLive, 1) << "the question alone";

    // A reply of another class, or none, is null; nothing is left alive.
    other = true;
    EXPECT_EQ(asker.iface().query(question, r.address()), nullptr);
    EXPECT_EQ(asker.iface().query(question, MSG_Address(99999)), nullptr);
    EXPECT_EQ(TEST_Message::theLive, 1);
}
