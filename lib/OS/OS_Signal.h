#ifndef OS_Signal_h
#define OS_Signal_h

#include <vector>

// Lists of callbacks for five kinds of signal, in registration order:
//   0 hang-up (SIGHUP), 1 interrupt (SIGINT), 2 faults (SIGFPE, SIGILL,
//   SIGSEGV), 3 terminate (SIGTERM), 5 quit (SIGQUIT). Kind 4 in addHandler
//   and removeHandler means the first four lists; the quit list is only
//   ever named by itself, so SIGQUIT keeps its default action (a core dump)
//   in every program that does not ask for it.
// A signal whose list is not empty is caught; the others keep their default
// action. SIGPIPE is ignored once any list has been changed.
//
// The signal handler itself only records the kind in a flag and writes one
// byte to a pipe; a second signal of a kind whose flag is still set (the
// main loop has not taken the first) gets its default action at once. The
// main loop waits on that pipe (getWakeDescriptor) and
// calls dispatchPending, which runs the callbacks on the main thread, where
// they may do anything. A program that registers callbacks must call
// dispatchPending for them to run; programs with a main loop have the
// loop's signal generator (MSG_SignalGenerator) do it.
//
// The lists are used from the main thread only.
//
// A fault cannot wait for the main loop: a fault handler marks that a fault
// arrived and aborts the process, so fault callbacks are not called.
class OS_Signal
{
public:
    enum Kind { HANGUP = 0, INTERRUPT = 1, FAULT = 2, TERMINATE = 3, ALL = 4, QUIT = 5 };
    typedef void (*Callback)(int kind);

    // Creates the instance with four empty lists; installs nothing by itself.
    static bool start();
    // Deletes the instance; every caught signal gets its default action back.
    static void stop();
    static OS_Signal *get();

    // Appends (callback, once) to the kind's list, or to the first four for
    // kind 4; other kinds add nothing. Then refresh.
    static void addHandler(int kind, Callback callback, bool once = false);
    // Removes the first entry with the callback from the kind's list, or from
    // each list for kind 4. Then refresh.
    static void removeHandler(int kind, Callback callback);
    // Installs the dispositions that the lists call for.
    static void refresh();

    // Readable when a caught signal arrived; -1 when not started.
    static int getWakeDescriptor();
    // True while a caught hang-up, interrupt, terminate or quit signal waits
    // for dispatchPending: long work on the main thread (a load) polls it
    // and ends early, so that the signal is answered soon. Any thread.
    static bool isPending();
    // Runs the callbacks of every kind whose signal arrived since the last
    // call: each list from its newest entry to its oldest, a once-entry only
    // the first time. Callbacks may add or remove entries. True when any
    // kind was dispatched.
    static bool dispatchPending();

    // With ignored set, a write past the file-size limit (ulimit -f, a
    // quota) fails with EFBIG instead of killing the process with SIGXFSZ,
    // so that the writer tells the failure and removes what it left;
    // otherwise SIGXFSZ gets its default action back. A program started
    // through OS_Process begins with the default action either way.
    static void ignoreFileSizeSignal(bool ignored);

    // The number of entries in a kind's list (0 for a bad kind).
    int getHandlerCount(int kind) const;

    OS_Signal(const OS_Signal &) = delete;
    OS_Signal &operator=(const OS_Signal &) = delete;

private:
    struct Entry
    {
        Callback callback;
        bool once;
        bool called;
    };

    OS_Signal() = default;
    ~OS_Signal();
    void dispatch(int kind);

    // Indexed by kind; index 4 (ALL) stays empty.
    std::vector<Entry> myLists[6];
};

#endif
