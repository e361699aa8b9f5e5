/*
 * Keeps a curve from time to value as a row of spans, each made of a start key and an end key,
 * with gap segments between them. Span i has keys 2i and 2i + 1 and segment 2i; segment 2i + 1 is
 * the gap to the next span. Edits must keep this pairing, with one segment fewer than keys.
 * Trimming and inserting make room through shiftKeys, which moves keys one at a time.
 */
#include "FC_SampleRemap.h"

#include "FC_Linear.h"
#include "FC_Undefined.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <algorithm>
#include <cmath>

namespace {

// Amounts within the frame tolerance of 0 are no amount.
bool
isZero(float x)
{
    return UT_Frame(x).compare(UT_Frame(0.0f)) == 0;
}

const char *
nearest(float x)
{
    return UTintToText(int(std::floor(double(x) + 0.5)));
}

} // namespace

FC_SampleRemap::FC_SampleRemap()
    : FC_Curve(UT_Value::FLOAT)
{
    myBeforeMode = MODE_UNDEFINED;
    myAfterMode = MODE_UNDEFINED;
}

FC_SampleRemap::~FC_SampleRemap() = default;

FC_Interp *
FC_SampleRemap::makeGap()
{
    return new FC_Undefined;
}

bool
FC_SampleRemap::operator==(const FC_SampleRemap &other) const
{
    UT_CharString a, b;
    save(a);
    other.save(b);
    return a.compare(b) == 0;
}

unsigned
FC_SampleRemap::findSpan(const UT_Frame &time) const
{
    // Key indices 1 and 2 give span 0, 3 and 4 give span 1, so the second of each pair falls to
    // the span before the gap.
    return (getKeyIndexAfter(time) - 1) / 2;
}

UT_Frame
FC_SampleRemap::getSpanStartTime(unsigned i) const
{
    unsigned k = getStartKeyIndex(i);
    return k < myKeys.size() ? myKeys[k].getTime() : UT_Frame(0.0f);
}

UT_Frame
FC_SampleRemap::getSpanEndTime(unsigned i) const
{
    unsigned k = getEndKeyIndex(i);
    return k < myKeys.size() ? myKeys[k].getTime() : UT_Frame(0.0f);
}

UT_Value
FC_SampleRemap::getSpanStartValue(unsigned i) const
{
    unsigned k = getStartKeyIndex(i);
    return k < myKeys.size() ? myKeys[k].getValue() : myDefaultValue;
}

UT_Value
FC_SampleRemap::getSpanEndValue(unsigned i) const
{
    unsigned k = getEndKeyIndex(i);
    return k < myKeys.size() ? myKeys[k].getValue() : myDefaultValue;
}

FC_Interp *
FC_SampleRemap::getSpanInterp(unsigned i) const
{
    unsigned s = getSpanSegmentIndex(i);
    return s < mySegments.size() ? mySegments[s] : nullptr;
}

UT_FrameRange
FC_SampleRemap::getSpanRange(unsigned i) const
{
    return UT_FrameRange(getSpanStartTime(i), std::fabs(getSpanLength(i)));
}

float
FC_SampleRemap::getSpanLength(unsigned i) const
{
    return float(getSpanEndTime(i)) - float(getSpanStartTime(i));
}

float
FC_SampleRemap::getSpanValueSpan(unsigned i) const
{
    return getSpanEndValue(i).getFloat() - getSpanStartValue(i).getFloat();
}

float
FC_SampleRemap::getSpanSlope(unsigned i) const
{
    float length = getSpanLength(i);
    return length == 0.0f ? 0.0f : getSpanValueSpan(i) / length;
}

bool
FC_SampleRemap::getSpanLabel(unsigned i, UT_CharString &out) const
{
    if (i >= getNumSpans())
        return false;
    const FC_Interp *segment = getSpanInterp(i);
    int kind = segment ? segment->getType() : FC_INTERP_NONE;
    float start = getSpanStartValue(i).getFloat();
    float end = getSpanEndValue(i).getFloat();
    const char *name = nullptr;
    switch (kind)
    {
    case FC_INTERP_CONSTANT:
        out = "Hold ";
        out.append(nearest(start));
        out.append(" X ");
        out.append(nearest(getSpanLength(i)));
        return true;
    case FC_INTERP_LINEAR: name = "Linear "; break;
    case FC_INTERP_EASE: name = "Ease "; break;
    case FC_INTERP_EASEIN: name = "Ease In "; break;
    case FC_INTERP_EASEOUT: name = "Ease Out "; break;
    case FC_INTERP_UNDEFINED:
        out = "Gap";
        return true;
    default:
        out = "Unknown";
        return true;
    }
    out = name;
    out.append(nearest(start));
    out.append(" - ");
    // The end value is exclusive, so the last number shown is one less: values 0.5 to 10.5 are
    // labelled 1 - 10.
    out.append(UTintToText(int(std::floor(double(end) + 0.5)) - 1));
    return true;
}

bool
FC_SampleRemap::getFrameRange(UT_FrameRange &out) const
{
    if (myKeys.size() < 2)
        return false;
    // An outside mode other than undefined extends that side to the frame limit, whatever the time
    // of the outermost key.
    float start = myBeforeMode == MODE_UNDEFINED ? float(myKeys.front().getTime())
                                                 : UT_Frame::MIN_FRAME;
    float end = myAfterMode == MODE_UNDEFINED ? float(myKeys.back().getTime())
                                              : UT_Frame::MAX_FRAME;
    out.set(UT_Frame(start), std::fabs(end - start));
    return true;
}

bool
FC_SampleRemap::reset(const UT_FrameRange &range)
{
    float s = range.getStart();
    float e = s + range.getLength();
    clear();
    myBeforeMode = MODE_UNDEFINED;
    myAfterMode = MODE_UNDEFINED;
    FC_KeyPoint first(UT_Value::FLOAT), last(UT_Value::FLOAT);
    // Value equals time at both keys, so the linear span maps each frame to itself. The half-frame
    // offset puts whole frames inside the span: start 1 and length 10 give keys at 0.5 and 10.5
    // around frames 1 to 10.
    first.setTime(UT_Frame(s - 0.5f));
    first.setValue(UT_Value(s - 0.5f));
    last.setTime(UT_Frame(e - 0.5f));
    last.setValue(UT_Value(e - 0.5f));
    myKeys.push_back(first);
    mySegments.push_back(new FC_Linear);
    myKeys.push_back(last);
    return true;
}

void
FC_SampleRemap::setKeyValue(unsigned key, const UT_Value &value)
{
    if (myKeys.empty())
        myDefaultValue = value;
    else if (key < myKeys.size())
        myKeys[key].setValue(value);
}

bool
FC_SampleRemap::setSpanInterp(unsigned i, FC_Interp *segment)
{
    if (!segment)
        return false;
    if (segment->getType() == FC_INTERP_CONSTANT)
    {
        // A held span is given a value range of one: a start of 4.5 sets the end to 5.5.
        UT_Value end = getSpanStartValue(i);
        end += 1.0f;
        setKeyValue(getEndKeyIndex(i), end);
    }
    return setSegment(getSpanSegmentIndex(i), segment);
}

void
FC_SampleRemap::setSpanStartValue(unsigned i, const UT_Value &value)
{
    setKeyValue(getStartKeyIndex(i), value);
}

void
FC_SampleRemap::setSpanEndValue(unsigned i, const UT_Value &value)
{
    setKeyValue(getEndKeyIndex(i), value);
}

void
FC_SampleRemap::setSpanStart(unsigned i, const UT_Frame &time)
{
    unsigned n = getNumSpans();
    if (i >= n)
        return;
    if (i == 0)
    {
        moveKey(0, time);
        return;
    }
    unsigned before = 2 * i - 1;
    unsigned start = 2 * i;
    // Both keys end up at the given time, which closes the gap before this span. The key nearer
    // the target side goes first: with the keys at 10 and 12, a move to 8 takes the 10 first, so
    // the other does not have to pass it.
    if (time.compare(myKeys[before].getTime()) < 0)
    {
        moveKey(before, time);
        moveKey(start, time);
    }
    else
    {
        moveKey(start, time);
        moveKey(before, time);
    }
}

void
FC_SampleRemap::setSpanEnd(unsigned i, const UT_Frame &time)
{
    unsigned n = getNumSpans();
    if (n == 0)
        return;
    unsigned end = 2 * i + 1;
    if (i + 1 >= n)
    {
        moveKey(end, time);
        return;
    }
    unsigned next = end + 1;
    if (time.compare(myKeys[next].getTime()) > 0)
    {
        moveKey(next, time);
        moveKey(end, time);
    }
    else
    {
        moveKey(end, time);
        moveKey(next, time);
    }
}

void
FC_SampleRemap::shiftKeys(unsigned a, unsigned b, float amount)
{
    unsigned n = getNumKeys();
    if (isZero(amount) || n == 0)
        return;
    bool down = b < a;
    unsigned lo = std::min(a, b);
    unsigned hi = std::min(std::max(a, b), n - 1);
    if (lo > hi)
        return;
    for (unsigned step = 0; step <= hi - lo; ++step)
    {
        // The order of a and b sets the walk: 3 and 1 visit keys 3, 2, 1. Callers start at the end
        // the keys move towards, so each key steps into room already cleared. Counting steps
        // upward also keeps the unsigned k from running below 0.
        unsigned k = down ? hi - step : lo + step;
        moveKey(k, UT_Frame(float(myKeys[k].getTime()) + amount));
    }
}

void
FC_SampleRemap::shiftAll(float amount)
{
    unsigned n = getNumKeys();
    if (isZero(amount) || n == 0)
        return;
    if (amount < 0)
        shiftKeys(0, n - 1, amount);
    else
        shiftKeys(n - 1, 0, amount);
}

void
FC_SampleRemap::trimSpanStart(unsigned i, float amount, bool adjust)
{
    unsigned n = getNumSpans();
    if (i >= n)
        return;
    float length = getSpanLength(i);
    // A lone span keeps a length of 1: with length 10, an amount of 12 becomes 9.
    if (n == 1 && (amount > length || isZero(amount - length)))
        amount = length - 1.0f;
    if (isZero(amount))
        return;
    if (adjust)
    {
        // The start value slides along the span's slope, so the frames left in a linear span keep
        // their values. This has to come before the shift, which changes the length the slope is
        // worked out from.
        UT_Value start = getSpanStartValue(i);
        start += amount * getSpanSlope(i);
        setSpanStartValue(i, start);
    }
    // The keys before this span move along with its start, so earlier spans and gaps keep their
    // lengths.
    if (amount < 0)
        shiftKeys(0, 2 * i, amount);
    else
        shiftKeys(2 * i, 0, amount);
}

void
FC_SampleRemap::trimSpanEnd(unsigned i, float amount, bool adjust)
{
    unsigned n = getNumSpans();
    if (i >= n)
        return;
    float length = getSpanLength(i);
    // Here a negative amount shortens the span: length 10 and amount -12 become -9.
    if (n == 1 && (amount < -length || isZero(amount + length)))
        amount = -(length - 1.0f);
    if (isZero(amount))
        return;
    if (adjust)
    {
        UT_Value end = getSpanEndValue(i);
        end += amount * getSpanSlope(i);
        setSpanEndValue(i, end);
    }
    unsigned last = getNumKeys() - 1;
    if (amount < 0)
        shiftKeys(2 * i + 1, last, amount);
    else
        shiftKeys(last, 2 * i + 1, amount);
}

void
FC_SampleRemap::insertSpan(unsigned i, const FC_KeyPoint &start, FC_Interp *segment,
                           const FC_KeyPoint &end)
{
    if (!segment)
        segment = new FC_Linear;
    unsigned n = getNumSpans();
    if (i >= n)
    {
        // A gap segment joins the new span to the keys already there.
        bool hadKeys = !myKeys.empty();
        myKeys.push_back(start);
        myKeys.push_back(end);
        if (hadKeys)
            mySegments.push_back(makeGap());
        mySegments.push_back(segment);
        return;
    }
    float length = float(end.getTime()) - float(start.getTime());
    unsigned d = 2 * i;
    // A new span that starts at or after the start of span i pushes that span and all later keys
    // on by its length; one that starts earlier pushes the preceding keys back instead.
    if (start.getTime().compare(getSpanStartTime(i)) >= 0)
        shiftKeys(getNumKeys() - 1, d, length);
    else if (i > 0)
        shiftKeys(0, d - 1, -length);
    // The end goes in first so that the start, inserted at the same index, lands before it; the
    // gap and the segment below are ordered the same way.
    myKeys.insert(myKeys.begin() + d, end);
    myKeys.insert(myKeys.begin() + d, start);
    size_t s = std::min<size_t>(d, mySegments.size());
    mySegments.insert(mySegments.begin() + s, makeGap());
    mySegments.insert(mySegments.begin() + s, segment);
}

void
FC_SampleRemap::removeSpan(unsigned i)
{
    unsigned n = getNumSpans();
    if (n <= 1 || i >= n)
        return;
    myKeys.erase(myKeys.begin() + 2 * i, myKeys.begin() + 2 * i + 2);
    // Two segments go with the two keys: the span's own and the gap after it, or for the last span
    // the gap before it. Of three spans, removing span 1 deletes segments 2 and 3, removing span 2
    // deletes 3 and 4.
    unsigned first = i + 1 == n ? 2 * i - 1 : 2 * i;
    for (int k = 0; k < 2 && first < mySegments.size(); ++k)
    {
        delete mySegments[first];
        mySegments.erase(mySegments.begin() + first);
    }
}

unsigned
FC_SampleRemap::splitAt(const UT_Frame &time)
{
    unsigned n = getNumKeys();
    if (n == 0)
        return 0;
    unsigned c = insertKey(time, SPLIT_REPLACE);
    if (getNumKeys() == n)
        return c / 2;
    // One added key leaves an odd count, so a second is copied in to restore the pairs. Splitting
    // keys 0 and 10 at 4 gives 0, 4, 4, 10 with a gap of no length, and the later half, span 1, is
    // returned. Past the last key, the old last key is doubled instead: 15 gives 0, 10, 10, 15.
    unsigned copied = c == 0 ? 1 : (c == n ? c - 1 : c);
    unsigned at = c == 0 ? 1 : c;
    unsigned gap = c == 0 ? 0 : (c == n ? c - 1 : c);
    FC_KeyPoint copy(myKeys[copied]);
    myKeys.insert(myKeys.begin() + at, copy);
    mySegments.insert(mySegments.begin() + std::min<size_t>(gap, mySegments.size()), makeGap());
    return (c + 1) / 2;
}
