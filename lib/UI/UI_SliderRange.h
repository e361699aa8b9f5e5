#ifndef UI_SliderRange_h
#define UI_SliderRange_h

#include "UI_Feel.h"

class UI_Event;
class UI_Vector;

// The base of the feels that map a numeric interval onto a strip of
// pixels along one axis: the interval, the orientation, the direction and
// an optional two-element value that supplies the interval at run time.
class UI_SliderRange : public UI_Feel
{
public:
    UI_SliderRange(bool vertical, LO_Look *look, int width, int height);
    // Stops listening to the range value.
    ~UI_SliderRange() override;

    // Forgets a deleted range value.
    void interestDeleted(UI_Object *deleted) override;
    // The geometry is recomputed, and a range look gets a copy of the
    // feel's value first.
    void valueChanged(int reason) override;
    // As any feel's (the natural size when a side is 0), with the geometry
    // recomputed before the layout ends.
    void layout() override;

    bool isVertical() const { return myVertical; }
    void getRange(float &min, float &max) const
    {
        min = myMin;
        max = myMax;
    }
    // Stored in the order given (not sorted), and copied into a range look.
    void setRange(float min, float max);
    void setReversed(bool on) { myReversed = on; }
    bool isReversed() const { return myReversed; }
    // Element 0 becomes the minimum and element 1 the maximum, now and at
    // every change of the vector; null stops following.
    void setRangeValue(UI_Vector *range);
    UI_Vector *getRangeValue() const { return myRangeValue; }

protected:
    // Recomputes what the feel derives from its size and value; nothing
    // here.
    virtual void updateGeometry() {}
    // Raises each side to the smallest a range feel takes, 14.
    static void keepMinimumSize(int &width, int &height);
    // The position along the feel's axis.
    int axisOf(const RE_Event &event) const;
    // Takes the pointer grab unless an ancestor already holds it.
    void grabPointer();
    // Gives the grab up when this feel holds it.
    void releasePointer();

    UI_Vector *myRangeValue = nullptr;
    float myMin = 0.0f;
    float myMax = 1.0f;
    bool myVertical;
    bool myReversed = false;

private:
    void onRangeChanged(UI_Event *event);
    void readRangeValue();
};

#endif
