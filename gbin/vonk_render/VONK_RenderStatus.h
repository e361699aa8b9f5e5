#ifndef VONK_RenderStatus_h
#define VONK_RenderStatus_h

#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "UT_Frame.h"

#include <deque>

class MSG_Message;
class OP_ActionRender;
class PJ_NotifyRender;
class VONK_ProjectAccess;
template <class Owner>
class MSG_Handlers;

// The job object of the batch renderer: it holds the render jobs, posts them
// to their render manager one at a time, prints a progress line per frame
// and a completion line per job from the project's render notifications,
// remembers whether anything failed, and ends the main loop after the last
// job. Main thread only.
class VONK_RenderStatus
{
public:
    VONK_RenderStatus();
    virtual ~VONK_RenderStatus();

    VONK_RenderStatus(const VONK_RenderStatus &) = delete;
    VONK_RenderStatus &operator=(const VONK_RenderStatus &) = delete;

    void setTerse(bool terse) { myTerse = terse; }
    bool isTerse() const { return myTerse; }
    void setQuitWhenDone(bool quit) { myQuitWhenDone = quit; }
    // On a terminal a frame's progress line is ended by its completion on
    // the same line (overwritten after a carriage return in the verbose
    // form); otherwise, in a log, every line ends with a newline of its
    // own. Off by default.
    void setTerminal(bool terminal) { myTerminal = terminal; }

    // Listens to the notifications of the named loaded project; nothing
    // happens for a null name or one that no loaded project has.
    void watchProject(VONK_ProjectAccess &projects, const char *name);

    // Takes the job over until it is posted.
    void addJob(OP_ActionRender *job);
    int getNumPending() const { return int(myJobs.size()); }
    // Posts the first pending job through the locked queue, if any.
    void submitNext();

    // True once a job or a frame has finished with an error.
    bool hasFailed() const { return myFailed; }

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // Prints the render notifications of the project; a finished render
    // posts the next job or, after the last, ends the loop. Always null.
    MSG_Message *handleMessage(MSG_Message *msg);
    // The lines of a frame begun or ended.
    void printProgress(const PJ_NotifyRender &notify);
    // The line of a render's end: complete, or failed with its error.
    void printFinished(const PJ_NotifyRender &notify);

    // A frame as the lines print it: the nearest whole frame, halves
    // rounded up.
    static int roundFrame(const UT_Frame &frame);

private:
    void onRenderProgress(const PJ_NotifyRender &notify);
    void onRenderFinished(const PJ_NotifyRender &notify);
    static const MSG_Handlers<VONK_RenderStatus> theHandlers;

    MSG_OwnedInterface<VONK_RenderStatus> myInterface;
    bool myQuitWhenDone = false;
    bool myTerse = false;
    bool myTerminal = false;
    bool myFailed = false;
    std::deque<OP_ActionRender *> myJobs;
};

#endif
