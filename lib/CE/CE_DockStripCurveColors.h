#ifndef CE_DockStripCurveColors_h
#define CE_DockStripCurveColors_h

#include "DOCK_Child.h"

class SI_ColorPaletteStrip;

// The curve editor's "Curve Colors" strip: the swatches of the curve colour
// palette, one of which is chosen; the choice is the colour-index value of
// the editor's state.
class CE_DockStripCurveColors : public DOCK_Child
{
public:
    CE_DockStripCurveColors(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CE_DockStripCurveColors() override;

    // Null without the palette.
    SI_ColorPaletteStrip *getStrip() const { return myStrip; }

private:
    SI_ColorPaletteStrip *myStrip;
};

#endif
