#ifndef UT_FrameRange_h
#define UT_FrameRange_h

#include "UT_Frame.h"

#include <vector>

class UT_CharString;

// The frames start <= f < start + length. The end is start + length (the
// first frame after the range), the last frame start + length - 1.
class UT_FrameRange
{
public:
    constexpr UT_FrameRange() : myStart(0.0f), myLength(0.0f) {}
    constexpr UT_FrameRange(const UT_Frame &start, float length)
        : myStart(start), myLength(absolute(length)) {}
    // From an inclusive end, as setStartEnd().
    constexpr UT_FrameRange(const UT_Frame &start, const UT_Frame &end)
        : myStart(start), myLength(absolute(float(end) - float(start) + 1.0f)) {}
    UT_FrameRange(const UT_FrameRange &other) = default;
    UT_FrameRange &operator=(const UT_FrameRange &other) = default;
    ~UT_FrameRange() = default;

    void set(const UT_Frame &start, float length);
    // Length |end - start + 1|; the arguments may be this range's own.
    void setStartEnd(const UT_Frame &start, const UT_Frame &end);

    const UT_Frame &getStart() const { return myStart; }
    float getLength() const { return myLength; }
    UT_Frame getEnd() const;
    UT_Frame getLast() const;

    bool contains(const UT_Frame &frame) const;
    bool operator==(const UT_FrameRange &other) const;
    bool operator!=(const UT_FrameRange &other) const { return !(*this == other); }
    // True for a range that covers every frame.
    bool isAll() const;

    // Appends {start} length, both with 8 decimals.
    void toString(UT_CharString &out) const;
    // Reads the words of the toString() form (the braces already taken off
    // by the word splitter): the start, then the length.
    bool fromStrings(const std::vector<char *> &words);

private:
    static constexpr float absolute(float x) { return x < 0 ? -x : x; }

    UT_Frame myStart;
    float myLength;
};

// Every frame: from -1000000 to 1000000 inclusive (start -1000000, length
// 2000001), ready before any other static initialisation runs.
extern const UT_FrameRange UTfullFrameRange;

#endif
