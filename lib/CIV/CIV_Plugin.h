#ifndef CIV_Plugin_h
#define CIV_Plugin_h

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class DOCK_Child;
class DOCK_ChildCreator;
class DOCK_Dock;
class IV_Overlay;
class IV_OverlayCreator;
class IV_State;
class CIV_State;
class OP_Node;
class OP_SetEvalContext;
class PI_PluginOverlay;
class UI_Object;

// The node overlays of overlay plug-ins in the compositing viewer: every
// plug-in that gives a node binding text (an empty one too) becomes the
// overlay of the node type of its name, and each of its toolbars a
// dockable strip of the viewer. The registration lives from the viewer's
// start to its stop. Main thread only.
class CIV_Plugin
{
public:
    // One toolbar: its dock child creator, its plug-in and its tag.
    struct Toolbar
    {
        DOCK_ChildCreator *creator = nullptr;
        PI_PluginOverlay *plugin = nullptr;
        std::string tag;
    };
    // By (toolbar name, the plug-in's place in the manager's order): ordered
    // by name, then by registration, never by an address.
    typedef std::map<std::pair<std::string, int>, Toolbar> ToolbarMap;

    // Makes the overlay creators (with their toggle commands) and the
    // toolbar creators of the loaded plug-ins; a command name already taken
    // is refused with the command manager's message and the type stays
    // without it. Always true.
    static bool registerOverlays();
    // Takes back and deletes what registerOverlays made.
    static bool unregisterOverlays();
    // registerOverlays, then the toolbar creators' commands; stop takes
    // both back.
    static bool start();
    static void stop();

    static const std::vector<IV_OverlayCreator *> &getOverlayCreators();
    static const ToolbarMap &getToolbarCreators();
    // The last creator of the name, or null.
    static IV_OverlayCreator *findOverlayCreator(const char *name);
    // The creator of the last entry, in key order, of the toolbar name, or
    // null.
    static DOCK_ChildCreator *findToolbarCreator(const char *name);

    // The dock child flags of a toolbar: 0x20281, with 0x8 for the first
    // option alone or 0x4 for the second alone, and the side (0 to 3) as
    // its code plus one in the top four bits; another side adds nothing.
    static uint32_t toolbarFlags(bool first, bool second, int side);

    // The node the viewer's plug-ins work on: the control-overlay buffer's
    // node, else the front buffer's; null without either.
    static OP_Node *getTargetNode(const CIV_State *state, int *buffer = nullptr);
    // A new context of the target node with its buffer's auto key, owned by
    // the caller; null without a target node.
    static OP_SetEvalContext *createTargetContext(const CIV_State *state);

    // The create function of the overlay creators.
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);
    // The create function of the toolbar creators.
    static DOCK_Child *createToolbar(DOCK_ChildCreator *creator, const char *name,
                                     DOCK_Dock *dock, bool flag);
};

#endif
