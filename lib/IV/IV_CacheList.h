#ifndef IV_CacheList_h
#define IV_CacheList_h

#include "IM_CacheList.h"
#include "MSG_Address.h"

#include <mutex>
#include <vector>

// The images a viewer's generator keeps in the image cache. Whenever the
// cache adds, removes or evicts one of them, the list's listeners hear an
// "iv_notify" of type 34 (the cached images changed) from the generator,
// through the locked queue: the cache tells the list on whatever thread
// changed it, the listeners get it on the main thread.
//
// The listener addresses are guarded by the list's own mutex: the main
// thread adds and removes them while the cache's thread copies them into
// the message it posts.
class IV_CacheList : public IM_CacheList
{
public:
    IV_CacheList(const MSG_Address &owner, const char *name);
    ~IV_CacheList() override;

    // Any thread, under the cache lock.
    void changed() override;

    // Appends the address; removal takes its first occurrence.
    void addListener(const MSG_Address &address);
    void removeListener(const MSG_Address &address);
    int getNumListeners() const;
    const MSG_Address &getOwner() const { return myOwner; }

private:
    MSG_Address myOwner;
    mutable std::mutex myListenersLock;
    std::vector<MSG_Address> myListeners;
};

#endif
