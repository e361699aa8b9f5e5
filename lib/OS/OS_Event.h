#ifndef OS_Event_h
#define OS_Event_h

#include "OS_Mutex.h"
#include "OS_Waitable.h"

// A lock and a level-triggered signal in one, that a select() or
// OS_Waitable::wait can watch. While the event is set, one byte waits in a
// local socket pair, so the read end is readable exactly while the event is
// set, whatever thread set it.
//
// Producers call lock(), change the state the event guards, then set();
// the consumer calls lock(), takes the state, then reset(). Both set() and
// reset() release the lock, so the byte always agrees with the state.
class OS_Event
{
public:
    OS_Event();
    virtual ~OS_Event();

    OS_Event(const OS_Event &) = delete;
    OS_Event &operator=(const OS_Event &) = delete;

    void lock() { myLock.lock(); }
    // Called with the lock held; writes the wake-up byte if the event was
    // clear, then unlocks.
    void set();
    // Called with the lock held; consumes the wake-up byte if the event was
    // set, then unlocks.
    void reset();
    // Blocks until the event is set, without locking or consuming it.
    // Returns at once when the socket pair could not be made.
    void wait();

    // A waitable on the read end (handle -1 when the pair could not be made,
    // which a wait treats as a deadline already reached).
    OS_Waitable getWaitable() const { return OS_Waitable(myReadEnd); }

private:
    OS_Mutex myLock;
    bool mySet = false;
    int myReadEnd = -1;
    int myWriteEnd = -1;
};

#endif
