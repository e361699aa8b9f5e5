#ifndef OP_ActionSampleRange_h
#define OP_ActionSampleRange_h

#include "OP_ActionParm.h"

// "setparmsamplerange": the frame range of an image-sequence parameter. The
// text carries the three numbers only, not the parameter:
//     op_action setparmsamplerange 1 100 1
class OP_ActionSampleRange : public OP_ActionParm
{
public:
    // 0, 0, 0.
    explicit OP_ActionSampleRange(int code);
    OP_ActionSampleRange(const MSG_Address &sender, int code);
    OP_ActionSampleRange(const MSG_Address &sender, int code, int start, int end,
                         int increment);
    ~OP_ActionSampleRange() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and three words; a word that is no integer leaves
    // its number as it was, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    int getStart() const { return myStart; }
    void setStart(int start) { myStart = start; }
    int getEnd() const { return myEnd; }
    void setEnd(int end) { myEnd = end; }
    int getIncrement() const { return myIncrement; }
    void setIncrement(int increment) { myIncrement = increment; }

private:
    int myStart;
    int myEnd;
    int myIncrement;
};

#endif
