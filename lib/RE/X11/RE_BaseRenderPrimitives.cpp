/*
 * Turns drawing calls in the caller's coordinates into X requests on myDrawable through myGC. The
 * current origin is added in 64-bit arithmetic before values are narrowed to the 16 bits of the X
 * protocol, so large values saturate instead of wrapping. Lines, polygons and curves are built up:
 * a begin call sets flags, vertexI collects points in myVertices, and the matching end call sends
 * and clears them. Text is split into lines, placed by alignment and trimmed to the clip before it
 * is sent. Without a GC the drawing calls send nothing.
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
#include "RE_XRequest.h"
#include "UT_String.h"

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

// A plain copy is enough: vertexI has already added the origin and clamped each coordinate to 16
// bits.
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

// Connected lines of any number of points, sent in requests the server
// accepts; each request starts at the point the one before ended on.
void
drawPolyline(Display *display, Drawable drawable, GC gc, const std::vector<XPoint> &points)
{
    // The floor of 2 keeps the loop moving: with one point per request, count - 1 would be 0 and
    // start would never advance.
    size_t most = std::max<size_t>(RE_maxRequestPoints(display), 2);
    size_t start = 0;
    do
    {
        size_t count = std::min(points.size() - start, most);
        XDrawLines(display, drawable, gc, const_cast<XPoint *>(points.data() + start),
                   int(count), CoordModeOrigin);
        // With 10 points and a limit of 4, the requests cover points 0-3, 3-6 and 6-9; start is
        // then 9 and the loop ends. A single point is sent once, since the test comes after the
        // request.
        start += count - 1;
    } while (start + 1 < points.size());
}

// A filled polygon cannot be cut into requests: past the server's limit
// its repeated points are merged, then it is thinned evenly to fit.
void
fillPolygon(Display *display, Drawable drawable, GC gc, std::vector<XPoint> points)
{
    // At least 3, so that the division by most - 1 below cannot be by zero and the thinned result
    // can still enclose an area.
    size_t most = std::max<size_t>(RE_maxRequestPoints(display), 3);
    if (points.size() > most)
    {
        // std::unique drops only neighbours that are equal, so this step leaves the shape as it
        // was; a point visited again later in the outline stays.
        auto same = [](const XPoint &a, const XPoint &b) { return a.x == b.x && a.y == b.y; };
        points.erase(std::unique(points.begin(), points.end(), same), points.end());
    }
    if (points.size() > most)
    {
        std::vector<XPoint> thinned;
        thinned.reserve(most);
        // The indices run evenly from the first point to the last. With 10 points and a limit of 4
        // they are 0, 3, 6 and 9, so the closing point endPolygon appended is kept.
        for (size_t i = 0; i < most; ++i)
            thinned.push_back(points[i * (points.size() - 1) / (most - 1)]);
        points.swap(thinned);
    }
    XFillPolygon(display, drawable, gc, points.data(), int(points.size()), Complex,
                 CoordModeOrigin);
}
} // namespace

// ---------------------------------------------------------------------------
// Integer primitives

void
RE_BaseRender::drawLineI(int x1, int y1, int x2, int y2)
{
    if (!myGC)
        return;
    // The cast comes before the addition because x1 + myOriginX could overflow an int; clamp16
    // then pins the sum to -32768..32767.
    XDrawLine(myDisplay, myDrawable, myGC, clamp16((long long)x1 + myOriginX),
              clamp16((long long)y1 + myOriginY), clamp16((long long)x2 + myOriginX),
              clamp16((long long)y2 + myOriginY));
}

void
RE_BaseRender::drawRectI(int x, int y, int width, int height)
{
    if (!myGC || width < 2 || height < 2)
        return;
    // The test above has ruled out sizes below 2, so only the upper limit of 65535 needs enforcing
    // here.
    XDrawRectangle(myDisplay, myDrawable, myGC, clamp16((long long)x + myOriginX),
                   clamp16((long long)y + myOriginY), unsigned(std::min(width, 65535)),
                   unsigned(std::min(height, 65535)));
}

void
RE_BaseRender::fillRectI(int x, int y, int width, int height)
{
    if (!myGC)
        return;
    // clampSize raises anything below 1 to 1, so a width or height of 0 still paints one pixel in
    // that direction.
    XFillRectangle(myDisplay, myDrawable, myGC, clamp16((long long)x + myOriginX),
                   clamp16((long long)y + myOriginY), clampSize(width), clampSize(height));
}

void
RE_BaseRender::drawCircleI(int x, int y, int rx, int ry)
{
    if (!myGC)
        return;
    // X wants the bounding box, not the centre: x = 50 with rx = 20 becomes left edge 30 and width
    // 40. Angles are in 64ths of a degree, so 360 * 64 is the full turn.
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
    // start and extent are degrees, counted counter-clockwise from three o'clock when positive.
    // The cast drops what is finer than 1/64 degree: 45.5 becomes 2912.
    XDrawArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry),
             int(start * 64), int(extent * 64));
}

void
RE_BaseRender::fillArcI(int x, int y, int rx, int ry, float start, float extent)
{
    if (!myGC)
        return;
    // How the filled arc is closed depends on the GC's arc mode. applyState sets ArcPieSlice,
    // which joins both ends to the centre.
    XFillArc(myDisplay, myDrawable, myGC, clamp16((long long)x - rx + myOriginX),
             clamp16((long long)y - ry + myOriginY), clampSize(2LL * rx), clampSize(2LL * ry),
             int(start * 64), int(extent * 64));
}

// The origin is applied when the vertex is added, not when the shape is sent, so a later
// pushOrigin or popOrigin does not move points already collected. The begin methods do not empty
// the list; only the end methods do.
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
    // The list is emptied even when there is no GC, so its points cannot leak into the next shape.
    if (myGC && !myVertices.empty())
        drawPolyline(myDisplay, myDrawable, myGC, toXPoints(myVertices));
    myVertices.clear();
    myInLine = false;
}

void
RE_BaseRender::beginPolygon(bool filled)
{
    myInPolygon = true;
    // The choice is held until endPolygon, which picks fillPolygon or drawPolyline by it.
    myFilled = filled;
}

void
RE_BaseRender::beginPolygonOutline()
{
    myInPolygon = true;
    myFilled = false;
}

// The vertices that follow are control points, not points on the curve. The flags are those of an
// outline polygon, so the shape has to be finished with endBezier: endPolygon would join the
// control points with straight lines.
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
        // Repeating the first vertex closes the ring, which drawPolyline would otherwise leave
        // open: a triangle is sent as 4 points and gets its 3 edges.
        myVertices.push_back(myVertices.front());
        if (myGC && myFilled)
            fillPolygon(myDisplay, myDrawable, myGC, toXPoints(myVertices));
        else if (myGC)
            drawPolyline(myDisplay, myDrawable, myGC, toXPoints(myVertices));
        myVertices.clear();
    }
    myInPolygon = false;
}

// Approximates a chain of cubic curves by straight lines: each segment is halved until its control
// points lie close to the chord. A stack of pending pieces replaces recursion. Points are appended
// to out, which the caller has to pass in empty if it wants only this curve.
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
    // Neighbouring segments share an end point, so 7 controls make two segments, 0-3 and 3-6.
    // Controls left over after the last full segment are ignored: an eighth would have no effect.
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
            // A copy, because the entry is overwritten further down and push_back may move the
            // stack's storage.
            Seg t = stack.back();
            // The cross products need 64 bits: coordinates 65535 apart give
            // products past 2^32.
            long long len = std::llabs(t.x[0] - t.x[3]) + std::llabs(t.y[0] - t.y[3]);
            long long dx = t.x[3] - t.x[0], dy = t.y[3] - t.y[0];
            // Each cross product is the chord's length times the control point's distance from the
            // chord, so comparing it with len tests for a distance of about a pixel without a
            // square root or division. For a chord from (0,0) to (100,0), a control at (50,1)
            // gives 100 against len 100 and passes; at (50,2) it gives 200 and the piece is split.
            long long c1 = (t.x[1] - t.x[0]) * dy - dx * (t.y[1] - t.y[0]);
            long long c2 = (t.x[2] - t.x[0]) * dy - dx * (t.y[2] - t.y[0]);
            // A depth cap ends the halving of degenerate segments.
            if ((std::llabs(c1) <= len && std::llabs(c2) <= len) || t.depth >= 32)
            {
                // The piece's start is already in out, either from the segment's first push or as
                // the end of the piece before, so only the two controls and the end are added.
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
                // De Casteljau halving at the middle of the curve. For 0, 0, 8, 8 the midpoint m
                // is 4, the left half becomes 0, 0, 2, 4 and the right half 4, 6, 8, 8. Both
                // halves take the same rounded m, so they meet without a gap.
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
            // The right half takes the parent's place and the left half goes on top, so the left
            // is finished first and points come out in order along the curve.
            stack.back() = r;
            stack.push_back(l);
        }
    }
}

void
RE_BaseRender::endBezier()
{
    // A separate list is needed because flattenBezier reads the controls while it writes. With
    // fewer than four controls it stays empty and nothing is drawn.
    std::vector<Vertex> out;
    flattenBezier(myVertices, out);
    if (myGC && !out.empty())
        drawPolyline(myDisplay, myDrawable, myGC, toXPoints(out));
    myVertices.clear();
    myInPolygon = false;
}

// ---------------------------------------------------------------------------
// Text

int
RE_BaseRender::textBaseline(int alignment, int y, int h, int n, int j, int H, int descent)
{
    // alignment / 3 picks the vertical placement (0 middle, 1 bottom, 2 top); drawText uses
    // alignment % 3 for the horizontal one. j counts lines from 1 to n.
    switch (alignment / 3)
    {
    case 0:
        // An even number of lines straddles the middle, an odd number has its central line on it.
        // With y = 0, h = 100 and H = 20, two lines get baselines 48 and 68, and three get 38, 58
        // and 78.
        if (n % 2 == 0)
            return y + h / 2 - H * (n / 2 - j) - 2;
        return H / 2 + y + h / 2 - 2 - (n > 1 ? H * ((n - 1) / 2 + 1 - j) : 0);
    // The last line, j = n, sits descent above the bottom edge: with y = 0, h = 100, H = 20 and
    // descent = 4, two lines get 76 and 96.
    case 1: return y + h - H * (n - j) - descent;
    default: return y + j * H - descent;
    }
}

namespace {

// The advance the server gives a character when it draws it: the
// character's own width, the default character's for one the font lacks,
// nothing when the font lacks both.
const XCharStruct *
drawnChar(const XFontStruct *font, unsigned c)
{
    // Xlib leaves per_char null when all characters share the metrics in max_bounds.
    if (!font->per_char)
        return &font->max_bounds;
    // A font with byte1 rows is not the single-row table the lookup below indexes, so the widest
    // character stands in for each one.
    if (font->min_byte1 != 0 || font->max_byte1 != 0)
        return &font->max_bounds;
    auto lookup = [font](unsigned code) -> const XCharStruct * {
        if (code < font->min_char_or_byte2 || code > font->max_char_or_byte2)
            return nullptr;
        const XCharStruct *info = &font->per_char[code - font->min_char_or_byte2];
        // Xlib marks a character missing from within the font's range by metrics that are all
        // zero.
        bool exists = info->width || info->lbearing || info->rbearing || info->ascent ||
                      info->descent;
        return exists ? info : nullptr;
    };
    if (const XCharStruct *info = lookup(c))
        return info;
    return lookup(font->default_char);
}

int
drawnAdvance(const XFontStruct *font, unsigned char c)
{
    const XCharStruct *info = drawnChar(font, c);
    return info ? info->width : 0;
}

// The most characters one text request is given. A text item carries 254
// characters; this many make a request of about 8 KB, far below any
// server's limit.
const int theTextRun = 8192;

} // namespace

// left and base are in drawable coordinates, origin included, and stay 64 bits wide until the
// trimming has brought them into range. The caller must have checked the GC, the font and its font
// structure.
void
RE_BaseRender::drawTextLine(long long left, long long base, const char *line, size_t length)
{
    const XFontStruct *font = RE_xlib(myFont->getFontStruct());
    // Only what falls inside the clip (and the 16-bit coordinate space of
    // the drawable) is sent: a line can be millions of pixels wide.
    long long clipLeft = 0, clipRight = 32767, clipTop = 0, clipBottom = 32767;
    if (!myClips.empty())
    {
        const RE_Rect &c = myClips.back();
        clipLeft = std::max<long long>(clipLeft, c.x);
        clipTop = std::max<long long>(clipTop, c.y);
        clipRight = std::min<long long>(clipRight, (long long)c.x + c.width);
        clipBottom = std::min<long long>(clipBottom, (long long)c.y + c.height);
    }
    if (base - font->max_bounds.ascent > clipBottom || base + font->max_bounds.descent < clipTop)
        return;
    // Glyphs may reach past their advance: a margin keeps their ink.
    long long margin = std::max({ (long long)font->max_bounds.width,
                                  (long long)font->max_bounds.rbearing,
                                  -(long long)font->min_bounds.lbearing, 1LL });
    // Unsigned, so that bytes from 128 up index the font's table as 128-255 and not as negative
    // numbers.
    const unsigned char *text = reinterpret_cast<const unsigned char *>(line);
    size_t i = 0;
    long long pen = left;
    // Skips characters that end more than the margin left of the clip. With clipLeft 0, a margin
    // and advances of 10 and left at -100, eight characters are skipped and drawing starts at -20.
    while (i < length && pen + drawnAdvance(font, text[i]) < clipLeft - margin)
        pen += drawnAdvance(font, text[i++]);
    while (i < length && pen <= clipRight + margin && pen <= 32767)
    {
        size_t start = i;
        long long startPen = pen;
        // A long run is continued at the pen position summed here, so drawnAdvance has to agree
        // with the widths the server uses; otherwise consecutive pieces would overlap or leave
        // gaps.
        while (i < length && i - start < size_t(theTextRun) && pen <= clipRight + margin)
            pen += drawnAdvance(font, text[i++]);
        XDrawString(myDisplay, myDrawable, myGC, int(startPen), int(base), line + start,
                    int(i - start));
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
    // Lines are newlines plus one, so a trailing newline adds an empty last line that still counts
    // in the vertical placement.
    for (const char *p = text; *p; ++p)
        n += *p == '\n';
    int H = myFont->getHeight(), descent = myFont->getDescent();
    const char *line = text;
    for (int j = 1; j <= n && line; ++j)
    {
        const char *end = std::strchr(line, '\n');
        size_t length = end ? size_t(end - line) : std::strlen(line);
        long long left = x;
        if (alignment % 3 != 0)
        {
            // getStringWidth is given a terminated string, so the line is copied out of the text
            // first.
            std::string one(line, length);
            long long s = myFont->getStringWidth(one.c_str());
            left = alignment % 3 == 1 ? (long long)x + w / 2 - s / 2 : (long long)x + w - s;
        }
        long long base = textBaseline(alignment, y, h, n, j, H, descent);
        drawTextLine(left + myOriginX, base + myOriginY, line, length);
        line = end ? end + 1 : nullptr;
    }
}

// ---------------------------------------------------------------------------
// Display images

void
RE_BaseRender::putImageRect(const RE_BaseDisplayImg *image, int sx, int sy, int x, int y,
                            int width, int height)
{
    if (!myGC || !image)
        return;
    // While picking, a solid rectangle in the current foreground stands for the image, covering
    // the same area without sending its pixels.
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
        // The server reads the shared segment some time after this call returns, and with False it
        // sends no completion event. The flag records that a sync is due before the pixels may be
        // changed.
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
    // The mask is positioned relative to the clip origin, so the origin has to move to the icon's
    // corner for the two to line up.
    XSetClipOrigin(myDisplay, myGC, dx, dy);
    XSetClipMask(myDisplay, myGC, mask);
    if (myPicking)
        XFillRectangle(myDisplay, myDrawable, myGC, dx, dy, clampSize(icon->getWidth()),
                       clampSize(icon->getHeight()));
    else
        XCopyArea(myDisplay, pixmap, myDrawable, myGC, 0, 0, clampSize(icon->getWidth()),
                  clampSize(icon->getHeight()), dx, dy);
    // A GC holds one clip, so the mask has displaced the clip rectangle. It is removed, the origin
    // goes back to 0, and applyClip restores the rectangle; otherwise later drawing would be cut
    // to the icon's shape.
    XSetClipMask(myDisplay, myGC, None);
    XSetClipOrigin(myDisplay, myGC, 0, 0);
    applyClip();
}
