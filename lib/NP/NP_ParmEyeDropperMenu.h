#ifndef NP_ParmEyeDropperMenu_h
#define NP_ParmEyeDropperMenu_h

#include "NP_ParmMenu.h"

// The pick mode of a colour widget's eye dropper: a bare option menu
// (no label, no key controls) that the colour widget puts into its header
// beside the eye dropper.
class NP_ParmEyeDropperMenu : public NP_ParmMenu
{
public:
    using NP_ParmMenu::NP_ParmMenu;
    ~NP_ParmEyeDropperMenu() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmEyeDropperMenu"; }

    // The pick kind (0 box, 1 scrub) and statistic (0 average, 1 minimum,
    // 2 maximum) of a mode index; kind 2 and statistic 4 past the table.
    static void pickSettings(int index, int &kind, int &statistic);
};

#endif
