#ifndef NP_ParmGreyRange_h
#define NP_ParmGreyRange_h

#include "NP_ParmRange.h"

// A range over a grey ramp: the slider's track runs from black to white.
class NP_ParmGreyRange : public NP_ParmRange
{
public:
    using NP_ParmRange::NP_ParmRange;
    ~NP_ParmGreyRange() override;

    LO_Look *getRangeLook() override;
    const char *getClassName() const override { return "NP_ParmGreyRange"; }
};

#endif
