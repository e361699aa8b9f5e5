#ifndef ICON_DefaultIconMgr_h
#define ICON_DefaultIconMgr_h

// The built-in general icons: registered with the icon registry at start-up,
// so that they are drawn without reading icon files.
class ICON_DefaultIconMgr
{
public:
    // Registers the general icon table; true, also when an icon was refused
    // (a warning names it), so that no icon stops the application.
    static bool start();
    // Nothing: the registry owns the registered icons until it stops.
    static void stop();
};

#endif
