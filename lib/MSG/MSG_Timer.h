#ifndef MSG_Timer_h
#define MSG_Timer_h

#include "MSG_Generator.h"
#include "OS_Mutex.h"
#include "OS_Time.h"

#include <map>

class MSG_Address;
class MSG_TimerNotify;

// One-shot timers: at a deadline a MSG_TimerNotify is posted to the address
// that asked. As a generator its waitable is the earliest deadline, so the
// main loop's select() wakes exactly when the next timer is due.
//
// addTimer and removeTimer may be called from any thread (the entries are
// guarded by a lock); a timer added from another thread is seen at the
// loop's next wake-up.
class MSG_Timer : public MSG_Generator
{
public:
    // Creates the timer (adding it to the main queue's generators) and
    // registers the "timernotify" type.
    static bool start();
    static void stop();
    static MSG_Timer *get();

    ~MSG_Timer() override;

    OS_Waitable getWaitable() override;
    // Posts every notify whose deadline is strictly before now, in deadline
    // order (equal deadlines in the order they were added).
    void processEvents() override;

    // Schedules a notify to the address at the time; returns its id, never 0.
    int addTimer(const MSG_Address &to, const OS_Time &when);
    // Cancels the timer (when still pending) and sets id to 0.
    void removeTimer(int &id);

    int getNumPending();

    // A test clock: while one is set, deadlines are compared with its time
    // instead of the wall clock, so that a test fires due timers by moving
    // the time and running the loop (or processEvents), never by sleeping.
    // The waitable is then a deadline that has passed when a timer is due,
    // else nothing to wait for.
    void setTestTime(const OS_Time &now);
    void clearTestTime();
    bool hasTestTime();
    // The time deadlines are compared with: the test clock's while one is
    // set, else the wall clock's. Timers meant to run on the test clock
    // take their deadlines from here.
    OS_Time getTime();

    // The id handed out after the given one: 1, 2 ... the largest int, then
    // the negative values up to -1, then 1 again; 0 is never an id.
    static int nextIdAfter(int id);

private:
    MSG_Timer();
    // getTime with the lock held.
    OS_Time timeLocked() const;

    struct Earlier
    {
        bool operator()(const OS_Time &a, const OS_Time &b) const;
    };
    struct Entry
    {
        int id;
        MSG_TimerNotify *notify;
    };

    // Equal deadlines keep their insertion order.
    std::multimap<OS_Time, Entry, Earlier> myEntries;
    OS_Mutex myLock;
    bool myHasTestTime = false;
    OS_Time myTestTime;
};

#endif
