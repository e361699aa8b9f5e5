#ifndef NP_ParmRGBASelect_h
#define NP_ParmRGBASelect_h

#include "NP_ParmUnary.h"

class SI_ButtonStrip;

// The channels of an image a node works on: five channel toggles (red,
// green, blue, alpha, other) over an integer value; only as many are
// enabled as the image the parameter refers to has channels.
class NP_ParmRGBASelect : public NP_ParmUnary
{
public:
    using NP_ParmUnary::NP_ParmUnary;
    ~NP_ParmRGBASelect() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    void update(const OP_Notify *note) override;
    void outOfDate() override;
    const char *getClassName() const override { return "NP_ParmRGBASelect"; }

    SI_ButtonStrip *getStrip() const { return myStrip; }
    // The first count buttons enabled, the others disabled.
    void enableChannels(int count);

private:
    void enableByImage();

    SI_ButtonStrip *myStrip = nullptr;
};

#endif
