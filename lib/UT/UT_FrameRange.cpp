/*
 * Keeps a run of frames as a start and a length and derives the end and the last frame from them
 * on request. Those two pass through UT_Frame and so come back clamped, while the stored length is
 * not. Comparisons use the frame tolerance throughout.
 */
#include "UT_FrameRange.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <cmath>

const UT_FrameRange UTfullFrameRange{UT_Frame(UT_Frame::MIN_FRAME),
                                     UT_Frame(UT_Frame::MAX_FRAME)};

void
UT_FrameRange::set(const UT_Frame &start, float length)
{
    myStart = start;
    myLength = std::fabs(length);
}

void
UT_FrameRange::setStartEnd(const UT_Frame &start, const UT_Frame &end)
{
    // Taken before myStart changes, since end may refer to it. Frames 1 to 10 give length 10; the
    // reversed pair 10, 1 gives |1 - 10 + 1| = 8.
    float length = std::fabs(float(end) - float(start) + 1.0f);
    myStart = start;
    myLength = length;
}

UT_Frame
UT_FrameRange::getEnd() const
{
    return UT_Frame(float(myStart) + myLength);
}

UT_Frame
UT_FrameRange::getLast() const
{
    return UT_Frame(float(myStart) + myLength - 1.0f);
}

bool
UT_FrameRange::contains(const UT_Frame &frame) const
{
    if (myStart.compare(frame) == 1)
        return false;
    // A frame within the tolerance of the end counts as outside, so a range of length 0 contains
    // nothing.
    return frame.compare(getEnd()) == -1;
}

bool
UT_FrameRange::operator==(const UT_FrameRange &other) const
{
    float d = myLength - other.myLength;
    return myStart.compare(other.myStart) == 0 && d < 0.00001f && d > -0.00001f;
}

bool
UT_FrameRange::isAll() const
{
    return float(myStart) <= UT_Frame::MIN_FRAME
        && float(getEnd()) >= UT_Frame::MAX_FRAME;
}

void
UT_FrameRange::toString(UT_CharString &out) const
{
    out.append("{");
    myStart.toString(out);
    out.append("} ");
    out.append(UTfloatToTextPrecision(myLength, 8, false));
}

bool
UT_FrameRange::fromStrings(const std::vector<char *> &words)
{
    if (words.size() < 2)
        return false;
    if (!myStart.fromString(words[0]))
        return false;
    return UTparseFloat(words[1], &myLength, false);
}
