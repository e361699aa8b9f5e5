#ifndef NP_Standin_h
#define NP_Standin_h

#include "NP_Base.h"

// The widget the creator makes where the class it picked for a parameter
// is not part of the panel yet: the parameter's labelled row with the key
// controls' place and no value feels. It answers the picked class's name
// and the variant the class would be given, so that the choice can be
// checked and the class slotted in later without changing the choice.
class NP_Standin : public NP_Base
{
public:
    NP_Standin(OP_Node *node, PRM_Base *parm, NP_State *state, const char *className,
               int variant);
    ~NP_Standin() override;

    const char *getClassName() const override { return myClassName; }
    int getVariant() const { return myVariant; }

private:
    const char *myClassName;
    int myVariant;
};

#endif
