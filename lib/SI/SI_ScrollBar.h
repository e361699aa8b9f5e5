#ifndef SI_ScrollBar_h
#define SI_ScrollBar_h

#include "SI_Container.h"

class UI_Event;
class UI_ScrollValue;

// The standard scroll bar: a back arrow, a slider with a proportional
// thumb and a forward arrow, all three on the value attached to the bar.
// With a ranged scroll value the thumb shows the visible part of the whole
// and the slider spans the value's range; the bar is enabled only while
// something is hidden. The arrows are square and as thick as the bar.
class SI_ScrollBar : public SI_Container
{
public:
    enum Child
    {
        BACK_ARROW = 0,
        SLIDER = 1,
        FORWARD_ARROW = 2
    };

    explicit SI_ScrollBar(bool vertical);
    // Stops following the visible part of its scroll value.
    ~SI_ScrollBar() override;

    // A newly attached value binds the three parts to it.
    void valueChanged(int reason) override;
    // Forgets a deleted scroll value.
    void interestDeleted(UI_Object *deleted) override;
    void layout() override;
    // The slider's, at least 14 across the bar and 56 along it.
    void getNaturalSize(int &width, int &height) override;

    bool isVertical() const { return myVertical; }

private:
    void onFraction(UI_Event *event);
    // Enabled exactly while the visible fraction is below 1.
    void updateEnabled();
    void follow(UI_ScrollValue *value);

    bool myVertical;
    // The scroll value whose visible fraction the bar follows.
    UI_ScrollValue *myFollowed = nullptr;
};

#endif
