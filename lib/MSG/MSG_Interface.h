#ifndef MSG_Interface_h
#define MSG_Interface_h

#include "MSG_Address.h"
#include "MSG_Reply.h"
#include "MSG_WordList.h"

#include <cstdint>
#include <memory>
#include <vector>

class MSG_Message;
class UT_CharString;

// What an object receives messages through: its own address and a list of
// listener addresses, and the three ways of delivering a message (send:
// at once, the caller keeps it; post: queued, the main queue owns and deletes
// it; query: at once to one target, returning the reply that the caller then
// owns). None of them touches the message's sender.
//
// The interface does not know the queue or the router: it reaches them through
// five process-wide hooks that MSG_Queue::start fills. While a hook is empty
// the operations that need it do nothing (a posted message stays the
// caller's).
class MSG_Interface
{
public:
    typedef void (*RegisterHook)(MSG_Interface *iface);
    typedef void (*DeliverHook)(MSG_Message *msg);
    typedef MSG_Message *(*QueryHook)(MSG_Message *msg);

    static RegisterHook registerHook;
    static RegisterHook unregisterHook;
    static DeliverHook postHook;
    static DeliverHook sendHook;
    static QueryHook queryHook;

    // Registers through the hook, which gives the interface its address.
    MSG_Interface();
    // Unregisters through the hook.
    virtual ~MSG_Interface();

    MSG_Interface(const MSG_Interface &) = delete;
    MSG_Interface &operator=(const MSG_Interface &) = delete;

    // Handles a delivered message; returns a reply or null.
    virtual MSG_Message *handleMessage(MSG_Message *msg) = 0;
    // The interface's name; false in the base (no name).
    virtual bool getName(UT_CharString &out) const;
    // Resolves the rest of a "/" path below this interface; false in the base.
    virtual bool findChild(const MSG_WordList &path, MSG_Address &out);

    const MSG_Address &getAddress() const { return myAddress; }
    // Set only by the router.
    void setAddress(const MSG_Address &address) { myAddress = address; }

    // Before the late listeners, after the other ones.
    void addListener(const MSG_Address &listener)
    {
        myListeners.insert(myListeners.end() - long(myNumLate), listener);
    }
    // A listener that may hear the notices posted with a late copy (see
    // postToListeners) after everything else: for what only follows them
    // in its looks, such as a tile, so that a change of a long chain has
    // the listeners that act on it (a viewer) hear of it first. The late
    // listeners come after the others, in the order added.
    void addLateListener(const MSG_Address &listener)
    {
        myListeners.push_back(listener);
        ++myNumLate;
    }
    bool hasLateListeners() const { return myNumLate > 0; }
    bool hasOnlyLateListeners() const
    {
        return myNumLate > 0 && myNumLate == myListeners.size();
    }
    // Removes the first equal entry, keeping the order of the others.
    void removeListener(const MSG_Address &listener);
    bool hasListener(const MSG_Address &listener) const;
    // Appends the listeners in order.
    void getListeners(std::vector<MSG_Address> &out) const;
    int getNumListeners() const { return int(myListeners.size()); }
    // Asks for the memory of the listener list, about to be read.
    void prefetchListeners() const
    {
        if (!myListeners.empty())
            __builtin_prefetch(myListeners.data());
    }

    void sendMessage(MSG_Message *msg, const MSG_Address &to);
    void sendToListeners(MSG_Message *msg);
    void sendToListenersExcept(MSG_Message *msg, const MSG_Address &excluded);
    void postMessage(MSG_Message *msg, const MSG_Address &to);
    // With no listener the message is deleted at once.
    void postToListeners(MSG_Message *msg);
    // The message to the listeners that are not late, and the late copy,
    // which yields (MSG_Message::setYields), to the late ones; either is
    // deleted at once when nobody is to hear it.
    void postToListeners(MSG_Message *msg, MSG_Message *late);
    void postToListenersExcept(MSG_Message *msg, const MSG_Address &excluded);
    MSG_Message *queryMessage(MSG_Message *msg, const MSG_Address &to);
    // A query whose class declares its reply (Query::Reply): the reply
    // comes back as that class, null for none or one of another class.
    template <class Query>
    std::unique_ptr<typename Query::Reply> query(Query &msg, const MSG_Address &to)
    {
        return MSG_Reply::as<typename Query::Reply>(queryMessage(&msg, to));
    }

private:
    std::vector<MSG_Address> myListeners;
    MSG_Address myAddress;
    // How many of the listeners, at the end, are late.
    uint32_t myNumLate = 0;
};

#endif
