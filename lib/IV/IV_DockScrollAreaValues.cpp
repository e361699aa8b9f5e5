// The canvas's scroll values and zoom control, kept in step with the
// state's pan and zoom both ways, and the framing of the images it shows.

#include "IV_DockScrollArea.h"

#include "IS_ImgGenerator.h"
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
    int x = -roundValue(getScrollXValue().getFloat());
    int y = roundValue(getScrollYValue().getFloat());
    // While a scroll bar is dragged the state's notice does not move the
    // values back.
    myScrollDrag = event->getReason() == 2;
    myState->setImagePan(x, y);
    myScrollDrag = false;
    if (RE_ImageWindow *window = getImageWindow())
    {
        window->setPan(x, y);
        refresh(UI_REFRESH_POSTED);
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
    int d = zoomFromControl(getZoomValue().getFloat());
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
    if (roundValue(getScrollXValue().getFloat()) != -x)
    {
        getScrollXValue().setFloat(float(-x));
        getScrollXValue().changed(this, 1);
    }
    if (roundValue(getScrollYValue().getFloat()) != y)
    {
        getScrollYValue().setFloat(float(y));
        getScrollYValue().changed(this, 1);
    }
}

void
IV_DockScrollArea::showZoom(int y)
{
    if (getZoomValue().getFloat() == float(y))
        return;
    getZoomValue().setFloat(float(y));
    getZoomValue().changed(this, 1);
}

UI_Value &
IV_DockScrollArea::getScrollXValue() const
{
    return getScrollX() ? *getScrollX() : const_cast<UI_ScrollValue &>(myScrollXValue);
}

UI_Value &
IV_DockScrollArea::getScrollYValue() const
{
    return getScrollY() ? *getScrollY() : const_cast<UI_ScrollValue &>(myScrollYValue);
}

UI_Value &
IV_DockScrollArea::getZoomValue() const
{
    return getScaleY() ? *getScaleY() : const_cast<UI_ScrollValue &>(myZoomValue);
}

bool
IV_DockScrollArea::onValueEvent(UI_Event *event)
{
    // Taken here rather than through the interest callbacks: the scroll
    // area's own handling would take the values it holds.
    UI_Value *value = event->getValue();
    if (!value)
        return false;
    if (value == &getScrollXValue() || value == &getScrollYValue())
        onScrollChange(event);
    else if (value == &getZoomValue())
        onZoomChange(event);
    else
        return false;
    return true;
}

void
IV_DockScrollArea::watchValues(bool on)
{
    UI_Value *scrolls[2] = {&getScrollXValue(), &getScrollYValue()};
    for (UI_Value *value : scrolls)
    {
        if (on)
            value->addInterest(this, static_cast<UI_EventMethod>(&IV_DockScrollArea::onScrollChange));
        else
            value->removeInterest(this);
    }
    if (on)
        getZoomValue().addInterest(this, static_cast<UI_EventMethod>(&IV_DockScrollArea::onZoomChange));
    else
        getZoomValue().removeInterest(this);
}

bool
IV_DockScrollArea::buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset)
{
    return UI_Feel::buildTransform(m, withAncestors, withOwnOffset);
}

void
IV_DockScrollArea::placeFirstImage()
{
    // Full screen starts at its own pan of (0, 0), kept as it is.
    if (!myState || myFullscreen)
        return;
    if (!myState->getConvertedImage(0) && !myState->getConvertedImage(1))
        return;
    int width, height;
    myState->getViewerSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    int size[2] = {0, 0};
    shownFrameSize(size[0], size[1]);
    int x, y;
    myState->getImagePan(x, y);
    if (myPlaced)
    {
        if (size[0] == myPlacedSize[0] && size[1] == myPlacedSize[1])
            return;
        // Another frame size: framed anew while the view is where it was
        // placed; a pan of the user's own stays.
        if (x == myPlacedPan[0] && y == myPlacedPan[1])
            myState->centerImage();
    }
    else if (x == 0 && y == 0)
        myState->centerImage();
    myPlaced = true;
    myPlacedSize[0] = size[0];
    myPlacedSize[1] = size[1];
    myState->getImagePan(myPlacedPan[0], myPlacedPan[1]);
}

bool
IV_DockScrollArea::shownFrameSize(int &width, int &height) const
{
    for (int i = 0; i < 2; ++i)
        if (IS_ImgGenerator *generator = myState->getImageGenerator(i))
            // At full size: another scale factor is no other frame.
            if (myState->getConvertedImage(i) &&
                generator->getFullImageSize(width, height, myState->getCurrentTime()))
                return true;
    return false;
}
