#include "MSG_Queue.h"

#include "MSG_Generator.h"
#include "MSG_Interface.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Router.h"
#include "MSG_Undo.h"
#include "OS_Printf.h"
#include "OS_Waitable.h"
#include "UNDO_Notify.h"
#include "UT_ErrorMgr.h"

#include <algorithm>

// The "MSG" error table; the code is the index.
static const char *theMsgErrors[] = {
    "%s message: %s needs %d arguments",
    "%s message: Missing sub type",
    "%s message: Unknown sub type %s",
    "%s message: %s argument %s cannot parse '%s' into %s",
    "%s message: %s missing argument %s for %s",
};

static const int theUndoLimit = 25;

static MSG_Queue *theQueue = nullptr;

bool
MSG_Queue::start()
{
    if (!theQueue)
    {
        MSG_Interface::registerHook = &MSG_Queue::registerInterface;
        MSG_Interface::unregisterHook = &MSG_Queue::unregisterInterface;
        MSG_Interface::postHook = &MSG_Queue::postToTargets;
        MSG_Interface::sendHook = &MSG_Queue::sendToTargets;
        MSG_Interface::queryHook = &MSG_Queue::queryFirstTarget;

        if (!MSG_MessageFactory::start())
            return false;
        if (!UNDO_Notify::registerType())
        {
            MSG_MessageFactory::stop();
            return false;
        }
        theQueue = new MSG_Queue;
    }
    MSG_Undo::start(theUndoLimit);
    UT_ErrorMgr::registerErrorTable("MSG", theMsgErrors,
                                    int(sizeof(theMsgErrors) / sizeof(theMsgErrors[0])));
    return true;
}

void
MSG_Queue::stop()
{
    MSG_Undo::stop();
    UNDO_Notify::unregisterType();
    MSG_MessageFactory::stop();
    delete theQueue;
    theQueue = nullptr;
}

MSG_Queue *
MSG_Queue::get()
{
    return theQueue;
}

MSG_Queue::MSG_Queue()
    : myRouter(new MSG_Router)
{
    static uint64_t theSerials = 0;
    mySerial = ++theSerials;
}

MSG_Queue::~MSG_Queue()
{
    for (MSG_Message *msg : myPending)
        delete msg;
    myPending.clear();
    for (MSG_Message *msg : myYielding)
        delete msg;
    myYielding.clear();
    delete myRouter;
    myRouter = nullptr;
    myGenerators.clear();
}

void
MSG_Queue::addGenerator(MSG_Generator *generator)
{
    if (generator &&
        std::find(myGenerators.begin(), myGenerators.end(), generator) == myGenerators.end())
        myGenerators.push_back(generator);
}

void
MSG_Queue::removeGenerator(MSG_Generator *generator)
{
    auto it = std::find(myGenerators.begin(), myGenerators.end(), generator);
    if (it != myGenerators.end())
        myGenerators.erase(it);
}

void
MSG_Queue::enqueue(MSG_Message *msg)
{
    if (msg)
        (msg->yields() ? myYielding : myPending).push_back(msg);
}

MSG_Message *
MSG_Queue::popMessage()
{
    std::deque<MSG_Message *> &from = myPending.empty() ? myYielding : myPending;
    if (from.empty())
        return nullptr;
    MSG_Message *msg = from.front();
    from.pop_front();
    return msg;
}

bool
MSG_Queue::othersArrived() const
{
    for (const MSG_Generator *generator : myGenerators)
        if (generator->hasArrivals())
            return true;
    return false;
}

void
MSG_Queue::deliverTurn()
{
    // Only what is pending now: messages posted by these deliveries wait
    // for the next turn.
    const size_t yielding = myYielding.size();
    const size_t n = myPending.size();
    for (size_t i = 0; i < n && !myPending.empty(); ++i)
    {
        MSG_Message *msg = myPending.front();
        myPending.pop_front();
        deliverAndDelete(msg);
    }
    // The notices that yield: all of them once nothing else waits, else
    // those that already waited through the last two turns (an answer's
    // turn, then the turn of the redraw it posted).
    const size_t waited = std::min(yielding, myYieldingWaitedTwo);
    const size_t m = myPending.empty() ? yielding : waited;
    size_t delivered = 0;
    for (; delivered < m && !myYielding.empty(); ++delivered)
    {
        // Past those that waited so long, a message that arrived from
        // outside meanwhile is heard first, on the next turn.
        if (delivered >= waited && othersArrived())
            break;
        MSG_Message *msg = myYielding.front();
        myYielding.pop_front();
        deliverAndDelete(msg);
    }
    // Those that had waited through the last turn and are left have now
    // waited through two.
    myYieldingWaitedTwo = myYieldingWaitedOne > delivered ? myYieldingWaitedOne - delivered : 0;
    myYieldingWaitedOne = myYielding.size();
}

void
MSG_Queue::deliverAndDelete(MSG_Message *msg)
{
    sendToTargets(msg);
    delete msg;
}

int
MSG_Queue::dispatch(int n)
{
    int delivered = 0;
    do
        while ((n == 0 || delivered < n) && !isEmpty())
        {
            deliverAndDelete(popMessage());
            ++delivered;
        }
    while (isEmpty() && (callTurnEnd() || (n == 0 && callIdle())) && n == 0);
    return delivered;
}

int
MSG_Queue::deliverSince(const Mark &mark)
{
    // The older messages are set aside, so that nothing delivered here
    // reaches them, and put back in front afterwards.
    const auto p = std::ptrdiff_t(std::min(mark.pending, myPending.size()));
    const auto y = std::ptrdiff_t(std::min(mark.yielding, myYielding.size()));
    std::deque<MSG_Message *> olderPending(myPending.begin(), myPending.begin() + p);
    std::deque<MSG_Message *> olderYielding(myYielding.begin(), myYielding.begin() + y);
    myPending.erase(myPending.begin(), myPending.begin() + p);
    myYielding.erase(myYielding.begin(), myYielding.begin() + y);
    int delivered = 0;
    while (delivered < theMaxSinceDeliveries && !isEmpty())
    {
        deliverAndDelete(popMessage());
        ++delivered;
    }
    myPending.insert(myPending.begin(), olderPending.begin(), olderPending.end());
    myYielding.insert(myYielding.begin(), olderYielding.begin(), olderYielding.end());
    return delivered;
}

void
MSG_Queue::callAtTurnEnd(void (*fn)())
{
    if (fn && std::find(myTurnEnd.begin(), myTurnEnd.end(), fn) == myTurnEnd.end())
        myTurnEnd.push_back(fn);
}

bool
MSG_Queue::callTurnEnd()
{
    if (myTurnEnd.empty())
        return false;
    // What the calls ask for goes to the next turn's end.
    std::vector<void (*)()> calls;
    calls.swap(myTurnEnd);
    for (void (*fn)() : calls)
        fn();
    return true;
}

void
MSG_Queue::callWhenIdle(void (*fn)())
{
    if (fn && std::find(myIdle.begin(), myIdle.end(), fn) == myIdle.end())
        myIdle.push_back(fn);
}

bool
MSG_Queue::callIdle()
{
    if (myIdle.empty())
        return false;
    // What the calls ask for waits for the next time the queue is idle.
    std::vector<void (*)()> calls;
    calls.swap(myIdle);
    for (void (*fn)() : calls)
        fn();
    return true;
}

void
MSG_Queue::waitForEvents()
{
    if (!isEmpty() || myQuitting)
        return;
    // Idle work instead of the wait: the loop then looks at its generators
    // again, so that events arriving meanwhile wait one call at most.
    if (callIdle())
        return;
    std::vector<OS_Waitable> waitables;
    waitables.reserve(myGenerators.size());
    for (MSG_Generator *generator : myGenerators)
        waitables.push_back(generator->getWaitable());
    OS_Waitable::wait(waitables);
}

void
MSG_Queue::processGenerators()
{
    // By index: a generator may add or remove generators while it runs.
    for (size_t i = 0; i < myGenerators.size() && !myQuitting; ++i)
        myGenerators[i]->processEvents();
}

int
MSG_Queue::run()
{
    while (!myQuitting)
    {
        waitForEvents();
        processGenerators();

        deliverTurn();
        callTurnEnd();

        if (myQuitting)
            break;
        if (myGenerators.empty() && isEmpty())
        {
            OSprintf("MSG_Queue: I'm out of events to process... quitting\n");
            quit(0);
        }
    }

    std::vector<MSG_Generator *> generators(myGenerators);
    for (MSG_Generator *generator : generators)
        generator->shutdown();
    drain();
    return myExitCode;
}

void
MSG_Queue::drain()
{
    for (int round = 0; round < theMaxDrainRounds &&
                        (!isEmpty() || !myTurnEnd.empty() || !myIdle.empty());
         ++round)
    {
        deliverTurn();
        if (!callTurnEnd() && isEmpty())
            callIdle();
    }
}

void
MSG_Queue::quit(int code)
{
    myQuitting = true;
    myExitCode = code;
}

void
MSG_Queue::registerInterface(MSG_Interface *iface)
{
    if (theQueue)
        theQueue->myRouter->addInterface(iface);
}

void
MSG_Queue::unregisterInterface(MSG_Interface *iface)
{
    if (theQueue)
        theQueue->myRouter->removeInterface(iface);
}

void
MSG_Queue::postToTargets(MSG_Message *msg)
{
    if (theQueue)
        theQueue->enqueue(msg);
    else
        delete msg;     // the poster gave it away: no queue, no delivery
}

void
MSG_Queue::sendToTargets(MSG_Message *msg)
{
    if (!theQueue || !msg)
        return;
    // By index and with a fresh bound each time, in case a handler changes
    // the target list. A reply nobody asked for is deleted, not leaked.
    for (int i = 0; i < msg->getNumTargets(); ++i)
    {
        MSG_Address to = msg->getTarget(i);
        MSG_Message *reply = theQueue->myRouter->deliver(msg, to);
        if (reply && reply != msg)
            delete reply;
    }
}

MSG_Message *
MSG_Queue::queryFirstTarget(MSG_Message *msg)
{
    if (!theQueue || !msg || msg->getNumTargets() == 0)
        return nullptr;
    return theQueue->myRouter->deliver(msg, msg->getTarget(0));
}
