#ifndef NP_Empty_h
#define NP_Empty_h

#include "NP_Base.h"

// The widget of a parameter the panel shows no row for (a shape, edited in
// the viewers): it builds no feels.
class NP_Empty : public NP_Base
{
public:
    using NP_Base::NP_Base;
    ~NP_Empty() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override;
};

#endif
