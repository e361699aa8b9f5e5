#include "EXEC_Executioner.h"

#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_Request.h"
#include "IM_Op.h"
#include "MSG_Handlers.h"
#include "MSG_LockedQueue.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "OS_Barrier.h"
#include "OS_Thread.h"
#include "OS_Waitable.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<EXEC_Executioner *> theExecutioner(nullptr);
OS_Mutex theAbortLock;
std::atomic<bool> theUserAbort(false);
OS_Barrier theStartBarrier(2);

const char *const theName = "executioner";

// The Common format "%s".
const int COMMON_TEXT = 5;

void
post(MSG_Message *msg)
{
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (!queue || !queue->postMessage(msg))
        delete msg;
}

} // namespace

EXEC_Executioner::EXEC_Executioner()
    : myThread(nullptr),
      myNextNumber(1),
      myInterface(this)
{
    MSG_Name::addName(theName, myInterface.getAddress());
}

EXEC_Executioner::~EXEC_Executioner()
{
    myQueueEvent.lock();
    for (EXEC_Request *request : myQueue)
        delete request;
    myQueue.clear();
    if (myThread)
    {
        myQueue.push_front(nullptr);
        myQueueEvent.set();
        myThread->join();
        delete myThread;
        myThread = nullptr;
        // The thread took the stop request; nothing else can be queued.
    }
    else
        myQueueEvent.reset();
    MSG_Name::removeName(theName);
}

bool
EXEC_Executioner::start()
{
    if (theExecutioner.load())
        return true;
    EXEC_Executioner *exec = new EXEC_Executioner;
    exec->myThread = new OS_Thread(&EXEC_Executioner::threadBody, exec);
    if (!exec->myThread->isValid())
    {
        delete exec->myThread;
        exec->myThread = nullptr;
        delete exec;
        return false;
    }
    theStartBarrier.wait();
    theExecutioner.store(exec);
    return EXEC_Notify::start();
}

void
EXEC_Executioner::stop()
{
    delete theExecutioner.exchange(nullptr);
}

EXEC_Executioner *
EXEC_Executioner::get()
{
    return theExecutioner.load();
}

void
EXEC_Executioner::insert(EXEC_Request *request)
{
    auto it = myQueue.begin();
    while (it != myQueue.end() && !EXEC_Request::goesBefore(request, *it))
        ++it;
    myQueue.insert(it, request);
}

int
EXEC_Executioner::submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
                         int sliceLimit)
{
    EXEC_Request *request = nullptr;
    int number = 0;
    if (list)
    {
        number = myNextNumber++;
        request = new EXEC_Request(number, requester, list, sliceLimit, priority);
    }
    myQueueEvent.lock();
    insert(request);
    myQueueEvent.set();
    return number;
}

void
EXEC_Executioner::abortAll()
{
    theAbortLock.lock();
    myQueueEvent.lock();
    for (EXEC_Request *request : myQueue)
        delete request;
    myQueue.clear();
    myQueueEvent.reset();
    EXEC_ProcessList::setStop();
    IM_Op::setAbort();
    theUserAbort.store(true);
    theAbortLock.unlock();
}

bool
EXEC_Executioner::isAborted()
{
    theAbortLock.lock();
    bool aborted = theUserAbort.load();
    theAbortLock.unlock();
    return aborted;
}

void
EXEC_Executioner::clearAbort()
{
    theAbortLock.lock();
    EXEC_ProcessList::clearStop();
    IM_Op::clearAbort();
    theUserAbort.store(false);
    theAbortLock.unlock();
}

void
EXEC_Executioner::addListener(const MSG_Address &address)
{
    myInterfaceLock.lock();
    myInterface.addListener(address);
    myInterfaceLock.unlock();
}

void
EXEC_Executioner::removeListener(const MSG_Address &address)
{
    myInterfaceLock.lock();
    myInterface.removeListener(address);
    myInterfaceLock.unlock();
}

void
EXEC_Executioner::notify(MSG_Message *msg)
{
    std::vector<MSG_Address> listeners;
    myInterfaceLock.lock();
    myInterface.getListeners(listeners);
    myInterfaceLock.unlock();
    msg->addTargets(listeners);
    post(msg);
}

const MSG_Handlers<EXEC_Executioner> EXEC_Executioner::theHandlers = {};

MSG_Message *
EXEC_Executioner::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

bool
EXEC_Executioner::getName(UT_CharString &out) const
{
    out = theName;
    return true;
}

bool
EXEC_Executioner::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (!path.empty())
        return false;
    out = myInterface.getAddress();
    return true;
}

EXEC_Request *
EXEC_Executioner::takeNext()
{
    for (;;)
    {
        std::vector<OS_Waitable> waitables{myQueueEvent.getWaitable()};
        OS_Waitable::wait(waitables);
        myQueueEvent.lock();
        if (myQueue.empty())
        {
            myQueueEvent.reset();
            continue;
        }
        EXEC_Request *request = myQueue.front();
        myQueue.pop_front();
        if (request && !myQueue.empty())
            myQueueEvent.set();
        else
            myQueueEvent.reset();
        return request;
    }
}

void
EXEC_Executioner::threadBody(void *self)
{
    auto *exec = static_cast<EXEC_Executioner *>(self);
    theStartBarrier.wait();
    while (EXEC_Request *request = exec->takeNext())
    {
        clearAbort();
        exec->notify(new EXEC_Notify(EXEC_Notify::EXECBEGIN));
        exec->process(request);
        exec->notify(new EXEC_Notify(EXEC_Notify::EXECEND));
        delete request;
    }
}

void
EXEC_Executioner::process(EXEC_Request *request)
{
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);

    EXEC_ProcessList *list = request->getList();
    list->prepare();
    bool planned = false;
    if (request->getSliceLimit() <= 1)
    {
        uint64_t bytes = 0;
        planned = list->plan(bytes);
    }
    else
        planned = list->planWithinMemory(request->getSliceLimit());

    bool ok = false;
    if (!planned || isAborted())
    {
        if (!isAborted() && mgr)
            mgr->addCommonAbort(COMMON_TEXT, "Couldn't build image processing list");
    }
    else
        ok = !list->execute() && !isAborted();

    if (mgr)
        mgr->popErrorList();

    EXEC_Notify *outcome;
    if (ok)
        outcome = new EXEC_Notify(EXEC_Notify::ALLDONE);
    else if (isAborted())
        outcome = new EXEC_Notify(EXEC_Notify::USERABORT);
    else
    {
        EXEC_ErrorNotify *error = new EXEC_ErrorNotify(EXEC_Notify::ERROR);
        UT_CharString text;
        errors.getMessages(text);
        error->setText(text.buffer() ? text.buffer() : "");
        outcome = error;
    }
    outcome->setRequestNumber(unsigned(request->getNumber()));
    outcome->addTarget(request->getRequester());
    post(outcome);
}
