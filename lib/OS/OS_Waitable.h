#ifndef OS_Waitable_h
#define OS_Waitable_h

#include "OS_Time.h"

#include <vector>

// One thing the main loop can wait for: a descriptor to become readable, a
// deadline, or nothing. OS_Waitable::wait blocks on a whole list at once,
// so the main thread never sleeps on anything but that one call.
class OS_Waitable
{
public:
    // The handle values that are not descriptors.
    static constexpr int NOTHING = -2;
    static constexpr int TIMER = -1;

    OS_Waitable() : myHandle(NOTHING), myDeadline(0, 0) {}
    explicit OS_Waitable(int descriptor) : myHandle(descriptor), myDeadline(0, 0) {}
    explicit OS_Waitable(const OS_Time &deadline) : myHandle(TIMER), myDeadline(deadline) {}
    OS_Waitable(const OS_Waitable &other) = default;
    OS_Waitable &operator=(const OS_Waitable &other) = default;

    int getHandle() const { return myHandle; }
    const OS_Time &getDeadline() const { return myDeadline; }

    // Prints "OS_Waitable - " indented by level, then what is waited for.
    void print(int level = 0) const;

    // Returns when a listed descriptor is readable or the earliest listed
    // deadline has been reached, and at once when the list holds nothing to
    // wait for. A handle of -1 is a timer, whatever made it.
    static void wait(const std::vector<OS_Waitable> &list);
    // Sleeps until the deadline, resuming after signals.
    static void sleepUntil(const OS_Time &deadline);

private:
    int myHandle;
    OS_Time myDeadline;
};

#endif
