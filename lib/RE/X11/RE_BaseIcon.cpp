/*
 * Keeps a process-wide cache of icons and turns their pixels into X pixmaps for each screen: the
 * picture, a mask of its opaque pixels and a checkerboard half of that mask. getIcon loads a theme
 * file and builds the pixmaps of every X screen at once, while registerIcon stores RGB bytes whose
 * pixmaps are made when a screen first asks for them. Both ways end in makePixmaps, where pixels
 * equal to the key colour become transparent. Nothing is cached before start; stop deletes the
 * icons, so pointers handed out earlier end there.
 */
#include "RE_BaseIcon.h"

#include "OS_Printf.h"
#include "PI_PathCache.h"
#include "PI_Util.h"
#include "RE_DispImgIO.h"
#include "RE_DisplayImg.h"
#include "RE_Icon.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "UT_CharString.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

// One icon of the cache: owned by the cache.
struct RE_IconCacheEntry
{
    UT_CharString name;
    // Part of the identity: the same name with another key colour is a separate entry, because the
    // key decides the masks.
    UT_Color key;
    RE_Icon *icon;
};

namespace {
// Null before start and after stop; the functions below take that as having no cache.
std::vector<RE_IconCacheEntry> *theCache = nullptr;

Display *
display()
{
    RE_Server *server = RE_Server::get();
    return server ? server->getDisplay() : nullptr;
}

// Returns the first entry that matches both name and key. The vector may move its entries as it
// grows, but the icons are allocated separately, so returned pointers stay valid until stop.
RE_Icon *
findCached(const char *name, const UT_Color &key)
{
    if (!theCache)
        return nullptr;
    for (const RE_IconCacheEntry &entry : *theCache)
        if (entry.name.buffer() && std::strcmp(entry.name.buffer(), name) == 0 &&
            entry.key == key)
            return entry.icon;
    return nullptr;
}

// An unmapped window on an X screen, made with the server's visual and
// colormap as a top-level window is: the drawable the pixmaps of that
// screen are made on. Destroyed with the object.
class TempWindow
{
public:
    TempWindow(RE_Server &server, int screen)
    {
        myDisplay = server.getDisplay();
        XVisualInfo *visual = RE_xlib(server.getVisualInfo(screen));
        // The window id stays 0 on this path, which callers detect through getWindow.
        if (!myDisplay || !visual)
            return;
        Window root = RootWindow(myDisplay, screen);
        XSetWindowAttributes attributes;
        attributes.border_pixel = 0;
        attributes.background_pixmap = None;
        // The server's colormap is preferred, then the screen's default if the visual is the
        // default one. Only a colormap created here is remembered in myColormap, so the destructor
        // never frees one that belongs to others.
        if (XStandardColormap *map = RE_xlib(server.getColormap(screen)))
            attributes.colormap = map->colormap;
        else if (visual->visual == DefaultVisual(myDisplay, screen))
            attributes.colormap = DefaultColormap(myDisplay, screen);
        else
            attributes.colormap = myColormap =
                XCreateColormap(myDisplay, root, visual->visual, AllocNone);
        // One pixel is enough, since XCreatePixmap takes only the screen from its drawable.
        myWindow = XCreateWindow(myDisplay, root, -1, -1, 1, 1, 0, visual->depth, InputOutput,
                                 visual->visual, CWBorderPixel | CWBackPixmap | CWColormap,
                                 &attributes);
    }
    ~TempWindow()
    {
        // The window goes before the colormap it was created with.
        if (myWindow)
            XDestroyWindow(myDisplay, myWindow);
        if (myColormap)
            XFreeColormap(myDisplay, myColormap);
    }
    // A copy would destroy the same window and colormap a second time.
    TempWindow(const TempWindow &) = delete;
    TempWindow &operator=(const TempWindow &) = delete;

    Window getWindow() const { return myWindow; }

private:
    Display *myDisplay = nullptr;
    Window myWindow = 0;
    Colormap myColormap = 0;
};
} // namespace

RE_BaseIcon::RE_BaseIcon() = default;

RE_BaseIcon::~RE_BaseIcon()
{
    Display *dpy = display();
    // Without a connection there is nothing to send the requests to; the X server normally
    // releases a client's pixmaps when its connection closes.
    if (!dpy)
        return;
    for (std::vector<Pixmap> *list : { &myPixmaps, &myMasks, &myHalfMasks })
        for (Pixmap p : *list)
            if (p)
                XFreePixmap(dpy, p);
}

// ---------------------------------------------------------------------------
// The cache

bool
RE_BaseIcon::start()
{
    if (!theCache)
        theCache = new std::vector<RE_IconCacheEntry>;
    // The cache exists before the hook is set, so icon data handed over right away has a place to
    // go. A repeated start keeps the icons already cached.
    PIsetIconDataHook(&RE_BaseIcon::registerIconData);
    return theCache != nullptr;
}

void
RE_BaseIcon::stop()
{
    // The hook goes first, so no icon data can arrive through it while the cache is being emptied.
    PIsetIconDataHook(nullptr);
    if (!theCache)
        return;
    while (!theCache->empty())
    {
        // Deleting an icon frees its pixmaps through the display, so stop has to run while the
        // server object still exists.
        delete theCache->back().icon;
        theCache->pop_back();
    }
    delete theCache;
    theCache = nullptr;
}

int
RE_BaseIcon::getNumCached()
{
    return theCache ? int(theCache->size()) : 0;
}

bool
RE_BaseIcon::isValidName(const char *name)
{
    // A leading slash is refused because the name has to be relative to the icon folder.
    if (!name || !*name || *name == '/')
        return false;
    for (const char *p = name; *p; ++p)
    {
        // Read as unsigned, bytes from 0x80 up, as in UTF-8 names, pass; as negative chars they
        // would count as control characters.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    // No component may be "..".
    for (const char *p = name; *p;)
    {
        const char *slash = std::strchr(p, '/');
        size_t n = slash ? size_t(slash - p) : std::strlen(p);
        // Only a component of exactly two dots is refused: "a/../b" fails, while "a..b" and "..."
        // pass.
        if (n == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!slash)
            break;
        p = slash + 1;
    }
    return true;
}

RE_Icon *
RE_BaseIcon::getIcon(const char *name, const UT_Color &key)
{
    if (!name || !*name || !theCache)
        return nullptr;
    // The cache is asked before the name is checked, so registered icons are found even under
    // names that could not be file names.
    if (RE_Icon *icon = findCached(name, key))
        return icon;
    // The name is joined to a folder of the theme path: nothing may lead
    // out of it.
    if (!isValidName(name))
        return nullptr;
    PI_PathCache *paths = PI_PathCache::get();
    if (!paths)
        return nullptr;
    UT_CharString file("Icons/");
    file.append(name);
    UT_CharString path;
    paths->findFile(path, PI_PathCache::THEME_PATH, file.buffer());
    // A miss is not remembered: the next request for the same name searches the path again.
    if (!path.buffer() || !*path.buffer())
        return nullptr;
    RE_Icon *icon = new RE_Icon;
    if (!icon->loadFile(path.buffer(), key))
    {
        delete icon;
        return nullptr;
    }
    // The icon enters the cache only once it has loaded, so a cached icon from a file has its
    // pixmaps for all X screens.
    theCache->push_back(RE_IconCacheEntry{ UT_CharString(name), key, icon });
    return icon;
}

RE_Icon *
RE_BaseIcon::findCachedIcon(const char *name, const UT_Color &key)
{
    return name && *name ? findCached(name, key) : nullptr;
}

bool
RE_BaseIcon::registerIcon(const char *name, const UT_Color &key, const void *rgb, int width,
                          int height, bool isStatic)
{
    // The first registration of a name and key wins; a later one is ignored and also returns true.
    if (!name || !*name || !theCache || findCached(name, key))
        return true;
    // The bytes may come from a plug-in: the size must be sensible and its
    // byte count representable before anything is read.
    if (!rgb || width <= 0 || height <= 0 ||
        size_t(width) > SIZE_MAX / 3 / size_t(height))
        return true;
    RE_Icon *icon = new RE_Icon;
    // With isStatic the icon keeps the caller's pointer, so those bytes must outlive it; otherwise
    // loadBytes copies them.
    if (icon->loadBytes(static_cast<const unsigned char *>(rgb), width, height, key, isStatic))
        theCache->push_back(RE_IconCacheEntry{ UT_CharString(name), key, icon });
    else
        delete icon;
    return true;
}

void
RE_BaseIcon::registerIconData(const char *name, const UT_Color &key, const void *rgb, int width,
                              int height)
{
    registerIcon(name, key, rgb, width, height);
}

bool
RE_BaseIcon::lookupWindowIcon(const char *name, int xscreen, Pixmap &pixmap, Pixmap &mask)
{
    // Magenta, bytes (255, 0, 255), marks the transparent pixels of window-manager icons. It is
    // part of the cache key too.
    RE_Icon *icon = getIcon(name, UT_Color(UT_Color::RGB, 1.0f, 0.0f, 1.0f));
    if (!icon)
        return false;
    pixmap = icon->getPixmap(xscreen);
    mask = icon->getMask(xscreen);
    // True means that the icon was found. Either pixmap may still be 0, and setWMProperties tests
    // each on its own.
    return true;
}

// ---------------------------------------------------------------------------
// Pixmaps

Pixmap
RE_BaseIcon::pick(const std::vector<Pixmap> &list, int screen) const
{
    if (screen == -1)
    {
        RE_Server *server = RE_Server::get();
        screen = server ? server->getDefaultScreen() : 0;
    }
    // The lists are empty until an icon is loaded, so an unloaded icon gives 0 for every screen.
    if (screen < 0 || screen >= int(list.size()))
        return 0;
    // This may fill the very list referred to here, so the slot has to be read afterwards.
    makeFromBytes(screen);
    return list[size_t(screen)];
}

Pixmap
RE_BaseIcon::getPixmap(int screen) const
{
    return pick(myPixmaps, screen);
}

Pixmap
RE_BaseIcon::getMask(int screen) const
{
    return pick(myMasks, screen);
}

Pixmap
RE_BaseIcon::getHalfMask(int screen) const
{
    return pick(myHalfMasks, screen);
}

void
RE_BaseIcon::reserveScreen(int screen) const
{
    // Lists only grow, and all four reach at least this length, so one index check against myTried
    // covers the pixmap lists as well. Screen -1 gives length 0 and changes nothing.
    size_t n = size_t(screen) + 1;
    for (std::vector<Pixmap> *list : { &myPixmaps, &myMasks, &myHalfMasks })
        if (list->size() < n)
            list->resize(n, 0);
    if (myTried.size() < n)
        myTried.resize(n, false);
}

bool
RE_BaseIcon::loadFile(const char *path, const UT_Color &key)
{
    RE_Server *server = RE_Server::get();
    if (!server || !server->getDisplay() || !path)
        return false;
    // The file is read anew for each screen because the image is created for one screen and takes
    // that screen's pixel layout. On failure the caller discards the icon, whose destructor frees
    // the pixmaps already made.
    for (int screen = 0; screen < server->getNumXScreens(); ++screen)
    {
        reserveScreen(screen);
        RE_DispImgIO io(path);
        int width = 0, height = 0;
        if (!io.open(width, height))
        {
            OSprintf("Couldn't open icon file %s\n", path);
            return false;
        }
        TempWindow temp(*server, screen);
        if (!temp.getWindow())
        {
            OSprintf("Couldn't create temp space for pixmap");
            return false;
        }
        std::unique_ptr<RE_BaseDisplayImg> image(
            RE_BaseDisplayImg::createUnshared(width, height, screen));
        if (!image)
        {
            OSprintf("Couldn't alloc image data\n");
            return false;
        }
        if (!io.read(image.get()))
        {
            OSprintf("Couldn't read icon image\n");
            return false;
        }
        // makePixmaps takes the size from these members, so they must be set before it runs.
        myWidth = image->getWidth();
        myHeight = image->getHeight();
        myTried[size_t(screen)] = true;
        if (!makePixmaps(screen, temp.getWindow(), image.get(), key))
            return false;
    }
    return true;
}

bool
RE_BaseIcon::loadBytes(const unsigned char *rgb, int width, int height, const UT_Color &key,
                       bool isStatic)
{
    RE_Server *server = RE_Server::get();
    // The masks are drawn with 16-bit point coordinates.
    if (!server || !server->getDisplay() || !rgb || width <= 0 || height <= 0 ||
        width > SHRT_MAX || height > SHRT_MAX)
        return false;
    if (isStatic)
    {
        myCopy.clear();
        myBytes = rgb;
    }
    else
    {
        myCopy.assign(rgb, rgb + size_t(width) * size_t(height) * 3);
        // Taken after the assignment, which may move the storage of the copy.
        myBytes = myCopy.data();
    }
    myKey = key;
    myWidth = width;
    myHeight = height;
    // No pixmap is made here. The lists are only sized, so that pick accepts each X screen and has
    // its pixmaps built on demand.
    reserveScreen(server->getNumXScreens() - 1);
    return true;
}

void
RE_BaseIcon::makeFromBytes(int screen) const
{
    const size_t s = size_t(screen);
    // Icons loaded from a file have no bytes and leave here; so does a screen that was already
    // tried.
    if (!myBytes || s >= myTried.size() || myTried[s])
        return;
    // Marked before the work starts, so that a screen that fails is not tried again at every draw.
    myTried[s] = true;
    RE_Server *server = RE_Server::get();
    if (!server || !server->getDisplay())
        return;
    TempWindow temp(*server, screen);
    if (!temp.getWindow())
        return;
    std::unique_ptr<RE_BaseDisplayImg> image(
        RE_BaseDisplayImg::createUnshared(myWidth, myHeight, screen));
    if (!image)
        return;
    const int r = image->getRedOffset(), g = image->getGreenOffset(), b = image->getBlueOffset();
    const int bpp = image->getBytesPerPixel();
    const unsigned char *src = myBytes;
    for (int y = 0; y < myHeight; ++y)
    {
        // The start of each row is asked for anew because image rows may be padded, while the
        // source runs on without gaps at 3 bytes a pixel.
        unsigned char *dst = image->getPixel(0, y);
        for (int x = 0; x < myWidth; ++x, src += 3, dst += bpp)
        {
            dst[r] = src[0];
            dst[g] = src[1];
            dst[b] = src[2];
        }
    }
    if (!makePixmaps(screen, temp.getWindow(), image.get(), myKey))
    {
        // None of a screen or all three: drawIcon draws nothing then.
        Display *dpy = server->getDisplay();
        for (std::vector<Pixmap> *list : { &myPixmaps, &myMasks, &myHalfMasks })
        {
            if ((*list)[s])
                XFreePixmap(dpy, (*list)[s]);
            (*list)[s] = 0;
        }
    }
}

bool
RE_BaseIcon::makePixmaps(int screen, Drawable drawable, RE_BaseDisplayImg *image,
                         const UT_Color &key) const
{
    RE_Server *server = RE_Server::get();
    Display *dpy = server->getDisplay();
    const unsigned w = unsigned(myWidth), h = unsigned(myHeight);
    const size_t s = size_t(screen);
    const unsigned depth = unsigned(server->getDepth(screen));

    Pixmap *slots[3] = { &myPixmaps[s], &myMasks[s], &myHalfMasks[s] };
    // Slot 0 is the picture in the screen's depth; slots 1 and 2 are masks one bit deep. Pixmaps
    // left from an earlier call are freed before their slots are overwritten.
    for (int i = 0; i < 3; ++i)
    {
        if (*slots[i])
            XFreePixmap(dpy, *slots[i]);
        *slots[i] = XCreatePixmap(dpy, drawable, w, h, i == 0 ? depth : 1);
    }
    if (!myPixmaps[s] || !myMasks[s] || !myHalfMasks[s] || !image->getXImage())
    {
        OSprintf("Couldn't initialized pixmaps\n");
        return false;
    }

    XGCValues values;
    values.foreground = WhitePixel(dpy, screen);
    values.background = BlackPixel(dpy, screen);
    GC gc = XCreateGC(dpy, myPixmaps[s], GCForeground | GCBackground, &values);
    XPutImage(dpy, myPixmaps[s], gc, image->getXImage(), 0, 0, 0, 0, w, h);
    XFreeGC(dpy, gc);

    UT_Color rgb = key;
    // The conversion works on a copy, since the key may be given in another colour model while the
    // image holds RGB bytes.
    rgb.setType(UT_Color::RGB);
    // In int, so that a component out of 0..1 matches no byte.
    const int keyBytes[3] = { int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255) };
    const int ro = image->getRedOffset(), go = image->getGreenOffset(),
              bo = image->getBlueOffset();

    // Depth-1 pixels, 1 opaque and 0 transparent, as bitmaps (rows padded
    // to bytes, least significant bit first): one bit a pixel is sent where
    // a point each would take four bytes.
    const size_t stride = (size_t(myWidth) + 7) / 8;
    std::vector<char> full(stride * size_t(myHeight), 0), half(full.size(), 0);
    for (int y = 0; y < myHeight; ++y)
    {
        const unsigned char *p = image->getPixel(0, y);
        for (int x = 0; x < myWidth; ++x, p += image->getBytesPerPixel())
        {
            if (p[ro] == keyBytes[0] && p[go] == keyBytes[1] && p[bo] == keyBytes[2])
                continue;
            // Pixel x = 10 falls into byte 1 of its row at bit 2, which is the value 4.
            const size_t at = size_t(y) * stride + size_t(x) / 8;
            const char bit = char(1 << (x % 8));
            full[at] = char(full[at] | bit);
            // The checkerboard, counted from the bottom-left corner.
            if ((x + myHeight - 1 - y) % 2 == 0)
                half[at] = char(half[at] | bit);
        }
    }
    for (int i = 1; i < 3; ++i)
    {
        Pixmap mask = *slots[i];
        XImage *bits = XCreateImage(dpy, DefaultVisual(dpy, screen), 1, XYBitmap, 0,
                                    i == 1 ? full.data() : half.data(), w, h, 8, int(stride));
        if (!bits)
            return false;
        // XCreateImage fills in the display's own bit and byte order, so both must be replaced by
        // the order used above before the image is sent.
        bits->byte_order = LSBFirst;
        bits->bitmap_bit_order = LSBFirst;
        // XYBitmap data is drawn through the GC: 1 bits take the foreground and 0 bits the
        // background, so these values copy the mask unchanged.
        values.foreground = 1;
        values.background = 0;
        GC maskGC = XCreateGC(dpy, mask, GCForeground | GCBackground, &values);
        XPutImage(dpy, mask, maskGC, bits, 0, 0, 0, 0, w, h);
        XFreeGC(dpy, maskGC);
        // The rows belong to the vectors.
        bits->data = nullptr;
        XDestroyImage(bits);
    }
    return true;
}
