#ifndef OP_NotifySampleRange_h
#define OP_NotifySampleRange_h

#include "OP_NotifyTarget.h"
#include "UT_FrameRange.h"

#include <cstdint>

// "outofdate": the result of a node is out of date over a range of frames.
// The change stamp names one out-of-date event, so that a receiver reached
// along several paths acts on it once. The text carries the range (start
// in braces, then the length) but not the stamp, which reads back as 0:
//     op_notify outofdate 12 {{1.00000000} 10.00000000}
class OP_NotifySampleRange : public OP_NotifyTarget
{
public:
    // Address 0, an empty range, stamp 0.
    explicit OP_NotifySampleRange(int code);
    OP_NotifySampleRange(const MSG_Address &sender, int code, const MSG_Address &target,
                         const UT_FrameRange &range, uint64_t changeStamp);
    ~OP_NotifySampleRange() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the address and the range.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_FrameRange &getRange() const { return myRange; }
    void setRange(const UT_FrameRange &range) { myRange = range; }
    uint64_t getChangeStamp() const { return myChangeStamp; }
    void setChangeStamp(uint64_t stamp) { myChangeStamp = stamp; }

private:
    UT_FrameRange myRange;
    uint64_t myChangeStamp;
};

#endif
