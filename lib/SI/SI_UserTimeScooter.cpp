/*
 * Keeps three number fields, a slider and the caller's values in step. The value attached to the
 * scooter is shared with the slider and shown through myCurrent, and an edit of that field is
 * written back to it. The start and end fields are exchanged with the first two elements of the
 * range vector and give the slider its range. Both directions go through frameFromValue and
 * frameIntoValue, which convert between a frame and a float, int or text value, using the style in
 * myTime for text. The field values exist from construction on, but the fields themselves only
 * after buildRow.
 */
#include "SI_UserTimeScooter.h"

#include "LO_AttributesList.h"
#include "LO_ComplexWidget.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "SI_UserTimeSlider.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UI_Vector.h"
#include "UT_CharString.h"

#include <cmath>
#include <cstring>

namespace {

UI_LayoutHorizontal *
rowLayout(int spacing)
{
    return new UI_LayoutHorizontal(UI_Layout::FILL, 0, spacing, 0, false);
}

// A new framed look in the theme's complex-widget attribute set.
LO_Look *
framedLook()
{
    LO_AttributesList *list = LO_AttributesList::get();
    return new LO_ComplexWidget(list ? list->getAttributes(5) : nullptr, 0x07);
}

} // namespace

SI_UserTimeScooter::SI_UserTimeScooter(SI_UserTimeSlider *slider)
    : SI_Container(true, SI_Looks::NONE, rowLayout(4)), myCurrent(new UI_Value(0)),
      myStart(new UI_Value(0)), myEnd(new UI_Value(0)), mySpare(new UI_Value()),
      mySlider(slider)
{
    myCurrent->addInterest(this,
                           static_cast<UI_EventMethod>(&SI_UserTimeScooter::onCurrentField));
    myStart->addInterest(this, static_cast<UI_EventMethod>(&SI_UserTimeScooter::onStartField));
    myEnd->addInterest(this, static_cast<UI_EventMethod>(&SI_UserTimeScooter::onEndField));
}

SI_UserTimeScooter::~SI_UserTimeScooter()
{
    if (myRangeValue)
        myRangeValue->removeInterest(this);
    myRangeValue = nullptr;
    for (UI_Value *value : {myCurrent, myStart, myEnd})
        value->removeInterest(this);
    // A slider given and never placed in a row is still the scooter's.
    SI_UserTimeSlider *orphan = mySlider && !mySlider->getParent() ? mySlider : nullptr;
    // The parent was asked above because a slider that sits in the row is gone once
    // removeAllChildren has run.
    mySlider = nullptr;
    // The fields and the slider go with the children; their values after
    // them.
    removeAllChildren();
    delete orphan;
    delete myCurrent;
    delete myStart;
    delete myEnd;
    delete mySpare;
}

void
SI_UserTimeScooter::interestDeleted(UI_Object *deleted)
{
    // A vector deleted before the scooter is forgotten here, so that neither the destructor nor
    // setRangeValue calls removeInterest on it afterwards.
    if (deleted && deleted == myRangeValue)
        myRangeValue = nullptr;
    SI_Container::interestDeleted(deleted);
}

SI_TextEditField *
SI_UserTimeScooter::makeField(UI_Value *value)
{
    auto *field = new SI_TextEditField(nullptr, nullptr, 3, SI_Looks::VALUE_FIELD);
    field->setVisibleColumns(4);
    field->setStretchVertical(true);
    field->setValue(value);
    return field;
}

void
SI_UserTimeScooter::buildRow()
{
    auto *current = new SI_Container(true, SI_Looks::NONE, rowLayout(1));
    current->setTransparent(false);
    current->setLook(framedLook());
    myCurrentField = makeField(myCurrent);
    current->addChild(myCurrentField);
    addChild(current);

    auto *range = new SI_Container(true, SI_Looks::COMPLEX_WIDGET, rowLayout(1));
    range->setStretchHorizontal(true);
    myStartField = makeField(myStart);
    range->addChild(myStartField);
    if (!mySlider)
        mySlider = new SI_UserTimeSlider(false, 0, 0);
    mySlider->setStretchHorizontal(true);
    mySlider->setStretchVertical(true);
    mySlider->setJumpToClick(true);
    // The style and the value may have been set before the row was built, when there was perhaps
    // no slider to pass them to.
    mySlider->setUserTime(myTime);
    if (getValue())
        mySlider->setValue(getValue());
    range->addChild(mySlider);
    myEndField = makeField(myEnd);
    range->addChild(myEndField);
    addChild(range);
    setStretchHorizontal(true);
    // Done last, since it needs the slider and gives it the range that the start and end values
    // already hold.
    updateSliderRange();
}

bool
SI_UserTimeScooter::frameFromValue(const UI_Value *value, float &frame) const
{
    // Set before any return because callers such as updateSliderRange ignore the result: a text
    // that is no time, or a value of another type, counts there as frame 0.
    frame = 0.0f;
    if (!value)
        return true;
    switch (value->getType())
    {
    case UT_Value::FLOAT:
        frame = value->getFloat();
        return true;
    case UT_Value::INT:
        frame = float(value->getInt());
        return true;
    case UT_Value::STRING:
    {
        UT_Frame parsed;
        const char *text = value->getString();
        if (!text || !myTime.parse(text, parsed))
            return false;
        frame = parsed;
        return true;
    }
    default:
        return false;
    }
}

void
SI_UserTimeScooter::frameIntoValue(float frame, UI_Value *value, int reason)
{
    if (!value)
        return;
    // A final change is written and announced even when nothing differs, while the other reasons
    // stop at an equal value. An int holding 12 that is given 12.3 stays silent for a reason such
    // as UI_VALUE_ACTIVE, but with UI_VALUE_CHANGED it is set to 12 again and announced.
    const bool final = reason == UI_VALUE_CHANGED;
    switch (value->getType())
    {
    case UT_Value::FLOAT:
        if (value->getFloat() == frame && !final)
            return;
        value->setFloat(frame);
        break;
    case UT_Value::INT:
    {
        // Frames are kept within a million of 0, so the rounded frame is
        // an int.
        const int rounded = int(std::floor(double(UT_Frame(frame)) + 0.5));
        // The comparison uses the rounded frame, and halves round up: 12.5 gives 13 and -2.5 gives
        // -2.
        if (value->getInt() == rounded && !final)
            return;
        value->setInt(rounded);
        break;
    }
    case UT_Value::STRING:
    {
        UT_CharString text;
        myTime.format(UT_Frame(frame), text);
        const char *now = value->getString();
        if (now && text.buffer() && std::strcmp(now, text.buffer()) == 0 && !final)
            return;
        value->setString(text.buffer() ? text.buffer() : "");
        break;
    }
    default:
        return;
    }
    value->changed(this, reason);
}

void
SI_UserTimeScooter::refreshCurrent()
{
    // A value that cannot be read as a frame leaves the field showing what it showed before.
    float frame;
    if (getValue() && frameFromValue(getValue(), frame))
        frameIntoValue(frame, myCurrent, UI_VALUE_CHANGED);
}

void
SI_UserTimeScooter::updateSliderRange()
{
    float start = 0.0f, end = 0.0f;
    frameFromValue(myStart, start);
    frameFromValue(myEnd, end);
    // With 10 in the start field and 5 in the end field, the end field is rewritten to 10 and the
    // slider gets the range 10 to 10.
    if (end < start)
    {
        end = start;
        frameIntoValue(end, myEnd, UI_VALUE_CHANGED);
    }
    if (mySlider)
        mySlider->setRange(start, end);
}

void
SI_UserTimeScooter::readRangeValue()
{
    if (!myRangeValue)
        return;
    float start = 0.0f, end = 0.0f;
    frameFromValue(myRangeValue->getElement(0), start);
    frameFromValue(myRangeValue->getElement(1), end);
    // Raised before the fields are written, so they never receive a reversed pair from here:
    // elements 30 and 10 put 30 into both. The vector itself is not written in this method.
    if (end < start)
        end = start;
    frameIntoValue(start, myStart, UI_VALUE_CHANGED);
    frameIntoValue(end, myEnd, UI_VALUE_CHANGED);
}

void
SI_UserTimeScooter::valueChanged(int reason)
{
    // The slider works on the same UI_Value as the scooter, so it has to be handed over only when
    // another one is attached, not at each change of its content.
    if (reason == UI_VALUE_NEW)
    {
        if (mySlider)
            mySlider->setValue(getValue());
        updateSliderRange();
    }
    refreshCurrent();
    UI_Feel::valueChanged(reason);
}

void
SI_UserTimeScooter::onCurrentField(UI_Event *event)
{
    float frame;
    // The reason of the field's event is passed on, so an unfinished edit is not announced as a
    // final one. A text that is no time leaves the scooter's value alone.
    if (getValue() && frameFromValue(myCurrent, frame))
        frameIntoValue(frame, getValue(), event ? event->getReason() : UI_VALUE_CHANGED);
}

void
SI_UserTimeScooter::fieldsIntoRange()
{
    // The end raised to the start first, so that the owner's vector holds
    // the range the fields show.
    updateSliderRange();
    if (myRangeValue)
    {
        // Read again because updateSliderRange may have raised the end: fields holding 20 and 10
        // give the vector 20 and 20.
        float start = 0.0f, end = 0.0f;
        frameFromValue(myStart, start);
        frameFromValue(myEnd, end);
        frameIntoValue(start, myRangeValue->getElement(0), UI_VALUE_CHANGED);
        frameIntoValue(end, myRangeValue->getElement(1), UI_VALUE_CHANGED);
    }
    refresh(UI_REFRESH_POSTED);
}

void
SI_UserTimeScooter::onStartField(UI_Event *)
{
    fieldsIntoRange();
}

void
SI_UserTimeScooter::onEndField(UI_Event *)
{
    fieldsIntoRange();
}

void
SI_UserTimeScooter::onRangeValue(UI_Event *)
{
    readRangeValue();
    updateSliderRange();
    refresh(UI_REFRESH_POSTED);
}

void
SI_UserTimeScooter::setRangeValue(UI_Vector *range)
{
    if (myRangeValue)
        myRangeValue->removeInterest(this);
    myRangeValue = range;
    if (range)
        range->addInterest(this, static_cast<UI_EventMethod>(&SI_UserTimeScooter::onRangeValue));
    // With a null range this does nothing, and the fields keep the numbers they already show.
    readRangeValue();
    updateSliderRange();
}

void
SI_UserTimeScooter::setUserTime(const UT_UserTime &time)
{
    // The style is stored before anything is read, because text in the range elements and in the
    // scooter's value is parsed with myTime.
    myTime = time;
    if (mySlider)
        mySlider->setUserTime(time);
    readRangeValue();
    updateSliderRange();
    refreshCurrent();
    refresh(UI_REFRESH_POSTED);
}

void
SI_UserTimeScooter::setRangesA(const std::vector<UT_FrameRange> &ranges)
{
    // The lists and marks are handed on and not kept here, so a scooter constructed without a
    // slider can take them only after buildRow.
    if (mySlider)
        mySlider->setRangesA(ranges);
}

void
SI_UserTimeScooter::setRangesB(const std::vector<UT_FrameRange> &ranges)
{
    if (mySlider)
        mySlider->setRangesB(ranges);
}

void
SI_UserTimeScooter::setMarks(const std::set<float> &frames)
{
    if (mySlider)
        mySlider->setMarks(frames);
}
