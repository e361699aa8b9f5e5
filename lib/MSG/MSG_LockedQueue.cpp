#include "MSG_LockedQueue.h"

#include "MSG_Message.h"
#include "MSG_Queue.h"
#include "OS_Printf.h"

#include <algorithm>

static MSG_LockedQueue *theLockedQueue = nullptr;

bool
MSG_LockedQueue::start()
{
    if (!theLockedQueue)
        theLockedQueue = new MSG_LockedQueue;
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->addGenerator(theLockedQueue);
    return true;
}

void
MSG_LockedQueue::stop()
{
    delete theLockedQueue;
    theLockedQueue = nullptr;
}

MSG_LockedQueue *
MSG_LockedQueue::get()
{
    return theLockedQueue;
}

MSG_LockedQueue::MSG_LockedQueue()
    : myInterface(this)
{
}

MSG_LockedQueue::~MSG_LockedQueue()
{
    myEvent.lock();
    for (MSG_Message *msg : myHeld)
        delete msg;
    myHeld.clear();
    myEvent.reset();
    // The main queue must not call a generator that is gone.
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->removeGenerator(this);
}

OS_Waitable
MSG_LockedQueue::getWaitable()
{
    return myEvent.getWaitable();
}

bool
MSG_LockedQueue::postMessage(MSG_Message *msg)
{
    if (!msg)
        return true;
    myEvent.lock();
    msg->setSender(myInterface.getAddress());
    if (!msg->yields())
        myArrivals.store(true, std::memory_order_relaxed);
    myHeld.push_back(msg);
    myEvent.set();
    return true;
}

void
MSG_LockedQueue::callWhenIdle(void (*fn)())
{
    if (!fn)
        return;
    myEvent.lock();
    if (std::find(myIdleCalls.begin(), myIdleCalls.end(), fn) == myIdleCalls.end())
        myIdleCalls.push_back(fn);
    myEvent.set();
}

void
MSG_LockedQueue::processEvents()
{
    // Take everything held in one swap, so that posters wait on the lock
    // only for that; the order is kept.
    std::deque<MSG_Message *> arrived;
    std::vector<void (*)()> calls;
    myEvent.lock();
    arrived.swap(myHeld);
    calls.swap(myIdleCalls);
    myArrivals.store(false, std::memory_order_relaxed);
    myEvent.reset();

    MSG_Queue *queue = MSG_Queue::get();
    for (MSG_Message *msg : arrived)
    {
        if (queue)
            queue->enqueue(msg);
        else
            delete msg;
    }
    // Without a main queue nothing would ever be idle: called at once.
    for (void (*fn)() : calls)
    {
        if (queue)
            queue->callWhenIdle(fn);
        else
            fn();
    }
}

void
MSG_LockedQueue::shutdown()
{
    processEvents();
}

MSG_Message *
MSG_LockedQueue::handleMessage(MSG_Message *)
{
    return nullptr;
}

int
MSG_LockedQueue::getNumHeld()
{
    myEvent.lock();
    int n = int(myHeld.size());
    // Release without touching the set state: lock() and unlock() of the
    // event's own mutex are paired by set/reset, so restore the state as is.
    bool held = n > 0 || !myIdleCalls.empty();
    if (held)
        myEvent.set();
    else
        myEvent.reset();
    return n;
}

void
MSG_LockedQueue::print(int level)
{
    OSprintfIndented(level, "%d messages in locked queue\n", getNumHeld());
}
