#ifndef UI_ButtonStrip_h
#define UI_ButtonStrip_h

#include "UI_Container.h"

#include <vector>

// A container of buttons that can tie their on/off states to one value of
// its own (its feel value): a bit mask, the index of the chosen button, or
// the index of the last button changed. While the behaviour is not
// INDEPENDENT each button has a private value the strip owns and listens
// to, in the order the buttons were added.
class UI_ButtonStrip : public UI_Container
{
public:
    enum Behavior
    {
        INDEPENDENT = 0,        // the buttons keep their own values
        MASK = 1,               // bit i is the state of button i
        ONE_OF = 2,             // the index of the chosen button
        ONE_OR_NONE = 3,        // the index of the chosen button, or -1
        LAST_CHANGED = 4        // the index of the last button changed
    };

    // Values are made only by setBehavior and for buttons added later.
    UI_ButtonStrip(int behavior, UI_Layout *layout, LO_Look *look);
    ~UI_ButtonStrip() override;

    // The strip value changed (reasons 1 and 5): the buttons follow it.
    void valueChanged(int reason) override;
    // Every button whose bit of the enable mask is clear follows.
    void setEnabled(bool on) override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;

    void setBehavior(int behavior);
    int getBehavior() const { return myBehavior; }
    // Bit i set: button i keeps its own enabled state. Only the first 32
    // buttons can be masked.
    void setEnableMask(unsigned mask) { myEnableMask = mask; }
    unsigned getEnableMask() const { return myEnableMask; }

    // The callback on each button's private value.
    void eButtonValue(UI_Event *event);

private:
    // The private value of the button at the index, made from the strip
    // value and attached.
    void attachValue(UI_Feel *feel, int index);
    UI_Value *makeValue();
    void dropValue(UI_Value *value);
    int stripInt() const;
    // Whether the state of button i in the strip value is on.
    bool stripState(int index) const;
    // Sets the button's value to the state and tells its listeners.
    void setButtonState(UI_Feel *feel, bool on);

    std::vector<UI_Value *> myValues;
    int myBehavior;
    unsigned myEnableMask = 0;
};

#endif
