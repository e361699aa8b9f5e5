/*
 * Draws a feel's outline through a screen-wide pass instead of its own window.
 */
#include "DOCK_ScreenDraw.h"

#include "RE_Rect.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "UI_Feel.h"

bool
DOCK_ScreenDraw::begin(UI_Feel &feel, RE_Render &r)
{
    RE_Window *window = feel.getWindow();
    return r.beginScreen(window ? window->getXScreen() : -1);
}

bool
DOCK_ScreenDraw::redraw(UI_Feel &feel, const bool &screenPass)
{
    RE_Render *r = RE_Render::get();
    if (!feel.isOpen() || !r)
        return false;
    feel.place(true);
    const RE_Rect whole{ 0, 0, feel.getPlacedWidth(), feel.getPlacedHeight() };
    feel.beginDraw(*r, whole);
    // Read through the reference only after beginDraw, so a value that beginDraw stores in the
    // caller's flag counts in this same pass.
    if (screenPass)
        feel.draw(*r);
    feel.endDraw(*r);
    return true;
}
