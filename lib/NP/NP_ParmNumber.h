#ifndef NP_ParmNumber_h
#define NP_ParmNumber_h

#include "NP_ParmUnary.h"

class SI_SliderText;
class UI_Event;
class UI_Value;

// A number of a parameter: a value slider (slider and text field), or in
// its compact form a slider button under the label's first character.
// The slider's range is the declared one, scaled as the value is.
class NP_ParmNumber : public NP_ParmUnary
{
public:
    NP_ParmNumber(OP_Node *node, PRM_Base *parm, NP_State *state, bool compact);
    ~NP_ParmNumber() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // The slider's range follows a change of "scaled as float".
    void showFlags(const OP_NotifyParmFlag &note) override;
    void outOfDate() override;
    void refresh() override;
    void setEnabled(bool on) override;
    void setUIValue(UI_Value *value) override;
    // A number over an expression that holds at the current time is
    // refused: the field shows the expression's value again and the status
    // line says why (a key under the expression would change nothing
    // seen).
    void setValue(const UT_Value &value) override;
    using NP_ParmUnary::setValue;
    const char *getClassName() const override { return "NP_ParmNumber"; }

    // The slider's ends for the declaration and image: the declared range
    // (0 to 1 without one), scaled as the shown value is, and rounded to
    // whole ends where the scaled range is wide enough to stay useful.
    void getSliderRange(float &low, float &high) const;
    SI_SliderText *getSlider() const { return mySlider; }
    bool isCompact() const { return myCompact; }

private:
    void applyRange();
    // A text that is no number committed in the field: set as the
    // parameter's expression, or refused with a word on the status line.
    void expressionTyped(UI_Event *event);

    SI_SliderText *mySlider = nullptr;
    // The field's committed texts that are not numbers; owned.
    UI_Value *myTypedText = nullptr;
    bool myCompact;
};

#endif
