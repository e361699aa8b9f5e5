/*
 * Does clamped arithmetic, tolerant comparison and text conversion on a single float. The compound
 * operators call clamp() themselves, the increments go through them, and the binary operators
 * leave it to the constructor. compare() and getGridKey() are two separate notions of equality,
 * the first for testing two frames, the second for sorting many.
 */
#include "UT_Frame.h"

#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cmath>

namespace {
// The tolerance of frame comparison, a 32-bit float as frames are.
const float theTolerance = 0.00001f;
}

UT_Frame &
UT_Frame::operator+=(const UT_Frame &other)
{
    myValue = clamp(myValue + other.myValue);
    return *this;
}

UT_Frame &
UT_Frame::operator-=(const UT_Frame &other)
{
    myValue = clamp(myValue - other.myValue);
    return *this;
}

UT_Frame &
UT_Frame::operator+=(int frames)
{
    myValue = clamp(myValue + float(frames));
    return *this;
}

UT_Frame &
UT_Frame::operator-=(int frames)
{
    myValue = clamp(myValue - float(frames));
    return *this;
}

UT_Frame &UT_Frame::operator++() { return *this += 1; }
UT_Frame &UT_Frame::operator--() { return *this -= 1; }

UT_Frame
UT_Frame::operator++(int)
{
    UT_Frame old(*this);
    *this += 1;
    return old;
}

UT_Frame
UT_Frame::operator--(int)
{
    UT_Frame old(*this);
    *this -= 1;
    return old;
}

UT_Frame UT_Frame::operator+(const UT_Frame &o) const { return UT_Frame(myValue + o.myValue); }
UT_Frame UT_Frame::operator-(const UT_Frame &o) const { return UT_Frame(myValue - o.myValue); }
UT_Frame UT_Frame::operator*(const UT_Frame &o) const { return UT_Frame(myValue * o.myValue); }
UT_Frame UT_Frame::operator/(const UT_Frame &o) const { return UT_Frame(myValue / o.myValue); }

int
UT_Frame::compare(const UT_Frame &other) const
{
    // Equality here does not carry over: 0 equals 0.000008 and that equals 0.000016, yet 0 and
    // 0.000016 differ, so sorting needs getGridKey().
    float d = myValue - other.myValue;
    if (d > theTolerance)
        return 1;
    if (d < -theTolerance)
        return -1;
    return 0;
}

void
UT_Frame::toString(UT_CharString &out) const
{
    out.append(UTfloatToTextPrecision(myValue, 8, false));
}

bool
UT_Frame::fromString(const char *text)
{
    float value;
    if (!UTparseFloat(text, &value, false))
        return false;
    myValue = clamp(value);
    return true;
}

bool
UT_Frame::save(OS_Stream &stream) const
{
    stream << UTfloatToText(myValue);
    return stream.getError() == nullptr;
}

int64_t
UT_Frame::getGridKey() const
{
    // The product is formed in double because near 1000000 it reaches 100000000000, far past the
    // whole numbers a float can tell apart. Frame 12.5 gives 1250000.
    return std::llround(double(myValue) * 100000.0);
}
