#ifndef PJ_ActionSample_h
#define PJ_ActionSample_h

#include "PJ_Action.h"
#include "UT_Frame.h"

// A request that moves the current sample of the project it is sent to: set
// it, step it back or forward, or go to the begin or end of the range. The
// text holds no project name; the stepping and setting forms carry the
// sample.
class PJ_ActionSample : public PJ_Action
{
public:
    explicit PJ_ActionSample(int code);
    PJ_ActionSample(const MSG_Address &sender, int code, const char *project,
                    const UT_Frame &sample);
    ~PJ_ActionSample() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    const UT_Frame &getSample() const { return mySample; }
    void setSample(const UT_Frame &sample) { mySample = sample; }

private:
    UT_Frame mySample;
};

#endif
