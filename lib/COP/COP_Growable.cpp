#include "COP_Growable.h"

#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"

COP_Growable::COP_Growable(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_FilterOp(name, parent, op)
{
}

COP_Growable::~COP_Growable() = default;

MSG_Message *
COP_Growable::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<OP_NotifyInputOutput *>(msg))
        if (note->getTarget() == getAddress())
            switch (note->getType())
            {
            case OP_NOTIFY_INPUT_ADDED:
                inputAdded(note->getIndex());
                break;
            case OP_NOTIFY_INPUT_CHANGED:
                inputChanged(note->getIndex());
                break;
            case OP_NOTIFY_INPUT_REMOVED:
                inputRemoved(note->getIndex());
                break;
            default:
                break;
            }
    return COP_FilterOp::handleMessage(msg);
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
