#include "IV_DockWorkArea.h"

#include "IV_DockScrollArea.h"
#include "IV_State.h"

namespace {

// Both scroll values with their jog sliders, one scale value for both
// axes.
const int theFlags = SI_ScrollInfinite::SCROLL_X | SI_ScrollInfinite::SCROLL_Y |
                     SI_ScrollInfinite::SLIDER_X | SI_ScrollInfinite::SLIDER_Y |
                     SI_ScrollInfinite::SCALE_X | SI_ScrollInfinite::SCALE_Y |
                     SI_ScrollInfinite::UNIFORM_SCALE;

} // namespace

IV_DockWorkArea::IV_DockWorkArea()
    : SI_ScrollInfinite(new IV_DockScrollArea, theFlags)
{
    myCanvas = static_cast<IV_DockScrollArea *>(getContent());
    // Both jog sliders: a long line every 100 pixels, a tick every 50.
    setTicksMajorX(100);
    setTicksMinorX(50);
    setTicksMajorY(100);
    setTicksMinorY(50);
}

IV_DockWorkArea::~IV_DockWorkArea()
{
    setState(nullptr);
}

void
IV_DockWorkArea::setState(IV_State *state)
{
    if (state == myState)
        return;
    if (myState)
        myState->removeListener(getAddress());
    myState = state;
    myCanvas->setState(state);
    if (myState)
        myState->addListener(getAddress());
}

void
IV_DockWorkArea::setContextMenu(IV_AbsContextMenu *menu)
{
    myCanvas->setContextMenu(menu);
}
