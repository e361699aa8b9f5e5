// IV_DockScrollArea: the canvas following its viewer state, one member per notice.

#include "IV_DockScrollArea.h"

#include "IV_Notify.h"
#include "IV_State.h"
#include "RE_ImageWindow.h"

// Gate for the notice handlers: the window comes back only when a state is set, a window exists
// and the sender is that state. A notice from another state gives nullptr and is dropped. Past
// this check a handler may use myState without testing it again.
RE_ImageWindow *
IV_DockScrollArea::stateWindow(const IV_Notify &msg) const
{
    RE_ImageWindow *window = getImageWindow();
    if (!myState || !window || msg.getSender() != myState->getAddress())
        return nullptr;
    return window;
}

void
IV_DockScrollArea::onCurrentBuffer(const IV_Notify &msg)
{
    if (stateWindow(msg))
        fullUpdate();
}

void
IV_DockScrollArea::onMousePosition(const IV_Notify &msg)
{
    if (!stateWindow(msg))
        return;
    myLensStale = true;
    // The stale mark is set with the lens on or off, but only a lens in use asks for a redraw, so
    // plain mouse moves cause no drawing from here.
    if (myState->getMagniZoom())
        refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onMagniZoomOn(const IV_Notify &msg)
{
    if (!stateWindow(msg))
        return;
    myLensStale = true;
    if (!myState->getMagniZoom())
        dropLens();
    // Asked for in both cases: a lens switched off is gone from the window only once the image is
    // drawn again.
    refresh(UI_REFRESH_POSTED);
}

// The notice's value is the index of the image that came. For image 1 with image 0 present,
// placeImage gets false: once the view is placed, it still follows the viewer's size but leaves
// the centring to the front image.
void
IV_DockScrollArea::onConvertedImage(const IV_Notify &msg)
{
    if (!stateWindow(msg))
        return;
    myLensStale = true;
    // Only the image that is centred (the front one, else the reference)
    // frames the view.
    placeImage(msg.getValue() == 0 || !myState->getConvertedImage(0));
    myClock.imageArrived(msg.getValue());
}

void
IV_DockScrollArea::onPlayChanged(const IV_Notify &msg)
{
    if (stateWindow(msg))
        myClock.start();
}

void
IV_DockScrollArea::onErrorChanged(const IV_Notify &msg)
{
    if (stateWindow(msg) && !myClock.failureArrived(msg.getValue()) && myClock.isIdle())
        refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onViewChannel(const IV_Notify &msg)
{
    if (!stateWindow(msg))
        return;
    myLensStale = true;
    updateChannels();
    refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onImagePan(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    int x, y;
    myState->getImagePan(x, y);
    // During a scroll bar drag onScrollChange sets the window's pan itself, so moving the values
    // here would work against the drag. The comparison drops a pan the window already has.
    if (!myScrollDrag && (x != window->getPanX() || y != window->getPanY()))
    {
        showPan(x, y);
        window->setPan(x, y);
        refresh(UI_REFRESH_POSTED);
    }
}

void
IV_DockScrollArea::onViewerSize(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    // May shift the pan by half the change in size, so a view going from 800 to 1000 wide adds 100
    // to x. False means that no new image came with this notice.
    placeImage(false);
    updateWipeRegion();
    if (window->getWipeType() == 7)
        refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onWipeRegion(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    updateWipeRegion();
    if (window->getWipeType() == 7)
        refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onZoomFactor(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    followZoom(*window);
}

void
IV_DockScrollArea::onScaleFactor(const IV_Notify &msg)
{
    if (RE_ImageWindow *window = stateWindow(msg))
        followZoom(*window);
}

// Works with two zooms: the display zoom goes to the window, while the control shows the vertical
// factor from getZoomFactor. An unchanged display zoom returns before anything is touched.
void
IV_DockScrollArea::followZoom(RE_ImageWindow &window)
{
    int x, y;
    myState->getDisplayZoom(x, y);
    if (x == window.getZoomX() && y == window.getZoomY())
        return;
    int ax, ay;
    myState->getZoomFactor(false, ax, ay);
    showZoom(ay);
    window.setZoom(x, y);
    refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onWipeValue(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    window->setWipeAmount(myState->getWipeValue());
    refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onWipeType(const IV_Notify &msg)
{
    RE_ImageWindow *window = stateWindow(msg);
    if (!window)
        return;
    myLensStale = true;
    window->setWipeType(myState->getWipeType());
    refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onOverlayHandleSize(const IV_Notify &msg)
{
    if (stateWindow(msg))
        refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onFullscreenOn(const IV_Notify &msg)
{
    if (stateWindow(msg))
        switchFullscreen();
}
