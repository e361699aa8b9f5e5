/*
 * Runs a routine on a POSIX thread: a heap record carries routine and argument across, and the
 * valid flag guards the handle in later calls.
 */
#include "OS_Thread.h"

#include <new>

namespace {

// What the new thread needs to start; it owns and releases the record.
struct ThreadStart
{
    OS_Thread::Routine routine;
    void *argument;
};

void *threadEntry(void *data)
{
    ThreadStart *start = static_cast<ThreadStart *>(data);
    OS_Thread::Routine routine = start->routine;
    void *argument = start->argument;
    // Freed before the routine runs, so the record does not leak if the routine ends the thread
    // itself.
    delete start;
    routine(argument);
    return nullptr;
}

} // namespace

OS_Thread::OS_Thread(Routine routine, void *argument)
    : myHandle(), myValid(false)
{
    ThreadStart *start = new (std::nothrow) ThreadStart{routine, argument};
    if (!start)
        return;
    // After success the record belongs to the new thread, which may already have deleted it.
    if (pthread_create(&myHandle, nullptr, threadEntry, start) == 0)
        myValid = true;
    else
        delete start;
}

OS_Thread::OS_Thread()
    : myHandle(pthread_self()), myValid(true)
{
}

OS_Thread::~OS_Thread() = default;

void OS_Thread::join()
{
    if (!myValid || myJoined)
        return;
    pthread_join(myHandle, nullptr);
    myJoined = true;
}

bool OS_Thread::isCurrent() const
{
    return myValid && pthread_equal(myHandle, pthread_self());
}

pthread_t OS_Thread::getCurrentId(pthread_t &out)
{
    out = pthread_self();
    return out;
}

bool OS_Thread::operator==(const OS_Thread &other) const
{
    // Two objects without a thread are equal; unset handles never reach pthread_equal.
    if (!myValid || !other.myValid)
        return myValid == other.myValid;
    return pthread_equal(myHandle, other.myHandle) != 0;
}
