#ifndef RE_BaseIcon_h
#define RE_BaseIcon_h

#include "RE_XTypes.h"
#include "UT_Color.h"

#include <vector>

class RE_BaseDisplayImg;
class RE_Icon;

// An icon held on the X server: per X screen a pixmap of the icon's colours
// in the screen's depth, a depth-1 mask set where the icon is opaque and a
// half mask holding the mask's pixels on a checkerboard only (for drawing
// insensitive icons). Opaque means any of red, green or blue differs from
// the icon's key colour.
//
// Icons come from RGB bytes (compiled-in tables, plug-ins) or from image
// files "Icons/" + name on the theme search path, and live in one
// process-wide cache keyed by (name, key colour) from start to stop; each
// pair is loaded and converted once. An icon from bytes keeps a copy of
// them and makes the pixmaps of a screen when they are first asked for
// (the program registers a few hundred built-in icons at its start and
// draws few of them); an icon from a file makes them when it is loaded.
// Main thread only; the cache has no lock.
class RE_BaseIcon
{
public:
    RE_BaseIcon();
    // Frees the pixmaps.
    virtual ~RE_BaseIcon();

    RE_BaseIcon(const RE_BaseIcon &) = delete;
    RE_BaseIcon &operator=(const RE_BaseIcon &) = delete;

    // Creates the empty cache and serves the plug-ins' icon data through
    // registerIconData; true when the cache exists.
    static bool start();
    // Deletes the cached icons, last first, then the cache.
    static void stop();

    // The cached icon of that name and key colour, else one loaded from
    // "Icons/" + name on the theme search path and cached. Null for a null
    // or empty name, a name that is absolute or holds a ".." component or a
    // control character, without a cache, when no file answers or when it
    // cannot be loaded (nothing is cached then, so the next request tries
    // again).
    static RE_Icon *getIcon(const char *name, const UT_Color &key);
    // The cached icon of that name and key colour, or null: looks in the
    // cache only and never reads a file, so a caller can tell whether a
    // registration was kept.
    static RE_Icon *findCachedIcon(const char *name, const UT_Color &key);
    // Makes and caches an icon from width x height RGB triplets (rows from
    // the top) unless that pair is cached already. True in every case; an
    // icon that cannot be made (bad size, no data, no server) is dropped
    // silently and the name stays unregistered. The icon keeps a copy of
    // the bytes unless they are static (they stay unchanged until the
    // program ends, as compiled-in tables do): then it reads them in place.
    static bool registerIcon(const char *name, const UT_Color &key, const void *rgb, int width,
                             int height, bool isStatic = false);
    // The plug-ins' hook: registerIcon.
    static void registerIconData(const char *name, const UT_Color &key, const void *rgb,
                                 int width, int height);

    // The window-manager icon of that name (key colour magenta): its pixmap
    // and mask of the X screen; false when there is no such icon.
    static bool lookupWindowIcon(const char *name, int xscreen, RE_XID &pixmap, RE_XID &mask);

    // Whether an icon name may be joined to "Icons/": not absolute, no ".."
    // component and no control character.
    static bool isValidName(const char *name);
    // The number of cached icons (0 without a cache).
    static int getNumCached();

    // Of an X screen (-1 the display's default one), made at the first
    // request; 0 for a screen beyond the server's or when they could not
    // be made.
    RE_XID getPixmap(int screen) const;
    RE_XID getMask(int screen) const;
    RE_XID getHalfMask(int screen) const;
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }

    // Loads the icon for every X screen; the first failing screen ends the
    // load with failure.
    bool loadFile(const char *path, const UT_Color &key);
    // Keeps width x height RGB triplets (rows from the top), or only their
    // address when they are static, for the pixmaps made on request; false
    // without a server or with a bad size.
    bool loadBytes(const unsigned char *rgb, int width, int height, const UT_Color &key,
                   bool isStatic = false);

private:
    // Makes the pixmap, mask and half mask of a screen from a display image
    // on the drawable.
    bool makePixmaps(int screen, RE_XID drawable, RE_BaseDisplayImg *image,
                     const UT_Color &key) const;
    // Makes the pixmaps of a screen from the kept bytes, once.
    void makeFromBytes(int screen) const;
    // Grows the three lists to hold the screen.
    void reserveScreen(int screen) const;
    RE_XID pick(const std::vector<RE_XID> &list, int screen) const;

    // Filled on request by the const accessors.
    mutable std::vector<RE_XID> myPixmaps;
    mutable std::vector<RE_XID> myMasks;
    mutable std::vector<RE_XID> myHalfMasks;
    // Per screen: whether making its pixmaps from the bytes was tried.
    mutable std::vector<bool> myTried;
    // The RGB triplets and key colour of an icon from bytes (null for an
    // icon from a file): static ones or myCopy's.
    const unsigned char *myBytes = nullptr;
    std::vector<unsigned char> myCopy;
    UT_Color myKey;
    int myWidth = 0;
    int myHeight = 0;
};

#endif
