#ifndef SI_UserTimeScooter_h
#define SI_UserTimeScooter_h

#include "SI_Container.h"
#include "UT_UserTime.h"

#include <set>
#include <vector>

class SI_TextEditField;
class SI_UserTimeSlider;
class UI_Event;
class UI_Vector;
class UT_FrameRange;

// A row for moving through the frames of a sequence: the current frame in
// a framed field, then the start frame, the time slider and the end
// frame. The scooter's own value is the current frame (a float, an int or
// a time text); the range vector (start, end) belongs to the owner. The
// three fields always show frame numbers; the slider shows the pointer's
// frame in the time style. An end below the start becomes the start.
class SI_UserTimeScooter : public SI_Container
{
public:
    // The slider is adopted; null makes the standard one when the row is
    // built. Call buildRow once after construction.
    explicit SI_UserTimeScooter(SI_UserTimeSlider *slider = nullptr);
    // Stops listening to the range vector and the field values, then
    // deletes them with the row.
    ~SI_UserTimeScooter() override;

    // An attached value goes to the slider too and the slider's range is
    // updated; every change is shown in the current-frame field.
    void valueChanged(int reason) override;
    void interestDeleted(UI_Object *deleted) override;

    // The current-frame group, then the range group of start field, slider
    // and end field.
    virtual void buildRow();

    // The style for the scooter and its slider; the fields are refreshed.
    void setUserTime(const UT_UserTime &time);
    const UT_UserTime &getUserTime() const { return myTime; }
    // The owner's (start, end) vector, or null.
    void setRangeValue(UI_Vector *range);
    UI_Vector *getRangeValue() const { return myRangeValue; }
    void setRangesA(const std::vector<UT_FrameRange> &ranges);
    void setRangesB(const std::vector<UT_FrameRange> &ranges);
    void setMarks(const std::set<float> &frames);

    SI_UserTimeSlider *getSlider() const { return mySlider; }
    UI_Value *getCurrentFieldValue() const { return myCurrent; }
    UI_Value *getStartFieldValue() const { return myStart; }
    UI_Value *getEndFieldValue() const { return myEnd; }
    SI_TextEditField *getCurrentField() const { return myCurrentField; }
    SI_TextEditField *getStartField() const { return myStartField; }
    SI_TextEditField *getEndField() const { return myEndField; }

    // The frame a value holds: its float or int, or its text read in the
    // time style (false when the text is no time); 0 without a value.
    bool frameFromValue(const UI_Value *value, float &frame) const;
    // Writes the frame into a float, int (rounded) or text value when it
    // differs or for reason 1, and announces it.
    void frameIntoValue(float frame, UI_Value *value, int reason);

protected:
    // A field of frame numbers bound to the value.
    SI_TextEditField *makeField(UI_Value *value);
    // The slider's range from the two fields, an end below the start
    // raised to it.
    void updateSliderRange();

private:
    void onCurrentField(UI_Event *event);
    void onStartField(UI_Event *event);
    void onEndField(UI_Event *event);
    void onRangeValue(UI_Event *event);
    // The start and end fields from the range vector.
    void readRangeValue();
    // The current-frame field from the scooter's value.
    void refreshCurrent();
    // A field edit into the range vector, then the slider's range.
    void fieldsIntoRange();

    UI_Value *myCurrent;
    UI_Value *myStart;
    UI_Value *myEnd;
    UT_UserTime myTime;
    UI_Value *mySpare;
    UI_Vector *myRangeValue = nullptr;
    SI_UserTimeSlider *mySlider;
    SI_TextEditField *myCurrentField = nullptr;
    SI_TextEditField *myStartField = nullptr;
    SI_TextEditField *myEndField = nullptr;
};

#endif
