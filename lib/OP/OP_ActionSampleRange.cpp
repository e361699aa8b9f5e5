/*
 * Carries a start, an end and an increment as words 1 to 3 of the text. The inherited parameter
 * takes no part in either direction, so a loaded action has to get it some other way.
 */
#include "OP_ActionSampleRange.h"

#include "MSG_WordWriter.h"
#include "UT_String.h"

OP_ActionSampleRange::OP_ActionSampleRange(int code)
    : OP_ActionParm(code), myStart(0), myEnd(0), myIncrement(0)
{
}

OP_ActionSampleRange::OP_ActionSampleRange(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myStart(0), myEnd(0), myIncrement(0)
{
}

OP_ActionSampleRange::OP_ActionSampleRange(const MSG_Address &sender, int code, int start,
                                           int end, int increment)
    : OP_ActionParm(sender, code), myStart(start), myEnd(end), myIncrement(increment)
{
}

OP_ActionSampleRange::~OP_ActionSampleRange() = default;

void
OP_ActionSampleRange::saveToString(UT_CharString &out) const
{
    // Calls OP_Action directly, past OP_ActionParm: a parameter name here would make five words,
    // and loadFromString accepts only four.
    OP_Action::saveToString(out);
    MSG_WordWriter(out).integer(myStart).integer(myEnd).integer(myIncrement);
}

bool
OP_ActionSampleRange::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(4))
        return false;
    UTparseInt(in.word(1), &myStart);
    UTparseInt(in.word(2), &myEnd);
    UTparseInt(in.word(3), &myIncrement);
    return true;
}
