/*
 * Shows the curve colour palette as a strip whose chosen swatch is bound directly to the state's
 * colour index.
 */
#include "CE_DockStripCurveColors.h"

#include "CE_Dock.h"
#include "CE_State.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteStrip.h"
#include "UI_LayoutVertical.h"

namespace {

SI_ColorPaletteStrip *
makeStrip(DOCK_Dock *dock)
{
    SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get();
    if (!palette)
        return nullptr;
    auto *strip =
        new SI_ColorPaletteStrip(palette, new UI_LayoutVertical(0, 0, 0, 0, false), 16, 1);
    // With another kind of dock, or without a state, the strip is still made but has no value
    // attached.
    auto *curveDock = dynamic_cast<CE_Dock *>(dock);
    if (CE_State *state = curveDock ? curveDock->getState() : nullptr)
        strip->setValue(state->getColorIndexValue());
    return strip;
}

} // namespace

CE_DockStripCurveColors::CE_DockStripCurveColors(DOCK_ChildCreator *creator, const char *name,
                                                 DOCK_Dock *dock)
    : DOCK_Child(creator, name, dock, makeStrip(dock)), myStrip(nullptr)
{
    // Fetched back from the base class, which was given the strip before myStrip existed.
    myStrip = dynamic_cast<SI_ColorPaletteStrip *>(getChild());
}

CE_DockStripCurveColors::~CE_DockStripCurveColors()
{
    // The value is the state's.
    if (myStrip)
        myStrip->setValue(nullptr);
}
