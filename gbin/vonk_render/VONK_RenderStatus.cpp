#include "VONK_RenderStatus.h"

#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "OP_Node.h"
#include "OS_Printf.h"
#include "PJ_NotifyRender.h"
#include "UT_CharString.h"
#include "UT_String.h"
#include "VONK_BatchSignals.h"
#include "VONK_ProjectAccess.h"

#include <cmath>
#include <string>

namespace
{
// The frame as text; the buffer of UTintToText is copied at once.
std::string
frameText(const UT_Frame &frame)
{
    return UTintToText(VONK_RenderStatus::roundFrame(frame));
}
} // namespace

VONK_RenderStatus::VONK_RenderStatus()
    : myInterface(this)
{
}

VONK_RenderStatus::~VONK_RenderStatus()
{
    myInterface.clearOwner();
    for (OP_ActionRender *job : myJobs)
        delete job;
    myJobs.clear();
}

int
VONK_RenderStatus::roundFrame(const UT_Frame &frame)
{
    return int(std::floor(float(frame) + 0.5f));
}

void
VONK_RenderStatus::watchProject(VONK_ProjectAccess &projects, const char *name)
{
    if (name)
        projects.addListener(name, getAddress());
}

void
VONK_RenderStatus::addJob(OP_ActionRender *job)
{
    if (job)
        myJobs.push_back(job);
}

void
VONK_RenderStatus::submitNext()
{
    if (myJobs.empty())
        return;
    OP_ActionRender *job = myJobs.front();
    myJobs.pop_front();
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (queue)
        queue->postMessage(job);
    else
        delete job;
}

const MSG_Handlers<VONK_RenderStatus> VONK_RenderStatus::theHandlers = {
    MSG_Handlers<VONK_RenderStatus>::on<&VONK_RenderStatus::onRenderProgress>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_PROGRESS),
    MSG_Handlers<VONK_RenderStatus>::on<&VONK_RenderStatus::onRenderFinished>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_FINISHED),
};

MSG_Message *
VONK_RenderStatus::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
VONK_RenderStatus::onRenderProgress(const PJ_NotifyRender &notify)
{
    // Once a signal's stop has been said, a frame that started or ended
    // before it (its notice still on its way) is not reported: no frame
    // starts or completes after the stop. A failure still is.
    const char *error = notify.getMessage().buffer();
    if (VONK_BatchSignals::getSignal() != 0 && !(error && *error))
        return;
    printProgress(notify);
}

void
VONK_RenderStatus::onRenderFinished(const PJ_NotifyRender &notify)
{
    printFinished(notify);
    if (!myJobs.empty())
        submitNext();
    else if (myQuitWhenDone && MSG_Queue::get())
        MSG_Queue::get()->quit(0);
}

void
VONK_RenderStatus::printFinished(const PJ_NotifyRender &notify)
{
    const char *error = notify.getMessage().buffer();
    // What a render that did not reach its end left of its range, so that
    // a run without overwriting can fill the gaps.
    const char *left = notify.getLeft().buffer();
    if (error && *error)
    {
        OSprintfLine("Rendering failed: %s\n", error);
        if (left && *left)
            OSprintf("Failed at frame %s: %s\n", frameText(notify.getCurrentFrame()).c_str(),
                     left);
        myFailed = true;
    }
    else if (notify.getStopped() || VONK_BatchSignals::getSignal() != 0)
    {
        // An abort or a signal's stop ended the render: it did not
        // complete.
        OSendLine();
        if (left && *left)
            OSprintf("Stopped: %s\n", left);
    }
    else
        OSprintfLine("Rendering complete\n");
}

void
VONK_RenderStatus::printProgress(const PJ_NotifyRender &notify)
{
    const char *error = notify.getMessage().buffer();
    const bool failed = error && *error;
    // A frame an abort ended wrote nothing to report: its open line ends.
    if (!notify.getStarted() && !failed && notify.getStopped())
    {
        OSendLine();
        return;
    }

    const std::string current = frameText(notify.getCurrentFrame());
    const std::string first = frameText(notify.getFirstFrame());
    const std::string last = frameText(notify.getLastFrame());

    // The seconds from the frame's submission to its end, as the render
    // manager measured them: the notifications reach this thread only when
    // the main loop gets to them, often after the frame has ended.
    auto seconds = [&notify]() { return std::string(UTfloatToText(notify.getSeconds())); };

    if (myTerse)
    {
        if (notify.getStarted())
        {
            OSprintf(myTerminal ? "Rendering frame %s of %s to %s "
                                : "Rendering frame %s of %s to %s\n",
                     current.c_str(), first.c_str(), last.c_str());
        }
        else
        {
            const std::string elapsed = seconds();
            if (failed)
            {
                OSprintf("error: %s\n", error);
                myFailed = true;
            }
            else
            {
                OSprintf("completed in ");
                OSprintf("%s seconds\n", elapsed.c_str());
            }
        }
        return;
    }

    std::string names;
    for (const MSG_Address &address : notify.getNodes())
    {
        OP_Node *node = OP_Node::lookup(address);
        if (!node)
            continue;
        if (!names.empty())
            names += ", ";
        const char *name = node->getName().buffer();
        names += name ? name : "";
    }

    if (notify.getStarted())
    {
        OSprintf(myTerminal ? "Rendering '%s' frame %s in range %s to %s"
                            : "Rendering '%s' frame %s in range %s to %s\n",
                 names.c_str(), current.c_str(), first.c_str(), last.c_str());
        return;
    }
    const std::string elapsed = seconds();
    if (failed)
    {
        // The open progress line, if any, is ended first.
        OSprintfLine("ERROR: Incomplete render of '%s' frame %s in range %s to %s\n",
                     names.c_str(), current.c_str(), first.c_str(), last.c_str());
        OSprintf("\tFailed because : %s\n", error);
        myFailed = true;
    }
    else
    {
        OSprintf(myTerminal ? "\rCompleted %s frame %s in range %s to %s: "
                            : "Completed %s frame %s in range %s to %s: ",
                 names.c_str(), current.c_str(), first.c_str(), last.c_str());
        OSprintf("%s seconds\n", elapsed.c_str());
    }
}
