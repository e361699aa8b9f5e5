#ifndef UI_ActionSetValue_h
#define UI_ActionSetValue_h

#include "UI_Action.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <vector>

// set_value, increment_value and decrement_value: ask the receiver to set
// the value of a name to the values given, or to step it by the first.
// Text: set_value {name} {{v1}{v2}...}. Read from text, every value is a
// text value; the third word is split into words again, so "8", "{0 1.5}"
// and "{{0}{1.5}}" all read.
class UI_ActionSetValue : public UI_Action
{
public:
    explicit UI_ActionSetValue(int type);
    UI_ActionSetValue(const MSG_Address &sender, int type);
    ~UI_ActionSetValue() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    void setName(const char *name) { myName = name ? name : ""; }
    const char *getName() const { return myName.buffer() ? myName.buffer() : ""; }
    // Appends a copy.
    void addValue(const UT_Value &value) { myValues.push_back(value); }
    const std::vector<UT_Value> &getValues() const { return myValues; }
    // The text of the value at the index; null past the end.
    const char *getValueText(int index) const;
    // Whether the action steps the value by the first (increment_value,
    // decrement_value) rather than setting it.
    bool isStep() const { return getType() != SET_VALUE; }

    // Applies the value at the index to the target as the type asks: set
    // it, add it or subtract it. True when the target changed; false, with
    // the target untouched, for an index past the end, a value that gives
    // no number for the target (a boolean, a vector, text that is not a
    // whole number), and a result the target cannot hold. An int target
    // takes a float value rounded half up; text reads as a whole integer
    // for it and as a whole number for a float.
    bool applyValue(int &target, int index) const;
    bool applyValue(float &target, int index) const;

private:
    UT_CharString myName;
    std::vector<UT_Value> myValues;
};

#endif
