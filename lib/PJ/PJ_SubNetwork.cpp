/*
 * Ties the top network of a loaded project to the file group that owns it. Messages go to
 * COP_Network first, and those it leaves without a reply are looked up in the handler table, which
 * passes run outcomes on to the owner. Exported inputs are fetched from the owner too. Networks
 * are made by a creator held in this source file, so start must run before createNetwork, and stop
 * only after the last network is gone.
 */
#include "PJ_SubNetwork.h"

#include "EXEC_Notify.h"
#include "MSG_Handlers.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PJ_Network.h"

namespace {

OP_Creator *theCreator = nullptr;

} // namespace

PJ_SubNetwork::PJ_SubNetwork(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Network(name, parent, op)
{
}

PJ_SubNetwork::~PJ_SubNetwork() = default;

using PJ_SubNetworkHandlers = MSG_Handlers<PJ_SubNetwork>;

const PJ_SubNetworkHandlers PJ_SubNetwork::theHandlers = {
    // A request's outcome and the code of a notice without a name. The
    // steps of a run reach the file group as cooking state
    // (getCookStateOwner).
    PJ_SubNetworkHandlers::on<&PJ_SubNetwork::onForwardedExecNotify>(
        EXEC_Notify::getTable(), EXEC_Notify::ALLDONE, EXEC_Notify::USERABORT),
    PJ_SubNetworkHandlers::on<&PJ_SubNetwork::onForwardedExecNotify>(EXEC_Notify::getTable(),
                                                                     EXEC_Notify::UNKNOWN),
};

MSG_Message *
PJ_SubNetwork::handleMessage(MSG_Message *msg)
{
    // A reply from the base class ends the handling, so the owner does not see a message that was
    // answered here.
    if (MSG_Message *reply = COP_Network::handleMessage(msg))
        return reply;
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

MSG_Message *
PJ_SubNetwork::onForwardedExecNotify(EXEC_Notify *note)
{
    // The owner handles the same message object within this call, and its reply becomes the reply
    // of this network.
    return myOwner ? myOwner->handleMessage(note) : nullptr;
}

OP_Exec *
PJ_SubNetwork::getCookStateOwner() const
{
    return myOwner;
}

OP_Connections *
PJ_SubNetwork::getInput(unsigned index) const
{
    // The range is checked before the export test, so that test is asked only about inputs that
    // exist: with 2 inputs, index 2 gives null.
    if (index >= getNumInputs())
        return nullptr;
    if (!isInputExported(index))
        return COP_Network::getInput(index);
    return myOwner ? myOwner->getExportedInput(this, index) : nullptr;
}

OP_Operator *
PJ_SubNetwork::define()
{
    return new OP_Operator("filesubgroup", "File Subgroup", nullptr, nullptr, "", 0, -1, 0, -1,
                           OP_Operator::FLAG_MERGE | OP_Operator::FLAG_NETWORK);
}

OP_Node *
PJ_SubNetwork::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new PJ_SubNetwork(name, parent, op);
}

void
PJ_SubNetwork::start()
{
    if (!theCreator)
        theCreator = new OP_Creator(&PJ_SubNetwork::create, &PJ_SubNetwork::define, nullptr);
}

void
PJ_SubNetwork::stop()
{
    if (!theCreator)
        return;
    theCreator->cleanup();
    delete theCreator;
    // Null marks the creator as gone: a second stop returns early, createNetwork gives null, and
    // start can build a new one.
    theCreator = nullptr;
}

PJ_SubNetwork *
PJ_SubNetwork::createNetwork(const char *name)
{
    if (!theCreator)
        return nullptr;
    OP_Node *node = theCreator->create(name, nullptr);
    if (PJ_SubNetwork *network = dynamic_cast<PJ_SubNetwork *>(node))
        return network;
    // A node of another type is deleted instead of being handed out; when the creator gave null,
    // the delete does nothing.
    delete node;
    return nullptr;
}
