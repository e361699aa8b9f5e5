#ifndef NP_ParmHueCircle_h
#define NP_ParmHueCircle_h

#include "NP_ParmUnary.h"

// A hue angle: a text field and a hue circle over the same float.
class NP_ParmHueCircle : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmHueCircle() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmHueCircle"; }
};

#endif
