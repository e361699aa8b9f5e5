#ifndef NP_ParmToggleIcon_h
#define NP_ParmToggleIcon_h

#include "NP_ParmUnary.h"

// An on/off parameter drawn as the icon set its label names (its name
// when the label is empty), in a row without label.
class NP_ParmToggleIcon : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmToggleIcon() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmToggleIcon"; }
};

#endif
