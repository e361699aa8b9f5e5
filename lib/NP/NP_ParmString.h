#ifndef NP_ParmString_h
#define NP_ParmString_h

#include "NP_ParmUnary.h"

// A text parameter: a one-line text field after the label, or a text
// display for a read-only declaration (flag 0x10).
class NP_ParmString : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmString() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmString"; }
};

#endif
