// The canvas's pointer and key input: handed to the input overlay, the
// last overlay whose type takes input, with the image pixel under the
// pointer kept as the state's mouse position.

#include "IV_DockScrollArea.h"

#include "IV_AbsContextMenu.h"
#include "IV_Overlay.h"
#include "IV_State.h"
#include "RE_Event.h"
#include "UI_HotKeyMgr.h"

void
IV_DockScrollArea::trackPointer(const RE_Event &event)
{
    if (!myState)
        return;
    int width, height;
    canvasSize(width, height);
    int x = event.getX(), y = windowToCanvasY(event.getY(), height);
    myState->viewerToImage(x, y, true);
    myState->setMousePosition(x, y);
}

void
IV_DockScrollArea::enter(RE_Event &event)
{
    trackPointer(event);
    UI_ScrollInfinite::enter(event);
    if (IV_Overlay *overlay = getInputOverlay())
    {
        RE_Event copy(event);
        overlay->enter(copy);
    }
}

void
IV_DockScrollArea::leave(RE_Event &event)
{
    trackPointer(event);
    UI_ScrollInfinite::leave(event);
    if (IV_Overlay *overlay = getInputOverlay())
    {
        RE_Event copy(event);
        overlay->leave(copy);
    }
}

void
IV_DockScrollArea::mouseMove(RE_Event &event)
{
    trackPointer(event);
    if (IV_Overlay *overlay = getInputOverlay())
        overlay->mouseMove(event);
    else
        UI_ScrollInfinite::mouseMove(event);
}

void
IV_DockScrollArea::leftPress(RE_Event &event)
{
    trackPointer(event);
    UI_ScrollInfinite::leftPress(event);
    if (IV_Overlay *overlay = getInputOverlay())
        overlay->leftPress(event);
    else
        setGrab(true);
}

void
IV_DockScrollArea::leftDrag(RE_Event &event)
{
    // A drag is pointer motion too: the pixel under the pointer follows it.
    trackPointer(event);
    if (getGrabFeel() == this)
        return;
    if (IV_Overlay *overlay = getInputOverlay())
        overlay->leftDrag(event);
}

void
IV_DockScrollArea::leftRelease(RE_Event &event)
{
    trackPointer(event);
    if (getGrabFeel() == this)
        setGrab(false);
    else if (IV_Overlay *overlay = getInputOverlay())
        overlay->leftRelease(event);
    UI_ScrollInfinite::leftRelease(event);
}

bool
IV_DockScrollArea::handleKey(RE_Event *event)
{
    if (myInKey)
        return false;
    IV_Overlay *overlay = getInputOverlay();
    if (!overlay)
        return UI_ScrollInfinite::handleKey(event);
    myInKey = true;
    bool taken = overlay->handleKey(event) || UI_ScrollInfinite::handleKey(event);
    // A key nobody took may be a hot key of the overlay's contexts.
    if (!taken && event)
        if (UI_HotKeyMgr *keys = UI_HotKeyMgr::get())
            taken = keys->handleKey(*event, overlay);
    myInKey = false;
    return taken;
}

void
IV_DockScrollArea::rightPress(RE_Event &event)
{
    UI_ScrollInfinite::rightPress(event);
    if (!isEnabled() || !myContextMenu || !myState)
        return;
    UI_MenuStrip *menu = myContextMenu->prepareMenu(*myState, myState->getCurrentBuffer());
    if (!myPopper.isOpen())
        myPopper.popup(menu, event);
}

void
IV_DockScrollArea::rightRelease(RE_Event &event)
{
    UI_ScrollInfinite::rightRelease(event);
    if (myPopper.isOpen())
        myPopper.release(event);
}
