#ifndef OP_QueryParmSample_h
#define OP_QueryParmSample_h

#include "OP_QueryParm.h"
#include "UT_Frame.h"

class OP_ReturnParm;

// "getparmval": asks a node for a parameter's value at a sample (frame 1 by
// default). The sample follows the braced name without a blank:
//     op_query getparmval {size}10.00000000
class OP_QueryParmSample : public OP_QueryParm
{
public:
    // The reply: the parameter's value at the sample.
    using Reply = OP_ReturnParm;

    explicit OP_QueryParmSample(int code);
    OP_QueryParmSample(const MSG_Address &sender, int code);
    OP_QueryParmSample(const MSG_Address &sender, int code, const PRM_Id &parm,
                       const UT_Frame &sample);
    OP_QueryParmSample(const MSG_Address &sender, int code, const char *parmName,
                       const UT_Frame &sample);
    ~OP_QueryParmSample() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name and the sample.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_Frame &getSample() const { return mySample; }
    void setSample(const UT_Frame &sample) { mySample = sample; }

private:
    UT_Frame mySample;
};

#endif
