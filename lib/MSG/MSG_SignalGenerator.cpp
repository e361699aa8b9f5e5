#include "MSG_SignalGenerator.h"

#include "MSG_Queue.h"
#include "OS_Signal.h"

static MSG_SignalGenerator *theSignalGenerator = nullptr;

bool
MSG_SignalGenerator::start()
{
    MSG_Queue *queue = MSG_Queue::get();
    if (!queue || !OS_Signal::get())
        return false;
    if (!theSignalGenerator)
        theSignalGenerator = new MSG_SignalGenerator;
    queue->addGenerator(theSignalGenerator);
    return true;
}

void
MSG_SignalGenerator::stop()
{
    delete theSignalGenerator;
    theSignalGenerator = nullptr;
}

MSG_SignalGenerator *
MSG_SignalGenerator::get()
{
    return theSignalGenerator;
}

MSG_SignalGenerator::~MSG_SignalGenerator()
{
    // The main queue must not call a generator that is gone.
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->removeGenerator(this);
}

OS_Waitable
MSG_SignalGenerator::getWaitable()
{
    // A stopped signal layer has no descriptor: wait for nothing rather
    // than for -1, which a wait would take for a deadline already passed.
    int fd = OS_Signal::getWakeDescriptor();
    return fd >= 0 ? OS_Waitable(fd) : OS_Waitable();
}

void
MSG_SignalGenerator::processEvents()
{
    // A callback may stop this generator: nothing may follow the dispatch.
    OS_Signal::dispatchPending();
}
