/*
 * Maps float coordinates to pixels and hands the results to the integer primitives of
 * RE_BaseRender. A point goes through the top matrix, then the range origin and scale, is rounded,
 * and finally gets the viewport corner added. The scale is cached from the tops of the viewport
 * and range stacks, so a change to either must go through rescale(). The matrix side caches an
 * identity flag and an inverse, which the matrix operations keep up to date. Positions and sizes
 * are rounded by different routes, toPixel() and toPixelSize(), and each primitive picks the one
 * it needs.
 */
#include "RE_FloatRender.h"

#include "RE_XLib.h"

#include <algorithm>
#include <cmath>

namespace {
// Limits a size to 1 to 65535: X carries widths and heights as unsigned 16-bit numbers.
long long
clampSize(long long v)
{
    return std::min<long long>(std::max<long long>(v, 1), 65535);
}

// floor(v + 0.5) in extended precision, kept inside the range of int.
int
roundPixel(long double v)
{
    // Halves go up, so 2.5 gives 3 and -2.5 gives -2. The limits are plus and minus 2^30, half the
    // range of int. The first comparison is negated so that NaN, which fails every ordering test,
    // also enters that branch and becomes 0.
    long double r = std::floor(v + 0.5L);
    // Far off-surface points stay far off after the viewport corner is added.
    if (!(r > -1073741824.0L))
        return r != r ? 0 : -1073741824;
    if (r > 1073741824.0L)
        return 1073741824;
    return int(r);
}
} // namespace

RE_FloatRender::~RE_FloatRender() = default;

void
RE_FloatRender::resetFloat(bool ortho)
{
    // With a zero scale every point lands on the viewport corner until a push calls rescale(). The
    // range origin is cleared only on request; beginScreen() and beginPick() keep the one in
    // force.
    mySX = mySY = 0;
    if (ortho)
        myOX = myOY = 0;
    myIdentity = true;
    myInverseValid = false;
}

bool
RE_FloatRender::begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors)
{
    resetFloat(true);
    return RE_BaseRender::begin(window, rect, includeInferiors);
}

bool
RE_FloatRender::beginOverlay(RE_BaseWindow *window)
{
    resetFloat(true);
    return RE_BaseRender::beginOverlay(window);
}

bool
RE_FloatRender::beginScreen(int screen)
{
    resetFloat(false);
    return RE_BaseRender::beginScreen(screen);
}

void
RE_FloatRender::end()
{
    RE_BaseRender::end();
}

bool
RE_FloatRender::beginPick(RE_BaseWindow *window, const RE_Rect &rect)
{
    resetFloat(false);
    return RE_BaseRender::beginPick(window, rect);
}

bool
RE_FloatRender::endPick(MSG_Address &address, int &value)
{
    return RE_BaseRender::endPick(address, value);
}

// ---------------------------------------------------------------------------
// Viewports and ranges

void
RE_FloatRender::rescale()
{
    // Callers must make sure that a viewport exists, since back() on an empty deque is undefined.
    // With no range pushed, one unit is one pixel.
    const RE_Rect &v = myViewports.back();
    if (myOrthos.empty())
    {
        mySX = float(v.width);
        mySY = float(v.height);
    }
    else
    {
        // A viewport 200 wide under a range from -1 to 1 has w = 2 and scale 100; with its corner
        // at x = 10, the point 0 maps to (0 + 1) * 100 + 10 = 110. A range running from y = 1 to
        // -1 has h = -2, so the scale is negative and y = 1 falls on the top edge.
        mySX = float(v.width) / myOrthos.back().w;
        mySY = float(v.height) / myOrthos.back().h;
    }
}

void
RE_FloatRender::pushViewport(const RE_Rect &rect)
{
    myViewports.push_back(rect);
    myVX = rect.x;
    myVY = rect.y;
    rescale();
}

void
RE_FloatRender::popViewport()
{
    if (myViewports.empty())
        return;
    myViewports.pop_back();
    if (myViewports.empty())
    {
        // The corner returns to zero, but the scale keeps its last value, because rescale() needs
        // a viewport to work from.
        myVX = myVY = 0;
        return;
    }
    myVX = myViewports.back().x;
    myVY = myViewports.back().y;
    rescale();
}

void
RE_FloatRender::pushOrtho(float x1, float y1, float x2, float y2)
{
    myOrthos.push_back(Range{ x1, y1, x2 - x1, y2 - y1 });
    myOX = x1;
    myOY = y1;
    // A range may be pushed before any viewport; pushViewport() then works out the scale.
    if (!myViewports.empty())
        rescale();
}

void
RE_FloatRender::popOrtho()
{
    if (myOrthos.empty())
        return;
    myOrthos.pop_back();
    if (!myViewports.empty())
        rescale();
    if (myOrthos.empty())
        myOX = myOY = 0;
    else
    {
        myOX = myOrthos.back().x;
        myOY = myOrthos.back().y;
    }
}

// ---------------------------------------------------------------------------
// Matrices

void
RE_FloatRender::pushMatrix()
{
    if (myMatrices.empty())
    {
        // The first push starts a fresh matrix; later ones copy the top, so the identity flag
        // stays as it was.
        myMatrices.emplace_back();
        myIdentity = true;
    }
    else
        myMatrices.push_back(myMatrices.back());
    myInverseValid = false;
}

void
RE_FloatRender::popMatrix()
{
    if (myMatrices.empty())
        return;
    myMatrices.pop_back();
    // The uncovered matrix may differ from the popped one, so the flag is worked out again. An
    // empty stack counts as identity.
    myIdentity = myMatrices.empty() || myMatrices.back().isIdentity();
    myInverseValid = false;
}

void
RE_FloatRender::loadIdentity()
{
    if (myMatrices.empty())
        return;
    myMatrices.back().identity();
    myIdentity = true;
    myInverseValid = false;
}

void
RE_FloatRender::translate(float tx, float ty, float tz)
{
    if (myMatrices.empty())
        return;
    myMatrices.back().translate(tx, ty, tz);
    // The flag drops even for a shift by zero, which only costs a multiplication. The cached
    // inverse belongs to the old matrix and must be dropped with each change.
    myIdentity = false;
    myInverseValid = false;
}

void
RE_FloatRender::scale(float sx, float sy, float sz)
{
    if (myMatrices.empty())
        return;
    myMatrices.back().scale(sx, sy, sz);
    myIdentity = false;
    myInverseValid = false;
}

// ---------------------------------------------------------------------------
// Mapping

namespace {
// The row (x, y, 1, 1) times m; the first two components.
void
rowTimes(const UT_Matrix4 &m, float &x, float &y)
{
    // Because z and w are both 1, rows 2 and 3 are added whole. Both results are computed before x
    // and y are overwritten, since ny still needs the old x.
    double nx = double(x) * m(0, 0) + double(y) * m(1, 0) + m(2, 0) + m(3, 0);
    double ny = double(x) * m(0, 1) + double(y) * m(1, 1) + m(2, 1) + m(3, 1);
    x = float(nx);
    y = float(ny);
}
} // namespace

void
RE_FloatRender::transformed(float &x, float &y) const
{
    if (!myIdentity && !myMatrices.empty())
        rowTimes(myMatrices.back(), x, y);
}

void
RE_FloatRender::toPixel(float x, float y, int &px, int &py) const
{
    transformed(x, y);
    // The corner is added after rounding, so a picture keeps the same pixel shape wherever its
    // viewport lies.
    px = roundPixel((long double)(x - myOX) * mySX) + myVX;
    py = roundPixel((long double)(y - myOY) * mySY) + myVY;
}

void
RE_FloatRender::toPixelSize(float x1, float y1, float x2, float y2, int &w, int &h) const
{
    transformed(x1, y1);
    transformed(x2, y2);
    // The difference is taken before rounding, so the size does not vary with position. At scale
    // 1, from 0.4 to 2.6 gives 2.2 and thus 2, although the rounded end points are 0 and 3. The
    // absolute value covers turned-over ranges.
    long double a = (long double)mySX * (x1 - myOX) - (long double)mySX * (x2 - myOX);
    long double b = (long double)mySY * (y1 - myOY) - (long double)mySY * (y2 - myOY);
    w = roundPixel(std::fabs(a));
    h = roundPixel(std::fabs(b));
}

void
RE_FloatRender::fromPixel(int px, int py, float &x, float &y)
{
    // Undoes toPixel() in reverse order, viewport and range first and the matrix last. It divides
    // by the scale, so the scale must not be zero. With corner 10, scale 100 and origin -1, pixel
    // 110 gives 0.
    x = float((px - myVX) / double(mySX) + myOX);
    y = float((py - myVY) / double(mySY) + myOY);
    if (myIdentity || myMatrices.empty())
        return;
    if (!myInverseValid)
    {
        // The inverse is built on first need and reused until the matrix changes. After a failed
        // inversion the flag stays false, so the next call tries again.
        myInverse = myMatrices.back();
        if (!myInverse.invert())
            return;
        myInverseValid = true;
    }
    rowTimes(myInverse, x, y);
}

// ---------------------------------------------------------------------------
// Primitives

void
RE_FloatRender::drawLine(float x1, float y1, float x2, float y2)
{
    int a, b, c, d;
    toPixel(x1, y1, a, b);
    toPixel(x2, y2, c, d);
    drawLineI(a, b, c, d);
}

void
RE_FloatRender::pixelRect(float x, float y, float w, float h, long long &x1, long long &y1,
                          long long &width, long long &height) const
{
    int ax, ay, bx, by;
    toPixel(x, y, ax, ay);
    toPixel(x + w, y + h, bx, by);
    x1 = std::min(ax, bx);
    y1 = std::min(ay, by);
    // Both corner pixels belong to the rectangle, hence the 1: corners 10 and 14 give width 5. The
    // sum is done in long long because two far-off corners can lie further apart than an int can
    // hold.
    width = (long long)std::max(ax, bx) - x1 + 1;
    height = (long long)std::max(ay, by) - y1 + 1;
}

void
RE_FloatRender::drawRect(float x, float y, float w, float h)
{
    long long x1, y1, width, height;
    pixelRect(x, y, w, h, x1, y1, width, height);
    // An outline that is only one pixel wide or high is not drawn, whereas fillRect() always
    // passes on at least one pixel each way.
    if (width <= 1 || height <= 1)
        return;
    drawRectI(int(std::max<long long>(x1, -2147483647)), int(std::max<long long>(y1, -2147483647)),
              int(std::min<long long>(width, 65535)), int(std::min<long long>(height, 65535)));
}

void
RE_FloatRender::fillRect(float x, float y, float w, float h)
{
    long long x1, y1, width, height;
    pixelRect(x, y, w, h, x1, y1, width, height);
    fillRectI(int(std::max<long long>(x1, -2147483647)), int(std::max<long long>(y1, -2147483647)),
              int(clampSize(width)), int(clampSize(height)));
}

void
RE_FloatRender::arc(bool fill, float x, float y, float rx, float ry, int start64, int extent64)
{
    int cx, cy, w, h, unused;
    toPixel(x, y, cx, cy);
    // Each radius is measured along its own axis, and the other result is discarded.
    toPixelSize(x, y, x + rx, y, w, unused);
    toPixelSize(x, y, x, y + ry, unused, h);
    // Angles come in as 64ths of a degree and are passed on in degrees.
    float start = float(start64) / 64.0f, extent = float(extent64) / 64.0f;
    if (fill)
        fillArcI(cx, cy, w, h, start, extent);
    else
        drawArcI(cx, cy, w, h, start, extent);
}

void
RE_FloatRender::drawCircle(float x, float y, float r)
{
    int cx, cy, w, h;
    toPixel(x, y, cx, cy);
    // Both radii are measured, so unequal scales turn the circle into an ellipse.
    toPixelSize(x, y, x + r, y + r, w, h);
    drawCircleI(cx, cy, w, h);
}

void
RE_FloatRender::fillCircle(float x, float y, float r)
{
    int cx, cy, w, h;
    toPixel(x, y, cx, cy);
    toPixelSize(x, y, x + r, y + r, w, h);
    fillCircleI(cx, cy, w, h);
}

void
RE_FloatRender::drawEllipse(float x, float y, float rx, float ry)
{
    arc(false, x, y, rx, ry, 0, 360 * 64);
}

void
RE_FloatRender::fillEllipse(float x, float y, float rx, float ry)
{
    arc(true, x, y, rx, ry, 0, 360 * 64);
}

void
RE_FloatRender::drawArc(float x, float y, float r, float start, float extent)
{
    int cx, cy, w, h;
    toPixel(x, y, cx, cy);
    toPixelSize(x, y, x + r, y + r, w, h);
    // The horizontal radius serves both directions, so the arc stays round even where the two
    // scales differ.
    drawArcI(cx, cy, w, w, start, extent);
}

void
RE_FloatRender::fillArc(float x, float y, float r, float start, float extent)
{
    int cx, cy, w, h;
    toPixel(x, y, cx, cy);
    toPixelSize(x, y, x + r, y + r, w, h);
    fillArcI(cx, cy, w, w, start, extent);
}

void
RE_FloatRender::drawEllipseArc(float x, float y, float rx, float ry, float start, float extent)
{
    // The conversion cuts towards zero to whole 64ths: 30.5 degrees becomes 1952 and comes back
    // exactly, while 0.01 becomes 0.
    arc(false, x, y, rx, ry, int(start * 64), int(extent * 64));
}

void
RE_FloatRender::fillEllipseArc(float x, float y, float rx, float ry, float start, float extent)
{
    arc(true, x, y, rx, ry, int(start * 64), int(extent * 64));
}

void
RE_FloatRender::vertex(float x, float y)
{
    int px, py;
    toPixel(x, y, px, py);
    vertexI(px, py);
}

void
RE_FloatRender::drawText(int alignment, float x, float y, float w, float h, const char *text)
{
    // The corners ordered as for rectangles: under a range with y growing
    // upwards (x + w, y + h) is the top left corner in pixels.
    long long x1, y1, width, height;
    pixelRect(x, y, w, h, x1, y1, width, height);
    // Brings the long long values back into int; a width of far-apart corners may exceed it.
    auto toInt = [](long long v) {
        return int(std::max<long long>(-2147483647, std::min<long long>(v, 2147483647)));
    };
    RE_BaseRender::drawText(alignment, toInt(x1), toInt(y1), toInt(width), toInt(height), text);
}
