#include "OS_Barrier.h"

OS_Barrier::OS_Barrier(int parties)
    : myParties(parties), myRemaining(parties)
{
    pthread_mutex_init(&myMutex, nullptr);
    pthread_cond_init(&myCondition, nullptr);
}

OS_Barrier::~OS_Barrier()
{
    pthread_cond_destroy(&myCondition);
    pthread_mutex_destroy(&myMutex);
}

void OS_Barrier::wait()
{
    pthread_mutex_lock(&myMutex);
    if (--myRemaining <= 0)
    {
        myRemaining = myParties;
        myGeneration = !myGeneration;
        pthread_cond_broadcast(&myCondition);
    }
    else
    {
        bool generation = myGeneration;
        while (generation == myGeneration)
            pthread_cond_wait(&myCondition, &myMutex);
    }
    pthread_mutex_unlock(&myMutex);
}
