#include "OP_ActionParmSample.h"

#include "MSG_WordWriter.h"

OP_ActionParmSample::OP_ActionParmSample(int code)
    : OP_ActionParm(code), mySample(1.0f)
{
}

OP_ActionParmSample::OP_ActionParmSample(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), mySample(1.0f)
{
}

OP_ActionParmSample::OP_ActionParmSample(const MSG_Address &sender, int code,
                                         const PRM_Id &parm, const UT_Frame &sample)
    : OP_ActionParm(sender, code, parm), mySample(sample)
{
}

OP_ActionParmSample::OP_ActionParmSample(const MSG_Address &sender, int code,
                                         const char *parmName, const UT_Frame &sample)
    : OP_ActionParm(sender, code, parmName), mySample(sample)
{
}

OP_ActionParmSample::~OP_ActionParmSample() = default;

void
OP_ActionParmSample::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    MSG_WordWriter(out).frame(mySample);
}

bool
OP_ActionParmSample::loadFromString(const MSG_WordList &words)
{
    if (!OP_ActionParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    return in.needAtLeast(3) && in.readFrame(2, mySample, "sample", "a sample");
}
