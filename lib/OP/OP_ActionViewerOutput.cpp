/*
 * Holds an output number and an option for a message that travels in memory only. Both are kept as
 * given, with no range check here, and the text methods do not touch them.
 */
#include "OP_ActionViewerOutput.h"

OP_ActionViewerOutput::OP_ActionViewerOutput(int code)
    : OP_Action(code), myOutput(1), myOption(0)
{
}

OP_ActionViewerOutput::OP_ActionViewerOutput(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myOutput(1), myOption(0)
{
}

OP_ActionViewerOutput::OP_ActionViewerOutput(const MSG_Address &sender, int code, int output,
                                             int option)
    : OP_Action(sender, code), myOutput(output), myOption(option)
{
}

OP_ActionViewerOutput::~OP_ActionViewerOutput() = default;

void
OP_ActionViewerOutput::saveToString(UT_CharString &) const
{
}

bool
OP_ActionViewerOutput::loadFromString(const MSG_WordList &)
{
    return false;
}
