#ifndef OS_Thread_h
#define OS_Thread_h

#include <pthread.h>

// A thread of the process, named by its POSIX handle. Constructing with a
// routine starts a new thread at once; the default constructor names the
// calling thread. Destroying the object neither joins nor detaches the
// thread: only join() waits for it.
class OS_Thread
{
public:
    typedef void (*Routine)(void *argument);

    // Starts routine(argument) on a new thread with default attributes.
    OS_Thread(Routine routine, void *argument);
    // The calling thread.
    OS_Thread();
    OS_Thread(const OS_Thread &other) = default;
    OS_Thread &operator=(const OS_Thread &other) = default;
    virtual ~OS_Thread();

    // False when the thread could not be created; such an object names no
    // thread, is current nowhere and join() returns at once.
    bool isValid() const { return myValid; }

    // Waits for the thread to end; its exit value is ignored. A second join
    // through the same object returns at once.
    void join();
    bool isCurrent() const;

    // Stores the calling thread's handle into out and returns it.
    static pthread_t getCurrentId(pthread_t &out);

    bool operator==(const OS_Thread &other) const;
    bool operator!=(const OS_Thread &other) const { return !(*this == other); }

private:
    pthread_t myHandle;
    bool myValid;
    bool myJoined = false;
};

#endif
