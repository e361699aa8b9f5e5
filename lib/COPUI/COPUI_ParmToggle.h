#ifndef COPUI_ParmToggle_h
#define COPUI_ParmToggle_h

#include "SI_Container.h"

class COPUI_ParmState;
class OP_Node;
class PRM_Base;
class SI_Button;

// One parameter (or group) of a parameter browser: a toggle labelled with
// the parameter's label, on while the state ticks the pair. Switching it
// ticks or unticks the pair in the state.
class COPUI_ParmToggle : public SI_Container
{
public:
    COPUI_ParmToggle(COPUI_ParmState *state, OP_Node *node, PRM_Base *parm);
    ~COPUI_ParmToggle() override;

    void valueChanged(int reason) override;

    OP_Node *getNode() const { return myNode; }
    PRM_Base *getParm() const { return myParm; }
    UI_Value *getToggleValue() const { return myToggle; }
    SI_Button *getButton() const { return myButton; }
    void forgetState() { myState = nullptr; }

private:
    COPUI_ParmState *myState;
    OP_Node *myNode;
    PRM_Base *myParm;
    UI_Value *myToggle;
    SI_Button *myButton;
};

#endif
