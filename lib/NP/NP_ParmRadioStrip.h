#ifndef NP_ParmRadioStrip_h
#define NP_ParmRadioStrip_h

#include "NP_ParmUnary.h"

class SI_ButtonStrip;

// A choice among few: one button per entry of the declaration's choice
// list, exclusive, over the chosen entry's index. Variant 0 shows the
// entries' labels, variant 1 the icon sets they name.
class NP_ParmRadioStrip : public NP_ParmUnary
{
public:
    NP_ParmRadioStrip(OP_Node *node, PRM_Base *parm, NP_State *state, int variant);
    ~NP_ParmRadioStrip() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmRadioStrip"; }

    int getVariant() const { return myVariant; }
    SI_ButtonStrip *getStrip() const { return myStrip; }

private:
    SI_ButtonStrip *myStrip = nullptr;
    int myVariant;
};

#endif
