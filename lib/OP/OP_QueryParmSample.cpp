/*
 * Adds a sample to the parameter query's text: the base class handles the parameter name, and this
 * class appends the sample and reads it back as word 2.
 */
#include "OP_QueryParmSample.h"

#include "UT_CharString.h"

OP_QueryParmSample::OP_QueryParmSample(int code)
    : OP_QueryParm(code), mySample(1)
{
}

OP_QueryParmSample::OP_QueryParmSample(const MSG_Address &sender, int code)
    : OP_QueryParm(sender, code), mySample(1)
{
}

OP_QueryParmSample::OP_QueryParmSample(const MSG_Address &sender, int code,
                                       const PRM_Id &parm, const UT_Frame &sample)
    : OP_QueryParm(sender, code, parm), mySample(sample)
{
}

OP_QueryParmSample::OP_QueryParmSample(const MSG_Address &sender, int code,
                                       const char *parmName, const UT_Frame &sample)
    : OP_QueryParm(sender, code, parmName), mySample(sample)
{
}

OP_QueryParmSample::~OP_QueryParmSample() = default;

void
OP_QueryParmSample::saveToString(UT_CharString &out) const
{
    OP_QueryParm::saveToString(out);
    // Appended straight after the closing brace, as in "{size}10.00000000"; the reader still
    // expects the sample as a word of its own.
    mySample.toString(out);
}

bool
OP_QueryParmSample::loadFromString(const MSG_WordList &words)
{
    // A missing name is reported, and then the missing sample as well.
    OP_QueryParm::loadFromString(words);
    MSG_WordReader in = reader(words);
    // The count check comes first so that word 2 exists when it is read.
    return in.needAtLeast(3) && in.readFrame(2, mySample, "sample", "a sample");
}
