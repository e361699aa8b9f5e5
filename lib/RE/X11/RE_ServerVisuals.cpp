/*
 * Chooses a visual and a standard colormap for each X screen and answers queries about screen
 * size, depth and fonts. initVisuals fills the table myVisuals: it first tries to adopt the
 * colormap record published on a screen's root window, and when that is unsuitable publishes one
 * and reads it back. The visual, depth and colormap getters serve from this table, so until it is
 * filled they return null or 0. A negative screen number means the default screen in the getters,
 * but the functions that fill the table need a real index.
 */
#include "RE_Server.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "RE_BaseIcon.h"
#include "RE_BaseWindow.h"
#include "RE_Cursor.h"
#include "RE_DblBfrWindow.h"
#include "RE_Event.h"
#include "RE_FontList.h"
#include "RE_MSGGenerator.h"
#include "RE_Window.h"
#include "RE_XLib.h"
#include "UT_CharString.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Screens, visuals and colormaps

int
RE_Server::getDefaultScreen() const
{
    return myDisplay ? DefaultScreen(myDisplay) : 0;
}

int
RE_Server::getScreenWidth(int screen) const
{
    if (screen < 0)
        screen = getDefaultScreen();
    if (screen >= int(myScreenSizes.size()))
        return 0;
    return myScreenSizes[size_t(screen)].first;
}

int
RE_Server::getScreenHeight(int screen) const
{
    if (screen < 0)
        screen = getDefaultScreen();
    if (screen >= int(myScreenSizes.size()))
        return 0;
    return myScreenSizes[size_t(screen)].second;
}

// A non-null result is a separate Xlib allocation that the caller has to XFree or store in
// myVisuals; no match gives null.
RE_XVisualInfo *
RE_Server::lookupVisual(unsigned long id, int screen) const
{
    XVisualInfo templ;
    templ.visualid = id;
    templ.screen = screen;
    int n = 0;
    XVisualInfo *found =
        XGetVisualInfo(myDisplay, VisualIDMask | VisualScreenMask, &templ, &n);
    if (found && n < 1)
    {
        XFree(found);
        return nullptr;
    }
    return RE_handle(found);
}

bool
RE_Server::findStandardColormap(int screen)
{
    XStandardColormap *maps = nullptr;
    int count = 0;
    if (!XGetRGBColormaps(myDisplay, RootWindow(myDisplay, screen), &maps, &count,
                          XA_RGB_BEST_MAP))
        return false;
    bool accepted = false;
    // Only the first record counts; one with a zero red_max or visualid is treated as absent.
    if (maps && count > 0 && maps[0].red_max != 0 && maps[0].visualid != 0)
    {
        XVisualInfo *visual = RE_xlib(lookupVisual(maps[0].visualid, screen));
        if (visual && (visual->depth == 24 || visual->depth == 32) &&
            visual->c_class == TrueColor)
        {
            // createStandardColormap may already have filled this entry, so its old contents go
            // first: XFree for the visual, delete for the record. The record is copied because the
            // array from Xlib is freed below.
            auto &entry = myVisuals[size_t(screen)];
            if (entry.first)
                XFree(RE_xlib(entry.first));
            delete RE_xlib(entry.second);
            entry.first = RE_handle(visual);
            entry.second = RE_handle(new XStandardColormap(maps[0]));
            accepted = true;
        }
        else if (visual)
            XFree(visual);
    }
    if (maps)
        XFree(maps);
    return accepted;
}

namespace {
// The multiplier is the lowest set bit of an 8-bit channel mask: for 0xff0000 it is 65536, and 255
// * 65536 gives 0xff0000 again. Any other mask, such as a 10-bit 0x3ff00000, yields 0, which the
// caller takes as failure.
unsigned long
multiplierOf(unsigned long mask)
{
    switch (mask)
    {
    case 0xffUL: return 1;
    case 0xff00UL: return 256;
    case 0xff0000UL: return 65536;
    case 0xff000000UL: return 16777216;
    default: return 0;
    }
}
} // namespace

void
RE_Server::createStandardColormap(int screen)
{
    XVisualInfo templ;
    int n = 0;
    XVisualInfo *all = XGetVisualInfo(myDisplay, VisualNoMask, &templ, &n);
    XVisualInfo *best = nullptr;
    for (int i = 0; i < n; ++i)
    {
        XVisualInfo &v = all[i];
        if (v.screen != screen || v.c_class == DirectColor)
            continue;
        if (v.depth > 24 && v.depth != 32)
            continue;
        // The deepest visual wins and the first among equals stays, so depth 32 beats 24. The
        // pointer leads into the array, which must therefore outlive the last use of best.
        if (!best || v.depth > best->depth)
            best = &v;
    }
    if (!best || (best->depth != 24 && best->depth != 32))
    {
        OSprintf("You do not appear to have a 24-bit TrueColor visual on your\n"
                 "system for the screen (%d) you are attempting to run on.\n"
                 "VONK requires TrueColor to run...\n",
                 screen);
        if (all)
            XFree(all);
        return;
    }
    VisualID id = best->visualid;
    XStandardColormap *record = nullptr;

    // The close-down mode applies to a whole connection, so a second one confines it to the
    // colormap made here.
    Display *second = XOpenDisplay(DisplayString(myDisplay));
    if (second)
    {
        // Until the ungrab the server holds back requests from other connections, so a round trip
        // on myDisplay in between would hang.
        XGrabServer(second);
        XStandardColormap map;
        std::memset(&map, 0, sizeof(map));
        map.red_max = map.green_max = map.blue_max = 255;
        map.base_pixel = 0;
        map.visualid = id;
        map.red_mult = multiplierOf(best->red_mask);
        map.green_mult = multiplierOf(best->green_mask);
        map.blue_mult = multiplierOf(best->blue_mask);
        if (!map.red_mult || !map.green_mult || !map.blue_mult)
            OSprintf("Unable to determine appropriate pixel multiplier!\n");
        else
        {
            Window root = RootWindow(second, screen);
            Colormap cmap = XCreateColormap(second, root, best->visual, AllocNone);
            if (cmap == 0 || cmap == DefaultColormap(second, screen))
                OSprintf("Unable to alloc colormap on screen %d, possible immutable hardware "
                         "colormap.\n",
                         screen);
            else
            {
                map.colormap = cmap;
                XSetRGBColormaps(second, root, &map, 1, XA_RGB_BEST_MAP);
                // Without this, closing the connection would destroy the colormap that the root
                // property names.
                XSetCloseDownMode(second, RetainPermanent);
                record = new XStandardColormap(map);
            }
        }
        XUngrabServer(second);
        XCloseDisplay(second);
    }
    if (all)
        XFree(all);

    // After a failure above, record is null and the entry holds a visual without a colormap.
    auto &entry = myVisuals[size_t(screen)];
    if (entry.first)
        XFree(RE_xlib(entry.first));
    delete RE_xlib(entry.second);
    entry.first = lookupVisual(id, screen);
    entry.second = RE_handle(record);
}

void
RE_Server::initVisuals()
{
    myVisuals.assign(size_t(myNumXScreens), std::make_pair(nullptr, nullptr));
    for (int s = 0; s < myNumXScreens; ++s)
    {
        if (findStandardColormap(s))
            continue;
        createStandardColormap(s);
        // If the read-back is refused, the entry stays as createStandardColormap left it.
        findStandardColormap(s);
    }
}

RE_XVisualInfo *
RE_Server::getVisualInfo(int screen)
{
    if (!myDisplay)
        return nullptr;
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myVisuals.size()))
        return nullptr;
    auto &entry = myVisuals[size_t(screen)];
    // The fallback is stored, so a successful look-up warns once per screen; the colormap stays
    // null.
    if (!entry.first)
    {
        OSprintf("\nWARNING: Using default visual...\n");
        entry.first =
            lookupVisual(XVisualIDFromVisual(DefaultVisual(myDisplay, screen)), screen);
    }
    return entry.first;
}

int
RE_Server::getDepth(int screen)
{
    XVisualInfo *visual = RE_xlib(getVisualInfo(screen));
    return visual ? visual->depth : 0;
}

RE_XColormapInfo *
RE_Server::getColormap(int screen) const
{
    if (!myDisplay)
        return nullptr;
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myVisuals.size()))
        return nullptr;
    return myVisuals[size_t(screen)].second;
}

RE_Font *
RE_Server::getFont(const char *name)
{
    return myFontList ? myFontList->findFont(name) : nullptr;
}
