/*
 * Ties a POSIX mutex to its object's lifetime; it must be unlocked when destroyed.
 */
#include "OS_Mutex.h"

OS_Mutex::OS_Mutex()
{
    pthread_mutex_init(&myMutex, nullptr);
}

OS_Mutex::~OS_Mutex()
{
    pthread_mutex_destroy(&myMutex);
}
