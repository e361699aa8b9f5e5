#ifndef IV_OverlayPlugin_h
#define IV_OverlayPlugin_h

#include "IV_Overlay.h"

// The overlay of a viewer-overlay plug-in: it holds the plug-in's object
// and hands every pointer event to it unchanged, so that the plug-in sees
// the pointer wherever it is over the overlay.
class IV_OverlayPlugin : public IV_Overlay
{
public:
    IV_OverlayPlugin(IV_State *state, const IV_OverlayCreator *creator);
    ~IV_OverlayPlugin() override;

    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

private:
    // The first child, or null.
    UI_Feel *object() const;
};

#endif
