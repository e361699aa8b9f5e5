/*
 * Keeps the render list in step with the nodes of the network and passes render requests and
 * executioner outcomes on to the code that runs the frames. Messages enter through handleMessage,
 * and the handler table chooses a method by message table and code. Node notices add or remove
 * entries and tell the listeners; a render request starts at once or waits for an abort. Each
 * executioner outcome goes through takeOutcome first, which decides from the draining state and
 * the request number whether it may end a flight.
 */
#include "PJ_RenderManager.h"

#include "COP_ImageOut.h"
#include "COP_Network.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "IM_Cache.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionRender.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "PJ_NotifyNode.h"
#include "PJ_Project.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

COP_Network *
asGroup(OP_Node *node)
{
    // A null node gives null here too, so callers can pass a lookup's result straight in. A
    // network that is not a group also gives null.
    auto *network = dynamic_cast<COP_Network *>(node);
    return network && network->isGroup() ? network : nullptr;
}

std::string
frameText(const UT_Frame &frame)
{
    // Rounds to the nearest whole frame, halves upward: 6.99 gives "7", where a plain cast would
    // give 6, and 2.5 gives "3".
    return std::to_string(int(std::floor(double(float(frame)) + 0.5)));
}

// The failure's text with the node whose step failed named on its first
// line (" in node '<name>'"), when the text names nothing: a text that
// quotes a file or a node says already where it failed (a write that
// failed names its file, not the node whose image it wrote).
std::string
namedFailure(const EXEC_ErrorNotify &outcome)
{
    std::string text = outcome.getText() ? outcome.getText() : "";
    if (text.empty() || outcome.getOrigin().isNull() || text.find('\'') != std::string::npos)
        return text;
    // The origin is an address, so the node may no longer exist when the failure is handled; the
    // text then stays as it came.
    const OP_Node *node = OP_Node::lookup(outcome.getOrigin());
    const char *name = node ? node->getName().buffer() : nullptr;
    if (!name || !*name)
        return text;
    const std::string quoted = std::string("'") + name + "'";
    const size_t end = text.find('\n');
    // The name goes before the first line break, or at the end when there is none: "Cook
    // failed\nDetails" from a node blur becomes "Cook failed in node 'blur'\nDetails".
    text.insert(end == std::string::npos ? text.size() : end, " in node " + quoted);
    return text;
}

} // namespace

std::string
PJ_RenderManager::notWrittenText(const MSG_Address &address, const UT_Frame &frame) const
{
    // When the address no longer names an output node, the sentence is still made, with empty
    // quotes for the name.
    COP_ImageOut *node = findOutput(address);
    const char *name = node ? node->getName().buffer() : nullptr;
    return std::string("Image Out node '") + (name ? name : "") + "' wrote no image for frame " +
           frameText(frame);
}

std::string
PJ_RenderManager::failedOutputText(const char *messages, const MSG_Address &address,
                                   const UT_Frame &frame) const
{
    const std::string text = messages ? messages : "";
    if (text.empty())
        return notWrittenText(address, frame);
    COP_ImageOut *node = findOutput(address);
    const char *name = node ? node->getName().buffer() : nullptr;
    // A quoted file name does not count as naming the node, so such a text gets the second line.
    // An empty node name is not searched for, as it would match any pair of adjacent quotes.
    if (text.find("node '") != std::string::npos ||
        (name && *name && text.find(std::string("'") + name + "'") != std::string::npos))
        return text;
    return text + "\n" + notWrittenText(address, frame);
}

PJ_RenderManager::PJ_RenderManager()
    : myInterface(this)
{
}

PJ_RenderManager::~PJ_RenderManager()
{
    // The interface lets go of the manager before the flights and writers are torn down. The
    // render list is still needed after that, to find the nodes whose writers are released;
    // entries whose node is gone are skipped.
    myInterface.clearOwner();
    dropFlights();
    for (const MSG_Address &address : myRenderList)
        if (COP_ImageOut *node = findOutput(address))
            node->releaseWriter();
}

COP_ImageOut *
PJ_RenderManager::findOutput(const MSG_Address &address) const
{
    // The list holds addresses, not pointers, and each use looks the node up again. Null means
    // that the node is gone or is of another type, so callers must test the result.
    return dynamic_cast<COP_ImageOut *>(OP_Node::lookup(address));
}

bool
PJ_RenderManager::isEntryEnabled(const MSG_Address &address) const
{
    COP_ImageOut *node = findOutput(address);
    return node && !node->isDisabled();
}

bool
PJ_RenderManager::findImageOut(const char *name, MSG_Address &out) const
{
    if (!name || !*name || !myProject)
        return false;
    // A project whose network is not a group ends here without an error report.
    COP_Network *top = asGroup(myProject->getNetwork());
    if (!top)
        return false;
    OP_Node *node = top->findNodeByPath(name);
    if (auto *output = dynamic_cast<COP_ImageOut *>(node))
    {
        out = output->getAddress();
        return true;
    }
    // Error 1 means that the path names a node of another type, 0 that it names none. out is left
    // as it was in both cases.
    UT_ErrorMgr::get()->addAbort("PJ", node ? 1 : 0, name);
    return false;
}

// ---------------------------------------------------------------- render list

void
PJ_RenderManager::postEntry(int code, const MSG_Address &node)
{
    myInterface.postToListeners(new PJ_NotifyNode(getAddress(), code, node));
}

bool
PJ_RenderManager::addEntry(const MSG_Address &address)
{
    COP_ImageOut *node = findOutput(address);
    // Refusing duplicates lets addNetwork go over a group again without listing or announcing its
    // outputs twice.
    if (!node || std::find(myRenderList.begin(), myRenderList.end(), address) != myRenderList.end())
        return false;
    myRenderList.push_back(address);
    node->setRenderManager(getAddress());
    postEntry(PJ_Notify::RENDER_ENTRY_ADDED, address);
    return true;
}

bool
PJ_RenderManager::removeEntry(const MSG_Address &address)
{
    auto it = std::find(myRenderList.begin(), myRenderList.end(), address);
    if (it == myRenderList.end())
        return false;
    // Posted before the erase, while addEntry posts after its insertion: the entry is in the list
    // at the moment either notice is sent.
    postEntry(PJ_Notify::RENDER_ENTRY_REMOVED, address);
    myRenderList.erase(it);
    return true;
}

void
PJ_RenderManager::addNetwork(COP_Network *network)
{
    if (!network)
        return;
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
    {
        OP_Node *child = *it;
        // Groups are entered recursively, so outputs at any depth join the list. Other kinds of
        // child are passed over.
        if (COP_Network *group = asGroup(child))
            addNetwork(group);
        else if (dynamic_cast<COP_ImageOut *>(child))
            addEntry(child->getAddress());
    }
    // Reached for the network given and for each group nested in it, so the manager listens at
    // every level; removeNetwork undoes this level by level.
    network->addListener(getAddress());
}

void
PJ_RenderManager::removeNetwork(COP_Network *network)
{
    if (!network)
        return;
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
    {
        OP_Node *child = *it;
        if (COP_Network *group = asGroup(child))
            removeNetwork(group);
        else if (dynamic_cast<COP_ImageOut *>(child))
            removeEntry(child->getAddress());
    }
    network->removeListener(getAddress());
}

// ---------------------------------------------------------------- messages

using PJ_RenderManagerHandlers = MSG_Handlers<PJ_RenderManager>;

// Progress and unknown outcomes are registered although they never end a flight by themselves:
// while a render drains, takeOutcome accepts any outcome bearing the marker's number, whatever its
// code.
const PJ_RenderManagerHandlers PJ_RenderManager::theHandlers = {
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onAllDone>(
        EXEC_Notify::getTable(), EXEC_Notify::ALLDONE),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onError>(
        EXEC_Notify::getTable(), EXEC_Notify::ERROR),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onUserAbort>(
        EXEC_Notify::getTable(), EXEC_Notify::USERABORT),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onOtherOutcome>(
        EXEC_Notify::getTable(), EXEC_Notify::EXECBEGIN, EXEC_Notify::EXECEND),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onOtherOutcome>(EXEC_Notify::getTable(),
                                                                    EXEC_Notify::UNKNOWN),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onNodeGone>(
        OP_Notify::getTable(), OP_NOTIFY_DELETED),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onNodeGone>(
        OP_Notify::getTable(), OP_NOTIFY_REMOVED),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onNodeEnabled>(
        OP_Notify::getTable(), OP_NOTIFY_DISABLED),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onNodeEnabled>(
        OP_Notify::getTable(), OP_NOTIFY_ENABLED),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onNodeAdded>(
        OP_Notify::getTable(), OP_NOTIFY_ADDED),
    PJ_RenderManagerHandlers::on<&PJ_RenderManager::onRenderStart>(
        OP_Action::getTable(), OP_ACTION_RENDER_START),
};

MSG_Message *
PJ_RenderManager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
PJ_RenderManager::onNodeGone(const OP_NotifyTarget &note)
{
    const MSG_Address &address = note.getTarget();
    // The node's type decides what is removed, so the list changes only while the address can
    // still be looked up. Removing a group takes out the outputs below it as well.
    OP_Node *node = OP_Node::lookup(address);
    if (dynamic_cast<COP_ImageOut *>(node))
        removeEntry(address);
    else if (COP_Network *group = asGroup(node))
        removeNetwork(group);
    // Sent for a node of any type, and after the removal notices of the entries that went with it.
    postEntry(PJ_Notify::RENDER_ENTRY_CHANGED, address);
}

void
PJ_RenderManager::onNodeEnabled(const OP_NotifyTarget &note)
{
    // Serves both the disabled and the enabled notice. The posted message does not say which it
    // was; isEntryEnabled gives the present state.
    postEntry(PJ_Notify::RENDER_ENTRY_CHANGED, note.getTarget());
}

void
PJ_RenderManager::onNodeAdded(const OP_NotifyTarget &note)
{
    const MSG_Address &address = note.getTarget();
    OP_Node *node = OP_Node::lookup(address);
    if (dynamic_cast<COP_ImageOut *>(node))
        addEntry(address);
    else if (COP_Network *group = asGroup(node))
        addNetwork(group);
}

void
PJ_RenderManager::onRenderStart(const OP_ActionRender &action)
{
    Request request = takeRequest(action);
    // A render that is running is aborted first; the new one starts
    // when the executioner has let go of the old one.
    if (isRendering())
        abortForRequest(request);
    else
        startRender(request);
}

bool
PJ_RenderManager::takeOutcome(const EXEC_Notify &outcome)
{
    // While the render drains only its marker counts, and ends it.
    if (myDraining)
    {
        // The test for 0 matters because myRequest is 0 when no marker is set, and an outcome
        // numbered 0 would otherwise match it.
        if (myRequest != 0 && outcome.getRequestNumber() == unsigned(myRequest))
        {
            // The render is ended here, so false is returned to keep the calling handler from
            // ending a flight as well.
            endDrained();
            return false;
        }
        // Every frame in flight is answered once its list is gone. When the
        // program stops, the render ends as soon as the last has been: the
        // program may not wait for the marker.
        Flight *flight = outcome.getRequestNumber() != 0
                             ? findFlight(int(outcome.getRequestNumber()))
                             : nullptr;
        // Only the first outcome of a running frame counts, as its state changes at once. With
        // frames 7 and 8 running while the program stops, the outcome of 7 leaves one running and
        // that of 8 ends the render.
        if (flight && flight->state == FlightState::RUNNING)
        {
            flight->state = FlightState::ABORTED;
            const EXEC_Executioner *exec = EXEC_Executioner::get();
            if (exec && exec->isStopping() && countRunning() == 0)
                endDrained();
        }
        return false;
    }
    // An outcome of an earlier, aborted request submits nothing.
    return outcome.getRequestNumber() != 0 && findFlight(int(outcome.getRequestNumber()));
}

void
PJ_RenderManager::onAllDone(const EXEC_Notify &outcome)
{
    // takeOutcome can itself end a draining render, so each handler calls it exactly once and does
    // nothing more when it returns false.
    if (takeOutcome(outcome))
        endFlight(int(outcome.getRequestNumber()), FlightState::DONE, nullptr);
}

void
PJ_RenderManager::onError(const EXEC_ErrorNotify &outcome)
{
    // The text is a temporary that lives only until endFlight returns, so the pointer must not be
    // kept beyond that call.
    if (takeOutcome(outcome))
        endFlight(int(outcome.getRequestNumber()), FlightState::FAILED,
                  namedFailure(outcome).c_str());
}

void
PJ_RenderManager::onUserAbort(const EXEC_Notify &outcome)
{
    // An abort carries no message, and its own state keeps it apart from a failure.
    if (takeOutcome(outcome))
        endFlight(int(outcome.getRequestNumber()), FlightState::ABORTED, nullptr);
}

void
PJ_RenderManager::onOtherOutcome(const EXEC_Notify &outcome)
{
    // Progress of a step: it only ends a draining render.
    takeOutcome(outcome);
}

void
PJ_RenderManager::abortForRequest(const Request &request)
{
    // The request is copied, so it does not depend on the action message while it waits. There is
    // one place for it: a later request replaces one still waiting.
    myWaiting = request;
    myHasWaiting = true;
    // Comes last, so that the waiting request is already recorded should the render end during
    // this call.
    abortRender();
}
