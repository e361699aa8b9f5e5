#ifndef VONK_BatchSignals_h
#define VONK_BatchSignals_h

#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"

class EXEC_Notify;
class MSG_Message;

// How a batch program stops on a hang-up, an interrupt, a quit or a terminate
// signal. The signal layer turns the signal into a call on the main
// thread; the executioner's queued work is dropped, the request in flight
// aborted and nothing new started from then on (stopAll); once the
// executioner has answered an empty request after it (so that every list,
// with its writers, is gone and their temporary files removed), the main
// loop ends. The program then stops as
// usual and exits with 128 + the signal. A second signal ends the loop at
// once. While started, SIGXFSZ is ignored, so that a write past the
// file-size limit fails as a write instead of killing the program. Main
// thread only.
class VONK_BatchSignals
{
public:
    static bool start();
    static void stop();
    static VONK_BatchSignals *get();

    // The first signal that arrived, 0 while none did.
    static int getSignal();
    // 128 + the signal once one arrived, else the result.
    static int exitStatus(int result);

    MSG_Message *handleMessage(MSG_Message *msg);

    VONK_BatchSignals(const VONK_BatchSignals &) = delete;
    VONK_BatchSignals &operator=(const VONK_BatchSignals &) = delete;

private:
    VONK_BatchSignals();
    ~VONK_BatchSignals();
    static void caught(int kind);
    void stopWork();
    // The executioner's answer to the stop's request: done or failed.
    void onOutcome(const EXEC_Notify &outcome);

    static const MSG_Handlers<VONK_BatchSignals> theHandlers;

    MSG_OwnedInterface<VONK_BatchSignals> myInterface;
    int myRequest = 0;
};

#endif
