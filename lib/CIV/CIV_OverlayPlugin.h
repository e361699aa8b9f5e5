#ifndef CIV_OverlayPlugin_h
#define CIV_OverlayPlugin_h

#include "CIV_CopOverlay.h"
#include "UT_CharString.h"

// The node overlay of an overlay plug-in: it holds the plug-in's object
// and hands every pointer event to it unchanged.
class CIV_OverlayPlugin : public CIV_CopOverlay
{
public:
    CIV_OverlayPlugin(IV_State *state, const IV_OverlayCreator *creator, const char *binding);
    ~CIV_OverlayPlugin() override;

    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

    const char *getBinding() const { return myBinding.buffer() ? myBinding.buffer() : ""; }

private:
    // The first child, or null.
    UI_Feel *object() const;

    UT_CharString myBinding;
};

#endif
