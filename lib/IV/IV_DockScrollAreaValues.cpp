// The canvas's scroll values and zoom control, kept in step with the
// state's pan and zoom both ways.

#include "IV_DockScrollArea.h"

#include "IV_State.h"
#include "RE_ImageWindow.h"
#include "UI_Event.h"

#include <cmath>

namespace {

int
roundValue(float v)
{
    return int(std::floor(v + 0.5f));
}

} // namespace

void
IV_DockScrollArea::onScrollChange(UI_Event *event)
{
    if (!myState || !event)
        return;
    int x = -roundValue(myScrollXValue.getFloat());
    int y = roundValue(myScrollYValue.getFloat());
    // While a scroll bar is dragged the state's notice does not move the
    // values back.
    myScrollDrag = event->getReason() == 2;
    myState->setImagePan(x, y);
    myScrollDrag = false;
    if (RE_ImageWindow *window = getImageWindow())
    {
        window->setPan(x, y);
        refresh(2);
    }
}

void
IV_DockScrollArea::onZoomChange(UI_Event *event)
{
    if (!myState || !event)
        return;
    int reason = event->getReason();
    if (reason != 1 && reason != 2)
        return;
    int d = zoomFromControl(myZoomValue.getFloat());
    int x, y;
    myState->getZoomFactor(false, x, y);
    if (d != y)
        myState->setZoomFactor(x + d - y, d);
    if (reason == 1)
        showZoom(d);
}

void
IV_DockScrollArea::showPan(int x, int y)
{
    if (roundValue(myScrollXValue.getFloat()) != -x)
    {
        myScrollXValue.setFloat(float(-x));
        myScrollXValue.changed(this, 1);
    }
    if (roundValue(myScrollYValue.getFloat()) != y)
    {
        myScrollYValue.setFloat(float(y));
        myScrollYValue.changed(this, 1);
    }
}

void
IV_DockScrollArea::showZoom(int y)
{
    if (myZoomValue.getFloat() == float(y))
        return;
    myZoomValue.setFloat(float(y));
    myZoomValue.changed(this, 1);
}
