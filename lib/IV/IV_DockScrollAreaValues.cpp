// The canvas's scroll values and zoom control, kept in step with the
// state's pan and zoom both ways, and the framing of the images it shows.

#include "IV_DockScrollArea.h"

#include "IM_Region.h"
#include "IS_ImgGenerator.h"
#include "IV_State.h"
#include "RE_ImageWindow.h"
#include "UI_ActionSetValue.h"
#include "UI_Event.h"
#include "UI_ValueName.h"

#include <cmath>
#include <cstring>
#include <strings.h>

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
    myScrollDrag = event->getReason() == UI_VALUE_ACTIVE;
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

int
IV_DockScrollArea::zoomStep(int zoom, int steps)
{
    // The zooms in a row without the gap between 1:1 and 1:2: ... 1/3,
    // 1/2, 1, 2, 3 ...
    const int level = zoom >= 1 ? zoom - 1 : (zoom <= -2 ? zoom + 1 : 0);
    const int next = std::max(-ZOOM_STEPS, std::min(ZOOM_STEPS, level + steps));
    return next >= 0 ? next + 1 : next - 1;
}

const MSG_Handlers<IV_DockScrollArea> IV_DockScrollArea::theValueSets = {
    MSG_Handlers<IV_DockScrollArea>::on<&IV_DockScrollArea::onZoomSet>(
        UI_ValueName::getTable(), UI_ValueName::ZOOM_FACTOR),
};

const MSG_Handlers<IV_DockScrollArea> IV_DockScrollArea::theValueSteps = {
    MSG_Handlers<IV_DockScrollArea>::on<&IV_DockScrollArea::onZoomStep>(
        UI_ValueName::getTable(), UI_ValueName::ZOOM_FACTOR),
};

bool
IV_DockScrollArea::onSetValue(const UI_ActionSetValue &action)
{
    return UI_ValueName::handle(theValueSets, *this, action);
}

bool
IV_DockScrollArea::onStepValue(const UI_ActionSetValue &action)
{
    return UI_ValueName::handle(theValueSteps, *this, action);
}

bool
IV_DockScrollArea::onZoomSet(const UI_ActionSetValue &action)
{
    if (!myState)
        return false;
    int zoom = 1;
    if (action.applyValue(zoom, 0))
        myState->setZoomFactor(zoom, zoom);
    return true;
}

bool
IV_DockScrollArea::onZoomStep(const UI_ActionSetValue &action)
{
    if (!myState)
        return false;
    int x, y;
    myState->getZoomFactor(false, x, y);
    // The step is added by an increment and taken off by a decrement; the
    // difference between the axes stays.
    int steps = 0;
    if (!action.applyValue(steps, 0))
        return true;
    const int d = zoomStep(y, steps);
    myState->setZoomFactor(x + d - y, d);
    return true;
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
IV_DockScrollArea::placeImage(bool arrived)
{
    if (!myState)
        return;
    if (!myState->getConvertedImage(0) && !myState->getConvertedImage(1))
        return;
    int width, height;
    myState->getViewerSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    int size[2] = {0, 0};
    shownFrameSize(size[0], size[1]);
    const double scale = myState->getDrawnScale(0);
    if (myPlaced)
    {
        // Full screen has a size of its own, which the window's view does
        // not follow.
        if (!myFullscreen)
            followViewerSize(width, height);
        if (size[0] != myPlacedSize[0] || size[1] != myPlacedSize[1] ||
            std::fabs(scale - myPlacedScale) >= 0.00001)
        {
            // Another frame size, or the image framed at another scale:
            // the images that show it are centred at the zoom in use as
            // they come. One made before the change may come first, so
            // the framing lasts until an image of the size already centred
            // comes again.
            myFraming = true;
            myFramedBox[0] = myFramedBox[1] = -1;
            myPlacedSize[0] = size[0];
            myPlacedSize[1] = size[1];
            myPlacedScale = scale;
        }
        IM_Region box;
        if (!myFraming || !arrived || !myState->getCentringBox(box))
            return;
        if (box.getWidth() == myFramedBox[0] && box.getHeight() == myFramedBox[1])
        {
            myFraming = false;
            return;
        }
        myFramedBox[0] = box.getWidth();
        myFramedBox[1] = box.getHeight();
        myState->centerImage();
        return;
    }
    if (myFullscreen)
        return;
    int x, y;
    myState->getImagePan(x, y);
    // A pan the state already holds (from a layout) stays.
    if (x == 0 && y == 0)
        myState->centerImage();
    myPlacedViewer[0] = width;
    myPlacedViewer[1] = height;
    myPlaced = true;
    myPlacedSize[0] = size[0];
    myPlacedSize[1] = size[1];
    myPlacedScale = scale;
}

void
IV_DockScrollArea::followViewerSize(int width, int height)
{
    if (width == myPlacedViewer[0] && height == myPlacedViewer[1])
        return;
    // A view resized, or moved to another dock, keeps the image point at
    // its centre where it was: the image stays in view.
    int x, y;
    myState->getImagePan(x, y);
    x += (width - myPlacedViewer[0]) / 2;
    y += (height - myPlacedViewer[1]) / 2;
    myPlacedViewer[0] = width;
    myPlacedViewer[1] = height;
    myState->setImagePan(x, y);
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
