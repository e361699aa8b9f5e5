/*
 * Keeps one-shot deadlines in a multimap sorted by time and hands each one that has passed to the
 * main queue as a message. The loop asks getWaitable how long it may sleep, then processEvents
 * moves the due entries out. An entry owns its notify until it is posted, cancelled or destroyed
 * with the timer. The entries and the test clock are shared between threads, so myLock is held
 * wherever they are used.
 */
#include "MSG_Timer.h"

#include "MSG_Queue.h"
#include "MSG_TimerNotify.h"

#include <climits>

static MSG_Timer *theTimer = nullptr;

// Process-wide, not reset by stop and start; taken under the timer's lock.
static int theNextId = 1;

namespace {
class msgLockGuard
{
public:
    explicit msgLockGuard(OS_Mutex &m) : myMutex(m) { myMutex.lock(); }
    ~msgLockGuard() { myMutex.unlock(); }
    msgLockGuard(const msgLockGuard &) = delete;
    msgLockGuard &operator=(const msgLockGuard &) = delete;

private:
    OS_Mutex &myMutex;
};
}

// The queue has to exist before this call: the constructor attaches the timer to whatever queue it
// finds then, and a later start keeps the existing timer without attaching it again.
bool
MSG_Timer::start()
{
    if (!theTimer)
        theTimer = new MSG_Timer;
    return MSG_TimerNotify::registerType();
}

void
MSG_Timer::stop()
{
    MSG_TimerNotify::unregisterType();
    delete theTimer;
    theTimer = nullptr;
}

MSG_Timer *
MSG_Timer::get()
{
    return theTimer;
}

bool
MSG_Timer::Earlier::operator()(const OS_Time &a, const OS_Time &b) const
{
    return a.isBefore(b);
}

MSG_Timer::MSG_Timer()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->addGenerator(this);
}

MSG_Timer::~MSG_Timer()
{
    {
        // The inner scope ends the lock before removeGenerator, so the queue is not called with
        // myLock held.
        msgLockGuard guard(myLock);
        for (auto &entry : myEntries)
            delete entry.second.notify;
        myEntries.clear();
    }
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->removeGenerator(this);
}

// INT_MAX steps to INT_MIN by hand because adding 1 would be signed overflow, which is undefined.
// -1 steps to 1, passing over 0, which removeTimer reads as "no timer".
int
MSG_Timer::nextIdAfter(int id)
{
    if (id == -1)
        return 1;
    if (id == INT_MAX)
        return INT_MIN;
    return id + 1;
}

OS_Waitable
MSG_Timer::getWaitable()
{
    msgLockGuard guard(myLock);
    if (myHasTestTime)
    {
        // Due on the test clock: a deadline that has passed on any clock.
        if (!myEntries.empty() && Earlier()(myEntries.begin()->first, myTestTime))
            return OS_Waitable(OS_Time(0, 0));
        return OS_Waitable();
    }
    if (myEntries.empty())
        return OS_Waitable(OS_Time());
    return OS_Waitable(myEntries.begin()->first);
}

void
MSG_Timer::setTestTime(const OS_Time &now)
{
    msgLockGuard guard(myLock);
    myHasTestTime = true;
    myTestTime = now;
}

void
MSG_Timer::clearTestTime()
{
    msgLockGuard guard(myLock);
    myHasTestTime = false;
}

bool
MSG_Timer::hasTestTime()
{
    msgLockGuard guard(myLock);
    return myHasTestTime;
}

OS_Time
MSG_Timer::getTime()
{
    msgLockGuard guard(myLock);
    return timeLocked();
}

OS_Time
MSG_Timer::timeLocked() const
{
    OS_Time now;
    if (myHasTestTime)
        now = myTestTime;
    else
        now.setToNow();
    return now;
}

void
MSG_Timer::processEvents()
{
    msgLockGuard guard(myLock);
    // The time is read once for the whole walk. A deadline equal to it is not yet due: with now at
    // 10, an entry at 9 is posted and one at 10 stays.
    OS_Time now = timeLocked();
    MSG_Queue *queue = MSG_Queue::get();
    // Sorted by deadline: the first entry that is not due ends the walk.
    while (!myEntries.empty() && Earlier()(myEntries.begin()->first, now))
    {
        // The pointer is copied out first, since erase destroys the entry that holds it.
        MSG_TimerNotify *notify = myEntries.begin()->second.notify;
        myEntries.erase(myEntries.begin());
        if (queue)
            queue->enqueue(notify);
        else
            delete notify;
    }
}

int
MSG_Timer::addTimer(const MSG_Address &to, const OS_Time &when)
{
    MSG_TimerNotify *notify = new MSG_TimerNotify(to);
    notify->addTarget(to);
    msgLockGuard guard(myLock);
    // theNextId is shared by all callers, so it is read and advanced under the lock.
    int id = theNextId;
    theNextId = nextIdAfter(theNextId);
    notify->setId(id);
    myEntries.emplace(when, Entry{id, notify});
    return id;
}

void
MSG_Timer::removeTimer(int &id)
{
    // Since id is zeroed at the end, cancelling twice through the same variable does nothing the
    // second time.
    if (id == 0)
        return;
    {
        msgLockGuard guard(myLock);
        // The map is sorted by deadline, not id, so this is a linear search. A timer that has
        // fired is no longer found, and its posted notify is not called back.
        for (auto it = myEntries.begin(); it != myEntries.end(); ++it)
        {
            if (it->second.id == id)
            {
                delete it->second.notify;
                myEntries.erase(it);
                break;
            }
        }
    }
    id = 0;
}

int
MSG_Timer::getNumPending()
{
    msgLockGuard guard(myLock);
    return int(myEntries.size());
}
