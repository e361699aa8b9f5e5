#include "OS_Signal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

static_assert(ATOMIC_INT_LOCK_FREE == 2, "signal flags must be lock-free");

OS_Signal *theSignal = nullptr;

// What the handler touches: one flag per kind, the fault mark and the write
// end of the wake-up pipe.
std::atomic<std::sig_atomic_t> thePending[6];
std::atomic<std::sig_atomic_t> theFaultBegun{0};
std::atomic<int> theWakeWrite{-1};
int theWakeRead = -1;

int
kindOf(int sig)
{
    switch (sig)
    {
    case SIGHUP: return OS_Signal::HANGUP;
    case SIGINT: return OS_Signal::INTERRUPT;
    case SIGTERM: return OS_Signal::TERMINATE;
    case SIGQUIT: return OS_Signal::QUIT;
    default: return OS_Signal::FAULT;
    }
}

extern "C" void
osSignalHandler(int sig)
{
    int kind = kindOf(sig);
    if (kind == OS_Signal::FAULT)
    {
        theFaultBegun.store(1);
        abort();
    }
    int saved = errno;
    // A second signal of a kind whose first the main loop has not taken yet
    // (the program is busy, a load runs): it ends the program at once, with
    // the signal's own default action, as it does once the first was taken.
    if (thePending[kind].exchange(1) != 0)
    {
        struct sigaction sa = {};
        sigemptyset(&sa.sa_mask);
        sa.sa_handler = SIG_DFL;
        sigaction(sig, &sa, nullptr);
        raise(sig);
    }
    int fd = theWakeWrite.load();
    if (fd >= 0)
    {
        char byte = char(kind);
        // A full pipe already wakes the loop; the flag is what counts.
        ssize_t r = write(fd, &byte, 1);
        (void)r;
    }
    errno = saved;
}

void
setDisposition(int sig, bool caught)
{
    struct sigaction sa = {};
    sigemptyset(&sa.sa_mask);
    if (caught)
    {
        sa.sa_handler = osSignalHandler;
        sa.sa_flags = SA_RESTART;
    }
    else
        sa.sa_handler = SIG_DFL;
    sigaction(sig, &sa, nullptr);
}

// By kind; ALL has no signal of its own.
const int theKindSignals[6][3] = {
    {SIGHUP, 0, 0},
    {SIGINT, 0, 0},
    {SIGFPE, SIGILL, SIGSEGV},
    {SIGTERM, 0, 0},
    {0, 0, 0},
    {SIGQUIT, 0, 0},
};

// The kinds that have a list of their own.
const int theKinds[] = {OS_Signal::HANGUP, OS_Signal::INTERRUPT, OS_Signal::FAULT,
                        OS_Signal::TERMINATE, OS_Signal::QUIT};

// Whether the kind named in addHandler or removeHandler takes in the kind
// of a list: the list's own, or ALL for the first four.
bool
names(int given, int kind)
{
    return given == kind || (given == OS_Signal::ALL && kind != OS_Signal::QUIT);
}

} // namespace

bool
OS_Signal::start()
{
    if (theSignal)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    for (auto &p : thePending)
        p.store(0);
    theWakeRead = fds[0];
    theWakeWrite.store(fds[1]);
    theSignal = new OS_Signal;
    return true;
}

void
OS_Signal::stop()
{
    delete theSignal;
    theSignal = nullptr;
}

OS_Signal *
OS_Signal::get()
{
    return theSignal;
}

OS_Signal::~OS_Signal()
{
    for (int sig : {SIGHUP, SIGFPE, SIGILL, SIGSEGV, SIGINT, SIGTERM, SIGQUIT})
        setDisposition(sig, false);
    int fd = theWakeWrite.exchange(-1);
    if (fd >= 0)
        close(fd);
    if (theWakeRead >= 0)
        close(theWakeRead);
    theWakeRead = -1;
}

void
OS_Signal::addHandler(int kind, Callback callback, bool once)
{
    if (!theSignal || kind < 0 || kind > QUIT)
        return;
    for (int k : theKinds)
        if (names(kind, k))
            theSignal->myLists[k].push_back({callback, once, false});
    refresh();
}

void
OS_Signal::removeHandler(int kind, Callback callback)
{
    if (!theSignal || kind < 0 || kind > QUIT)
        return;
    for (int k : theKinds)
    {
        if (!names(kind, k))
            continue;
        std::vector<Entry> &list = theSignal->myLists[k];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->callback == callback)
            {
                list.erase(it);
                break;
            }
    }
    refresh();
}

void
OS_Signal::refresh()
{
    if (!theSignal)
        return;
    signal(SIGPIPE, SIG_IGN);
    for (int k : theKinds)
    {
        bool caught = !theSignal->myLists[k].empty();
        for (int sig : theKindSignals[k])
            if (sig)
                setDisposition(sig, caught);
    }
}

void
OS_Signal::ignoreFileSizeSignal(bool ignored)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigaction(SIGXFSZ, &action, nullptr);
}

bool
OS_Signal::isPending()
{
    for (int kind : {HANGUP, INTERRUPT, TERMINATE, QUIT})
        if (thePending[kind].load() != 0)
            return true;
    return false;
}

int
OS_Signal::getWakeDescriptor()
{
    return theSignal ? theWakeRead : -1;
}

bool
OS_Signal::dispatchPending()
{
    if (!theSignal)
        return false;
    // Empty the pipe before looking at the flags: a signal arriving after
    // this leaves a byte behind and wakes the loop again.
    char buf[64];
    while (read(theWakeRead, buf, sizeof(buf)) > 0)
        ;
    bool any = false;
    for (int kind : {HANGUP, INTERRUPT, TERMINATE, QUIT})
    {
        if (!thePending[kind].exchange(0))
            continue;
        any = true;
        theSignal->dispatch(kind);
        // A callback may have stopped the signal layer.
        if (!theSignal)
            break;
    }
    return any;
}

void
OS_Signal::dispatch(int kind)
{
    std::vector<Entry> &list = myLists[kind];
    // Newest first; callbacks may remove entries, so the position is clamped
    // to the list's length after every call.
    long i = long(list.size()) - 1;
    while (i >= 0)
    {
        Entry &e = list[size_t(i)];
        Callback cb = e.callback;
        bool run = !(e.once && e.called);
        e.called = true;
        if (run && cb)
        {
            cb(kind);
            if (theSignal != this)
                return;
        }
        i = std::min(i - 1, long(list.size()) - 1);
    }
    refresh();
}

int
OS_Signal::getHandlerCount(int kind) const
{
    if (kind < 0 || kind > QUIT || kind == ALL)
        return 0;
    return int(myLists[kind].size());
}
