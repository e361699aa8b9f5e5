/*
 * Forwards hover and left-button events to the overlay's first child, in place of the handling in
 * IV_Overlay. The child is looked up for each event, so one added or removed later is respected,
 * and an event is dropped while there is none.
 */
#include "IV_OverlayPlugin.h"

IV_OverlayPlugin::IV_OverlayPlugin(IV_State *state, const IV_OverlayCreator *creator)
    : IV_Overlay(state, creator)
{
}

IV_OverlayPlugin::~IV_OverlayPlugin() = default;

UI_Feel *
IV_OverlayPlugin::object() const
{
    // The count is tested first so that getChild is not asked for an index that does not exist.
    return getNumChildren() > 0 ? getChild(0) : nullptr;
}

void
IV_OverlayPlugin::enter(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->enter(event);
}

void
IV_OverlayPlugin::mouseMove(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->mouseMove(event);
}

void
IV_OverlayPlugin::leave(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leave(event);
}

void
IV_OverlayPlugin::leftPress(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftPress(event);
}

void
IV_OverlayPlugin::leftDrag(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftDrag(event);
}

void
IV_OverlayPlugin::leftRelease(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftRelease(event);
}
