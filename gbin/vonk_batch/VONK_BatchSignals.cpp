#include "VONK_BatchSignals.h"

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "MSG_Queue.h"
#include "OS_Printf.h"
#include "OS_Signal.h"

#include <csignal>

namespace
{
VONK_BatchSignals *theSignals = nullptr;
int theSignal = 0;
// Ahead of any job's request (the executioner takes lower numbers first),
// so that frames submitted after the stop never queue before it.
const int thePriority = -1000;
// A quit from the keyboard stops the work as a terminate does, instead of
// leaving a core and a half-written frame.
const int theKinds[] = {OS_Signal::HANGUP, OS_Signal::INTERRUPT, OS_Signal::TERMINATE,
                        OS_Signal::QUIT};

void
quitLoop()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->quit(0);
}

const char *
signalName(int sig)
{
    switch (sig)
    {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    default: return "SIGTERM";
    }
}
} // namespace

VONK_BatchSignals::VONK_BatchSignals() : myInterface(this) {}

VONK_BatchSignals::~VONK_BatchSignals()
{
    myInterface.clearOwner();
}

bool
VONK_BatchSignals::start()
{
    if (theSignals)
        return true;
    if (!OS_Signal::get())
        return false;
    theSignals = new VONK_BatchSignals;
    theSignal = 0;
    for (int kind : theKinds)
        OS_Signal::addHandler(kind, &VONK_BatchSignals::caught);
    // A frame past the file-size limit fails as a write (its file and the
    // reason told, its temporary removed), not as a program killed
    // mid-frame.
    OS_Signal::ignoreFileSizeSignal(true);
    return true;
}

void
VONK_BatchSignals::stop()
{
    if (!theSignals)
        return;
    for (int kind : theKinds)
        OS_Signal::removeHandler(kind, &VONK_BatchSignals::caught);
    OS_Signal::ignoreFileSizeSignal(false);
    delete theSignals;
    theSignals = nullptr;
}

VONK_BatchSignals *
VONK_BatchSignals::get()
{
    return theSignals;
}

int
VONK_BatchSignals::getSignal()
{
    return theSignal;
}

int
VONK_BatchSignals::exitStatus(int result)
{
    return theSignal ? 128 + theSignal : result;
}

void
VONK_BatchSignals::caught(int kind)
{
    const int sig = kind == OS_Signal::HANGUP      ? SIGHUP
                    : kind == OS_Signal::INTERRUPT ? SIGINT
                    : kind == OS_Signal::QUIT      ? SIGQUIT
                                                   : SIGTERM;
    if (theSignal || !theSignals)
    {
        // Asked twice: no more waiting for the work in flight.
        quitLoop();
        return;
    }
    theSignal = sig;
    OSprintf("\nStopped by %s\n", signalName(sig));
    theSignals->stopWork();
}

void
VONK_BatchSignals::stopWork()
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
    {
        quitLoop();
        return;
    }
    // Nothing new starts from now on: the render and retime check this
    // before each step, whether it was asked for before or after the stop.
    exec->stopAll();
    myRequest = exec->submit(new EXEC_ProcessList, myInterface.getAddress(), thePriority, 1);
    if (myRequest == 0)
        quitLoop();
}

const MSG_Handlers<VONK_BatchSignals> VONK_BatchSignals::theHandlers = {
    MSG_Handlers<VONK_BatchSignals>::on<&VONK_BatchSignals::onOutcome>(EXEC_Notify::getTable(),
                                                                       EXEC_Notify::ALLDONE),
    MSG_Handlers<VONK_BatchSignals>::on<&VONK_BatchSignals::onOutcome>(EXEC_Notify::getTable(),
                                                                       EXEC_Notify::ERROR),
};

MSG_Message *
VONK_BatchSignals::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
VONK_BatchSignals::onOutcome(const EXEC_Notify &outcome)
{
    if (myRequest == 0 || outcome.getRequestNumber() != unsigned(myRequest))
        return;
    myRequest = 0;
    // What a job submitted meanwhile is dropped or aborted too; the stop
    // waits for it.
    if (EXEC_Executioner *exec = EXEC_Executioner::get())
        exec->abortAll();
    quitLoop();
}
