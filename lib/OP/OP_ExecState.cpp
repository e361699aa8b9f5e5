#include "OP_Exec.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "OP_Action.h"
#include "OP_ActionTarget.h"
#include "OP_BlocType.h"
#include "OP_CookRelays.h"
#include "OP_CookWarnings.h"
#include "OP_Error.h"
#include "OP_ExecPrivate.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <new>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------- state

void
OP_Exec::setDisabled(bool disabled)
{
    if (getNumInputs() == 0)
        disabled = false;
    if (disabled == myDisabled)
        return;
    myDisabled = disabled;
    interface().postToListeners(new OP_NotifyTarget(
        getAddress(), disabled ? OP_NOTIFY_DISABLED : OP_NOTIFY_ENABLED, getAddress()));
    setChanged();
    setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
}

void
OP_Exec::onDisable(const OP_Action &)
{
    if (getNumInputs() == 0 || myDisabled)
        return;
    undoBegin("disable");
    undoAdd(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_ENABLE, getAddress()));
    setDisabled(true);
    undoEnd();
}

void
OP_Exec::onEnable(const OP_Action &)
{
    if (!myDisabled)
        return;
    undoBegin("enable");
    undoAdd(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_DISABLE, getAddress()));
    setDisabled(false);
    undoEnd();
}

void
OP_Exec::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    // Any one range told since the last read will do; the whole range is
    // kept once told.
    if (myReadSinceOutOfDate || !myUnreadRange.isAll())
        myUnreadRange = range;
    myReadSinceOutOfDate = false;
    invalidateCaches();
    dropKeptListsWhenIdle();
    if (IM_Cache *cache = IM_Cache::get())
        cache->removeFrames(myCacheList, range);
    OP_Parameters::setOutOfDate(range, stamp);
}

bool
OP_Exec::isUnreadSinceOutOfDate(const UT_FrameRange &range) const
{
    return !myReadSinceOutOfDate && (myUnreadRange.isAll() || myUnreadRange == range);
}

void
OP_Exec::blocEnded(int type)
{
    bool uncached = false;
    if (type == OP_BlocType::CONTINUOUS)
        for (const auto &entry : myKeptLists)
            uncached = uncached || entry.second->uncached;
    if (uncached)
    {
        // The lists downstream borrowed the steps without cache lists.
        std::unordered_set<const OP_Exec *> seen{this};
        std::vector<OP_Exec *> stack{this};
        while (!stack.empty())
        {
            OP_Exec *node = stack.back();
            stack.pop_back();
            node->deleteKeptLists();
            for (unsigned k = 0; k < node->getNumOutputs(); ++k)
                if (const OP_NodeList *consumers = node->getOutputList(k))
                    for (auto *consumer : *consumers)
                    {
                        auto *exec = dynamic_cast<OP_Exec *>(consumer);
                        if (exec && seen.insert(exec).second)
                            stack.push_back(exec);
                    }
        }
    }
    OP_Parameters::blocEnded(type);
}

using OP_ExecHandlers = MSG_Handlers<OP_Exec>;

const OP_ExecHandlers OP_Exec::theHandlers = {
    OP_ExecHandlers::on<&OP_Exec::onDisable>(OP_Action::getTable(), OP_ACTION_DISABLE),
    OP_ExecHandlers::on<&OP_Exec::onEnable>(OP_Action::getTable(), OP_ACTION_ENABLE),
    // A step's progress ends here: the layers below have no use for it,
    // and a chain's cook tells it to every node several times.
    OP_ExecHandlers::on<&OP_Exec::onExecBegin>(EXEC_Notify::getTable(), EXEC_Notify::EXECBEGIN),
    OP_ExecHandlers::on<&OP_Exec::onExecuting>(EXEC_Notify::getTable(), EXEC_Notify::EXECUTING),
    OP_ExecHandlers::on<&OP_Exec::onExecCaching>(EXEC_Notify::getTable(),
                                                 EXEC_Notify::EXECCACHING),
    OP_ExecHandlers::on<&OP_Exec::onExecEnd>(EXEC_Notify::getTable(), EXEC_Notify::EXECEND),
};

MSG_Message *
OP_Exec::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return OP_Parameters::handleMessage(msg); });
}

void
OP_Exec::removeCookStateListener(const MSG_Address &listener)
{
    auto found = std::find(myCookStateListeners.begin(), myCookStateListeners.end(), listener);
    if (found != myCookStateListeners.end())
        myCookStateListeners.erase(found);
}

namespace
{

// The codes that take a listener from one state to the other, in the
// same way as the single notices would.
int
cookStateSteps(const OP_CookState &from, const OP_CookState &to, int (&codes)[4], int &extra)
{
    int n = 0;
    extra = to.open - from.open;
    if (extra != 0)
        codes[n++] = extra > 0 ? OP_NOTIFY_EXEC_BEGIN : OP_NOTIFY_EXEC_END;
    // A begin or an end leaves no phase.
    const int phase = extra != 0 ? 0 : from.phase;
    if (phase != to.phase)
    {
        if (to.phase != 0)
            codes[n++] = to.phase;
        else
        {
            codes[n++] = OP_NOTIFY_EXEC_BEGIN;
            codes[n++] = OP_NOTIFY_EXEC_END;
        }
    }
    return n;
}

// Delivers the steps to the listener, straight to it.
void
tellCookState(const MSG_Router &router, const MSG_Address &node, const MSG_Address &listener,
              const int *codes, int n, int extra)
{
    for (int k = 0; k < n; ++k)
    {
        // An open count that moves by more than one repeats its code.
        const int times = k == 0 && extra != 0 ? std::abs(extra) : 1;
        OP_Notify note(node, codes[k]);
        for (int t = 0; t < times; ++t)
        {
            MSG_Message *reply = router.deliver(&note, listener);
            if (reply && reply != &note)
                delete reply;
        }
    }
}

// At the end of a turn: tells the listeners of each node changed in it,
// delivering straight to them, with notices on the stack.
void
relayCookStates()
{
    MSG_Queue *queue = MSG_Queue::get();
    if (!queue)
        return;
    MSG_Router *router = queue->getRouter();
    OP_CookRelays &all = OP_CookRelays::of(*queue);
    auto &relays = all.relays;
    std::vector<uint32_t> changed;
    changed.swap(all.changed);
    for (uint32_t key : changed)
    {
        OP_CookRelay *relay = relays.find(key);
        if (!relay)
            continue;
        relay->queued = false;
        int codes[4], extra = 0;
        const int n = cookStateSteps(relay->told, relay->now, codes, extra);
        relay->told = relay->now;
        const std::vector<MSG_Address> *listenersOf = relay->listeners;
        // A node deleted since its change has nobody left to tell: it left
        // its relay idle as it went.
        if (n == 0 || !listenersOf)
            continue;
        const MSG_Address address(key);
        const std::vector<MSG_Address> &listeners = *listenersOf;
        // By index and with a fresh bound: a listener may go while it is
        // told.
        for (size_t i = 0; i < listeners.size();)
        {
            const MSG_Address listener = listeners[i];
            tellCookState(*router, address, listener, codes, n, extra);
            if (i < listeners.size() && listeners[i] == listener)
                ++i;
        }
    }
    // The changes made while telling wait for the next turn; without any,
    // the list keeps its storage for the next turn's changes (a cook of a
    // long chain changes every node of it).
    if (!all.changed.empty())
        queue->callAtTurnEnd(&relayCookStates);
    else
    {
        changed.clear();
        all.changed.swap(changed);
    }
}

} // namespace

void
OP_Exec::addCookStateListener(const MSG_Address &listener)
{
    myCookStateListeners.push_back(listener);
    // A listener that comes while uses are open is told what the others
    // were, at once; what changed since comes at the end of the turn.
    MSG_Queue *queue = MSG_Queue::get();
    if (!queue)
        return;
    OP_CookRelay *relay = OP_CookRelays::of(*queue).relays.find(getAddress().getValue());
    if (!relay)
        return;
    int codes[4], extra = 0;
    const int n = cookStateSteps(OP_CookState(), relay->told, codes, extra);
    tellCookState(*queue->getRouter(), getAddress(), listener, codes, n, extra);
}

void
OP_Exec::postCookState(MSG_Queue &queue, OP_CookRelays &all, int code)
{
    // The state is kept also while nobody listens: a tile out of view
    // reads it when it comes back.
    const uint32_t key = getAddress().getValue();
    OP_CookRelay &relay = all.relays.insert(key);
    relay.listeners = &myCookStateListeners;
    relay.now.apply(code);
    if (relay.queued)
        return;
    relay.queued = true;
    all.changed.push_back(key);
    queue.callAtTurnEnd(&relayCookStates);
}

void
OP_Exec::forgetCookState()
{
    MSG_Queue *queue = MSG_Queue::get();
    const uint32_t key = getAddress().getValue();
    if (!queue || key == 0)
        return;
    OP_CookRelay *relay = OP_CookRelays::of(*queue).relays.find(key);
    if (!relay || relay->listeners != &myCookStateListeners)
        return;
    relay->now = relay->told = OP_CookState();
    relay->listeners = nullptr;
}

OP_Exec *
OP_Exec::getCookStateOwner() const
{
    return getParent();
}

void
OP_Exec::postCookStateUp(int code)
{
    MSG_Queue *queue = MSG_Queue::get();
    if (!queue)
        return;
    OP_CookRelays &all = OP_CookRelays::of(*queue);
    for (OP_Exec *node = this; node; node = node->getCookStateOwner())
        node->postCookState(*queue, all, code);
}

void
OP_Exec::onExecBegin(const EXEC_Notify &)
{
    postCookStateUp(OP_NOTIFY_EXEC_BEGIN);
}

void
OP_Exec::onExecuting(const EXEC_Notify &)
{
    postCookStateUp(OP_NOTIFY_EXEC_EXECUTING);
}

void
OP_Exec::onExecCaching(const EXEC_Notify &)
{
    postCookStateUp(OP_NOTIFY_EXEC_CACHING);
}

void
OP_Exec::onExecEnd(const EXEC_Notify &)
{
    postCookStateUp(OP_NOTIFY_EXEC_END);
}
