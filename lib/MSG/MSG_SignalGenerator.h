#ifndef MSG_SignalGenerator_h
#define MSG_SignalGenerator_h

#include "MSG_Generator.h"

// Brings caught signals into the main loop. The signal handler of OS_Signal
// only marks the signal and writes one byte to its wake-up pipe; as a
// generator this watches that pipe, so the loop's select() wakes, and then
// runs the registered hang-up, interrupt and terminate callbacks on the main
// thread (OS_Signal::dispatchPending), where they may post messages, quit
// the loop or change the handler lists. Fault signals never get here: they
// abort the process at once.
class MSG_SignalGenerator : public MSG_Generator
{
public:
    // Creates the generator and adds it to the main queue's generators.
    // False when the main queue or the signal layer (OS_Signal::start) is
    // not running.
    static bool start();
    // Removes the generator from the main queue and deletes it.
    static void stop();
    static MSG_SignalGenerator *get();

    ~MSG_SignalGenerator() override;

    // The signal layer's wake-up descriptor, or nothing once it has stopped.
    OS_Waitable getWaitable() override;
    // Runs the callbacks of every signal that arrived since the last turn.
    void processEvents() override;

private:
    MSG_SignalGenerator() = default;
};

#endif
