#ifndef CIV_HandleOverlay_h
#define CIV_HandleOverlay_h

#include "CIV_CopOverlay.h"
#include "IV_OverlayObject.h"

class RE_Event;

// What the node overlays of single handle objects share: the overlay made
// for the type, named as the framework asks, with one handle object of
// class T bound at once; and the hover bookkeeping of handle and part.
template <class T>
IV_Overlay *
CIVmakeHandleOverlay(IV_State *state, const IV_OverlayCreator *creator, const char *name)
{
    auto *overlay = new CIV_CopOverlay(state, creator);
    if (name)
        overlay->setOverlayName(name);
    auto *object = new T(state);
    object->handleChanged();
    overlay->addChild(object);
    return overlay;
}

// Takes the event's handle and part (none for a leave); true when either
// changed, when the handles want a redraw.
inline bool
CIVtrackHover(const RE_Event *event, int &handle, int &part)
{
    const int h = event ? IV_OverlayObject::handleIndex(*event) : 0;
    const int p = event ? IV_OverlayObject::pickSubId(*event) : 0;
    if (h == handle && p == part)
        return false;
    handle = h;
    part = p;
    return true;
}

#endif
