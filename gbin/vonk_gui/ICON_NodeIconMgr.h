#ifndef ICON_NodeIconMgr_h
#define ICON_NodeIconMgr_h

// The built-in node icons: registered with the icon registry at start-up,
// so that they are drawn without reading icon files.
class ICON_NodeIconMgr
{
public:
    // Registers the node icon table; true, also when an icon was refused
    // (a warning names it), so that no icon stops the application.
    static bool start();
    // Nothing: the registry owns the registered icons until it stops.
    static void stop();
};

#endif
