// EXEC_ProcessNode: fusing a step with its input, and the notify addresses
// that fusion carries over.

#include "EXEC_ProcessNode.h"

#include "EXEC_Notify.h"
#include "IM_Op.h"
#include "MSG_LockedQueue.h"

bool
EXEC_ProcessNode::combineWithInput()
{
    EXEC_ProcessNode *input = getFusableInput();
    if (!input)
        return false;
    IM_Op *combined = myOp->combine(input->myOp);
    if (!combined)
        return false;
    absorbInput(combined);
    // The combined operation came with the one reference the step holds.
    IM_Op::decRef(combined);
    return true;
}

EXEC_ProcessNode *
EXEC_ProcessNode::getFusableInput() const
{
    if (!myOp || myInputs.empty())
        return nullptr;
    EXEC_ProcessNode *input = myInputs[0];
    // A join step has no operation to hand over.
    if (!input || !input->myOp || !input->myCombinable || input->myInputs.empty())
        return nullptr;
    // Both must read the same steps apart from the one being absorbed.
    for (size_t i = 1; i < myInputs.size(); ++i)
    {
        EXEC_ProcessNode *theirs = i < input->myInputs.size() ? input->myInputs[i] : nullptr;
        if (myInputs[i] != theirs)
            return nullptr;
    }
    return input;
}

void
EXEC_ProcessNode::absorbInput(IM_Op *combined)
{
    EXEC_ProcessNode *input = myInputs[0];
    setOp(combined);
    replaceInput(input, input->myInputs[0]);
    // Own addresses first, then the input's: stored last first, the input's
    // then this step's. An input nothing else reads any more hands its list
    // over, so that fusing a chain costs each step its own addresses only.
    if (!input->myHasNotify)
        return;
    const MSG_Address mineLast = myNotifyLast;
    const bool mineAny = myHasNotify;
    std::vector<MSG_Address> mine;
    mine.swap(myNotifyReversed);
    myNotifyLast = input->myNotifyLast;
    myHasNotify = true;
    if (input->myConsumers == 0)
    {
        myNotifyReversed.swap(input->myNotifyReversed);
        input->myHasNotify = false;
    }
    else
        myNotifyReversed = input->myNotifyReversed;
    if (mineAny)
        myNotifyReversed.push_back(mineLast);
    myNotifyReversed.insert(myNotifyReversed.end(), mine.begin(), mine.end());
}

void
EXEC_ProcessNode::takeOverInput(IM_Op *noted)
{
    EXEC_ProcessNode *input = myInputs[0];
    setOp(noted);
    replaceInput(input, input->myInputs[0]);
}

void
EXEC_ProcessNode::addNotifyAddress(const MSG_Address &address)
{
    if (myHasNotify)
        myNotifyReversed.insert(myNotifyReversed.begin(), myNotifyLast);
    myNotifyLast = address;
    myHasNotify = true;
}

std::vector<MSG_Address>
EXEC_ProcessNode::getNotifyAddresses() const
{
    std::vector<MSG_Address> out;
    if (!myHasNotify)
        return out;
    out.reserve(myNotifyReversed.size() + 1);
    out.assign(myNotifyReversed.rbegin(), myNotifyReversed.rend());
    out.push_back(myNotifyLast);
    return out;
}

void
EXEC_ProcessNode::setNotifyAddresses(const std::vector<MSG_Address> &addresses)
{
    myHasNotify = !addresses.empty();
    if (!myHasNotify)
    {
        myNotifyReversed.clear();
        return;
    }
    myNotifyLast = addresses.back();
    myNotifyReversed.assign(addresses.rbegin() + 1, addresses.rend());
}

void
EXEC_ProcessNode::notify(int type) const
{
    if (!myHasNotify)
        return;
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (!queue)
        return;
    EXEC_Notify *msg = new EXEC_Notify(type);
    if (!msg)
        return;
    msg->addTargets(getNotifyAddresses());
    // The progress of a step only shows: the requester's answer, posted
    // after it, is heard first.
    msg->setYields(true);
    queue->postMessage(msg);
}
