/*
 * Turns the OP_Notify messages it is handed into short texts, kept in order of arrival until
 * take() joins and clears them. Messages of other kinds leave no record.
 */
#include "OP_TestRecorder.h"

#include "OP_Base.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"

MSG_Message *
OP_TestRecorder::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<OP_Notify *>(msg))
    {
        std::string text;
        // A sender that lookup does not find leaves the record without a name prefix.
        if (myNamed)
            if (OP_Base *node = OP_Base::lookup(msg->getSender()))
                text = std::string(node->getName().buffer()) + ":";
        text += note->getKeyword();
        if (auto *io = dynamic_cast<OP_NotifyInputOutput *>(msg))
            text += " " + std::to_string(io->getIndex());
        myRecords.push_back(text);
    }
    return nullptr;
}

std::string
OP_TestRecorder::take()
{
    std::string all;
    for (size_t i = 0; i < myRecords.size(); ++i)
        all += (i ? ", " : "") + myRecords[i];
    myRecords.clear();
    return all;
}
