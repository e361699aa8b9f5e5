/*
 * The background is filled in pixels, then the viewport is pushed onto the renderer so that the
 * grid can be drawn directly in frames and values. tickCount() limits both line loops, and without
 * a state only the background appears.
 */
#include "CE_CurvesLook.h"

#include "CE_AttributesList.h"
#include "CE_State.h"
#include "CE_Viewport.h"
#include "LO_Attributes.h"
#include "RE_Render.h"

#include <cmath>

namespace {

// The first tick at or near v of a step, and the number of ticks up to
// the end (one beyond it), bounded so that a window whose numbers are far
// finer than its floats can never loop for long.
int
tickCount(float first, float end, float step, int pixels)
{
    // From 0 to 100 by 10 this gives 12 ticks; the last, at 110, is stopped by the test in the
    // loop.
    const double n = std::floor((double(end) + step - first) / step) + 1.0;
    const double cap = double(pixels) + 3.0;
    // Written this way round, the test also catches NaN.
    if (!(n > 0.0))
        return 0;
    return int(n < cap ? n : cap);
}

} // namespace

CE_CurvesLook::CE_CurvesLook(COPUI_Environment *environment, CE_State *state)
    : LO_Look(CE_AttributesList::getSet(CE_AttributesList::CANVAS), 3),
      myEnvironment(environment),
      myState(state)
{
}

CE_CurvesLook::~CE_CurvesLook() = default;

void
CE_CurvesLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    LO_Attributes *attributes = getAttributes();
    if (!r || !attributes)
        return;
    r->setColor(attributes->getBackground());
    r->fillRectI(x, y, width, height);
    if (!myState)
        return;
    const CE_Viewport &view = myState->getViewport();
    float tstep, vstep;
    int decimals;
    view.getTimeStep(tstep, decimals);
    view.getValueStep(vstep, decimals);
    if (std::fabs(tstep) < 0.00001f || std::fabs(vstep) < 0.00001f)
        return;
    UT_Color color = attributes->getForeground();
    if (!isEnabled())
        color.lerp(attributes->getBackground(), 0.5f);
    float start, end, top, bottom;
    view.getTimeRange(start, end);
    view.getValueRange(top, bottom);
    view.pushOnto(r);
    r->pushColor(color);
    // The start is rounded to the nearest multiple of the step: with a step of 10, -6 gives -10
    // but -5 gives 0.
    const float t0 = std::floor(start / tstep + 0.5f) * tstep;
    const int nt = tickCount(t0, end, tstep, view.getPixelWidth());
    for (int k = 0; k < nt; ++k)
    {
        // Multiplying avoids the rounding error that repeated adding would gather.
        const float t = t0 + float(k) * tstep;
        if (!(t < end + tstep))
            break;
        r->drawLine(t, top, t, bottom);
    }
    // The top of the value range is its larger end, so the lines are counted upwards from the
    // bottom.
    const float v0 = std::floor(bottom / vstep + 0.5f) * vstep;
    const int nv = tickCount(v0, top, vstep, view.getPixelHeight());
    for (int k = 0; k < nv; ++k)
    {
        const float v = v0 + float(k) * vstep;
        if (!(v < top + vstep))
            break;
        r->drawLine(start, v, end, v);
    }
    r->popColor();
    view.popFrom(r);
}
