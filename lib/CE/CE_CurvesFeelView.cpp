/*
 * These functions do the arithmetic on a viewport's ranges and keep nothing between calls. The
 * caller holds what a drag needs: the last pointer position for a pan, a CE_ZoomPress for a zoom.
 */
#include "CE_CurvesFeelView.h"

#include "CE_Viewport.h"

#include <algorithm>

void
CEpanViewport(CE_Viewport &view, int dx, int dy)
{
    float dtime, dvalue;
    view.deltaFromPixels(float(dx), float(dy), dtime, dvalue);
    float start, end, top, bottom;
    view.getTimeRange(start, end);
    view.getValueRange(top, bottom);
    // The window moves against the pointer: a step worth 10 frames turns 0..100 into -10..90,
    // which shifts the curves right.
    view.setTimeRange(start - dtime, end - dtime);
    view.setValueRange(top - dvalue, bottom - dvalue);
}

CE_ZoomPress
CEzoomPress(const CE_Viewport &view, int x, int y)
{
    CE_ZoomPress press;
    press.x = x;
    press.y = y;
    view.fromPixel(x, y, press.anchorFrame, press.anchorValue);
    view.getTimeRange(press.start, press.end);
    view.getValueRange(press.top, press.bottom);
    return press;
}

void
CEzoomViewport(CE_Viewport &view, const CE_ZoomPress &press, int x, int y)
{
    float vertical = 1.0f, horizontal = 1.0f;
    // 100 pixels up give 1 / (1 + 1) = 0.5, 100 down give 2.
    if (y < press.y)
        vertical = 1.0f / (float(press.y - y) / 100.0f + 1.0f);
    else if (y > press.y)
        vertical = float(y - press.y) / 100.0f + 1.0f;
    if (x < press.x)
        horizontal = float(press.x - x) / 100.0f + 1.0f;
    else if (x > press.x)
        horizontal = 1.0f / (float(x - press.x) / 100.0f + 1.0f);
    // Only distances from the anchor are scaled: with the anchor at 20 and factor 0.5, 0..100
    // becomes 10..60.
    view.setValueRange(press.anchorValue + vertical * (press.top - press.anchorValue),
                       press.anchorValue + vertical * (press.bottom - press.anchorValue));
    view.setTimeRange(press.anchorFrame + horizontal * (press.start - press.anchorFrame),
                      press.anchorFrame + horizontal * (press.end - press.anchorFrame));
}

float
CEboundsStep(float first, float last, int canvasWidth)
{
    const float span = last - first;
    if (span <= 0.0f)
        return 1.0f;
    const float step = span < 20.0f ? span / 20.0f : 1.0f;
    // 1000 frames on 101 pixels give a step of 10.
    const float coarsest = span / float(std::max(1, canvasWidth - 1));
    return std::max(step, coarsest);
}
