#ifndef MSG_Generator_h
#define MSG_Generator_h

#include "OS_Waitable.h"

// A source of outside events for the main loop (timers, the locked queue,
// X events). It exposes one thing the loop can wait on, a readable descriptor
// or a deadline, and moves what has arrived into the main queue without
// blocking.
class MSG_Generator
{
public:
    MSG_Generator() = default;
    virtual ~MSG_Generator();

    MSG_Generator(const MSG_Generator &) = delete;
    MSG_Generator &operator=(const MSG_Generator &) = delete;

    // What the loop's select() waits on for this generator.
    virtual OS_Waitable getWaitable() = 0;
    // Moves whatever has arrived into the main queue (MSG_Queue::enqueue).
    virtual void processEvents() = 0;
    // Called once when the loop ends; nothing in the base.
    virtual void shutdown();
    // Main thread: whether a message that does not yield
    // (MSG_Message::setYields) has arrived and waits for processEvents, so
    // that the queue hears it before yielding ones; false in the base.
    virtual bool hasArrivals() const;
};

#endif
