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
} // namespace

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
