#include "PJ_RenderManager.h"

#include "COP_ImageOut.h"
#include "EXEC_Executioner.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BlockReuse.h"
#include "IM_Cache.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IM_Pad.h"
#include "IM_Write.h"
#include "OP_Action.h"
#include "OP_ActionRender.h"
#include "OP_CookWarnings.h"
#include "OS_Printf.h"
#include "PJ_NotifyRender.h"
#include "PJ_Project.h"
#include "PJ_Settings.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const int theRenderPriority = 5;

// The value of the project's scale factor of that exact name; false when
// the settings have none of the name.
bool
findScaleFactor(const PJ_Project *project, const char *name, float &value)
{
    const PJ_Settings *settings = project ? project->getSettings() : nullptr;
    if (!settings || !name)
        return false;
    for (unsigned i = 0; i < settings->getNumScaleFactors(); ++i)
    {
        const char *factor = settings->getScaleFactorName(i);
        if (factor && std::string(factor) == name)
        {
            value = settings->getScaleFactor(i);
            return true;
        }
    }
    return false;
}

} // namespace

void
PJ_RenderManager::abortRender()
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    // While the render ends, only its marker is queued: it must stay.
    if (!exec || myDraining)
        return;
    exec->abortAll();
    // A request that was still queued is dropped without an answer: the
    // marker that ends the render is answered after the running one.
    if (myRequest != 0)
        endRender(nullptr);
}

void
PJ_RenderManager::releaseWriters(std::vector<IM_Write *> &writers)
{
    for (IM_Write *writer : writers)
        IM_Op::decRef(writer);
    writers.clear();
}

void
PJ_RenderManager::endRender(const char *message)
{
    myEndMessage = message ? message : "";
    myEndHasMessage = message != nullptr;
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec || (myRequest == 0 && myHeldWriters.empty() && myStepWriters.empty()))
    {
        endDrained();
        return;
    }
    // The executioner deletes a request's list on its own thread after
    // answering it. The writing operations (which hold a message interface
    // of their own) must go on the main thread, so the render ends when an
    // empty marker request is answered: by then every earlier list is gone.
    myDraining = true;
    myRequest = exec->submit(new EXEC_ProcessList, getAddress(), theRenderPriority, 1);
}

void
PJ_RenderManager::endDrained()
{
    myDraining = false;
    myRequest = 0;
    releaseWriters(myHeldWriters);
    releaseWriters(myStepWriters);
    const std::string message = myEndMessage;
    finishRender(myEndHasMessage ? message.c_str() : nullptr);
    if (myHasWaiting)
    {
        myHasWaiting = false;
        const Request waiting = myWaiting;
        startRender(waiting);
    }
}

// ---------------------------------------------------------------- rendering

PJ_RenderManager::Request
PJ_RenderManager::takeRequest(const OP_ActionRender &action)
{
    Request r;
    r.quality = action.getQuality();
    r.hasQuality = action.hasQuality();
    r.size = action.getSize();
    r.hasSize = action.hasSize();
    r.node = action.getNode();
    r.hasNode = action.hasNode();
    r.start = action.getStart();
    r.hasStart = action.hasStart();
    r.end = action.getEnd();
    r.hasEnd = action.hasEnd();
    r.increment = action.getIncrement();
    r.hasIncrement = action.hasIncrement();
    return r;
}

void
PJ_RenderManager::reportCookWarnings(const OP_CookWarnings &warnings)
{
    for (const OP_CookWarnings::Warning &w : warnings.getWarnings())
    {
        if (!myWarned.insert({w.node, w.text}).second)
            continue;
        // A progress line left open on standard output is ended first.
        OSendLine();
        if (w.node.empty())
            std::fprintf(stderr, "Warning: %s\n", w.text.c_str());
        else
            std::fprintf(stderr, "Warning from node '%s': %s\n", w.node.c_str(), w.text.c_str());
        std::fflush(stderr);
    }
}

void
PJ_RenderManager::startRender(const Request &request)
{
    myQuality = request.hasQuality ? request.quality : 2;
    myQualityGiven = request.hasQuality;
    myScaleX = myScaleY = 1.0f;
    mySizeGiven = false;
    if (request.hasSize && myProject)
    {
        mySizeGiven = true;
        float value = 1.0f;
        if (findScaleFactor(myProject, request.size.buffer(), value))
            myScaleX = myScaleY = value;
    }

    myQueue.clear();
    myStepEntries.clear();
    myWarned.clear();
    if (request.hasNode)
    {
        if (std::find(myRenderList.begin(), myRenderList.end(), request.node) ==
            myRenderList.end())
        {
            finishRender("Unknown node to render");
            return;
        }
        if (!queueNode(request.node, request))
            return;
    }
    else
    {
        // Queueing writes ranges back, which may change the list.
        const std::vector<MSG_Address> nodes = myRenderList;
        for (const MSG_Address &address : nodes)
            if (!queueNode(address, request))
                return;
    }

    std::stable_sort(myQueue.begin(), myQueue.end(), [](const Entry &a, const Entry &b) {
        const int order = a.frame.compare(b.frame);
        return order != 0 ? order < 0 : a.node < b.node;
    });
    if (myQueue.empty())
    {
        finishRender("No Image Out Nodes Present");
        return;
    }
    myFirstFrame = myQueue.front().frame;
    myLastFrame = myQueue.back().frame;
    renderNext();
}

bool
PJ_RenderManager::readRange(const COP_ImageOut &node, UT_Frame &begin, UT_Frame &end,
                            UT_Frame &increment, std::string &why)
{
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    const bool ok = node.getRange(begin, end, increment);
    UT_ErrorMgr::get()->popErrorList();
    if (ok)
        return true;
    // The parameter's own report names it; without one the node is named.
    UT_CharString messages;
    errors.getMessages(messages);
    why = messages.isEmpty() ? std::string("The frame range of '") +
                                   (node.getName().buffer() ? node.getName().buffer() : "") +
                                   "' cannot be read"
                             : std::string(messages.buffer());
    while (!why.empty() && why.back() == '\n')
        why.pop_back();
    return false;
}

bool
PJ_RenderManager::queueNode(const MSG_Address &address, const Request &request)
{
    COP_ImageOut *node = findOutput(address);
    UT_Frame begin, end, increment;
    if (!node || node->isDisabled())
        return true;
    std::string unreadable;
    if (!readRange(*node, begin, end, increment, unreadable))
    {
        myQueue.clear();
        finishRender(unreadable.c_str());
        return false;
    }
    if (request.hasStart)
        begin = request.start;
    if (request.hasEnd)
        end = request.end;
    if (request.hasIncrement)
        increment = request.increment;
    // An increment below one frame would never reach the end.
    if (float(increment) < 1.0f - 0.00001f)
    {
        std::string text = "Range increment of '";
        text += node->getName().buffer() ? node->getName().buffer() : "";
        text += "' must be at least 1";
        myQueue.clear();
        finishRender(text.c_str());
        return false;
    }
    node->setRange(begin, end, increment);
    // Counted in doubles, so that frames at the end of the frame range
    // (where frames stop growing) cannot hold the loop.
    const double last = double(float(end)) + 0.00001;
    const double step = double(float(increment));
    for (double frame = double(float(begin)); frame <= last; frame += step)
        myQueue.push_back({UT_Frame(float(frame)), address});
    return true;
}

void
PJ_RenderManager::renderNext()
{
    myRequest = 0;
    if (myQueue.empty())
    {
        endRender(nullptr);
        return;
    }

    UT_ErrorList errors;
    IM_Context context;
    auto *list = new EXEC_ProcessList;
    std::vector<EXEC_ProcessNode *> writes;
    myCurrentFrame = myQueue.front().frame;
    context.setFrame(myCurrentFrame);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    myStepEntries.clear();

    bool failed = false;
    MSG_Address failedNode;
    while (!myQueue.empty() && myQueue.front().frame.compare(myCurrentFrame) == 0)
    {
        const Entry entry = myQueue.front();
        COP_ImageOut *node = findOutput(entry.node);
        if (!node)
        {
            myQueue.erase(myQueue.begin());
            continue;
        }
        errors.clear();
        UT_ErrorMgr::get()->pushErrorList(&errors);

        context.setQuality(myQualityGiven ? myQuality : node->getQuality());
        if (!mySizeGiven)
        {
            UT_CharString name;
            if (node->getScaleFactorName(name) && !name.isEmpty())
            {
                float value = 1.0f;
                if (findScaleFactor(myProject, name.buffer(), value))
                    myScaleX = myScaleY = value;
            }
            else
                myScaleX = myScaleY = 1.0f;
        }
        context.setScale(myScaleX, myScaleY);

        IM_ImgDesc desc;
        int width = 0, height = 0;
        IM_Pad *pad = nullptr;
        IM_Write *writer = nullptr;
        EXEC_ProcessNode *output = nullptr;
        {
            OP_CookWarnings warnings;
            if (node->getInfo(desc, context) && node->getFullSize(width, height, context))
            {
                pad = new IM_Pad;
                writer = node->getWriteOp(context, desc);
                output = node->getOutputOp(context, *list);
            }
            reportCookWarnings(warnings);
        }
        UT_ErrorMgr::get()->popErrorList();

        if (!writer || !output || !pad)
        {
            failed = true;
            failedNode = entry.node;
            if (writer)
                IM_Op::decRef(writer);
            if (pad)
                IM_Op::decRef(pad);
            break;
        }
        const IM_Region full(width, height, 0, 0);
        pad->setRegion(full);
        // An output that already covers exactly the full frame goes to the
        // writer as it is: padding it would only copy every pixel.
        EXEC_ProcessNode *padded =
            desc.getWindow() == full ? output : list->addOp(pad, output);
        writes.push_back(list->addOp(writer, padded));
        list->setResultRegion(full);
        myStepEntries.push_back(entry);
        // The manager's reference to the writer is let go once the list
        // has been deleted (a writer kept for the whole sequence also stays
        // with the node).
        myStepWriters.push_back(writer);
        IM_Op::decRef(pad);
        myQueue.erase(myQueue.begin());
    }

    if (failed)
    {
        delete list;
        UT_CharString messages;
        errors.getMessages(messages);
        const std::string text = messages.buffer() && *messages.buffer()
                                     ? std::string(messages.buffer())
                                     : notWrittenText(failedNode);
        endRender(text.c_str());
        return;
    }
    if (writes.empty())
    {
        // Every entry of the frame had left the network.
        delete list;
        renderNext();
        return;
    }
    list->addOp(nullptr, writes);
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
    {
        delete list;
        releaseWriters(myStepWriters);
        endRender("Couldn't build image processing list");
        return;
    }
    if (IM_Cache *cache = IM_Cache::get())
        cache->beginFrame();
    IM_BlockReuse::beginFrame();
    myRequest = exec->submit(list, getAddress(), theRenderPriority, myRunMode);
    myTimeStamp.setToNow();
    postProgress(true, nullptr);
    myTimeStamp.setToNow();
}

float
PJ_RenderManager::takeElapsed()
{
    // A render that ends before its first submission has no time stamp.
    if (myTimeStamp.isNever())
        return 0.0f;
    myTimeStamp.setToElapsed();
    return float(myTimeStamp.getSeconds()) + float(myTimeStamp.getMicroseconds()) / 1000000.0f;
}

void
PJ_RenderManager::postProgress(bool started, const char *message)
{
    const float seconds = takeElapsed();
    std::vector<MSG_Address> nodes;
    for (const Entry &entry : myStepEntries)
        nodes.push_back(entry.node);
    myInterface.postToListeners(new PJ_NotifyRender(getAddress(), PJ_Notify::RENDER_PROGRESS,
                                                    seconds, started, myFirstFrame, myLastFrame,
                                                    myCurrentFrame, message, nodes));
}

void
PJ_RenderManager::finishRender(const char *message)
{
    myRequest = 0;
    // The pixel blocks kept for the render's next frames are not wanted.
    IM_BlockReuse::endJob();
    // Writers kept for a whole sequence close their file now, whether the
    // render finished, failed or was aborted.
    for (const MSG_Address &address : myRenderList)
        if (COP_ImageOut *node = findOutput(address))
            node->releaseWriter();

    const float seconds = takeElapsed();
    std::vector<MSG_Address> nodes;
    for (const Entry &entry : myStepEntries)
        nodes.push_back(entry.node);
    myInterface.postToListeners(new PJ_NotifyRender(getAddress(), PJ_Notify::RENDER_FINISHED,
                                                    seconds, false, myFirstFrame, myLastFrame,
                                                    myCurrentFrame, message, nodes));
}
