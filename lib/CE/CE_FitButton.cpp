/*
 * Sets the viewport that the state holds to the bounds of the canvas's curves plus a margin, then
 * asks for a redraw. A press of the button and a direct call of fit() take the same path.
 */
#include "CE_FitButton.h"

#include "CE_AbsCurves.h"
#include "CE_State.h"
#include "SI_Looks.h"

CE_FitButton::CE_FitButton(CE_State *state)
    : SI_Button("Fit", 0, SI_Looks::BUTTON, 0, 0, 0, 0, 0), myState(state)
{
}

CE_FitButton::~CE_FitButton() = default;

void
CE_FitButton::setValueAndNotify(UI_Value &, RE_Event *, int)
{
    fit();
}

void
CE_FitButton::fit()
{
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
    if (!canvas)
        return;
    float tmin, vmin, tmax, vmax;
    canvas->getBounds(tmin, vmin, tmax, vmax);
    // A curve flat at 5 gets the range 0 to 5, one flat at -5 the range -5 to 0. One flat at 0
    // still has no height, so the value range is left alone below.
    if (vmax - vmin < 0.00001f)
    {
        if (vmax < 0.0f)
            vmax = 0.0f;
        else
            vmin = 0.0f;
    }
    CE_Viewport &view = myState->getViewport();
    if (tmin < tmax)
    {
        const float margin = (tmax - tmin) * 0.05f;
        view.setTimeRange(tmin - margin, tmax + margin);
    }
    if (vmin < vmax)
    {
        const float margin = (vmax - vmin) * 0.1f;
        // The upper value goes first: bounds of 0 to 5 give 5.5, then -0.5.
        view.setValueRange(vmax + margin, vmin - margin);
    }
    // The canvas draws the curves and the grid in the new window of curve
    // space; the axes label it.
    canvas->refresh(UI_REFRESH_POSTED);
    if (UI_Feel *parent = getParent())
        parent->refresh(UI_REFRESH_POSTED);
}
