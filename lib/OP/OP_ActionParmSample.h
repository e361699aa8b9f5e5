#ifndef OP_ActionParmSample_h
#define OP_ActionParmSample_h

#include "OP_ActionParm.h"
#include "UT_Frame.h"

// "deletekey" and "deleteallkeys": a parameter and the time of a key:
//     op_action deletekey {blur.size} 12.00000000
class OP_ActionParmSample : public OP_ActionParm
{
public:
    // Sample 1.
    explicit OP_ActionParmSample(int code);
    OP_ActionParmSample(const MSG_Address &sender, int code);
    OP_ActionParmSample(const MSG_Address &sender, int code, const PRM_Id &parm,
                        const UT_Frame &sample);
    OP_ActionParmSample(const MSG_Address &sender, int code, const char *parmName,
                        const UT_Frame &sample);
    ~OP_ActionParmSample() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name and the sample.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_Frame &getSample() const { return mySample; }
    void setSample(const UT_Frame &sample) { mySample = sample; }

private:
    UT_Frame mySample;
};

#endif
