#ifndef OS_Mutex_h
#define OS_Mutex_h

#include <pthread.h>

// A plain POSIX mutex with default attributes. It is not recursive: a thread
// that locks it twice blocks forever.
class OS_Mutex
{
public:
    OS_Mutex();
    virtual ~OS_Mutex();

    OS_Mutex(const OS_Mutex &) = delete;
    OS_Mutex &operator=(const OS_Mutex &) = delete;

    void lock() { pthread_mutex_lock(&myMutex); }
    void unlock() { pthread_mutex_unlock(&myMutex); }

private:
    pthread_mutex_t myMutex;
};

#endif
