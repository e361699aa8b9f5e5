/*
 * Checks that OS_Mutex protects a shared count and that OS_Thread knows which thread it stands
 * for. Both tests pass a struct to the thread as a bare pointer, so it must outlive the join.
 */
#include "OS_Mutex.h"
#include "OS_Thread.h"

#include <gtest/gtest.h>

namespace {

struct Counter
{
    OS_Mutex lock;
    // A plain long, changed only while lock is held.
    long value = 0;
    bool sawOwnThread = true;
    OS_Thread *self = nullptr;
};

void addMany(void *data)
{
    Counter *c = static_cast<Counter *>(data);
    for (int i = 0; i < 100000; ++i)
    {
        c->lock.lock();
        ++c->value;
        c->lock.unlock();
    }
}

TEST(Thread, MutexSerialisesIncrements)
{
    Counter c;
    OS_Thread *threads[4];
    for (OS_Thread *&t : threads)
    {
        t = new OS_Thread(addMany, &c);
        ASSERT_TRUE(t->isValid());
    }
    for (OS_Thread *t : threads)
    {
        EXPECT_FALSE(t->isCurrent());
        t->join();
        t->join();  // a second join returns at once
        delete t;
    }
    // Four threads add 100000 each; an increment lost to a race would leave less.
    EXPECT_EQ(c.value, 400000);
}

TEST(Thread, IdentityAndComparison)
{
    OS_Thread me;
    EXPECT_TRUE(me.isCurrent());
    OS_Thread copy(me);
    EXPECT_TRUE(copy == me);

    pthread_t id;
    EXPECT_TRUE(pthread_equal(OS_Thread::getCurrentId(id), pthread_self()));
    EXPECT_TRUE(pthread_equal(id, pthread_self()));

    // A started thread is current inside itself and differs from the caller.
    struct Probe { bool current = false; OS_Thread *object = nullptr; OS_Mutex ready; };
    Probe probe;
    // Taken before the thread starts; otherwise the thread could use probe.object while it is
    // still null.
    probe.ready.lock();
    OS_Thread other([](void *d) {
        Probe *p = static_cast<Probe *>(d);
        p->ready.lock();  // wait until the caller has stored the object
        p->current = p->object->isCurrent();
        p->ready.unlock();
    }, &probe);
    probe.object = &other;
    probe.ready.unlock();
    other.join();
    EXPECT_TRUE(probe.current);
    EXPECT_TRUE(other != me);
}

} // namespace
