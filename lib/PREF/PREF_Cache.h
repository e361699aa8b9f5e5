#ifndef PREF_Cache_h
#define PREF_Cache_h

#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"

class PREF_Notify;
template <class Owner>
class MSG_Handlers;

class MSG_Message;
class PREF_Template;

// The base of every module's preference cache. The cache puts the module's
// group declaration into the tree below a parent path (making the missing
// parent groups), listens to the group, and calls prefChanged whenever
// something inside it changed; then it passes the "groupchange" on to its
// own listeners. Destroying the cache takes its group out of the tree.
//
// The subclass calls prefChanged itself once after construction.
class PREF_Cache
{
public:
    PREF_Cache(const PREF_Template &groupTemplate, const char *parentPath);
    virtual ~PREF_Cache();

    PREF_Cache(const PREF_Cache &) = delete;
    PREF_Cache &operator=(const PREF_Cache &) = delete;

    // The subclass reads its values.
    virtual void prefChanged() = 0;

    const char *getGroupPath() const { return myGroupPath.buffer() ? myGroupPath.buffer() : ""; }
    // Listens to the group at another path; no group is made or moved.
    void setGroupPath(const char *path);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }

    // The cache's interface delivers here; never a reply.
    MSG_Message *handleMessage(MSG_Message *msg);

protected:
    // Posts the message, sent from the cache's address, to the cache's
    // listeners; the queue owns it (it is deleted when no queue runs).
    void postToListeners(MSG_Message *msg);

private:
    MSG_OwnedInterface<PREF_Cache> myInterface;
    UT_CharString myGroupPath;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PREF_Cache> theHandlers;
    // Only the notifications about the cached group count.
    void onGroupChange(const PREF_Notify &note);
    void onItemRemoved(const PREF_Notify &note);
};

#endif
