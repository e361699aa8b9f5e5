#ifndef EXEC_Executioner_h
#define EXEC_Executioner_h

#include "MSG_Address.h"
#include "MSG_NamedInterface.h"
#include "MSG_WordList.h"
#include "OS_Event.h"
#include "OS_Mutex.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class EXEC_Notify;
class EXEC_ProcessList;
class EXEC_Request;
class MSG_Message;
template <class Owner>
class MSG_Handlers;
class OS_Thread;
class UT_CharString;

// Computes images away from the main thread. Clients submit lists; one
// thread takes them lowest priority value first, then in submission order,
// prepares, plans and runs each, answers the requester with "alldone",
// "error" or "userabort" and tells its listeners when each request begins
// and ends. All messages reach the main thread through the locked queue.
//
// A request submitted as overlapping runs on a thread of its own beside the
// overlapping requests taken before it (a render keeps several frames in
// flight so), and its list is deleted before its outcome is posted; any
// other request waits until they have all ended. The
// listeners hear one "begin" when the first of them starts and one "end"
// when the last ends.
//
// Threads: the main thread submits, aborts and manages listeners; the
// queue event's lock guards the queue, the abort lock the abort flags and
// the interface lock the listeners. No lock is held while a request runs.
class EXEC_Executioner
{
public:
    // Creates the singleton, starts its thread and registers the message
    // type of its notifications.
    static bool start();
    // Lets the thread finish its running request, drops the queued ones and
    // deletes the singleton.
    static void stop();
    static EXEC_Executioner *get();

    // Slice limits of a request: WHOLE_FRAMES runs each frame whole;
    // TILED_FRAMES lets a frame that does not fit in memory be split into at
    // most that many slices.
    enum SliceLimit
    {
        WHOLE_FRAMES = 1,
        TILED_FRAMES = 256
    };

    // Takes the list over and queues it; the request's number. A null list
    // queues the stop request (number 0).
    int submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
               int sliceLimit = WHOLE_FRAMES, bool overlaps = false);
    // Drops every queued request and stops the running one.
    void abortAll();
    // The program stops: abortAll, and from now on no new work is to start
    // (requesters ask isStopping before they submit a frame or report one
    // done). It stays so until the executioner is stopped.
    void stopAll();
    bool isStopping() const { return myStopping.load(); }
    static bool isAborted();
    static void clearAbort();

    void addListener(const MSG_Address &address);
    void removeListener(const MSG_Address &address);
    // Posts the message to the listeners; callable from any thread.
    void notify(MSG_Message *msg);
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // The interface's side: handles nothing, is named "executioner".
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

    virtual ~EXEC_Executioner();

private:
    // No rows: the executioner handles no message (tests/OP/data/handlers.txt).
    static const MSG_Handlers<EXEC_Executioner> theHandlers;

    EXEC_Executioner();
    EXEC_Executioner(const EXEC_Executioner &) = delete;
    EXEC_Executioner &operator=(const EXEC_Executioner &) = delete;

    static void threadBody(void *self);
    EXEC_Request *takeNext();
    // The outcome to post to the requester.
    EXEC_Notify *process(EXEC_Request *request);
    void insert(EXEC_Request *request);
    // Overlapping requests: each runs on a thread of its own, one that has
    // ended its last request or else a new one; joinOverlapping lets every
    // such thread end its request and then ends it.
    struct Overlapping;
    void startOverlapping(EXEC_Request *request);
    void joinOverlapping();
    static void overlappingBody(void *overlapping);
    // Runs one overlapping request, tells its requester and counts it out;
    // sets ended (when given) before the count goes down.
    void runOverlapped(EXEC_Request *request, std::atomic<bool> *ended);
    // Hands an answered request to the main thread, which frees it when
    // idle (freeDisposals); at once without a locked queue.
    static void dispose(EXEC_Request *request);
    static void freeDisposals();
    // Counts a request in and out of those running; the listeners hear
    // "begin" at the first and "end" at the last.
    void beginRunning();
    void endRunning();

    std::deque<EXEC_Request *> myQueue;
    OS_Event myQueueEvent;
    OS_Thread *myThread;
    int myNextNumber;
    std::atomic<bool> myStopping{false};
    MSG_NamedInterface<EXEC_Executioner> myInterface;
    OS_Mutex myInterfaceLock;
    // Executioner thread only.
    std::vector<std::unique_ptr<Overlapping>> myOverlapping;
    OS_Mutex myRunningLock;
    int myRunning = 0;
    // The overlapping requests not yet ended; each end sets the queue
    // event.
    std::atomic<int> myOverlapsRunning{0};
};

#endif
