#include "RE_BaseRender.h"

#include "OS_Printf.h"
#include "RE_BaseIcon.h"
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
    if (!XAllocColor(display, colormap, &cell))
        return false;
    pixel = cell.pixel;
    return true;
}

RE_BaseRender::AllocColorHook theAllocColor = allocColor;
bool theIgnoreStandardColormap = false;

const char *const theSource = "lib/RE/X11/X11_Render";

short
clamp16(long long v)
{
    return short(std::min<long long>(std::max<long long>(v, -32768), 32767));
}

std::vector<XPoint>
toXPoints(const std::vector<RE_BaseRender::Vertex> &vertices)
{
    std::vector<XPoint> points(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        points[i].x = vertices[i].x;
        points[i].y = vertices[i].y;
    }
    return points;
}

unsigned short
clampSize(long long v)
{
    return static_cast<unsigned short>(std::min<long long>(std::max<long long>(v, 1), 65535));
}
} // namespace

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

RE_BaseRender::RE_BaseRender() : myColor(UT_Color::RGB, -1.0f, -1.0f, -1.0f) {}

RE_BaseRender::~RE_BaseRender()
{
    RE_Server *server = RE_Server::get();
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
    values.foreground = fgPixel;
    values.function = xorMode ? GXxor : GXcopy;
    values.subwindow_mode = inferiors ? IncludeInferiors : ClipByChildren;
    myDrawable = drawable;
    myGC = drawable ? XCreateGC(myDisplay, drawable, GCForeground | GCFunction | GCSubwindowMode,
                                &values)
                    : nullptr;
    if (!myGC)
    {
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
    if (!myGC || myPicking)
        return;
    finishPass();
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
    fillRectI(-1, -1, rect.width + 2, rect.height + 2);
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
    for (int r = 0; cx - r >= 0 && cy - r >= 0 && cx + r < width && cy + r < height; ++r)
    {
        // The two rows of the ring, then its two columns.
        for (int dy : { -r, r })
        {
            const unsigned long *row = pixels + size_t(cy + dy) * size_t(width);
            for (int x = cx - r; x <= cx + r; ++x)
                if (row[x])
                    return row[x];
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
    RE_Rect area = myClips.empty() ? RE_Rect() : myClips.front();
    if (!myPickEntries.empty() && area.width > 0 && area.height > 0)
    {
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
    myPickEntries.emplace_back(address, value);
    myColors.back() += 1;
    XSetForeground(myDisplay, myGC, myColors.back());
}

// ---------------------------------------------------------------------------
// State

void
RE_BaseRender::applyState()
{
    if (myFont && myFont->getFontId())
        XSetFont(myDisplay, myGC, myFont->getFontId());
    XSetArcMode(myDisplay, myGC, ArcPieSlice);
    XSetForeground(myDisplay, myGC, myColors.back());
    XSetFillStyle(myDisplay, myGC, FillSolid);
    applyLineAttributes();
    applyClip();
}

void
RE_BaseRender::applyLineAttributes()
{
    if (!myGC || myLineStyles.empty())
        return;
    static const char dashes[4][2] = { { 0, 0 }, { 7, 5 }, { 4, 4 }, { 1, 2 } };
    int code = myLineStyles.back();
    if (code < 0 || code > 3)
        OSnotReached(theSource, __LINE__, "RE_Render: Unknown Line Style on stack");
    int style = code == 0 ? LineSolid : LineOnOffDash;
    if (code)
        XSetDashes(myDisplay, myGC, 0, dashes[code], 2);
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
    r.width = static_cast<unsigned short>(std::min(std::max(c.width, 0), 65535));
    r.height = static_cast<unsigned short>(std::min(std::max(c.height, 0), 65535));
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
        return m.base_pixel + (unsigned long)(rgb[0] * m.red_max + 0.5) * m.red_mult +
               (unsigned long)(rgb[1] * m.green_max + 0.5) * m.green_mult +
               (unsigned long)(rgb[2] * m.blue_max + 0.5) * m.blue_mult;
    }
    if (!myWindow || !myDisplay)
        return 0;
    RE_Server *server = RE_Server::get();
    if (myPixelCaches.empty())
        myPixelCaches.resize(size_t(std::max(server ? server->getNumScreens() : 1, 1)));
    int screen = myWindow->getXScreen();
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myPixelCaches.size()))
        myPixelCaches.resize(size_t(screen) + 1);
    auto &cache = myPixelCaches[size_t(screen)];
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

void
RE_BaseRender::pushClip(int x, int y, int width, int height)
{
    if (myClips.empty())
        return;
    RE_Rect top = myClips.back();
    if (myPicking)
    {
        top.x += myPickRect.x;
        top.y += myPickRect.y;
    }
    RE_Rect out;
    if (top.width > 0 && top.height > 0 && width > 0 && height > 0)
    {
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

// ---------------------------------------------------------------------------
// Integer primitives

void
RE_BaseRender::drawLineI(int x1, int y1, int x2, int y2)
{
    if (!myGC)
        return;
    XDrawLine(myDisplay, myDrawable, myGC, clamp16((long long)x1 + myOriginX),
              clamp16((long long)y1 + myOriginY), clamp16((long long)x2 + myOriginX),
              clamp16((long long)y2 + myOriginY));
}

void
RE_BaseRender::drawRectI(int x, int y, int width, int height)
{
    if (!myGC || width < 2 || height < 2)
        return;
    XDrawRectangle(myDisplay, myDrawable, myGC, clamp16((long long)x + myOriginX),
                   clamp16((long long)y + myOriginY), unsigned(std::min(width, 65535)),
                   unsigned(std::min(height, 65535)));
}

void
RE_BaseRender::fillRectI(int x, int y, int width, int height)
{
    if (!myGC)
        return;
    XFillRectangle(myDisplay, myDrawable, myGC, clamp16((long long)x + myOriginX),
                   clamp16((long long)y + myOriginY), clampSize(width), clampSize(height));
}

void
RE_BaseRender::drawCircleI(int x, int y, int rx, int ry)
{
    if (!myGC)
        return;
    XDrawArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry), 0,
             360 * 64);
}

void
RE_BaseRender::fillCircleI(int x, int y, int rx, int ry)
{
    if (!myGC)
        return;
    XFillArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry), 0,
             360 * 64);
}

void
RE_BaseRender::drawArcI(int x, int y, int rx, int ry, float start, float extent)
{
    if (!myGC)
        return;
    XDrawArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry),
             int(start * 64), int(extent * 64));
}

void
RE_BaseRender::fillArcI(int x, int y, int rx, int ry, float start, float extent)
{
    if (!myGC)
        return;
    XFillArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry),
             int(start * 64), int(extent * 64));
}

void
RE_BaseRender::vertexI(int x, int y)
{
    Vertex p;
    p.x = clamp16((long long)x + myOriginX);
    p.y = clamp16((long long)y + myOriginY);
    myVertices.push_back(p);
}

void
RE_BaseRender::beginLine()
{
    myInLine = true;
}

void
RE_BaseRender::endLine()
{
    if (myGC && !myVertices.empty())
    {
        std::vector<XPoint> points = toXPoints(myVertices);
        XDrawLines(myDisplay, myDrawable, myGC, points.data(), int(points.size()),
                   CoordModeOrigin);
    }
    myVertices.clear();
    myInLine = false;
}

void
RE_BaseRender::beginPolygon(bool filled)
{
    myInPolygon = true;
    myFilled = filled;
}

void
RE_BaseRender::beginPolygonOutline()
{
    myInPolygon = true;
    myFilled = false;
}

void
RE_BaseRender::beginBezier()
{
    myInPolygon = true;
    myFilled = false;
}

void
RE_BaseRender::endPolygon()
{
    if (!myVertices.empty())
    {
        myVertices.push_back(myVertices.front());
        std::vector<XPoint> points = toXPoints(myVertices);
        if (myGC && myFilled)
            XFillPolygon(myDisplay, myDrawable, myGC, points.data(), int(points.size()), Complex,
                         CoordModeOrigin);
        else if (myGC)
            XDrawLines(myDisplay, myDrawable, myGC, points.data(), int(points.size()),
                       CoordModeOrigin);
        myVertices.clear();
    }
    myInPolygon = false;
}

void
RE_BaseRender::flattenBezier(const std::vector<Vertex> &controls, std::vector<Vertex> &out)
{
    struct Seg
    {
        long long x[4], y[4];
        int depth;
    };
    size_t n = controls.size();
    if (n < 4)
        return;
    std::vector<Seg> stack;
    for (size_t s = 0; s + 3 < n; s += 3)
    {
        Seg seg;
        for (int i = 0; i < 4; ++i)
        {
            seg.x[i] = controls[s + size_t(i)].x;
            seg.y[i] = controls[s + size_t(i)].y;
        }
        seg.depth = 0;
        out.push_back(controls[s]);
        stack.push_back(seg);
        while (!stack.empty())
        {
            Seg t = stack.back();
            // The cross products need 64 bits: coordinates 65535 apart give
            // products past 2^32.
            long long len = std::llabs(t.x[0] - t.x[3]) + std::llabs(t.y[0] - t.y[3]);
            long long dx = t.x[3] - t.x[0], dy = t.y[3] - t.y[0];
            long long c1 = (t.x[1] - t.x[0]) * dy - dx * (t.y[1] - t.y[0]);
            long long c2 = (t.x[2] - t.x[0]) * dy - dx * (t.y[2] - t.y[0]);
            // A depth cap ends the halving of degenerate segments.
            if ((std::llabs(c1) <= len && std::llabs(c2) <= len) || t.depth >= 32)
            {
                Vertex p;
                p.x = short(t.x[1]);
                p.y = short(t.y[1]);
                out.push_back(p);
                if (t.x[2] != t.x[1] || t.y[2] != t.y[1])
                {
                    p.x = short(t.x[2]);
                    p.y = short(t.y[2]);
                    out.push_back(p);
                }
                p.x = short(t.x[3]);
                p.y = short(t.y[3]);
                out.push_back(p);
                stack.pop_back();
                continue;
            }
            Seg l, r;
            for (int a = 0; a < 2; ++a)
            {
                const long long *p = a ? t.y : t.x;
                long long *lp = a ? l.y : l.x;
                long long *rp = a ? r.y : r.x;
                long long m = (p[0] + 3 * p[1] + 3 * p[2] + p[3]) >> 3;
                lp[0] = p[0];
                lp[1] = (p[0] + p[1]) >> 1;
                lp[2] = (p[0] + 2 * p[1] + p[2]) >> 2;
                lp[3] = m;
                rp[0] = m;
                rp[1] = (p[1] + 2 * p[2] + p[3]) >> 2;
                rp[2] = (p[2] + p[3]) >> 1;
                rp[3] = p[3];
            }
            l.depth = r.depth = t.depth + 1;
            stack.back() = r;
            stack.push_back(l);
        }
    }
}

void
RE_BaseRender::endBezier()
{
    std::vector<Vertex> out;
    flattenBezier(myVertices, out);
    if (myGC && !out.empty())
    {
        std::vector<XPoint> points = toXPoints(out);
        XDrawLines(myDisplay, myDrawable, myGC, points.data(), int(points.size()),
                   CoordModeOrigin);
    }
    myVertices.clear();
    myInPolygon = false;
}

// ---------------------------------------------------------------------------
// Text

int
RE_BaseRender::textBaseline(int alignment, int y, int h, int n, int j, int H, int descent)
{
    switch (alignment / 3)
    {
    case 0:
        if (n % 2 == 0)
            return y + h / 2 - H * (n / 2 - j) - 2;
        return H / 2 + y + h / 2 - 2 - (n > 1 ? H * ((n - 1) / 2 + 1 - j) : 0);
    case 1: return y + h - H * (n - j) - descent;
    default: return y + j * H - descent;
    }
}

void
RE_BaseRender::drawText(int alignment, int x, int y, int w, int h, const char *text)
{
    if (alignment < 0 || alignment > 8)
    {
        static bool reported = false;
        if (!reported)
        {
            reported = true;
            OSprintf("Unknown alignment %d: drawn as 0\n", alignment);
        }
        alignment = 0;
    }
    if (!myGC || !text || !myFont || !myFont->getFontStruct())
        return;
    int n = 1;
    for (const char *p = text; *p; ++p)
        n += *p == '\n';
    int H = myFont->getHeight(), descent = myFont->getDescent();
    char *copy = n > 1 ? UTstrdup(text) : nullptr;
    char *line = copy ? copy : const_cast<char *>(text);
    for (int j = 1; j <= n && line; ++j)
    {
        char *next = nullptr;
        if (copy)
        {
            next = std::strchr(line, '\n');
            if (next)
                *next++ = '\0';
        }
        int s = myFont->getStringWidth(line);
        int left = x;
        if (alignment % 3 == 1)
            left = x + w / 2 - s / 2;
        else if (alignment % 3 == 2)
            left = x + w - s;
        int base = textBaseline(alignment, y, h, n, j, H, descent);
        XDrawString(myDisplay, myDrawable, myGC, clamp16((long long)left + myOriginX),
                    clamp16((long long)base + myOriginY), line, int(std::strlen(line)));
        line = next;
    }
    delete[] copy;
}

// ---------------------------------------------------------------------------
// Display images

void
RE_BaseRender::putImageRect(const RE_BaseDisplayImg *image, int sx, int sy, int x, int y,
                            int width, int height)
{
    if (!myGC || !image)
        return;
    if (myPicking)
    {
        fillRectI(x, y, width, height);
        return;
    }
    XImage *ximage = image->getXImage();
    if (!ximage)
        return;
    int dx = clamp16((long long)x + myOriginX), dy = clamp16((long long)y + myOriginY);
    int srcx = clamp16(sx), srcy = clamp16(sy);
    RE_Server *server = RE_Server::get();
    if (image->isShared() && server && server->hasSharedMemory())
    {
        XShmPutImage(myDisplay, myDrawable, myGC, ximage, srcx, srcy, dx, dy, clampSize(width),
                     clampSize(height), False);
        myNeedSync = true;
    }
    else
        XPutImage(myDisplay, myDrawable, myGC, ximage, srcx, srcy, dx, dy, clampSize(width),
                  clampSize(height));
}

void
RE_BaseRender::putImage(const RE_BaseDisplayImg *image, int x, int y, int width, int height)
{
    putImageRect(image, 0, 0, x, y, width, height);
}

void
RE_BaseRender::putImagePart(const RE_BaseDisplayImg *image, int sx, int sy, int x, int y,
                            int width, int height)
{
    putImageRect(image, sx, sy, x, y, width, height);
}

void
RE_BaseRender::drawIcon(const RE_BaseIcon *icon, int x, int y, bool full)
{
    if (!myGC || !icon)
        return;
    // The window's screen, or the screen of a pass without window.
    int screen = myWindow ? myWindow->getXScreen() : myScreen;
    Pixmap pixmap = icon->getPixmap(screen);
    Pixmap mask = full ? icon->getMask(screen) : icon->getHalfMask(screen);
    if (!pixmap || !mask)
        return;
    int dx = clamp16((long long)x + myOriginX), dy = clamp16((long long)y + myOriginY);
    XSetClipOrigin(myDisplay, myGC, dx, dy);
    XSetClipMask(myDisplay, myGC, mask);
    if (myPicking)
        XFillRectangle(myDisplay, myDrawable, myGC, dx, dy, clampSize(icon->getWidth()),
                       clampSize(icon->getHeight()));
    else
        XCopyArea(myDisplay, pixmap, myDrawable, myGC, 0, 0, clampSize(icon->getWidth()),
                  clampSize(icon->getHeight()), dx, dy);
    XSetClipMask(myDisplay, myGC, None);
    XSetClipOrigin(myDisplay, myGC, 0, 0);
    applyClip();
}
