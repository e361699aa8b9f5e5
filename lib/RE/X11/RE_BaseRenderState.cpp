/*
 * Keeps an X graphics context in step with stacks of colours, line styles, line widths and clip
 * rectangles, whose top entries are the values in force. Pushes and pops of colours and line
 * attributes reach the server only when the value changes. These stacks and the clip stack ignore
 * pushes while empty and never pop their first entry, so pushes and pops can be balanced by the
 * caller without checks. applyState loads the whole state into the GC. Colours become pixel values
 * by arithmetic on a standard colormap or through a cache for each screen.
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

namespace {
bool
allocColor(Display *display, Colormap colormap, unsigned short red, unsigned short green,
           unsigned short blue, unsigned long &pixel)
{
    XColor cell{};
    cell.red = red;
    cell.green = green;
    cell.blue = blue;
    cell.flags = DoRed | DoGreen | DoBlue;
    // XAllocColor may settle for the nearest colour the hardware has and returns its pixel in the
    // cell. On failure the caller's pixel is left untouched.
    if (!XAllocColor(display, colormap, &cell))
        return false;
    pixel = cell.pixel;
    return true;
}

// Shared by all renderers in the process, as is the flag below.
RE_BaseRender::AllocColorHook theAllocColor = allocColor;
bool theIgnoreStandardColormap = false;

const char *const theSource = "lib/RE/X11/X11_Render";

} // namespace

// Null brings back the built-in allocator. Colours already cached keep their pixels; the hook is
// asked only for those not yet found.
void
RE_BaseRender::setAllocColorHook(AllocColorHook hook)
{
    theAllocColor = hook ? hook : allocColor;
}

void
RE_BaseRender::setIgnoreStandardColormap(bool on)
{
    theIgnoreStandardColormap = on;
}

// Orders by type first, then by component, and returns false for equal colours, as a strict
// ordering must. The same shade written in two colour types therefore counts as two colours.
bool
RE_BaseRender::ColorLess::operator()(const UT_Color &a, const UT_Color &b) const
{
    if (a.getType() != b.getType())
        return a.getType() < b.getType();
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

// ---------------------------------------------------------------------------
// State

void
RE_BaseRender::applyState()
{
    if (myFont && myFont->getFontId())
        XSetFont(myDisplay, myGC, myFont->getFontId());
    XSetArcMode(myDisplay, myGC, ArcPieSlice);
    // back() needs an entry, so the colour stack must be filled before this is called.
    XSetForeground(myDisplay, myGC, myColors.back());
    XSetFillStyle(myDisplay, myGC, FillSolid);
    applyLineAttributes();
    applyClip();
}

void
RE_BaseRender::applyLineAttributes()
{
    // Only the style stack is tested, yet the width stack is read below: the two must be filled
    // together.
    if (!myGC || myLineStyles.empty())
        return;
    // Pixels on and off for each style code: 1 is 7 on and 5 off, 2 is 4 and 4, 3 is 1 and 2. Row
    // 0 is not sent, because code 0 draws solid lines.
    static const char dashes[4][2] = { { 0, 0 }, { 7, 5 }, { 4, 4 }, { 1, 2 } };
    int code = myLineStyles.back();
    if (code < 0 || code > 3)
        OSnotReached(theSource, __LINE__, "RE_Render: Unknown Line Style on stack");
    int style = code == 0 ? LineSolid : LineOnOffDash;
    if (code)
        XSetDashes(myDisplay, myGC, 0, dashes[code], 2);
    // Negative widths become 0, which X takes as its thin one-pixel line.
    XSetLineAttributes(myDisplay, myGC, unsigned(std::max(myLineWidths.back(), 0)), style,
                       CapButt, JoinMiter);
}

void
RE_BaseRender::applyClip()
{
    if (!myGC || myClips.empty())
        return;
    const RE_Rect &c = myClips.back();
    XRectangle r;
    r.x = clamp16(c.x);
    r.y = clamp16(c.y);
    // clampSize is not used here because it would turn an empty clip into one pixel; 0 has to
    // survive for the test below.
    r.width = static_cast<unsigned short>(std::min(std::max(c.width, 0), 65535));
    r.height = static_cast<unsigned short>(std::min(std::max(c.height, 0), 65535));
    // A list of zero rectangles makes X draw nothing at all, which is what an empty clip means. It
    // differs from a clip mask of None, which removes clipping.
    if (r.width == 0 || r.height == 0)
        XSetClipRectangles(myDisplay, myGC, 0, 0, &r, 0, YXBanded);
    else
        XSetClipRectangles(myDisplay, myGC, 0, 0, &r, 1, YXBanded);
}

void
RE_BaseRender::setForeground(unsigned long pixel)
{
    if (myGC)
        XSetForeground(myDisplay, myGC, pixel);
}

unsigned long
RE_BaseRender::colorToPixel(const UT_Color &color)
{
    if (myColormap && !theIgnoreStandardColormap)
    {
        UT_Color rgb = color;
        rgb.setType(UT_Color::RGB);
        rgb.clamp();
        const XStandardColormap &m = *RE_xlib(myColormap);
        // The pixel is computed without asking the server; adding 0.5 rounds each component to the
        // nearest step. With maxima 7, 7, 3, multipliers 32, 4, 1 and base 0, the colour (1, 0.5,
        // 0) gives 7 * 32 + 4 * 4 = 240.
        return m.base_pixel + (unsigned long)(rgb[0] * m.red_max + 0.5) * m.red_mult +
               (unsigned long)(rgb[1] * m.green_max + 0.5) * m.green_mult +
               (unsigned long)(rgb[2] * m.blue_max + 0.5) * m.blue_mult;
    }
    if (!myWindow || !myDisplay)
        return 0;
    RE_Server *server = RE_Server::get();
    // One cache for each screen, since a pixel value means something only in the colormap it was
    // allocated from.
    if (myPixelCaches.empty())
        myPixelCaches.resize(size_t(std::max(server ? server->getNumScreens() : 1, 1)));
    int screen = myWindow->getXScreen();
    // getXScreen returns -1 for a window without a parent.
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myPixelCaches.size()))
        myPixelCaches.resize(size_t(screen) + 1);
    // Taken after the resizes above, which would invalidate the reference.
    auto &cache = myPixelCaches[size_t(screen)];
    // The key is the colour as passed in, before conversion and clamping, so a hit costs neither.
    auto found = cache.find(color);
    if (found != cache.end())
        return found->second;

    UT_Color rgb = color;
    rgb.setType(UT_Color::RGB);
    rgb.clamp();
    unsigned long pixel = 0;
    if (!theAllocColor(myDisplay, DefaultColormap(myDisplay, screen),
                       static_cast<unsigned short>(rgb[0] * 65535),
                       static_cast<unsigned short>(rgb[1] * 65535),
                       static_cast<unsigned short>(rgb[2] * 65535), pixel))
    {
        // Reported once: the colour is cached with the nearest cell already
        // allocated (black when there is none yet).
        OSprintf("Unable to alloc color cell\n");
        pixel = BlackPixel(myDisplay, screen);
        double best = std::numeric_limits<double>::max();
        // The nearest colour is the one with the smallest squared distance in RGB. For pure red, a
        // cached (0.8, 0, 0) at 0.04 beats black at 1. Caching the result below also means the
        // allocation is not tried again for this colour.
        for (const auto &entry : cache)
        {
            UT_Color other = entry.first;
            other.setType(UT_Color::RGB);
            other.clamp();
            double d = 0;
            for (int i = 0; i < 3; ++i)
                d += double(other[i] - rgb[i]) * double(other[i] - rgb[i]);
            if (d < best)
            {
                best = d;
                pixel = entry.second;
            }
        }
    }
    cache.emplace(color, pixel);
    return pixel;
}

void
RE_BaseRender::pushColor(const UT_Color &color)
{
    if (myPicking || myColors.empty())
        return;
    // myColor is the colour behind the top pixel. When it is pushed again the pixel is duplicated
    // rather than skipped, so that the matching popColor finds its entry.
    if (color == myColor)
    {
        myColors.push_back(myColors.back());
        return;
    }
    unsigned long pixel = colorToPixel(color);
    myColors.push_back(pixel);
    myColor = color;
    setForeground(pixel);
}

// Replaces the top entry instead of adding one, so no popColor belongs to it.
void
RE_BaseRender::setColor(const UT_Color &color)
{
    if (myPicking || myColors.empty() || color == myColor)
        return;
    unsigned long pixel = colorToPixel(color);
    myColors.back() = pixel;
    myColor = color;
    setForeground(pixel);
}

void
RE_BaseRender::popColor()
{
    if (myPicking || myColors.size() < 2)
        return;
    unsigned long popped = myColors.back();
    myColors.pop_back();
    if (myColors.back() != popped)
    {
        setForeground(myColors.back());
        // The stack holds pixels, not colours, so the colour now in force is unknown. A value no
        // normal colour equals makes the next pushColor or setColor look its pixel up instead of
        // taking the shortcut.
        myColor.setValue(-1.0f, -1.0f, -1.0f);
    }
}

namespace {

// Pushes a line attribute onto its stack; true when the attribute in force
// changes. Nothing is pushed outside a pass (an empty stack).
bool
pushAttribute(std::deque<int> &stack, int value)
{
    if (stack.empty())
        return false;
    const bool changed = value != stack.back();
    stack.push_back(value);
    return changed;
}

// Pops a line attribute, never the entry the pass began with; true when
// the attribute in force changes.
bool
popAttribute(std::deque<int> &stack)
{
    if (stack.size() < 2)
        return false;
    const int popped = stack.back();
    stack.pop_back();
    return popped != stack.back();
}

} // namespace

void
RE_BaseRender::pushLineStyle(int code)
{
    if (pushAttribute(myLineStyles, code))
        applyLineAttributes();
}

void
RE_BaseRender::popLineStyle()
{
    if (popAttribute(myLineStyles))
        applyLineAttributes();
}

void
RE_BaseRender::pushLineWidth(int width)
{
    if (pushAttribute(myLineWidths, width))
        applyLineAttributes();
}

void
RE_BaseRender::popLineWidth()
{
    if (popAttribute(myLineWidths))
        applyLineAttributes();
}

// Intersects the new rectangle with the current clip, so a nested clip can only shrink the area.
// Unlike the drawing calls, it does not add the current origin to x and y.
void
RE_BaseRender::pushClip(int x, int y, int width, int height)
{
    if (myClips.empty())
        return;
    RE_Rect top = myClips.back();
    // During picking the stacked clips are relative to the pick rectangle while x and y are not.
    // The top is shifted out for the comparison, and the result is shifted back before it is
    // stored.
    if (myPicking)
    {
        top.x += myPickRect.x;
        top.y += myPickRect.y;
    }
    RE_Rect out;
    if (top.width > 0 && top.height > 0 && width > 0 && height > 0)
    {
        // Edges are inclusive, hence the - 1 here and the + 1 for the size. A clip of 0, 0, 100,
        // 100 with a new 80, 90, 50, 50 gives columns 80-99 and rows 90-99, stored as 80, 90, 20,
        // 10.
        long long left = std::max<long long>(top.x, x);
        long long right = std::min<long long>(top.x + (long long)top.width - 1,
                                              x + (long long)width - 1);
        long long bottom = std::max<long long>(top.y, y);
        long long topEdge = std::min<long long>(top.y + (long long)top.height - 1,
                                                y + (long long)height - 1);
        if (right >= left && topEdge >= bottom)
        {
            if (myPicking)
            {
                left -= myPickRect.x;
                right -= myPickRect.x;
                bottom -= myPickRect.y;
                topEdge -= myPickRect.y;
            }
            out.x = clamp16(left);
            out.y = clamp16(bottom);
            out.width = clampSize(right - left + 1);
            out.height = clampSize(topEdge - bottom + 1);
        }
    }
    // Pushed even when nothing overlaps, so the matching popClip removes this entry and not the
    // one below.
    myClips.push_back(out);
    applyClip();
}

void
RE_BaseRender::pushClip(const RE_Rect &rect)
{
    pushClip(rect.x, rect.y, rect.width, rect.height);
}

void
RE_BaseRender::popClip()
{
    if (myClips.size() < 2)
        return;
    myClips.pop_back();
    applyClip();
}

void
RE_BaseRender::pushOrigin(int x, int y)
{
    // The new origin replaces the old one and is not added to it; a nested caller has to pass the
    // absolute position.
    myOrigins.emplace_back(myOriginX, myOriginY);
    myOriginX = x;
    myOriginY = y;
}

void
RE_BaseRender::popOrigin()
{
    if (myOrigins.empty())
        return;
    myOriginX = myOrigins.back().first;
    myOriginY = myOrigins.back().second;
    myOrigins.pop_back();
}

// The pointer is kept for drawText, so the font must outlive its use here. Without a GC it is only
// remembered, and applyState loads it later.
void
RE_BaseRender::setFont(RE_Font *font)
{
    myFont = font;
    if (myGC && font && font->getFontId())
        XSetFont(myDisplay, myGC, font->getFontId());
}

void
RE_BaseRender::beginXor()
{
    // With white as the source, drawing the same shape twice under GXxor restores the pixels
    // beneath. The push is undone by endXor, so the two calls must be paired.
    pushColor(UT_Color(UT_Color::RGB, 1.0f, 1.0f, 1.0f));
    if (myGC)
        XSetFunction(myDisplay, myGC, GXxor);
}

void
RE_BaseRender::endXor()
{
    if (myGC)
        XSetFunction(myDisplay, myGC, GXcopy);
    popColor();
}
