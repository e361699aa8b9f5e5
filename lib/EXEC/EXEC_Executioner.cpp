#include "EXEC_Executioner.h"

#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_Request.h"
#include "IM_Op.h"
#include "MSG_Handlers.h"
#include "MSG_LockedQueue.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Barrier.h"
#include "OS_Thread.h"
#include "OS_Waitable.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

std::atomic<EXEC_Executioner *> theExecutioner(nullptr);
OS_Mutex theAbortLock;
std::atomic<bool> theUserAbort(false);
OS_Barrier theStartBarrier(2);

const char *const theName = "executioner";

void
post(MSG_Message *msg)
{
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (!queue || !queue->postMessage(msg))
        delete msg;
}

// The requests answered whose lists the main thread frees, and the lock
// that guards them.
std::mutex theDisposalLock;
std::vector<EXEC_Request *> theDisposals;

} // namespace

EXEC_Executioner::EXEC_Executioner()
    : myThread(nullptr),
      myNextNumber(1),
      myInterface(this)
{
    MSG_Name::addName(theName, myInterface.getAddress());
}

void
EXEC_Executioner::dispose(EXEC_Request *request)
{
    // The main thread made the list's steps: freeing them here would take
    // its allocator's lock for every one, against the main thread drawing
    // the answer, and a chain's list holds thousands. The main thread frees
    // them itself once nothing waits.
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (!queue)
    {
        delete request;
        return;
    }
    bool first;
    {
        std::lock_guard<std::mutex> hold(theDisposalLock);
        first = theDisposals.empty();
        theDisposals.push_back(request);
    }
    if (first)
        queue->callWhenIdle(&EXEC_Executioner::freeDisposals);
}

void
EXEC_Executioner::freeDisposals()
{
    // One request per idle turn, so that what arrives meanwhile waits for
    // one at most.
    EXEC_Request *request = nullptr;
    bool more;
    {
        std::lock_guard<std::mutex> hold(theDisposalLock);
        if (!theDisposals.empty())
        {
            request = theDisposals.front();
            theDisposals.erase(theDisposals.begin());
        }
        more = !theDisposals.empty();
    }
    delete request;
    if (more)
        if (MSG_Queue *queue = MSG_Queue::get())
            queue->callWhenIdle(&EXEC_Executioner::freeDisposals);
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
    // What the main thread has not freed yet goes with the executioner.
    std::vector<EXEC_Request *> left;
    {
        std::lock_guard<std::mutex> hold(theDisposalLock);
        left.swap(theDisposals);
    }
    for (EXEC_Request *request : left)
        delete request;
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
                         int sliceLimit, bool overlaps)
{
    EXEC_Request *request = nullptr;
    int number = 0;
    if (list)
    {
        number = myNextNumber++;
        request = new EXEC_Request(number, requester, list, sliceLimit, priority, overlaps);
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
    // A request dropped from the queue is answered as one the abort
    // stopped: its requester (a render whose frames waited behind another
    // client's request) would otherwise wait for it for good.
    std::vector<EXEC_Notify *> answers;
    for (EXEC_Request *request : myQueue)
        if (request)
        {
            auto *answer = new EXEC_Notify(EXEC_Notify::USERABORT);
            answer->setRequestNumber(unsigned(request->getNumber()));
            answer->addTarget(request->getRequester());
            answers.push_back(answer);
            delete request;
        }
    // The stop request stays: the thread still has to end on it.
    const bool stopping = std::find(myQueue.begin(), myQueue.end(), nullptr) != myQueue.end();
    myQueue.clear();
    if (stopping)
    {
        myQueue.push_back(nullptr);
        myQueueEvent.set();
    }
    else
        myQueueEvent.reset();
    EXEC_ProcessList::setStop();
    IM_Op::setAbort();
    theUserAbort.store(true);
    theAbortLock.unlock();
    for (EXEC_Notify *answer : answers)
        post(answer);
}

void
EXEC_Executioner::stopAll()
{
    myStopping.store(true);
    abortAll();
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
        // Anything but an overlapping request stays queued (where an abort
        // can still drop it) until the overlapping ones have ended; the end
        // of each sets the event again.
        if ((!request || !request->overlaps()) &&
            myOverlapsRunning.load(std::memory_order_acquire) > 0)
        {
            myQueueEvent.reset();
            continue;
        }
        myQueue.pop_front();
        if (request && !myQueue.empty())
            myQueueEvent.set();
        else
            myQueueEvent.reset();
        return request;
    }
}

// A thread that runs overlapping requests one after another. Between two
// it sleeps on its condition; the executioner thread hands it the next
// only once it has ended the last, so a render of many small frames does
// not start (and tear down) a thread for each.
struct EXEC_Executioner::Overlapping
{
    EXEC_Executioner *exec = nullptr;
    OS_Thread *thread = nullptr;
    std::mutex lock;
    std::condition_variable handed;
    // Guarded by lock: the request handed on and not yet taken, and
    // whether the thread is to end once it has nothing left.
    EXEC_Request *request = nullptr;
    bool quit = false;
    // Set by the thread when it has ended its request; the executioner
    // thread hands it another only then.
    std::atomic<bool> ended{false};
};

void
EXEC_Executioner::beginRunning()
{
    myRunningLock.lock();
    const bool first = myRunning++ == 0;
    myRunningLock.unlock();
    if (first)
        notify(new EXEC_Notify(EXEC_Notify::EXECBEGIN));
}

void
EXEC_Executioner::endRunning()
{
    myRunningLock.lock();
    const bool last = --myRunning == 0;
    myRunningLock.unlock();
    if (last)
        notify(new EXEC_Notify(EXEC_Notify::EXECEND));
}

void
EXEC_Executioner::runOverlapped(EXEC_Request *request, std::atomic<bool> *ended)
{
    EXEC_Notify *outcome = process(request);
    // The list is gone before the requester hears of it: what it lets go
    // of then is no longer shared with this thread.
    delete request;
    post(outcome);
    endRunning();
    // Free for the next before the executioner thread hears of the end, so
    // that it finds this thread idle.
    if (ended)
        ended->store(true, std::memory_order_release);
    myQueueEvent.lock();
    myOverlapsRunning.fetch_sub(1, std::memory_order_acq_rel);
    myQueueEvent.set();
}

void
EXEC_Executioner::overlappingBody(void *overlapping)
{
    auto *run = static_cast<Overlapping *>(overlapping);
    EXEC_Executioner *exec = run->exec;
    for (;;)
    {
        EXEC_Request *request = nullptr;
        {
            std::unique_lock<std::mutex> hold(run->lock);
            run->handed.wait(hold, [run] { return run->request || run->quit; });
            std::swap(request, run->request);
        }
        if (!request)
            return;
        exec->runOverlapped(request, &run->ended);
    }
}

void
EXEC_Executioner::startOverlapping(EXEC_Request *request)
{
    // An abort given while others run is left standing for this one too:
    // it was meant for everything taken before it.
    if (myOverlapsRunning.load(std::memory_order_acquire) == 0)
        clearAbort();
    beginRunning();
    myOverlapsRunning.fetch_add(1, std::memory_order_acq_rel);
    for (const std::unique_ptr<Overlapping> &idle : myOverlapping)
    {
        if (!idle->ended.load(std::memory_order_acquire))
            continue;
        idle->ended.store(false, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> hold(idle->lock);
            idle->request = request;
        }
        idle->handed.notify_one();
        return;
    }
    auto run = std::make_unique<Overlapping>();
    run->exec = this;
    run->request = request;
    run->thread = new OS_Thread(&EXEC_Executioner::overlappingBody, run.get());
    if (!run->thread->isValid())
    {
        // No thread to spare: it runs here, before anything else is taken.
        delete run->thread;
        run->request = nullptr;
        runOverlapped(request, nullptr);
        return;
    }
    myOverlapping.push_back(std::move(run));
}

void
EXEC_Executioner::joinOverlapping()
{
    for (const std::unique_ptr<Overlapping> &run : myOverlapping)
    {
        {
            std::lock_guard<std::mutex> hold(run->lock);
            run->quit = true;
        }
        run->handed.notify_one();
        // A thread still running its request ends it first.
        run->thread->join();
        delete run->thread;
    }
    myOverlapping.clear();
}

void
EXEC_Executioner::threadBody(void *self)
{
    auto *exec = static_cast<EXEC_Executioner *>(self);
    theStartBarrier.wait();
    while (EXEC_Request *request = exec->takeNext())
    {
        if (request->overlaps())
        {
            exec->startOverlapping(request);
            continue;
        }
        exec->joinOverlapping();
        clearAbort();
        exec->beginRunning();
        post(exec->process(request));
        exec->endRunning();
        dispose(request);
    }
    exec->joinOverlapping();
}

EXEC_Notify *
EXEC_Executioner::process(EXEC_Request *request)
{
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);

    EXEC_ProcessList *list = request->getList();
    list->setTakesTurns(request->overlaps());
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
    // The node of the step that failed, for the message's reader to name.
    MSG_Address origin;
    if (!planned || isAborted())
    {
        if (!isAborted() && mgr)
            mgr->addCommonAbort<UT_COMMON_TEXT>("Couldn't build image processing list");
    }
    else
    {
        const EXEC_ProcessNode *failed = list->execute();
        ok = !failed && !isAborted();
        // A step of no node (a pad or a write the requester added) failed
        // on the image of the nearest node above it.
        for (const EXEC_ProcessNode *step = failed; step && origin.isNull();
             step = step->getInputs().empty() ? nullptr : step->getInput(0))
        {
            const std::vector<MSG_Address> nodes = step->getNotifyAddresses();
            if (!nodes.empty())
                origin = nodes.front();
        }
    }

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
        error->setOrigin(origin);
        outcome = error;
    }
    outcome->setRequestNumber(unsigned(request->getNumber()));
    outcome->addTarget(request->getRequester());
    return outcome;
}
