#ifndef NP_ParmCallback_h
#define NP_ParmCallback_h

#include "NP_Base.h"

class UI_Event;
class UI_Value;

// A button that runs the declaration's callback with the node's address
// when pressed; nothing is sent and it has no value of the parameter.
class NP_ParmCallback : public NP_Base
{
public:
    NP_ParmCallback(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmCallback() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmCallback"; }

    // The button's value (0 until pressed).
    UI_Value *getButtonValue() const { return myValue; }
    void buttonPressed(UI_Event *event);

    // The callbacks of button parameters take the node's address.
    typedef void (*Callback)(const MSG_Address &node);

protected:
    // Builds the row around the button (none: a row without one).
    UI_Feel *buildButtonRow(UI_Feel *button, const char *label, int column, NP_Base *owner,
                            bool flat, bool noAligned);

private:
    UI_Value *myValue;
};

#endif
