#include "OP_Connections.h"

#include "MSG_Handlers.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionMoveItem.h"
#include "OP_Error.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_FrameRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// ---------------------------------------------------------------- messages

namespace {

// Out-of-date notices travel downstream through nested calls. Past this
// depth a node leaves the notice of its consumers to the outermost call,
// which delivers the notices left so, so that a long chain never runs the
// stack out; graphs shallower than this are walked exactly as before.
constexpr int kOutOfDateDepth = 64;
int theOutOfDateDepth = 0;
bool theOutOfDateDraining = false;

struct OutOfDateNotice
{
    MSG_Address node;
    UT_FrameRange range;
    uint64_t stamp;
};
std::vector<OutOfDateNotice> theOutOfDateNotices;

class OutOfDateDepth
{
public:
    OutOfDateDepth() { ++theOutOfDateDepth; }
    ~OutOfDateDepth() { --theOutOfDateDepth; }
    OutOfDateDepth(const OutOfDateDepth &) = delete;
    OutOfDateDepth &operator=(const OutOfDateDepth &) = delete;
};

} // namespace

void
OP_Connections::notifyConsumersOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    OutOfDateDepth depth;
    OP_NotifySampleRange note(getAddress(), OP_NOTIFY_OUT_OF_DATE, getAddress(), range, stamp);
    // By index, checked on every step: a receiver may change the lists.
    for (size_t k = 0; k < myOutputs.size(); ++k)
        for (size_t n = 0; n < myOutputs[k].consumers.size(); ++n)
            delete myOutputs[k].consumers[n]->handleMessage(&note);
}

void
OP_Connections::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    if (stamp == NEW_CHANGE_STAMP)
        stamp = nextChangeStamp();
    const bool hold = myHoldNotice;
    myHoldNotice = false;
    if (!hold && theOutOfDateDepth < kOutOfDateDepth)
        notifyConsumersOutOfDate(range, stamp);
    else if (!hold)
        theOutOfDateNotices.push_back({getAddress(), range, stamp});
    OP_Base::setOutOfDate(range, stamp);

    if (theOutOfDateDepth > 0 || theOutOfDateDraining)
        return;
    // The outermost call: the notices left by deep nodes, the latest first
    // (closest to the order of the nested walk). A node deleted meanwhile
    // is no longer found by its address.
    theOutOfDateDraining = true;
    while (!theOutOfDateNotices.empty())
    {
        OutOfDateNotice notice = theOutOfDateNotices.back();
        theOutOfDateNotices.pop_back();
        if (auto *node = dynamic_cast<OP_Connections *>(OP_Base::lookup(notice.node)))
            node->notifyConsumersOutOfDate(notice.range, notice.stamp);
    }
    theOutOfDateDraining = false;
}

using OP_ConnectionsHandlers = MSG_Handlers<OP_Connections>;

const OP_ConnectionsHandlers OP_Connections::theHandlers = {
    {
        OP_ConnectionsHandlers::on<&OP_Connections::onMoveInput>(OP_Action::getTable(),
                                                                 OP_ACTION_MOVE_INPUT),
        OP_ConnectionsHandlers::on<&OP_Connections::onMoveOutput>(OP_Action::getTable(),
                                                                  OP_ACTION_MOVE_OUTPUT),
        OP_ConnectionsHandlers::onThenBase<&OP_Connections::onOutputRemoved>(
            OP_Notify::getTable(), OP_NOTIFY_OUTPUT_REMOVED),
    },
    &OP_Connections::askParent,
};

MSG_Message *
OP_Connections::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return OP_Base::handleMessage(msg); });
}

void
OP_Connections::onMoveInput(const OP_ActionMoveItem &move)
{
    moveItemAndRecord(move, true);
}

void
OP_Connections::onMoveOutput(const OP_ActionMoveItem &move)
{
    moveItemAndRecord(move, false);
}

void
OP_Connections::moveItemAndRecord(const OP_ActionMoveItem &move, bool inputs)
{
    // Negative positions are refused by the range checks.
    unsigned from = unsigned(move.getFrom());
    unsigned to = unsigned(move.getTo());
    if (inputs ? moveInput(from, to) : moveOutput(from, to))
    {
        undoBegin(inputs ? "input move" : "output move");
        int backFrom = from < to ? int(to - 1) : int(to);
        int backTo = from < to ? int(from) : int(from + 1);
        undoAdd(getAddress(),
                new OP_ActionMoveItem(getAddress(),
                                      inputs ? OP_ACTION_MOVE_INPUT : OP_ACTION_MOVE_OUTPUT,
                                      backFrom, backTo));
        undoEnd();
    }
}

void
OP_Connections::onOutputRemoved(const OP_NotifyInputOutput &note)
{
    for (OP_Input &in : myInputs)
        if (in.source && in.source->getAddress() == note.getTarget() &&
            in.output > note.getIndex())
            --in.output;
}

MSG_Message *
OP_Connections::askParent(MSG_Message *msg)
{
    return msg->isRequest() && myParent ? myParent->handleMessage(msg) : nullptr;
}
