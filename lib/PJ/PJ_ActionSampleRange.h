#ifndef PJ_ActionSampleRange_h
#define PJ_ActionSampleRange_h

#include "PJ_Action.h"
#include "UT_FrameRange.h"

// "set_sample_range": sets the frame range of the project it is sent to.
// Its text is the token and one braced word holding the start and the
// length.
class PJ_ActionSampleRange : public PJ_Action
{
public:
    explicit PJ_ActionSampleRange(int code);
    PJ_ActionSampleRange(const MSG_Address &sender, int code, const char *project,
                         const UT_FrameRange &range);
    ~PJ_ActionSampleRange() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    const UT_FrameRange &getSampleRange() const { return myRange; }
    void setSampleRange(const UT_FrameRange &range) { myRange = range; }

private:
    UT_FrameRange myRange;
};

#endif
