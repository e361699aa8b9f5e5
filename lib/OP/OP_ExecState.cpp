#include "OP_Exec.h"

#include "MSG_Handlers.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "OP_Action.h"
#include "OP_ActionTarget.h"
#include "OP_BlocType.h"
#include "OP_CookWarnings.h"
#include "OP_Error.h"
#include "OP_ExecPrivate.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <algorithm>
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
    deleteKeptLists();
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
    OP_ExecHandlers::onThenBase<&OP_Exec::onExecBegin>(EXEC_Notify::getTable(),
                                                      EXEC_Notify::EXECBEGIN),
    OP_ExecHandlers::onThenBase<&OP_Exec::onExecuting>(EXEC_Notify::getTable(),
                                                      EXEC_Notify::EXECUTING),
    OP_ExecHandlers::onThenBase<&OP_Exec::onExecCaching>(EXEC_Notify::getTable(),
                                                        EXEC_Notify::EXECCACHING),
    OP_ExecHandlers::onThenBase<&OP_Exec::onExecEnd>(EXEC_Notify::getTable(),
                                                    EXEC_Notify::EXECEND),
};

MSG_Message *
OP_Exec::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return OP_Parameters::handleMessage(msg); });
}

void
OP_Exec::addCookStateListener(const MSG_Address &listener)
{
    myCookStateListeners.push_back(listener);
}

void
OP_Exec::removeCookStateListener(const MSG_Address &listener)
{
    auto found = std::find(myCookStateListeners.begin(), myCookStateListeners.end(), listener);
    if (found != myCookStateListeners.end())
        myCookStateListeners.erase(found);
}

void
OP_Exec::postCookState(int code)
{
    for (const MSG_Address &listener : myCookStateListeners)
        interface().postMessage(new OP_Notify(getAddress(), code), listener);
}

void
OP_Exec::onExecBegin(const EXEC_Notify &)
{
    postCookState(OP_NOTIFY_EXEC_BEGIN);
}

void
OP_Exec::onExecuting(const EXEC_Notify &)
{
    postCookState(OP_NOTIFY_EXEC_EXECUTING);
}

void
OP_Exec::onExecCaching(const EXEC_Notify &)
{
    postCookState(OP_NOTIFY_EXEC_CACHING);
}

void
OP_Exec::onExecEnd(const EXEC_Notify &)
{
    postCookState(OP_NOTIFY_EXEC_END);
}
