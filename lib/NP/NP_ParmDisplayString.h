#ifndef NP_ParmDisplayString_h
#define NP_ParmDisplayString_h

#include "NP_Base.h"

class UI_Value;

// The read-only text of a place-holder parameter: a label, or a text
// display with scroll bars for a several-line declaration (flag 0x8).
class NP_ParmDisplayString : public NP_Base
{
public:
    NP_ParmDisplayString(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmDisplayString() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // The text again from the parameter, then a new layout.
    void update(const OP_Notify *note) override;
    const char *getClassName() const override { return "NP_ParmDisplayString"; }

    UI_Value *getTextValue() const { return myText; }

private:
    UI_Value *myText;
    UI_Feel *myFeel = nullptr;
};

#endif
