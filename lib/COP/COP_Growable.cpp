/*
 * Receives notifications about added, changed and removed inputs and passes on those addressed to
 * this node, by input index, to three methods that do nothing at this level. It also moves a list
 * item together with the input at the same index, which keeps a parameter list and the inputs in
 * the same order.
 */
#include "COP_Growable.h"

#include "MSG_Handlers.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"

COP_Growable::COP_Growable(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_FilterOp(name, parent, op)
{
}

COP_Growable::~COP_Growable() = default;

using COP_GrowableHandlers = MSG_Handlers<COP_Growable>;

const COP_GrowableHandlers COP_Growable::theHandlers = {
    COP_GrowableHandlers::onThenBase<&COP_Growable::onInputAdded>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    COP_GrowableHandlers::onThenBase<&COP_Growable::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    COP_GrowableHandlers::onThenBase<&COP_Growable::onInputRemoved>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_REMOVED),
};

MSG_Message *
COP_Growable::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_FilterOp::handleMessage(msg); });
}

void
COP_Growable::onInputAdded(const OP_NotifyInputOutput &note)
{
    // Notes about other nodes can arrive here too; the address test, repeated in the two handlers
    // below, drops them.
    if (note.getTarget() == getAddress())
        inputAdded(note.getIndex());
}

void
COP_Growable::onInputChanged(const OP_NotifyInputOutput &note)
{
    if (note.getTarget() == getAddress())
        inputChanged(note.getIndex());
}

void
COP_Growable::onInputRemoved(const OP_NotifyInputOutput &note)
{
    if (note.getTarget() == getAddress())
        inputRemoved(note.getIndex());
}

void
COP_Growable::inputAdded(unsigned)
{
}

void
COP_Growable::inputChanged(unsigned)
{
}

void
COP_Growable::inputRemoved(unsigned)
{
}

void
COP_Growable::moveListItemAndInput(const OP_ActionParmTwoIndices &move)
{
    PRM_Id id = move.getParmId();
    // An id of 0 means the parameter has to be found by name. If that fails as well, the request
    // is dropped without an error.
    if (id.getValue() == 0 && !getParmAddress(move.getParmName().buffer(), id))
        return;
    // The list item moves first, and if that fails the inputs are not touched. Failure of either
    // move reports the same error.
    if (!moveListItem(id, move.getIndexOne(), move.getIndexTwo()) ||
        !moveInput(move.getIndexOne(), move.getIndexTwo()))
        error(OP_Error::PARM_MOVE_ITEM);
}
