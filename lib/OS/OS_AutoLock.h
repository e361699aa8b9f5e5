#ifndef OS_AutoLock_h
#define OS_AutoLock_h

#include "OS_Mutex.h"

// Holds an OS_Mutex for the life of a scope: locks it on construction and
// unlocks it on destruction, so every way out of the scope (return, break,
// an exception) releases it.
class OS_AutoLock
{
public:
    explicit OS_AutoLock(OS_Mutex &mutex) : myMutex(mutex) { myMutex.lock(); }
    ~OS_AutoLock() { myMutex.unlock(); }

    OS_AutoLock(const OS_AutoLock &) = delete;
    OS_AutoLock &operator=(const OS_AutoLock &) = delete;

private:
    OS_Mutex &myMutex;
};

#endif
