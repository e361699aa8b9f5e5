// PJ_RenderManager: building, submitting and reporting the frames of a render.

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
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <string>

namespace {

const int theRenderPriority = 5;
// The largest image of a frame below which the frame is computed on one
// thread, beside as many other frames as the pool has threads.
const uint64_t theSmallImageBytes = uint64_t(1) << 20;
// How many results on each path from an output down its network a render
// in the application stores in the image cache: the output's own image.
const int theInteractiveCacheDepth = 1;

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

std::string
frameText(const UT_Frame &frame)
{
    return std::to_string(int(std::floor(double(float(frame)) + 0.5)));
}

uint64_t
addBytes(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// The program is stopping (a batch program was sent a signal): no frame
// starts and none is reported complete from now on.
bool
isStopping()
{
    const EXEC_Executioner *exec = EXEC_Executioner::get();
    return exec && exec->isStopping();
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
    // The frames that were still queued are dropped without an answer: the
    // marker that ends the render is answered after the running ones.
    if (!myFlights.empty() || !myBuilt.empty())
    {
        myStopped = true;
        endRender(nullptr);
    }
}

void
PJ_RenderManager::releaseWriters(std::vector<IM_Write *> &writers)
{
    for (IM_Write *writer : writers)
        IM_Op::decRef(writer);
    writers.clear();
}

void
PJ_RenderManager::releaseOps(std::set<IM_Op *> &ops)
{
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    ops.clear();
}

void
PJ_RenderManager::dropFlights()
{
    for (auto *flights : {&myFlights, &myBuilt})
    {
        for (std::unique_ptr<Flight> &flight : *flights)
        {
            // A frame in flight at a stop may have been written whole
            // before the stop reached it.
            bool committed = !flight->writers.empty();
            for (const IM_Write *writer : flight->writers)
                committed = committed && writer->isCommitted();
            if (committed)
                noteWritten(flight->frame);
            delete flight->list;
            flight->list = nullptr;
            releaseWriters(flight->writers);
            releaseOps(flight->ops);
        }
        flights->clear();
    }
}

PJ_RenderManager::Flight *
PJ_RenderManager::findFlight(int request)
{
    for (std::unique_ptr<Flight> &flight : myFlights)
        if (flight->request == request)
            return flight.get();
    return nullptr;
}

int
PJ_RenderManager::countRunning() const
{
    int running = 0;
    for (const std::unique_ptr<Flight> &flight : myFlights)
        running += flight->state == FlightState::RUNNING ? 1 : 0;
    return running;
}

void
PJ_RenderManager::endRender(const char *message)
{
    myEndMessage = message ? message : "";
    myEndHasMessage = message != nullptr;
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec || countRunning() == 0)
    {
        endDrained();
        return;
    }
    // The executioner deletes a frame's list on a thread of its own. The
    // writing operations (which hold a message interface of their own)
    // must go on the main thread, so the render ends when an empty marker
    // request is answered: it runs only once every frame in flight has
    // ended and its list is gone.
    myDraining = true;
    myRequest = exec->submit(new EXEC_ProcessList, getAddress(), theRenderPriority, 1);
}

void
PJ_RenderManager::endDrained()
{
    myDraining = false;
    myRequest = 0;
    dropFlights();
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
    myRangeFrames.clear();
    myFrameWritten.clear();
    myJobStart.setToNow();
    if (isStopping())
    {
        // Asked for after the stop (a job posted just before it was said):
        // it ends at once, as a stopped render, with nothing started.
        myQueue.clear();
        myStepEntries.clear();
        dropFlights();
        myStopped = true;
        finishRender(nullptr);
        return;
    }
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
    dropFlights();
    myBuildFailed = false;
    myFrameBytes = 0;
    mySmallFrames = false;
    const UT_ThreadPool *pool = IM_Op::getThreadPool();
    myFlightLimit = flightsFor(pool ? pool->getNumThreads() : 1);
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
    // Nothing is written when one output would replace the render's own
    // footage, or a device or FIFO.
    UT_Frame refusedFrame = myFirstFrame;
    const std::string refused = refusedOutput(refusedFrame);
    if (!refused.empty())
    {
        myQueue.clear();
        // The message is about the frame of that path.
        myCurrentFrame = refusedFrame;
        finishRender(refused.c_str());
        return;
    }
    for (const Entry &entry : myQueue)
        if (myRangeFrames.empty() || myRangeFrames.back().compare(entry.frame) != 0)
            myRangeFrames.push_back(entry.frame);
    myFrameWritten.assign(myRangeFrames.size(), false);
    // In the application the project may be edited while the render runs:
    // every frame is built now, from the project as it is when the render
    // starts, and the lists hold what they read of it. Their outputs' files
    // are opened as each frame comes to be launched, so that the frames
    // waiting hold no file.
    if (IM_Cache *cache = IM_Cache::get())
        if (cache->isInteractive())
            while (!myQueue.empty() && !myBuildFailed)
                if (std::unique_ptr<Flight> flight = buildFrame(false))
                    myBuilt.push_back(std::move(flight));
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
    // A start after the end would render nothing; the range is named
    // rather than reported as no output at all.
    if (float(begin) > float(end) + 0.00001f)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "Frame range %g to %g of '%s' is reversed: its start comes after its end",
                      double(float(begin)), double(float(end)),
                      node->getName().buffer() ? node->getName().buffer() : "");
        myQueue.clear();
        finishRender(text);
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

int
PJ_RenderManager::flightsFor(int threads)
{
    // One frame computes while another is read and a third written; more
    // only hold memory, as the pool runs one operation at a time.
    const int theMostFlights = 3;
    return threads <= 1 ? 1 : std::min(threads, theMostFlights);
}

void
PJ_RenderManager::renderNext()
{
    for (;;)
    {
        if (myDraining)
            return;
        // Once the program stops, the frames in flight end as aborted ones
        // do, whatever their outcome: none starts, none is reported done.
        const bool stopping = isStopping();
        // The frames at the head that ended are reported in frame order.
        bool aborted = stopping;
        for (const std::unique_ptr<Flight> &flight : myFlights)
            aborted = aborted || flight->state == FlightState::ABORTED;
        while (!myFlights.empty())
        {
            Flight &head = *myFlights.front();
            if (head.request != 0 && !head.announced && !stopping)
            {
                head.announced = true;
                postFlight(head, true, nullptr);
            }
            if (head.state == FlightState::RUNNING || head.state == FlightState::WAITING ||
                (stopping && head.state == FlightState::DONE))
            {
                // An abort that reached a later frame ends the render here:
                // the frames queued behind it were dropped unanswered.
                if (!aborted)
                    break;
                myStopped = true;
                if (head.announced)
                    postFlight(head, false, nullptr, true);
                endRender(nullptr);
                return;
            }
            if (head.state == FlightState::UNBUILT)
            {
                // The failure is about the frame that could not be built.
                myCurrentFrame = head.frame;
                const std::string text = head.text;
                endRender(text.c_str());
                return;
            }
            if (head.state == FlightState::ABORTED)
            {
                myStopped = true;
                if (head.announced)
                    postFlight(head, false, nullptr, true);
                endRender(nullptr);
                return;
            }
            if (head.state == FlightState::FAILED)
            {
                // A failure must say so: one that left no message names the
                // outputs the frame did not write.
                std::string message = head.text;
                if (message.empty())
                    for (const Entry &entry : head.entries)
                        message += (message.empty() ? "" : "\n") +
                                   notWrittenText(entry.node, head.frame);
                if (message.empty())
                    message = "Frame " + frameText(head.frame) + " was not written";
                postFlight(head, false, message.c_str());
                endRender(message.c_str());
                return;
            }
            // A batch render lets go of the cached results that no later
            // frame can use (the cache does nothing while it is
            // interactive).
            if (IM_Cache *cache = IM_Cache::get())
                cache->endFrame(head.frame);
            postFlight(head, false, nullptr);
            releaseWriters(head.writers);
            myFlights.pop_front();
        }
        if (stopping)
        {
            myStopped = true;
            endRender(nullptr);
            return;
        }

        // A frame built but waiting goes once nothing runs beside it.
        if (!myFlights.empty() && myFlights.back()->state == FlightState::WAITING)
        {
            if (countRunning() > 0)
                return;
            submitFlight(*myFlights.back());
            continue;
        }
        if (myBuilt.empty() && (myBuildFailed || myQueue.empty()))
        {
            if (myFlights.empty())
                endRender(nullptr);
            return;
        }
        const UT_ThreadPool *pool = IM_Op::getThreadPool();
        if (int(myFlights.size()) >=
            (mySmallFrames && pool ? std::max(pool->getNumThreads(), 1) : myFlightLimit))
            return;
        // The next frame built ahead gets its writers as it comes to be
        // launched, and with them the bytes it holds.
        if (!myBuilt.empty() && myBuilt.front()->writersPending)
            finishFrame(*myBuilt.front());
        if (!myFlights.empty())
        {
            uint64_t memory = IM_Cache::getMaxMemory();
            if (memory == 0)
                memory = EXEC_ProcessList::getAvailableMemory();
            uint64_t bytes = myBuilt.empty() ? myFrameBytes : myBuilt.front()->bytes;
            for (const std::unique_ptr<Flight> &flight : myFlights)
                if (flight->state == FlightState::RUNNING)
                    bytes += flight->bytes;
            if (memory != 0 && bytes > memory)
                return;
            // An output that writes the whole sequence into one file takes
            // its frames one after the other.
            const std::vector<Entry> &next = myBuilt.empty() ? myQueue : myBuilt.front()->entries;
            for (const Entry &entry : next)
            {
                if (entry.frame.compare(next.front().frame) != 0)
                    break;
                COP_ImageOut *node = findOutput(entry.node);
                if (node && node->keepsWriter())
                    return;
            }
        }
        if (!buildNext())
            return;
    }
}

bool
PJ_RenderManager::buildNext()
{
    if (!myBuilt.empty())
    {
        std::unique_ptr<Flight> flight = std::move(myBuilt.front());
        myBuilt.pop_front();
        launchFlight(std::move(flight));
        return true;
    }
    if (std::unique_ptr<Flight> flight = buildFrame())
        launchFlight(std::move(flight));
    return true;
}

std::unique_ptr<PJ_RenderManager::Flight>
PJ_RenderManager::buildFrame(bool withWriters)
{
    UT_ErrorList errors;
    IM_Context context;
    auto flight = std::make_unique<Flight>();
    auto *list = new EXEC_ProcessList;
    std::vector<EXEC_ProcessNode *> writes;
    flight->frame = myQueue.front().frame;
    context.setFrame(flight->frame);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);

    bool failed = false;
    MSG_Address failedNode;
    uint64_t bytes = 0;
    while (!myQueue.empty() && myQueue.front().frame.compare(flight->frame) == 0)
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
                if (withWriters)
                    writer = node->getWriteOp(context, desc);
                output = node->getOutputOp(context, *list);
            }
            reportCookWarnings(warnings);
        }
        UT_ErrorMgr::get()->popErrorList();

        if ((withWriters && !writer) || !output || !pad)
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
        if (withWriters)
        {
            writes.push_back(list->addOp(writer, padded));
            // The manager's reference to the writer is let go once the
            // list has been deleted (a writer kept for the whole sequence
            // also stays with the node).
            flight->writers.push_back(writer);
        }
        else
            flight->pending.push_back({entry, context, desc, padded});
        list->setResultRegion(full);
        flight->entries.push_back(entry);
        IM_Op::decRef(pad);
        IM_ImgDesc fullDesc(desc);
        fullDesc.setWindow(full);
        bytes = addBytes(bytes, fullDesc.getDataSize());
        myQueue.erase(myQueue.begin());
    }

    flight->state = FlightState::UNBUILT;
    if (failed)
    {
        delete list;
        UT_CharString messages;
        errors.getMessages(messages);
        flight->text = failedOutputText(messages.buffer(), failedNode, flight->frame);
        // The failed entry stays queued; nothing after it is built.
        myBuildFailed = true;
        return flight;
    }
    if (writes.empty() && flight->pending.empty())
    {
        // Every entry of the frame had left the network.
        delete list;
        return nullptr;
    }
    if (!withWriters)
    {
        flight->list = list;
        flight->bytes = bytes;
        flight->writersPending = true;
        flight->state = FlightState::WAITING;
        return flight;
    }
    completeList(*flight, list, writes, bytes);
    return flight;
}

bool
PJ_RenderManager::finishFrame(Flight &flight)
{
    flight.writersPending = false;
    std::vector<EXEC_ProcessNode *> writes;
    UT_ErrorList errors;
    MSG_Address failedNode;
    bool failed = false;
    for (PendingWrite &pending : flight.pending)
    {
        COP_ImageOut *node = findOutput(pending.entry.node);
        IM_Write *writer = nullptr;
        errors.clear();
        UT_ErrorMgr::get()->pushErrorList(&errors);
        if (node)
        {
            OP_CookWarnings warnings;
            writer = node->getWriteOp(pending.context, pending.desc);
            reportCookWarnings(warnings);
        }
        else
        {
            // The frame was built with the output; one deleted since has
            // no file to write it to.
            UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(
                "its Image Out node was deleted while the render ran");
        }
        UT_ErrorMgr::get()->popErrorList();
        if (!writer)
        {
            failed = true;
            failedNode = pending.entry.node;
            break;
        }
        writes.push_back(flight.list->addOp(writer, pending.padded));
        flight.writers.push_back(writer);
    }
    flight.pending.clear();
    if (failed)
    {
        delete flight.list;
        flight.list = nullptr;
        releaseWriters(flight.writers);
        UT_CharString messages;
        errors.getMessages(messages);
        flight.text = failedOutputText(messages.buffer(), failedNode, flight.frame);
        flight.state = FlightState::UNBUILT;
        myBuildFailed = true;
        return false;
    }
    EXEC_ProcessList *list = flight.list;
    flight.list = nullptr;
    completeList(flight, list, writes, flight.bytes);
    return true;
}

void
PJ_RenderManager::completeList(Flight &flight, EXEC_ProcessList *list,
                               const std::vector<EXEC_ProcessNode *> &writes, uint64_t bytes)
{
    list->addOp(nullptr, writes);
    // A batch render lets go of a frame's own results as soon as their
    // consumers are done: a frame still being written holds none of them.
    // In the application the image each output writes stays in the cache,
    // so that the viewer and a later render of the frame find it, but not
    // the results of the steps that led to it: kept for every frame of the
    // render, those would fill the memory with images nothing asks for again.
    if (IM_Cache *cache = IM_Cache::get())
    {
        if (!cache->isInteractive())
            list->setUncachedFrame(flight.frame);
        else
            list->setCacheDepth(theInteractiveCacheDepth);
    }
    // The memory the frame may hold at once: at most every result of its
    // list (the executioner frees each once its consumers are done).
    bool described = true;
    for (EXEC_ProcessNode *write : writes)
        described = write->computeDescs() && described;
    uint64_t largest = 0;
    if (described)
        for (int i = 0; i < list->getNumSteps(); ++i)
        {
            bytes = addBytes(bytes, list->getStep(i)->getResultSize());
            largest = std::max<uint64_t>(largest, list->getStep(i)->getResultSize());
        }
    // Frames of small images are computed each on a thread of its own, as
    // many at once as the pool has threads: split over every worker, an
    // image that small keeps them waiting on each other more than working.
    const UT_ThreadPool *pool = IM_Op::getThreadPool();
    const int threads = pool ? pool->getNumThreads() : 1;
    flight.small = described && threads > 1 && largest < theSmallImageBytes;
    list->setSerial(flight.small);
    flight.list = list;
    flight.bytes = bytes;
    for (int i = 0; i < list->getNumSteps(); ++i)
        if (IM_Op *op = list->getStep(i)->getOp())
            if (flight.ops.insert(op).second)
                IM_Op::incRef(op);
    flight.state = FlightState::WAITING;
}

void
PJ_RenderManager::launchFlight(std::unique_ptr<Flight> flight)
{
    if (flight->state == FlightState::UNBUILT)
    {
        myFlights.push_back(std::move(flight));
        return;
    }
    mySmallFrames = flight->small;
    myFrameBytes = flight->bytes;
    // An operation shared with a frame in flight (a still image, an
    // output's sequence writer) never runs in two lists at once.
    bool shares = false;
    for (const std::unique_ptr<Flight> &other : myFlights)
        if (other->state == FlightState::RUNNING)
            for (IM_Op *op : flight->ops)
                shares = shares || other->ops.count(op) != 0;
    Flight &added = *flight;
    myFlights.push_back(std::move(flight));
    if (!shares)
        submitFlight(added);
}

bool
PJ_RenderManager::submitFlight(Flight &flight)
{
    EXEC_Executioner *exec = EXEC_Executioner::get();
    if (!exec)
    {
        delete flight.list;
        flight.list = nullptr;
        releaseWriters(flight.writers);
        releaseOps(flight.ops);
        flight.state = FlightState::UNBUILT;
        flight.text = "Couldn't build image processing list";
        myBuildFailed = true;
        return false;
    }
    if (IM_Cache *cache = IM_Cache::get())
        cache->beginFrame();
    IM_BlockReuse::beginFrame();
    flight.state = FlightState::RUNNING;
    flight.submitted.setToNow();
    flight.request = exec->submit(flight.list, getAddress(), theRenderPriority, myRunMode, true);
    flight.list = nullptr;
    return true;
}

void
PJ_RenderManager::endFlight(int request, FlightState state, const char *text)
{
    Flight *flight = findFlight(request);
    if (!flight || flight->state != FlightState::RUNNING)
        return;
    flight->state = state;
    flight->text = text ? text : "";
    OS_Time elapsed = flight->submitted;
    elapsed.setToElapsed();
    flight->seconds =
        float(elapsed.getSeconds()) + float(elapsed.getMicroseconds()) / 1000000.0f;
    // The executioner deleted the list before it answered.
    if (state == FlightState::DONE)
    {
        noteWritten(flight->frame);
        releaseWriters(flight->writers);
    }
    releaseOps(flight->ops);
    renderNext();
}

float
PJ_RenderManager::takeElapsed()
{
    if (myJobStart.isNever())
        return 0.0f;
    OS_Time elapsed = myJobStart;
    elapsed.setToElapsed();
    return float(elapsed.getSeconds()) + float(elapsed.getMicroseconds()) / 1000000.0f;
}

void
PJ_RenderManager::postFlight(Flight &flight, bool started, const char *message, bool stopped)
{
    myCurrentFrame = flight.frame;
    myStepEntries = flight.entries;
    std::vector<MSG_Address> nodes;
    for (const Entry &entry : myStepEntries)
        nodes.push_back(entry.node);
    // The end of a frame is timed from its submission to its outcome; a
    // frame that starts says how long it has computed already (it may have
    // run beside the frames before it).
    float seconds = flight.seconds;
    if (started)
    {
        OS_Time running = flight.submitted;
        running.setToElapsed();
        seconds = std::max(0.0f, float(running.getSeconds()) +
                                     float(running.getMicroseconds()) / 1000000.0f);
    }
    auto *notify = new PJ_NotifyRender(getAddress(), PJ_Notify::RENDER_PROGRESS, seconds, started,
                                       myFirstFrame, myLastFrame, myCurrentFrame, message, nodes);
    notify->setStopped(stopped);
    myInterface.postToListeners(notify);
}

void
PJ_RenderManager::finishRender(const char *message)
{
    myRequest = 0;
    dropFlights();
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
    auto *notify = new PJ_NotifyRender(getAddress(), PJ_Notify::RENDER_FINISHED, seconds, false,
                                       myFirstFrame, myLastFrame, myCurrentFrame, message, nodes);
    const bool stopped = (myStopped || isStopping()) && !(message && *message);
    notify->setStopped(stopped);
    // A render that did not reach its end says which frames it left.
    if (stopped || (message && *message))
        notify->setLeft(leftText().c_str());
    myStopped = false;
    myInterface.postToListeners(notify);
}
