/*
 * Passes each pointer event to the overlay's first child, which is looked up anew every time.
 * Without a child the event is dropped, and these methods do not call the base class's handling.
 */
#include "CIV_OverlayPlugin.h"

CIV_OverlayPlugin::CIV_OverlayPlugin(IV_State *state, const IV_OverlayCreator *creator,
                                     const char *binding)
    : CIV_CopOverlay(state, creator), myBinding(binding ? binding : "")
{
}

CIV_OverlayPlugin::~CIV_OverlayPlugin() = default;

UI_Feel *
CIV_OverlayPlugin::object() const
{
    // Only child 0 gets events, so the plug-in's object must be added before any other child, as
    // CIV_Plugin::createOverlay does.
    return getNumChildren() > 0 ? getChild(0) : nullptr;
}

void
CIV_OverlayPlugin::enter(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->enter(event);
}

void
CIV_OverlayPlugin::mouseMove(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->mouseMove(event);
}

void
CIV_OverlayPlugin::leave(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leave(event);
}

void
CIV_OverlayPlugin::leftPress(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftPress(event);
}

void
CIV_OverlayPlugin::leftDrag(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftDrag(event);
}

void
CIV_OverlayPlugin::leftRelease(RE_Event &event)
{
    if (UI_Feel *child = object())
        child->leftRelease(event);
}
