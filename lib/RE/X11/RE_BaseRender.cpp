/*
 * Opens and closes drawing passes on X drawables and finds which object lies nearest the centre of
 * a picked rectangle. The begin functions choose display, screen and colormap, then startPass
 * creates the GC and pushes the first stack entries; end or endPick undoes both. A non-null GC
 * marks a running pass, which is why another begin is refused until it is gone. Picking draws each
 * object into an off-screen pixmap in a pixel value that is its number in a list, then reads the
 * pixels back to recover the entry.
 */
#include "RE_BaseRender.h"

#include "OS_Printf.h"
#include "RE_BaseIcon.h"
#include "RE_BaseRenderPrivate.h"
#include "RE_BaseWindow.h"
#include "RE_DisplayImg.h"
#include "RE_Font.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "UT_String.h"

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

// The components lie outside 0..1, so no ordinary colour equals the initial one; a successful
// begin replaces it.
RE_BaseRender::RE_BaseRender() : myColor(UT_Color::RGB, -1.0f, -1.0f, -1.0f) {}

RE_BaseRender::~RE_BaseRender()
{
    RE_Server *server = RE_Server::get();
    // The pixmap is an X resource and can only be freed through a live display, so without one
    // just the id is dropped.
    if (myPickPixmap && server && server->getDisplay())
        XFreePixmap(server->getDisplay(), myPickPixmap);
    myPickPixmap = 0;
}

int
RE_BaseRender::clampCoord(long long v) const
{
    return clamp16(v);
}

int
RE_BaseRender::xScreen() const
{
    // A root-window pass has no window, so the screen stored by beginScreen answers for it.
    if (myWindow)
        return myWindow->getXScreen();
    return myScreen;
}

// ---------------------------------------------------------------------------
// Passes

bool
RE_BaseRender::startPass(Drawable drawable, unsigned long fgPixel, bool xorMode, bool inferiors,
                         const RE_Rect &clip)
{
    XGCValues values;
    // The foreground goes in with the GC and the same pixel becomes the first colour entry, so the
    // stack and the GC start in agreement.
    values.foreground = fgPixel;
    values.function = xorMode ? GXxor : GXcopy;
    values.subwindow_mode = inferiors ? IncludeInferiors : ClipByChildren;
    myDrawable = drawable;
    myGC = drawable ? XCreateGC(myDisplay, drawable, GCForeground | GCFunction | GCSubwindowMode,
                                &values)
                    : nullptr;
    if (!myGC)
    {
        // Undoes what the caller has set already. Nothing was pushed yet, so a failed begin needs
        // no finishPass.
        myDrawable = 0;
        myWindow = nullptr;
        myDisplay = nullptr;
        return false;
    }
    myOriginX = myOriginY = 0;
    myNeedSync = false;
    myClips.push_back(clip);
    myLineStyles.push_back(0);
    myLineWidths.push_back(1);
    myColors.push_back(fgPixel);
    applyState();
    return true;
}

bool
RE_BaseRender::begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors)
{
    RE_Server *server = RE_Server::get();
    if (myGC || !window || !server || !server->getDisplay())
        return false;
    // Display, screen and colormap are set before colorToPixel, which works for the current
    // target.
    myDisplay = server->getDisplay();
    myWindow = window;
    myOverlay = false;
    myScreen = window->getXScreen();
    myColormap = server->getColormap(myScreen);
    RE_Rect clip = rect;
    if (rect.width < 1 || rect.height < 1)
    {
        clip = RE_Rect();
        window->getSize(clip.width, clip.height);
    }
    UT_Color black(UT_Color::RGB, 0.0f, 0.0f, 0.0f);
    unsigned long pixel = colorToPixel(black);
    if (!startPass(window->getDrawable(), pixel, false, includeInferiors, clip))
        return false;
    // Set only after startPass succeeds, so a failed begin leaves the previous colour.
    myColor = black;
    return true;
}

bool
RE_BaseRender::beginOverlay(RE_BaseWindow *window)
{
    RE_Server *server = RE_Server::get();
    if (myGC || !window || !window->getXWindow() || !server || !server->getDisplay())
        return false;
    myDisplay = server->getDisplay();
    myWindow = window;
    myScreen = window->getXScreen();
    myColormap = server->getColormap(myScreen);
    RE_Rect clip;
    window->getSize(clip.width, clip.height);
    UT_Color white(UT_Color::RGB, 1.0f, 1.0f, 1.0f);
    unsigned long pixel = colorToPixel(white);
    // Uses the window itself, not getDrawable's surface. With xor, drawing the same shape twice in
    // the same pixel restores what was there.
    if (!startPass(window->getXWindow(), pixel, true, true, clip))
        return false;
    myColor = white;
    myOverlay = true;
    return true;
}

bool
RE_BaseRender::beginScreen(int screen)
{
    RE_Server *server = RE_Server::get();
    if (myGC || !server || !server->getDisplay())
        return false;
    myDisplay = server->getDisplay();
    myWindow = nullptr;
    int xscreen = screen < 0 ? DefaultScreen(myDisplay) : screen;
    if (xscreen >= ScreenCount(myDisplay))
    {
        myDisplay = nullptr;
        return false;
    }
    myScreen = xscreen;
    myColormap = server->getColormap(xscreen);
    RE_Rect clip;
    clip.width = server->getScreenWidth(screen);
    clip.height = server->getScreenHeight(screen);
    UT_Color white(UT_Color::RGB, 1.0f, 1.0f, 1.0f);
    unsigned long pixel = colorToPixel(white);
    if (!startPass(RootWindow(myDisplay, xscreen), pixel, true, true, clip))
        return false;
    myColor = white;
    myOverlay = true;
    return true;
}

void
RE_BaseRender::finishPass()
{
    if (!myClips.empty())
        myClips.pop_back();
    if (!myLineStyles.empty())
        myLineStyles.pop_back();
    if (!myLineWidths.empty())
        myLineWidths.pop_back();
    if (!myColors.empty())
        myColors.pop_back();
}

void
RE_BaseRender::end()
{
    // A pick pass must be closed by endPick; here it would be left running.
    if (!myGC || myPicking)
        return;
    finishPass();
    // The swap borrows the GC, so it comes before XFreeGC. Overlay passes drew on the visible
    // surface and have nothing to swap.
    if (!myOverlay && myWindow)
        myWindow->swapBuffers(myGC);
    if (myNeedSync)
        XSync(myDisplay, False);
    myNeedSync = false;
    XFreeGC(myDisplay, myGC);
    myGC = nullptr;
    myWindow = nullptr;
    myDisplay = nullptr;
    myDrawable = 0;
    myOverlay = false;
    myOriginX = myOriginY = 0;
    myOrigins.clear();
    myVertices.clear();
    myInLine = myInPolygon = myFilled = false;
}

bool
RE_BaseRender::beginPick(RE_BaseWindow *window, const RE_Rect &rect)
{
    RE_Server *server = RE_Server::get();
    if (myGC || !window || !window->getXWindow() || !server || !server->getDisplay() ||
        rect.width < 1 || rect.height < 1)
        return false;
    myDisplay = server->getDisplay();
    int screen = window->getXScreen();
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    // The pixmap is kept between picks and replaced when the screen changes or either side is too
    // small. After a 20x5 pick, a 10x5 one reuses it, while a 5x20 one makes a new pixmap.
    if (!myPickPixmap || myPickScreen != screen || myPickWidth < rect.width ||
        myPickHeight < rect.height)
    {
        if (myPickPixmap)
            XFreePixmap(myDisplay, myPickPixmap);
        myPickPixmap = XCreatePixmap(myDisplay, window->getXWindow(), clampSize(rect.width),
                                     clampSize(rect.height), unsigned(server->getDepth(screen)));
        myPickScreen = screen;
        myPickWidth = rect.width;
        myPickHeight = rect.height;
    }
    myPickRect = rect;
    myWindow = window;
    myScreen = screen;
    myColormap = server->getColormap(screen);
    myOverlay = false;
    RE_Rect clip;
    clip.width = rect.width;
    clip.height = rect.height;
    if (!startPass(myPickPixmap, 0, false, false, clip))
        return false;
    // Clears leftovers of an earlier pick to 0, the pixel that means no object. It must precede
    // the origin shift, as it works in pixmap coordinates.
    fillRectI(-1, -1, rect.width + 2, rect.height + 2);
    // Moves the rectangle's corner to the pixmap's corner: with rect.x 100, a shape at x 105 lands
    // in column 5.
    myOriginX = -rect.x;
    myOriginY = -rect.y;
    myPickEntries.clear();
    myPicking = true;
    return true;
}

unsigned long
RE_BaseRender::searchPick(const unsigned long *pixels, int width, int height)
{
    if (!pixels || width < 1 || height < 1)
        return 0;
    int cx = width / 2, cy = height / 2;
    // Searches square rings outward and stops at the first that does not fit whole. For 9x5 the
    // centre is (4, 2) and r reaches 2, so columns 2 to 6 are looked at. Within a ring the order
    // is top row, bottom row, left column, right column, and the first non-zero pixel wins.
    for (int r = 0; cx - r >= 0 && cy - r >= 0 && cx + r < width && cy + r < height; ++r)
    {
        // The two rows of the ring, then its two columns.
        for (int dy : { -r, r })
        {
            const unsigned long *row = pixels + size_t(cy + dy) * size_t(width);
            for (int x = cx - r; x <= cx + r; ++x)
                if (row[x])
                    return row[x];
            // At radius 0 both rows are the same single pixel.
            if (r == 0)
                break;
        }
        for (int dx : { -r, r })
            for (int y = cy - r + 1; y <= cy + r - 1; ++y)
                if (unsigned long v = pixels[size_t(y) * size_t(width) + size_t(cx + dx)])
                    return v;
    }
    return 0;
}

bool
RE_BaseRender::endPick(MSG_Address &address, int &value)
{
    if (!myGC || !myPicking)
        return false;
    bool hit = false;
    // The front entry is the clip beginPick pushed, in pixmap coordinates; clips pushed later sit
    // behind it.
    RE_Rect area = myClips.empty() ? RE_Rect() : myClips.front();
    if (!myPickEntries.empty() && area.width > 0 && area.height > 0)
    {
        // XGetImage waits for the server's reply, so the drawing requested before it is in the
        // image.
        XImage *image = XGetImage(myDisplay, myPickPixmap, 0, 0, unsigned(area.width),
                                  unsigned(area.height), AllPlanes, ZPixmap);
        if (image)
        {
            std::vector<unsigned long> pixels(size_t(area.width) * size_t(area.height));
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                    pixels[size_t(y) * size_t(area.width) + size_t(x)] = XGetPixel(image, x, y);
            XDestroyImage(image);
            unsigned long v = searchPick(pixels.data(), area.width, area.height);
            // Pixel v belongs to entry v - 1. The upper bound keeps a value without an entry from
            // indexing past the list; address and value stay untouched on a miss.
            if (v && v <= myPickEntries.size())
            {
                address = myPickEntries[v - 1].first;
                value = myPickEntries[v - 1].second;
                hit = true;
            }
        }
    }
    finishPass();
    XFreeGC(myDisplay, myGC);
    myGC = nullptr;
    myWindow = nullptr;
    myDisplay = nullptr;
    myDrawable = 0;
    myOverlay = false;
    myPicking = false;
    myOriginX = myOriginY = 0;
    myOrigins.clear();
    myVertices.clear();
    myInLine = myInPolygon = myFilled = false;
    myPickEntries.clear();
    return hit;
}

void
RE_BaseRender::pushPickId(const MSG_Address &address, int value)
{
    if (!myPicking || myColors.empty())
        return;
    // The list and the pixel advance together from 0: the third call adds entry 2 and draws in
    // pixel 3, which endPick maps back.
    myPickEntries.emplace_back(address, value);
    myColors.back() += 1;
    XSetForeground(myDisplay, myGC, myColors.back());
}
