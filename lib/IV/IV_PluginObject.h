#ifndef IV_PluginObject_h
#define IV_PluginObject_h

#include "IV_OverlayObject.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class DOCK_ChildCreator;
class IV_Overlay;
class IV_OverlayContext;
class IV_OverlayCreator;
class PI_Overlay;
class PI_PluginOverlay;
class UI_Object;

// The object of a viewer-overlay plug-in: it holds the plug-in's host
// object (and so the plug-in's own instance) and calls the plug-in to draw
// and to handle the pointer, in frame coordinates: (0, 0) the lower-left
// and (1, 1) the upper-right pixel of the displayed image, y upwards.
// Each call runs with a drawing context made current and an overlay
// context pushed; neither outlives the call.
//
// Plug-ins with an empty node-type name become overlay types of their own,
// registered after the built-in types. Main thread only.
class IV_PluginObject : public IV_OverlayObject
{
public:
    // One toolbar of a plug-in: the dock child creator made for it, the
    // plug-in, and the texts the creator shows.
    struct Toolbar
    {
        DOCK_ChildCreator *creator = nullptr;
        PI_PluginOverlay *plugin = nullptr;
        std::string tag;
        std::string label;
    };
    // By (toolbar tag, plug-in name): ordered by tag.
    typedef std::map<std::pair<std::string, std::string>, Toolbar> ToolbarMap;
    // Where a toolbar's strip is placed when its overlay opens it.
    static constexpr int TOOLBAR_PLACE = 10;

    IV_PluginObject(UI_Object *dock, IV_State *state, const IV_OverlayCreator *creator,
                    const char *name);
    ~IV_PluginObject() override;

    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void handleChanged() override;
    void sizeChanged() override;
    void viewChanged() override;

    // The plug-in's node-type name, or null.
    const char *getNodeType() const;
    // A new overlay context for one call, owned by the caller; a derived
    // viewer's object makes its own kind.
    virtual IV_OverlayContext *createContext() const;
    PI_Overlay *getInstance() const { return myInstance; }

    // The frame position of the event's pointer.
    void framePosition(const RE_Event &event, float &x, float &y) const;
    // Bit 0 Ctrl, bit 1 Alt, bit 2 Shift.
    static int modifiers(const RE_Event &event);

    // Makes a creator, with its toggle command, for every overlay plug-in
    // without a node type, in the plug-in manager's order, and a dock child
    // creator for each of its toolbars, listed as the type's options. A
    // command name already taken is refused with a message; the type is
    // listed anyway.
    static bool registerOverlays();
    // Unregisters and deletes the creators of the plug-in types and the
    // toolbar child creators (the dock takes their commands back first).
    static void unregisterOverlays();
    // The toolbar child creator of the tag (the last in map order), or null.
    static DOCK_ChildCreator *findToolbarCreator(const char *tag);
    static const ToolbarMap &getToolbars();
    // The child creator an option of the overlay type names: the type's own
    // toolbar of the tag, else the first registered creator of the tag.
    static DOCK_ChildCreator *optionCreator(const char *tag, const char *typeName);
    // The toolbar strips' indices among the viewer's strips (the index of
    // their dock child identity), one per option whose tag a registered
    // child creator has; what the overlay context forwards through.
    const std::vector<int> &getToolbarRefs() const { return myToolbars; }
    // The last plug-in creator of the name, or null.
    static IV_OverlayCreator *findOverlayCreator(const char *name);
    static const std::vector<IV_OverlayCreator *> &getOverlayCreators();
    // The create function of the plug-in creators.
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

protected:
    // The extra argument of the plug-in's drag function; the viewer's
    // overlays pass 0.
    virtual int dragValue() const { return 0; }
    UI_Object *getDock() const { return myDock; }

private:
    // Runs the plug-in call with the contexts current (render null outside
    // drawing).
    void call(RE_Render *render, const std::function<void()> &fn);
    enum ImageCall
    {
        IMAGE_CHANGED,
        SIZE_CHANGED,
        VIEW_CHANGED
    };
    // Calls one of the image functions with the viewer's image description.
    void imageCall(ImageCall which);

    UI_Object *myDock;
    std::vector<int> myToolbars;
    PI_Overlay *myInstance;
};

#endif
