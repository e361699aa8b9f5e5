#ifndef NP_ParmToggle_h
#define NP_ParmToggle_h

#include "NP_ParmUnary.h"

// An on/off parameter: a toggle button without text after the label,
// bound to an integer value.
class NP_ParmToggle : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmToggle() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmToggle"; }
};

#endif
