/*
 * Ties two arrow buttons and a slider to one value and enables the bar according to how much of
 * the content is visible. Attaching a value runs valueChanged, which moves the bar's interest to
 * the new scroll value, sets up the slider's knob size and range, and hands the value to the
 * parts. Later changes of the visible fraction arrive at onFraction and lead to updateEnabled.
 * Layout places the parts in the order of the Child enum, which is also the order in which the
 * constructor adds them.
 */
#include "SI_ScrollBar.h"

#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"
#include "UI_Slider.h"
#include "UI_StepButton.h"

#include <algorithm>

SI_ScrollBar::SI_ScrollBar(bool vertical)
    : SI_Container(true, SI_Looks::LIST, nullptr), myVertical(vertical)
{
    auto *back =
        new UI_StepButton(SI_Looks::lookOf(vertical ? SI_Looks::ARROW_UP : SI_Looks::ARROW_LEFT),
                          UI_StepButton::SMALL_DOWN, 0, 0);
    auto *slider = new UI_Slider(vertical, SI_Looks::lookOf(SI_Looks::SCROLL_BAR), 0, 0);
    slider->setKnobLooks(
        SI_Looks::lookOf(vertical ? SI_Looks::SCROLL_THUMB_V : SI_Looks::SCROLL_THUMB_H), nullptr);
    slider->setHideKnobWhenDisabled(true);
    slider->setStretchHorizontal(!vertical);
    slider->setStretchVertical(vertical);
    auto *forward = new UI_StepButton(
        SI_Looks::lookOf(vertical ? SI_Looks::ARROW_DOWN : SI_Looks::ARROW_RIGHT),
        UI_StepButton::SMALL_UP, 0, 0);
    // The order must match the Child enum, since getChild(SLIDER) is cast to UI_Slider without a
    // check.
    addChild(back);
    addChild(slider);
    addChild(forward);
    setStretchHorizontal(!vertical);
    setStretchVertical(vertical);
}

SI_ScrollBar::~SI_ScrollBar()
{
    // Withdraws the interest so that the value does not call back into a destroyed bar.
    follow(nullptr);
}

void
SI_ScrollBar::follow(UI_ScrollValue *value)
{
    // Attaching the same scroll value again must not register a second interest.
    if (value == myFollowed)
        return;
    if (myFollowed)
        myFollowed->getProportionValue()->removeInterest(this);
    myFollowed = value;
    if (myFollowed)
        myFollowed->getProportionValue()->addInterest(
            this, static_cast<UI_EventMethod>(&SI_ScrollBar::onFraction));
}

void
SI_ScrollBar::valueChanged(int reason)
{
    // The parts are reached by index, so nothing is bound until all three have been added.
    if (reason == UI_VALUE_NEW && getNumChildren() == 3)
    {
        UI_Value *value = getValue();
        auto *scroll = dynamic_cast<UI_ScrollValue *>(value);
        auto *slider = static_cast<UI_Slider *>(getChild(SLIDER));
        follow(scroll);
        if (scroll)
        {
            // follow registers for later changes, so the present fraction has to be applied here.
            updateEnabled();
            slider->setKnobSizeValue(scroll->getProportionValue());
            slider->setRangeValue(scroll->getRangeValue());
        }
        else
        {
            // A value without a visible fraction gives the knob no size or range to follow. The
            // bar then keeps the enabled state it had, because updateEnabled does nothing when no
            // scroll value is followed.
            slider->setKnobSizeValue(nullptr);
            slider->setRangeValue(nullptr);
        }
        for (UI_Feel *child : getChildren())
            child->setValue(value);
    }
    SI_Container::valueChanged(reason);
}

void
SI_ScrollBar::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myFollowed)
        myFollowed = nullptr;
    SI_Container::interestDeleted(deleted);
}

void
SI_ScrollBar::onFraction(UI_Event *)
{
    updateEnabled();
}

void
SI_ScrollBar::updateEnabled()
{
    if (!myFollowed)
        return;
    // A fraction of 0.25 leaves three quarters hidden and enables the bar; 1.0 disables it. When
    // the state stays the same, the arrows are not notified and no redraw is asked for.
    bool on = myFollowed->getProportion() < 1.0f;
    if (on == isEnabled())
        return;
    setEnabled(on);
    // An enabled bar still disables the arrow at the end it steps to.
    for (int i : {BACK_ARROW, FORWARD_ARROW})
        if (UI_Feel *arrow = getChild(i))
            arrow->valueChanged(UI_VALUE_CHANGED);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_ScrollBar::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    for (UI_Feel *child : getChildren())
        child->setNaturalSize();
    if (getRequestedWidth() < 1 || getRequestedHeight() < 1)
        setNaturalSize();
    int width = getRequestedWidth(), height = getRequestedHeight();
    if (width > 0 && getNumChildren() == 3)
    {
        int left = 0, bottom = 0, right = 0, top = 0;
        getLookBorders(left, bottom, right, top);
        UI_Feel *back = getChild(BACK_ARROW);
        UI_Feel *slider = getChild(SLIDER);
        UI_Feel *forward = getChild(FORWARD_ARROW);
        if (myVertical)
        {
            // The arrows take the bar's inner thickness as their side and the slider gets the
            // rest. With width 18, height 200 and borders of 2, t is 14 and length is 200 - 4 - 28
            // = 168: the back arrow starts at 2, the slider at 16 and the forward arrow at 184,
            // ending at 198 on the lower border.
            int t = width - left - right;
            int length = height - top - bottom - 2 * t;
            back->setGeometry(left, top, t, t);
            slider->setGeometry(left, top + t, t, length);
            forward->setGeometry(left, top + t + length, t, t);
        }
        else
        {
            int t = height - top - bottom;
            int length = width - left - right - 2 * t;
            back->setGeometry(left, top, t, t);
            slider->setGeometry(left + t, top, length, t);
            forward->setGeometry(left + t + length, top, t, t);
        }
        for (UI_Feel *child : getChildren())
            child->layout();
    }
    endLayout(previous);
}

void
SI_ScrollBar::getNaturalSize(int &width, int &height)
{
    if (getNumChildren() < 3)
    {
        width = height = 14;
        return;
    }
    getChild(SLIDER)->getNaturalSize(width, height);
    // The references let one pair of minimums serve both orientations. A slider of 10 by 40 gives
    // a vertical bar 14 wide and 56 high.
    int &across = myVertical ? width : height;
    int &along = myVertical ? height : width;
    across = std::max(across, 14);
    along = std::max(along, 56);
}
