#ifndef NP_ParmRange_h
#define NP_ParmRange_h

#include "NP_ParmMulti.h"

class LO_Look;

// A two-member list shown as one two-ended slider between two number
// fields. The slider runs over the first member's declared range (0 to
// 100 without one); moving an end or typing in a field edits the member.
class NP_ParmRange : public NP_ParmMulti
{
public:
    using NP_ParmMulti::NP_ParmMulti;
    ~NP_ParmRange() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmRange"; }

    // The look of the slider's track; none here (the theme's range look).
    virtual LO_Look *getRangeLook();

    // The interval of the slider built last.
    float getLowLimit() const { return myLow; }
    float getHighLimit() const { return myHigh; }

private:
    float myLow = 0.0f;
    float myHigh = 0.0f;
};

#endif
