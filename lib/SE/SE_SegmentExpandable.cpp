/*
 * Keeps one segment's title and its output and source numbers in step with the shared curve.
 * compute() reads the curve into the values and buildContents() puts them in fields. A typed
 * number comes back through sourceChanged() or outChanged(), which announces the numbers that
 * depend on it, edits the curve and then sends the whole curve to the node. Both handlers compare
 * the typed number with the curve, so one that changes nothing sends nothing. forgetCurve() may
 * clear the curve pointer at any time, so it is tested before use.
 */
#include "SE_SegmentExpandable.h"

#include "FC_Interp.h"
#include "FC_SampleRemap.h"
#include "SE_CurveSender.h"
#include "SE_SegmentRange.h"
#include "SI_AlignedLabel.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

#include <cstdlib>

namespace {

// Final sets and typing that ends an edit; the running changes of a text
// field (2) are not acted on.
bool
acts(const UI_Event *event)
{
    return event && (event->getReason() == UI_VALUE_CHANGED ||
                     event->getReason() == UI_VALUE_RANGE_CHANGED);
}

// Matches by pointer, so the result is also the BEGIN, END or LEN index of the typed number. A
// value that is not in the array gives -1.
int
indexOf(UI_Value *const values[3], const UI_Value *value)
{
    for (int i = 0; i < 3; ++i)
        if (values[i] == value)
            return i;
    return -1;
}

} // namespace

const char *
SE_SegmentExpandable::titleOf(int code)
{
    switch (code)
    {
    case FC_INTERP_CONSTANT:
        return "Hold";
    case FC_INTERP_LINEAR:
        return "Linear";
    case FC_INTERP_EASE:
        return "Ease";
    case FC_INTERP_EASEIN:
        return "Ease In";
    case FC_INTERP_EASEOUT:
        return "Ease Out";
    case 12:
        return "Gap";
    default:
        return "Unknown";
    }
}

SE_SegmentExpandable::SE_SegmentExpandable(unsigned segment, FC_SampleRemap *curve,
                                           const MSG_Address &node)
    : mySegment(segment), myCurve(curve), myNode(node), myTitle(new UI_Value(""))
{
    for (int i = 0; i < 3; ++i)
    {
        mySource[i] = new UI_Value(0);
        myOut[i] = new UI_Value(0);
        // One per column, shared by both rows. No interest is taken in it, since it serves the
        // layout and is not a number to edit.
        myAlign[i] = new UI_Value(0);
        mySource[i]->addInterest(
            this, static_cast<UI_EventMethod>(&SE_SegmentExpandable::sourceChanged));
        myOut[i]->addInterest(this,
                              static_cast<UI_EventMethod>(&SE_SegmentExpandable::outChanged));
    }
    compute();
}

SE_SegmentExpandable::~SE_SegmentExpandable()
{
    // The fields forget the values as they go; the rows go with the
    // section.
    for (int i = 0; i < 3; ++i)
    {
        // The interest goes before the value is deleted, so the value holds no callback to this
        // section by then.
        mySource[i]->removeInterest(this);
        myOut[i]->removeInterest(this);
        delete mySource[i];
        delete myOut[i];
        delete myAlign[i];
    }
    delete myTitle;
}

bool
SE_SegmentExpandable::isHold() const
{
    // No curve or no interpolation counts as not a hold, which leaves End and Len open for typing.
    const FC_Interp *interp = myCurve ? myCurve->getSpanInterp(mySegment) : nullptr;
    return interp && interp->getType() == FC_INTERP_CONSTANT;
}

void
SE_SegmentExpandable::compute()
{
    // Without a curve, or with an index past the last span after a removal, the numbers stay as
    // they were.
    if (!myCurve || mySegment >= myCurve->getNumSpans())
        return;
    const FC_Interp *interp = myCurve->getSpanInterp(mySegment);
    myTitle->setString(titleOf(interp ? interp->getType() : 0));
    const float t = float(myCurve->getSpanStartTime(mySegment));
    const float length = myCurve->getSpanLength(mySegment);
    myOut[BEGIN]->setInt(SE_CurveSender::round(t));
    // Frames are inclusive, hence the - 1: a start of 1 and a length of 10 give Begin 1, End 10
    // and Len 10.
    myOut[END]->setInt(SE_CurveSender::round(t + length - 1.0f));
    myOut[LEN]->setInt(SE_CurveSender::round(length));
    const int v0 = SE_CurveSender::round(myCurve->getSpanStartValue(mySegment).getFloat());
    const int v1 = SE_CurveSender::round(myCurve->getSpanEndValue(mySegment).getFloat());
    mySource[BEGIN]->setInt(v0);
    // Undoes the half-frame edges. With 9.5 rounded to 10 and 19.5 to 20, Begin is 10, End is 20 -
    // 1 = 19 and Len is 10.
    mySource[END]->setInt(v1 - 1);
    mySource[LEN]->setInt(std::abs(v1 - v0));
}

void
SE_SegmentExpandable::buildContents(UI_Value *labelWidth)
{
    addChild(new SI_AlignedLabel(myTitle, labelWidth, SI_Looks::LABEL, 2));
    auto *rows = new SI_Container(true, 0, new UI_LayoutVertical(2, 0, 2, 0, false));
    myOutRow = new SE_SegmentRange("Out", labelWidth, myOut[BEGIN], myOut[END], myOut[LEN],
                                   myAlign, true);
    mySourceRow = new SE_SegmentRange("Source", labelWidth, mySource[BEGIN], mySource[END],
                                      mySource[LEN], myAlign, false);
    rows->addChild(myOutRow);
    rows->addChild(mySourceRow);
    // The rows are the section's contents; they stay the section's own.
    addChild(rows);
    const bool hold = isHold();
    // A hold's one source frame follows from Begin, so End and Len are not typed.
    mySourceRow->enableEnd(!hold);
    mySourceRow->enableLength(!hold);
}

void
SE_SegmentExpandable::refresh()
{
    // All numbers are set before the first announcement below, so a listener that reads several of
    // them sees one consistent state.
    compute();
    if (mySourceRow)
    {
        const bool hold = isHold();
        // The interpolation may differ from the one the rows were built with, so the enabling is
        // worked out again. Before buildContents() there are no rows to set.
        mySourceRow->enableBegin(true);
        mySourceRow->enableEnd(!hold);
        mySourceRow->enableLength(!hold);
    }
    myTitle->changed(this, 1);
    for (int i = 0; i < 3; ++i)
    {
        myOut[i]->changed(this, 1);
        mySource[i]->changed(this, 1);
    }
}

void
SE_SegmentExpandable::announce(UI_Value *value, int number)
{
    value->setInt(number);
    value->changed(this, 1);
}

void
SE_SegmentExpandable::send()
{
    if (myCurve)
        SE_CurveSender::send(getAddress(), myNode, *myCurve);
}

void
SE_SegmentExpandable::sourceChanged(UI_Event *event)
{
    // Runs before acts() has tested the event, so a null event has to be handled here; it becomes
    // a null value and the index -1.
    const int which = indexOf(mySource, event ? event->getValue() : nullptr);
    if (!acts(event) || which < 0 || !myCurve || mySegment >= myCurve->getNumSpans())
        return;
    const float v0 = myCurve->getSpanStartValue(mySegment).getFloat();
    const float v1 = myCurve->getSpanEndValue(mySegment).getFloat();
    const int begin = mySource[BEGIN]->getInt();
    bool changed = false;
    if (which == BEGIN)
    {
        // The lower edge of the typed frame. Halves are exact in a float at ordinary frame
        // numbers, so the plain comparison below recognises an unchanged number.
        const float value = float(begin) - 0.5f;
        if (value != v0)
        {
            if (isHold())
            {
                // Both keys move together to keep the hold at one frame: Begin 25 gives End 25,
                // Len 1 and the key values 24.5 and 25.5.
                announce(mySource[END], begin);
                announce(mySource[LEN], 1);
                myCurve->setSpanStartValue(mySegment, UT_Value(value));
                myCurve->setSpanEndValue(mySegment, UT_Value(float(begin) + 0.5f));
            }
            else
            {
                // End stays and Len follows: Begin 12 with End 19 gives 7 + 1 = 8. The absolute
                // value keeps Len positive when Begin lies after End.
                announce(mySource[LEN], std::abs(mySource[END]->getInt() - begin) + 1);
                myCurve->setSpanStartValue(mySegment, UT_Value(value));
            }
            changed = true;
        }
    }
    else
    {
        int end = mySource[END]->getInt();
        // Begin stays and Len decides End: Begin 10 with Len 5 gives End 14, stored below as 14.5.
        if (which == LEN)
            end = begin + mySource[LEN]->getInt() - 1;
        const float value = float(end) + 0.5f;
        if (value != v1)
        {
            // Only the number that was not typed is announced, as the typed one already holds its
            // new value.
            if (which == END)
                announce(mySource[LEN], std::abs(end - begin) + 1);
            else
                announce(mySource[END], end);
            myCurve->setSpanEndValue(mySegment, UT_Value(value));
            changed = true;
        }
    }
    const FC_Interp *interp = myCurve->getSpanInterp(mySegment);
    myTitle->setString(titleOf(interp ? interp->getType() : 0));
    myTitle->changed(this, 1);
    if (changed)
        send();
}

void
SE_SegmentExpandable::outChanged(UI_Event *event)
{
    const int which = indexOf(myOut, event ? event->getValue() : nullptr);
    if (!acts(event) || which < 0 || !myCurve || mySegment >= myCurve->getNumSpans())
        return;
    // The segment as the curve has it now.
    const float t = float(myCurve->getSpanStartTime(mySegment));
    // The old range has to come from the curve, because the typed field has already lost its old
    // number.
    const int length = SE_CurveSender::round(myCurve->getSpanLength(mySegment));
    const int oldBegin = SE_CurveSender::round(t);
    const int oldEnd = oldBegin + length - 1;
    if (which == BEGIN)
    {
        int b = myOut[BEGIN]->getInt();
        if (b > oldEnd)
        {
            // Keeps one frame: on a segment over frames 1 to 10, a typed 15 becomes 10 and Len
            // becomes 1.
            b = oldEnd;
            announce(myOut[BEGIN], b);
        }
        if (b == oldBegin)
            return;
        // End stays: on frames 1 to 10, Begin 4 gives Len 10 - 4 + 1 = 7 and trims the start by 3.
        announce(myOut[LEN], oldEnd - b + 1);
        myCurve->trimSpanStart(mySegment, float(b - oldBegin), false);
    }
    else if (which == END)
    {
        int e = myOut[END]->getInt();
        if (e < oldBegin)
        {
            e = oldBegin;
            announce(myOut[END], e);
        }
        if (e == oldEnd)
            return;
        // Begin stays: on frames 1 to 10, End 15 gives Len 15 and moves the end by 5.
        announce(myOut[LEN], e - oldBegin + 1);
        myCurve->trimSpanEnd(mySegment, float(e - oldEnd), false);
    }
    else
    {
        int l = myOut[LEN]->getInt();
        if (l < 0)
            l = length;
        if (l == 0)
        {
            if (myCurve->getNumSpans() > 1)
            {
                // The section keeps its old index, which may now name the following span or none,
                // so nothing more is computed here. The list is made anew when
                // SE_SequenceExpandable::update() finds more sections than spans.
                myCurve->removeSpan(mySegment);
                send();
                return;
            }
            l = length;
        }
        // Writes the number back only if it was corrected above, so a rejected entry does not stay
        // in the field.
        if (l != myOut[LEN]->getInt())
            announce(myOut[LEN], l);
        if (l == length)
            return;
        // Begin stays: on frames 1 to 10, Len 12 gives End 1 + 12 - 1 = 12 and moves the end by 2.
        announce(myOut[END], oldBegin + l - 1);
        myCurve->trimSpanEnd(mySegment, float(l - length), false);
    }
    send();
}
