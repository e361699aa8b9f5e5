// IV_Dock: the viewer state's notices and the overlay and view requests it acts on.

#include "IV_Dock.h"

#include "IV_Action.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "UI_Action.h"

#include <vector>

void
IV_Dock::onNewSource(const IV_Notify &)
{
    updateOverlays();
}

void
IV_Dock::onCurrentBuffer(const IV_Notify &)
{
    updateOverlays();
}

// The region overlay shows only for a region wipe.
void
IV_Dock::onWipeType(const IV_Notify &)
{
    updateOverlays();
}

void
IV_Dock::onOverlayOpen(const IV_Action &action)
{
    showOverlay(IV_OverlayCreator::find(action.getOverlayName()));
}

void
IV_Dock::onOverlayClose(const IV_Action &action)
{
    for (IV_Overlay *overlay : namedOverlays(action))
        hideOverlay(overlay);
}

void
IV_Dock::onOverlayToggle(const IV_Action &action)
{
    std::vector<IV_Overlay *> shown = namedOverlays(action);
    if (shown.empty())
        showOverlay(IV_OverlayCreator::find(action.getOverlayName()));
    for (IV_Overlay *overlay : shown)
        hideOverlay(overlay);
}

// "go_home" shows the image at zoom 1 and fits it; "go_center" fits it.
void
IV_Dock::onGoHome(const UI_Action &)
{
    if (IV_State *state = getState())
    {
        state->setZoomFactor(1, 1);
        state->fitImage();
    }
}

void
IV_Dock::onGoCenter(const UI_Action &)
{
    if (IV_State *state = getState())
        state->fitImage();
}
