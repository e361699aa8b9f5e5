/*
 * Fills in a message's targets and hands it to the delivery hook that fits the call. Old targets
 * are dropped first, so a message can be used for another round. The listener list is one vector
 * with the late listeners at its end, and myNumLate marks where they begin; removal and the
 * two-message post depend on that split. Posting to an empty listener list deletes the message,
 * because posting takes it over, while send and query leave it with the caller.
 */
#include "MSG_Interface.h"

#include "MSG_Message.h"

#include <algorithm>

// Null is a constant initialiser, so an interface built during static initialisation finds empty
// hooks and simply skips registration.
MSG_Interface::RegisterHook MSG_Interface::registerHook = nullptr;
MSG_Interface::RegisterHook MSG_Interface::unregisterHook = nullptr;
MSG_Interface::DeliverHook MSG_Interface::postHook = nullptr;
MSG_Interface::DeliverHook MSG_Interface::sendHook = nullptr;
MSG_Interface::QueryHook MSG_Interface::queryHook = nullptr;

MSG_Interface::MSG_Interface()
{
    if (registerHook)
        registerHook(this);
}

// The derived part is already destroyed here, so the hook cannot reach a derived getName or
// handleMessage through this pointer.
MSG_Interface::~MSG_Interface()
{
    if (unregisterHook)
        unregisterHook(this);
}

bool
MSG_Interface::getName(UT_CharString &) const
{
    return false;
}

bool
MSG_Interface::findChild(const MSG_WordList &, MSG_Address &)
{
    return false;
}

void
MSG_Interface::removeListener(const MSG_Address &listener)
{
    auto it = std::find(myListeners.begin(), myListeners.end(), listener);
    if (it == myListeners.end())
        return;
    // Must come before the erase, which invalidates the iterator. With five listeners, two of them
    // late, index 3 gives 5 - 3 = 2 <= 2 and is late; index 2 gives 3 and is not.
    if (myListeners.end() - it <= long(myNumLate))
        --myNumLate;
    myListeners.erase(it);
}

bool
MSG_Interface::hasListener(const MSG_Address &listener) const
{
    return std::find(myListeners.begin(), myListeners.end(), listener) != myListeners.end();
}

void
MSG_Interface::getListeners(std::vector<MSG_Address> &out) const
{
    out.insert(out.end(), myListeners.begin(), myListeners.end());
}

void
MSG_Interface::sendMessage(MSG_Message *msg, const MSG_Address &to)
{
    if (!sendHook || !msg)
        return;
    msg->clearTargets();
    msg->addTarget(to);
    sendHook(msg);
}

void
MSG_Interface::sendToListeners(MSG_Message *msg)
{
    if (!sendHook || !msg || myListeners.empty())
        return;
    msg->clearTargets();
    msg->addTargets(myListeners);
    sendHook(msg);
}

void
MSG_Interface::sendToListenersExcept(MSG_Message *msg, const MSG_Address &excluded)
{
    if (!sendHook || !msg || myListeners.empty())
        return;
    msg->clearTargets();
    msg->addTargetsExcept(myListeners, excluded);
    sendHook(msg);
}

void
MSG_Interface::postMessage(MSG_Message *msg, const MSG_Address &to)
{
    if (!postHook || !msg)
        return;
    msg->clearTargets();
    msg->addTarget(to);
    postHook(msg);
}

void
MSG_Interface::postToListeners(MSG_Message *msg)
{
    if (!postHook || !msg)
        return;
    if (myListeners.empty())
    {
        delete msg;
        return;
    }
    msg->clearTargets();
    msg->addTargets(myListeners);
    postHook(msg);
}

void
MSG_Interface::postToListeners(MSG_Message *msg, MSG_Message *late)
{
    // With late listeners but no late copy, msg goes to the whole list, late ones included.
    if (myNumLate == 0 || !late)
    {
        delete late;
        postToListeners(msg);
        return;
    }
    if (!postHook || !msg)
    {
        delete late;
        return;
    }
    const auto firstLate = myListeners.end() - long(myNumLate);
    msg->clearTargets();
    for (auto it = myListeners.begin(); it != firstLate; ++it)
        msg->addTarget(*it);
    // True when all listeners are late: msg has nobody to go to and is freed here instead of
    // queued.
    if (msg->getNumTargets() == 0)
        delete msg;
    else
        postHook(msg);
    late->clearTargets();
    for (auto it = firstLate; it != myListeners.end(); ++it)
        late->addTarget(*it);
    late->setYields(true);
    postHook(late);
}

void
MSG_Interface::postToListenersExcept(MSG_Message *msg, const MSG_Address &excluded)
{
    if (!postHook || !msg)
        return;
    if (myListeners.empty())
    {
        delete msg;
        return;
    }
    msg->clearTargets();
    msg->addTargetsExcept(myListeners, excluded);
    postHook(msg);
}

MSG_Message *
MSG_Interface::queryMessage(MSG_Message *msg, const MSG_Address &to)
{
    if (!queryHook || !msg)
        return nullptr;
    msg->clearTargets();
    msg->addTarget(to);
    return queryHook(msg);
}
