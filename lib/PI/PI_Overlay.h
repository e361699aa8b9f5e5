#ifndef PI_Overlay_h
#define PI_Overlay_h

#include "PI_ParmBase.h"
#include "vonk_plugin.h"

class PI_PluginOverlay;

// The host object of a viewer-overlay plug-in. The viewer makes its render
// context current and pushes its overlay context around the calls; this
// object creates the plug-in's private data when it is made and destroys
// it with itself.
class PI_Overlay : public PI_ParmBase
{
public:
    // Prints "Overlay Plugin '<name>' doesn't exist or is invalid" when no
    // overlay plug-in of that name is registered.
    explicit PI_Overlay(const char *name);
    explicit PI_Overlay(PI_PluginOverlay *record);
    ~PI_Overlay() override;

    PI_Overlay(const PI_Overlay &) = delete;
    PI_Overlay &operator=(const PI_Overlay &) = delete;

    PI_PluginOverlay *getPlugin() const { return myRecord; }
    void *getPrivateData() const { return myData; }

    void parmChanged(PI_EvalContext *context, const char *name) override;
    void imageChanged(const CPI_ImageDesc &desc, float time);
    void sizeChanged(const CPI_ImageDesc &desc, float time);
    void viewChanged(const CPI_ImageDesc &desc, float time);
    void draw(int id);
    void leftPress(int id, float x, float y, int flags);
    void leftDrag(int id, float x, float y, int flags, int value);
    void leftRelease(int id, float x, float y, int flags);
    void pointerEnter(int id, float x, float y);
    void pointerMove(float x, float y);
    void pointerLeave(float x, float y);

private:
    const CPI_OverlayInfo *info() const;
    void create();

    PI_PluginOverlay *myRecord = nullptr;
    void *myData = nullptr;
};

#endif
