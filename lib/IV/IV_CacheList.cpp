/*
 * Turns each change report into one message, addressed to the listeners registered at that moment,
 * and posts it to the locked queue. One mutex guards the listener list throughout.
 */
#include "IV_CacheList.h"

#include "IV_Notify.h"
#include "MSG_LockedQueue.h"

#include <algorithm>

IV_CacheList::IV_CacheList(const MSG_Address &owner, const char *name)
    : IM_CacheList(name), myOwner(owner)
{
}

IV_CacheList::~IV_CacheList() = default;

void
IV_CacheList::changed()
{
    IV_Notify *msg = nullptr;
    {
        std::lock_guard<std::mutex> hold(myListenersLock);
        if (myListeners.empty())
            return;
        msg = new IV_Notify(myOwner, IV_Notify::CACHE_CHANGED);
        msg->setValue(-1);
        msg->addTargets(myListeners);
    }
    // The listeners' lock is already released here, so the queue is never entered while holding
    // it. Without a queue the message is deleted here.
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (queue)
        queue->postMessage(msg);
    else
        delete msg;
}

void
IV_CacheList::addListener(const MSG_Address &address)
{
    std::lock_guard<std::mutex> hold(myListenersLock);
    myListeners.push_back(address);
}

void
IV_CacheList::removeListener(const MSG_Address &address)
{
    std::lock_guard<std::mutex> hold(myListenersLock);
    // An address added twice needs two removals; an unknown one changes nothing.
    auto it = std::find(myListeners.begin(), myListeners.end(), address);
    if (it != myListeners.end())
        myListeners.erase(it);
}

int
IV_CacheList::getNumListeners() const
{
    std::lock_guard<std::mutex> hold(myListenersLock);
    return int(myListeners.size());
}
