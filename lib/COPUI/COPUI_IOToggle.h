#ifndef COPUI_IOToggle_h
#define COPUI_IOToggle_h

#include "SI_Container.h"

class COPUI_IOState;
class OP_Node;
class SI_Button;

// One input or output of an input/output browser: a toggle labelled with
// the node's label of that input or output, on while the state ticks it.
class COPUI_IOToggle : public SI_Container
{
public:
    COPUI_IOToggle(COPUI_IOState *state, OP_Node *node, bool input, int index);
    ~COPUI_IOToggle() override;

    void valueChanged(int reason) override;

    OP_Node *getNode() const { return myNode; }
    bool isInput() const { return myInput; }
    int getIndex() const { return myIndex; }
    UI_Value *getToggleValue() const { return myToggle; }
    SI_Button *getButton() const { return myButton; }
    void forgetState() { myState = nullptr; }

private:
    COPUI_IOState *myState;
    OP_Node *myNode;
    bool myInput;
    int myIndex;
    UI_Value *myToggle;
    SI_Button *myButton;
};

#endif
