#include "UT_DependencyMgr.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

typedef UT_DependencyMgr::Key Key;

Key keyOf(const void *p) { return reinterpret_cast<Key>(p); }

// A parameter-like slave: when told that a source changed it reports its
// own change, so that changes ripple through chains of references.
struct Parm : UT_DependencyMgr::Slave
{
    explicit Parm(UT_DependencyMgr &m) : mgr(m) {}
    void dependencyChanged() override
    {
        ++calls;
        if (hook)
            hook(this);
        mgr.notify(keyOf(this));
    }
    UT_DependencyMgr &mgr;
    int calls = 0;
    void (*hook)(Parm *) = nullptr;
};

struct DependencyMgr : ::testing::Test
{
    UT_DependencyMgr mgr;
};

TEST_F(DependencyMgr, SingletonLifecycle)
{
    EXPECT_EQ(UT_DependencyMgr::get(), nullptr);
    ASSERT_TRUE(UT_DependencyMgr::start());
    UT_DependencyMgr *m = UT_DependencyMgr::get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(UT_DependencyMgr::start());
    EXPECT_EQ(UT_DependencyMgr::get(), m);
    UT_DependencyMgr::stop();
    EXPECT_EQ(UT_DependencyMgr::get(), nullptr);
}

TEST_F(DependencyMgr, AddTwiceKeepsOneEntryAndNotifiesInAddressOrder)
{
    struct Rec : UT_DependencyMgr::Slave
    {
        std::vector<Rec *> *log = nullptr;
        void dependencyChanged() override { log->push_back(this); }
    } r[3];
    std::vector<Rec *> seen;
    for (Rec &x : r)
        x.log = &seen;
    int source;
    mgr.addDependency(&r[2], keyOf(&source));
    mgr.addDependency(&r[0], keyOf(&source));
    mgr.addDependency(&r[1], keyOf(&source));
    mgr.addDependency(&r[0], keyOf(&source));
    UT_DependencyMgr::SlaveSet out;
    mgr.getSlaves(keyOf(&source), out);
    EXPECT_EQ(out.size(), 3u);
    mgr.notify(keyOf(&source));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0] < seen[1] && seen[1] < seen[2]);

    // A key nobody depends on leaves the output alone and calls nobody.
    int other;
    mgr.getSlaves(keyOf(&other), out);
    EXPECT_EQ(out.size(), 3u);
    mgr.notify(keyOf(&other));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DependencyMgr, CyclesEnd)
{
    // Two parameters that refer to each other.
    Parm a(mgr), b(mgr);
    mgr.addDependency(&a, keyOf(&b));
    mgr.addDependency(&b, keyOf(&a));
    mgr.notify(keyOf(&a));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);

    // Three that all refer to each other: the ripple ends, bounded.
    Parm p[3] = {Parm(mgr), Parm(mgr), Parm(mgr)};
    for (Parm &x : p)
        for (Parm &y : p)
            if (&x != &y)
                mgr.addDependency(&x, keyOf(&y));
    mgr.notify(keyOf(&p[0]));
    for (Parm &x : p)
    {
        EXPECT_GE(x.calls, 1);
        EXPECT_LE(x.calls, 4);
    }
    // A later notification runs again: the in-progress set was emptied.
    int before = p[1].calls;
    mgr.notify(keyOf(&p[0]));
    EXPECT_GT(p[1].calls, before);
    for (Parm &x : p)
        mgr.removeSlave(&x);
    mgr.removeSlave(&a);
    mgr.removeSlave(&b);
}

TEST_F(DependencyMgr, ChainRipples)
{
    // c refers to b, b refers to a: a change of a reaches c.
    Parm b(mgr), c(mgr);
    int a;
    mgr.addDependency(&b, keyOf(&a));
    mgr.addDependency(&c, keyOf(&b));
    mgr.notify(keyOf(&a));
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(DependencyMgr, UnbindAndRebindByName)
{
    Parm p(mgr), q(mgr);
    int oldSource, newSource;
    mgr.addDependency(&p, keyOf(&oldSource));
    mgr.addDependency(&q, keyOf(&oldSource));

    mgr.unbindKey(keyOf(&oldSource), "/obj/node:gain");
    EXPECT_EQ(p.calls, 0);          // unbinding calls nobody
    mgr.notify(keyOf(&oldSource));
    EXPECT_EQ(p.calls, 0);

    mgr.bindName(keyOf(&newSource), "/obj/node:gain");
    EXPECT_EQ(p.calls, 1);          // called at once on binding
    EXPECT_EQ(q.calls, 1);
    mgr.notify(keyOf(&newSource));
    EXPECT_EQ(p.calls, 2);

    // The name was consumed: binding it again elsewhere reaches nobody.
    int third;
    mgr.bindName(keyOf(&third), "/obj/node:gain");
    EXPECT_EQ(p.calls, 2);

    // Unbinding an unknown key does nothing.
    mgr.unbindKey(keyOf(&third), "/obj/other");
    mgr.bindName(keyOf(&oldSource), "/obj/other");
    EXPECT_EQ(p.calls, 2);
    mgr.removeSlave(&p);
    mgr.removeSlave(&q);
}

TEST_F(DependencyMgr, DependencyOnNameNotYetExisting)
{
    Parm p(mgr);
    mgr.addDependency(&p, "/Globals/speed");
    int global;
    mgr.bindName(keyOf(&global), "/Globals/speed");
    EXPECT_EQ(p.calls, 1);
    mgr.notify(keyOf(&global));
    EXPECT_EQ(p.calls, 2);
    mgr.removeSlave(&p);
}

TEST_F(DependencyMgr, RemovingLastSlaveForgetsSource)
{
    Parm p(mgr), q(mgr);
    mgr.addDependency(&p, "/never/there");
    mgr.removeSlave(&p);
    // The name is forgotten with its only slave: a source taking the name
    // later finds nobody, and the new slave starts a fresh set.
    int src;
    mgr.bindName(keyOf(&src), "/never/there");
    EXPECT_EQ(p.calls, 0);

    int key;
    mgr.addDependency(&p, keyOf(&key));
    mgr.addDependency(&q, keyOf(&key));
    mgr.addDependency(&p, "/a/name");
    mgr.removeSlave(&p);
    UT_DependencyMgr::SlaveSet out;
    mgr.getSlaves(keyOf(&key), out);
    EXPECT_EQ(out, UT_DependencyMgr::SlaveSet{&q});
    mgr.removeSlave(&q);
    out.clear();
    mgr.getSlaves(keyOf(&key), out);
    EXPECT_TRUE(out.empty());
    mgr.notify(keyOf(&key));
    EXPECT_EQ(q.calls, 0);

    // Removing again, or an unknown slave, is harmless; re-adding works.
    mgr.removeSlave(&p);
    mgr.addDependency(&q, keyOf(&key));
    mgr.notify(keyOf(&key));
    EXPECT_EQ(q.calls, 1);
    mgr.removeSlave(&q);
}

TEST_F(DependencyMgr, HandlerMayRemoveSlavesDuringWalk)
{
    // A handler that drops a later slave of the same source (as a deleted
    // parameter does) must not have the dropped slave called afterwards.
    static UT_DependencyMgr *theMgr;
    static Parm *victim;
    theMgr = &mgr;
    Parm s[2] = {Parm(mgr), Parm(mgr)};
    Parm *first = &s[0] < &s[1] ? &s[0] : &s[1];
    victim = first == &s[0] ? &s[1] : &s[0];
    first->hook = [](Parm *) { theMgr->removeSlave(victim); };
    int src;
    mgr.addDependency(&s[0], keyOf(&src));
    mgr.addDependency(&s[1], keyOf(&src));
    mgr.notify(keyOf(&src));
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(victim->calls, 0);
    mgr.removeSlave(first);
}

} // namespace
