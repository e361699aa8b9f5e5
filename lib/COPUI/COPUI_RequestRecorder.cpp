/*
 * Turns each request into an entry and keeps count of the open blocs as begins and ends pass
 * through. The count goes up before a begin is stored and down only after an end is stored, so
 * both carry the depth of the bloc they bound: begin, send, end are stored with depths 1, 1, 1 and
 * leave the count at 0.
 */
#include "COPUI_RequestRecorder.h"

#include "MSG_Message.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "UT_CharString.h"

COPUI_RequestRecorder::~COPUI_RequestRecorder() = default;

void
COPUI_RequestRecorder::record(Kind kind, MSG_Message *msg, const MSG_Address &target)
{
    const bool bloc = msg->getSubTypeTable() == &OP_Action::getTable();
    if (bloc && msg->getSubType() == OP_ACTION_BEGIN_BLOC)
        ++myBlocDepth;
    UT_CharString text(msg->getTypeName());
    text.append(' ');
    msg->saveToString(text);
    myEntries.push_back({kind, msg->getTypeName(), msg->getSubType(),
                         text.buffer() ? text.buffer() : "", msg->getSender(), target,
                         myBlocDepth, std::string()});
    if (bloc && msg->getSubType() == OP_ACTION_BEGIN_BLOC)
        if (auto *begin = dynamic_cast<const OP_ActionBloc *>(msg))
            myEntries.back().label = begin->getLabel().buffer() ? begin->getLabel().buffer() : "";
    // The hook runs once the label is filled in. The entry it gets lives in the vector, so the
    // reference may not be kept past the next record or clear.
    inspect(*msg, myEntries.back());
    // An end without a begin leaves the depth at 0 instead of making it negative.
    if (bloc && msg->getSubType() == OP_ACTION_END_BLOC && myBlocDepth > 0)
        --myBlocDepth;
    if (kind == POST)
        delete msg;
}

void
COPUI_RequestRecorder::inspect(const MSG_Message &, const Entry &)
{
}

MSG_Message *
COPUI_RequestRecorder::reply(const MSG_Message &)
{
    return nullptr;
}

std::string
COPUI_RequestRecorder::texts() const
{
    std::string out;
    for (const Entry &e : myEntries)
        out += e.text + "\n";
    return out;
}

void
COPUI_RequestRecorder::clear()
{
    myEntries.clear();
    myBlocDepth = 0;
}
