#ifndef NP_ParmColorPaletteMenu_h
#define NP_ParmColorPaletteMenu_h

#include "NP_ParmUnary.h"

class SI_ColorPaletteCache;

// A colour chosen from a palette: a button showing the palette colour
// its integer value indexes, with a menu of the palette's colours.
class NP_ParmColorPaletteMenu : public NP_ParmUnary
{
public:
    // The palette is the creator's (not owned).
    NP_ParmColorPaletteMenu(OP_Node *node, PRM_Base *parm, NP_State *state,
                            SI_ColorPaletteCache *palette);
    ~NP_ParmColorPaletteMenu() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmColorPaletteMenu"; }

    SI_ColorPaletteCache *getPalette() const { return myPalette; }

private:
    SI_ColorPaletteCache *myPalette;
};

#endif
