#ifndef MSG_LockedQueue_h
#define MSG_LockedQueue_h

#include "MSG_Generator.h"
#include "MSG_OwnedInterface.h"
#include "OS_Event.h"

#include <atomic>
#include <deque>
#include <vector>

class MSG_Message;

// The one door through which other threads hand messages to the main
// thread. Any thread posts under the event's lock, which wakes the main loop
// through one wake-up byte; on the main thread the generator moves the held
// messages into the main queue, in the order their posts took the lock.
class MSG_LockedQueue : public MSG_Generator
{
public:
    // Creates the instance and adds it to the main queue's generators.
    static bool start();
    static void stop();
    static MSG_LockedQueue *get();

    // Deletes every message still held, without delivering it.
    ~MSG_LockedQueue() override;

    OS_Waitable getWaitable() override;
    // Main thread: moves every held message into the main queue.
    void processEvents() override;
    // Moves once more, so that the final drain delivers late posts.
    void shutdown() override;
    // Whether a message that does not yield was posted since the last move.
    bool hasArrivals() const override { return myArrivals.load(std::memory_order_relaxed); }

    // Any thread: takes the message (targets already filled in), makes the
    // locked queue's own address its sender and wakes the main loop. True.
    bool postMessage(MSG_Message *msg);
    // Any thread: has fn called on the main thread once the main queue is
    // idle (MSG_Queue::callWhenIdle), however often it is asked for before
    // the main thread takes the request in; wakes the main loop. For what
    // a thread hands back to the main thread to be done when nothing waits,
    // such as freeing what the main thread made.
    void callWhenIdle(void (*fn)());

    // The locked queue handles no messages.
    MSG_Message *handleMessage(MSG_Message *msg);

    int getNumHeld();
    void print(int level);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

private:
    MSG_LockedQueue();

    std::deque<MSG_Message *> myHeld;
    std::vector<void (*)()> myIdleCalls;
    OS_Event myEvent;
    std::atomic<bool> myArrivals{false};
    MSG_OwnedInterface<MSG_LockedQueue> myInterface;
};

#endif
