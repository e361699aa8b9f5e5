#ifndef UT_DependencyMgr_h
#define UT_DependencyMgr_h

#include "UT_CharString.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>

// Records which objects depend on which others and tells the dependents
// (slaves) when something they depend on (a source) changed. A source is
// known by a key, its object's address, or, while it does not exist yet, by
// a name. Names let a reference survive the absence of its source: a source
// that goes away parks its dependents under its name, and a source that
// takes that name gets them back.
//
// One instance per process, used on the main thread only.
class UT_DependencyMgr
{
public:
    // Something that wants to hear that one of its sources changed. A slave
    // must be removed with removeSlave() before it is destroyed.
    class Slave
    {
    public:
        virtual void dependencyChanged() = 0;

    protected:
        ~Slave() = default;
    };

    // A source's key: its object's address.
    typedef uintptr_t Key;
    // The slaves of one source, in ascending address order.
    typedef std::set<Slave *> SlaveSet;

    static bool start();
    static UT_DependencyMgr *get();
    static void stop();

    UT_DependencyMgr() = default;
    ~UT_DependencyMgr() = default;
    UT_DependencyMgr(const UT_DependencyMgr &) = delete;
    UT_DependencyMgr &operator=(const UT_DependencyMgr &) = delete;

    void addDependency(Slave *slave, Key key);
    void addDependency(Slave *slave, const char *name);
    void removeSlave(Slave *slave);

    // The source known by name now exists as key; its dependents are then
    // notified (even when nobody waited for the name).
    void bindName(Key key, const char *name);
    // The source key goes away or changes its name: its dependents wait
    // under name. Nobody is notified.
    void unbindKey(Key key, const char *name);

    // Calls every slave of key. A key met again while its own notification
    // is running is skipped, so cycles of references end.
    void notify(Key key);

    // Copies key's slaves into out; leaves out alone when key is unknown.
    void getSlaves(Key key, SlaveSet &out) const;

private:
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        { return a.compare(b) < 0; }
    };

    SlaveSet *findOrAdd(SlaveSet *found);
    void addPair(Slave *slave, SlaveSet *set);
    // Drops every index entry that leads to set.
    void forget(SlaveSet *set);

    std::list<SlaveSet> mySets;
    std::map<Key, SlaveSet *> myKeys;
    std::multimap<Slave *, SlaveSet *> mySlaves;
    std::map<UT_CharString, SlaveSet *, NameLess> myNames;
    std::set<Key> myNotifying;
};

#endif
