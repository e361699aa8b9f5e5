/*
 * Works on curves stored as a chain of cubic segments in one array, where point 3i is a knot
 * shared by segments i - 1 and i. A curve parameter carries the segment in its whole part and the
 * position within it in its fraction. Points are unpacked to plain x, y pairs, and halving or
 * cutting a segment by de Casteljau's scheme serves flattening, measuring and knot insertion
 * alike. arcLength cuts a copy of the curve at its limits and adds up whole segments, and
 * findParameter searches with arcLength. nearestPoint instead solves a polynomial per segment and
 * compares the candidates through evaluate.
 */
#include "UT_BezierUtil.h"

#include <cfloat>
#include <cmath>

namespace {

const float theTolerance = 0.00001f;

// Halvings of one segment beyond which flattening and length measuring stop
// splitting. A piece is then 2^-16 of its segment: flat to far below single
// precision for any finite curve with a sensible tolerance, so only a zero
// or negative tolerance, or non-finite points, get there, and they still
// end in bounded time and memory.
const int theMaxSplitDepth = 16;

// The root search of the nearest point takes one root from a polygon with a
// single sign change at depth 32; at depth 64 it takes one whatever the
// sign changes, so points that no subdivision separates cannot recurse
// without end.
const int theRootDepth = 32;
const int theMaxRootDepth = 64;

struct Pt {
    float x, y;
};

// Both bounds are exclusive, and a NaN is outside the band. The callers use it mainly to take a
// parameter within 0.00001 of a knot as the knot itself.
bool inBand(double v)
{
    return v > -theTolerance && v < theTolerance;
}

// Anything but a float vector reads as (0, 0), and a vector of one element gets y = 0, so the
// callers need no check of their own.
Pt toPt(const UT_Value &v)
{
    Pt p = { 0.0f, 0.0f };
    if (v.getType() == UT_Value::FLOATVEC) {
        int n = v.getVectorSize();
        if (n > 0)
            p.x = v.getFloatElement(0);
        if (n > 1)
            p.y = v.getFloatElement(1);
    }
    return p;
}

void setPt(UT_Value &v, const Pt &p)
{
    v.setFloatElement(p.x, 0);
    v.setFloatElement(p.y, 1);
}

UT_Value makePoint(const Pt &p)
{
    const float xy[2] = { p.x, p.y };
    return UT_Value(2, xy);
}

void loadSegment(const UT_Value *seg, Pt p[4])
{
    for (int k = 0; k < 4; ++k)
        p[k] = toPt(seg[k]);
}

// t weights b and u weights a; the caller passes u = 1 - t. The sum is made in double and rounded
// to float once.
float lerpf(float a, float b, float t, float u)
{
    return float(double(u) * a + double(t) * b);
}

Pt lerpPt(const Pt &a, const Pt &b, float t, float u)
{
    Pt r = { lerpf(a.x, b.x, t, u), lerpf(a.y, b.y, t, u) };
    return r;
}

// Cuts at t into two cubics that trace the same curve. With x values 0, 4, 8, 4 and t = 0.5, m is
// 6, left becomes 0, 2, 4, 5 and right 5, 6, 6, 4. The joint is one value stored in both halves,
// so no gap can open between them.
void split(const Pt in[4], Pt left[4], Pt right[4], float t)
{
    float u = 1.0f - t;
    Pt m = lerpPt(in[1], in[2], t, u);
    left[0] = in[0];
    right[3] = in[3];
    left[1] = lerpPt(in[0], in[1], t, u);
    right[2] = lerpPt(in[2], in[3], t, u);
    left[2] = lerpPt(left[1], m, t, u);
    right[1] = lerpPt(m, right[2], t, u);
    left[3] = right[0] = lerpPt(left[2], right[1], t, u);
}

// Weights the four points by the Bernstein polynomials. At f = 0.5 the weights are 1/8, 3/8, 3/8,
// 1/8, so x values 0, 4, 8, 4 give 5, the same joint that split finds.
Pt evalCubic(const Pt p[4], float f)
{
    double t = f, u = 1.0 - t;
    double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
    Pt r = { float(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x),
             float(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y) };
    return r;
}

// Twice the area of the triangle a b c.
double area2(const Pt &a, const Pt &b, const Pt &c)
{
    return std::fabs(double(a.x) * b.y - double(a.y) * b.x + double(a.y) * c.x
                     - double(a.x) * c.y + double(b.x) * c.y - double(c.x) * b.y);
}

bool isFlat(const Pt p[4], float tolerance)
{
    double d1 = area2(p[0], p[1], p[3]);
    double d2 = area2(p[0], p[2], p[3]);
    float dx = p[3].x - p[0].x, dy = p[3].y - p[0].y;
    float len = float(std::fabs(std::trunc(dx)) + std::fabs(std::trunc(dy)));
    float v = len * tolerance;
    return (d1 <= v && d2 <= v) || inBand(v);
}

// A NaN makes the area comparisons in isFlat fail, so without this check flattenPiece could halve
// such a segment down to the depth limit, 65536 pieces.
bool isFinite(const Pt p[4])
{
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y))
            return false;
    return true;
}

struct DPt {
    double x, y;
};

double dist(const DPt &a, const DPt &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

DPt mix(const DPt &a, const DPt &b)
{
    DPt r = { 0.5 * (a.x + b.x), 0.5 * (a.y + b.y) };
    return r;
}

// Length of a cubic: the control polygon once it is within tolerance of the
// chord, else the sum of the halves. The halves are kept in double: split
// points rounded to float would add a zig-zag of rounding to every small
// piece and lengthen the sum.
double lengthOf(const DPt p[4], float tolerance, int depth)
{
    double polygon = dist(p[0], p[1]) + dist(p[1], p[2]) + dist(p[2], p[3]);
    double chord = dist(p[0], p[3]);
    // The curve is no shorter than its chord and no longer than its control polygon, so the error
    // of a piece is at most the tolerance. Each half gets the full tolerance again, so errors of
    // several pieces can add up.
    if (std::fabs(polygon - chord) <= tolerance || depth >= theMaxSplitDepth)
        return polygon;
    DPt m = mix(p[1], p[2]);
    DPt l[4], r[4];
    l[0] = p[0];
    r[3] = p[3];
    l[1] = mix(p[0], p[1]);
    r[2] = mix(p[2], p[3]);
    l[2] = mix(l[1], m);
    r[1] = mix(m, r[2]);
    l[3] = r[0] = mix(l[2], r[1]);
    return lengthOf(l, tolerance, depth + 1) + lengthOf(r, tolerance, depth + 1);
}

// Appends the knots of the flat pieces of one segment; the last one is
// endKnot itself when given.
void flattenPiece(const Pt p[4], float tolerance, int depth, const UT_Value *endKnot,
                  UT_SplineUtil::Points &out)
{
    if (depth >= theMaxSplitDepth || !isFinite(p) || isFlat(p, tolerance)) {
        out.push_back(endKnot ? *endKnot : makePoint(p[3]));
        return;
    }
    Pt l[4], r[4];
    split(p, l, r, 0.5f);
    // Left before right keeps the knots in curve order. The left half ends at a new point and gets
    // no endKnot; the right half passes it on, so the segment's own end value lands in the output
    // instead of a rebuilt one.
    flattenPiece(l, tolerance, depth + 1, nullptr, out);
    flattenPiece(r, tolerance, depth + 1, endKnot, out);
}

struct WPt {
    double x, y;
};

// Roots in [0, 1] of the degree-5 Bernstein polynomial with control
// polygon w, by recursive subdivision.
void findRoots(const WPt w[6], int depth, std::vector<double> &roots)
{
    // A Bernstein polynomial has no more roots in its interval than its control values have sign
    // changes, so a polygon without a change can be dropped. Zero counts as positive.
    int changes = 0;
    int sign = (w[0].y < 0.0) ? -1 : 1;
    for (int k = 1; k < 6; ++k) {
        int s = (w[k].y < 0.0) ? -1 : 1;
        if (s != sign)
            ++changes;
        sign = s;
    }
    if (changes == 0)
        return;
    if ((changes == 1 && depth >= theRootDepth) || depth >= theMaxRootDepth) {
        roots.push_back((w[0].x + w[3].x) / 2.0);
        return;
    }

    // de Casteljau at 0.5: the left half is the first point of each level,
    // the right half the last.
    WPt level[6][6];
    for (int k = 0; k < 6; ++k)
        level[0][k] = w[k];
    // x is halved along with y. As x starts out as the parameter itself, each sub-polygon carries
    // its own parameter range, and a root can be read from x without tracking the interval.
    for (int i = 1; i < 6; ++i)
        for (int k = 0; k < 6 - i; ++k) {
            level[i][k].x = 0.5 * level[i - 1][k].x + 0.5 * level[i - 1][k + 1].x;
            level[i][k].y = 0.5 * level[i - 1][k].y + 0.5 * level[i - 1][k + 1].y;
        }
    WPt left[6], right[6];
    for (int i = 0; i < 6; ++i) {
        left[i] = level[i][0];
        right[i] = level[5 - i][i];
    }
    findRoots(left, depth + 1, roots);
    findRoots(right, depth + 1, roots);
}

} // namespace

// The division drops an incomplete tail: 7 points make 2 segments, and so do 8 or 9. With 1 to 3
// points there is none.
int UT_BezierUtil::numSegments(const Points &points)
{
    return points.empty() ? 0 : int((points.size() - 1) / 3);
}

// The last knot is a valid index too, but no full segment follows it: with 7 points, i = 2 gives
// the address of point 6 alone and i = 3 gives null. A caller that wants four points must keep i
// below numSegments.
const UT_Value *UT_BezierUtil::segmentPoints(const Points &points, int i)
{
    return (i >= 0 && size_t(3) * i < points.size()) ? &points[size_t(3) * i] : nullptr;
}

UT_Value *UT_BezierUtil::segmentPoints(Points &points, int i)
{
    return (i >= 0 && size_t(3) * i < points.size()) ? &points[size_t(3) * i] : nullptr;
}

const UT_Value *UT_BezierUtil::knotPoint(const Points &points, int i)
{
    return segmentPoints(points, i);
}

UT_Value *UT_BezierUtil::knotPoint(Points &points, int i)
{
    return segmentPoints(points, i);
}

void UT_BezierUtil::evaluate(const Points &points, float t, float out[2]) const
{
    const int segs = numSegments(points);
    if (segs == 0) {
        Pt p = points.empty() ? Pt{ 0.0f, 0.0f } : toPt(points[0]);
        out[0] = p.x;
        out[1] = p.y;
        return;
    }
    // Written as a negation so that a NaN also becomes 0; it would otherwise reach the conversion
    // to int below.
    if (!(t >= 0.0f))
        t = 0.0f;
    if (t > float(segs))
        t = float(segs);

    int i = int(std::floor(t));
    float f = t - float(i);
    Pt r;
    // At the end of the curve i equals segs and only the knot is left to read. This branch keeps
    // loadSegment from running past the array: with 7 points and t = 2 it reads point 6.
    if (inBand(f)) {
        r = toPt(points[size_t(3) * i]);
    } else {
        Pt p[4];
        loadSegment(&points[size_t(3) * i], p);
        r = evalCubic(p, f);
    }
    out[0] = r.x;
    out[1] = r.y;
}

// The input is copied before anything is written, so left or right may be the same array as in.
void UT_BezierUtil::splitCubic(const UT_Value in[4], UT_Value left[4], UT_Value right[4],
                               float t) const
{
    Pt p[4], l[4], r[4];
    loadSegment(in, p);
    split(p, l, r, t);
    for (int k = 0; k < 4; ++k) {
        setPt(left[k], l[k]);
        setPt(right[k], r[k]);
    }
}

// Adds one segment, which is three points, and shifts the number of each later segment by one. An
// index out of range changes nothing. The insertion can move the array, so pointers taken from
// segmentPoints before the call must not be used after it.
void UT_BezierUtil::splitSegment(Points &points, int segment, float t) const
{
    if (segment < 0 || segment >= numSegments(points))
        return;
    const size_t base = size_t(3) * segment;
    Pt p[4], l[4], r[4];
    loadSegment(&points[base], p);
    split(p, l, r, t);
    // The first half overwrites the old four points, so the new knot lands on the old end knot.
    // The end knot comes back as r[3]; r[0] is left out because it equals l[3].
    for (int k = 0; k < 4; ++k)
        setPt(points[base + k], l[k]);
    const UT_Value added[3] = { makePoint(r[1]), makePoint(r[2]), makePoint(r[3]) };
    points.insert(points.begin() + std::ptrdiff_t(base + 4), added, added + 3);
}

bool UT_BezierUtil::insertKnot(Points &points, float t)
{
    // With two segments, t = 1.25 cuts segment 1 at 0.25 and the array grows from 7 to 10 points.
    // A t below 0, at the end or beyond, or NaN leaves the points alone, and the result is still
    // true.
    float i = std::floor(t);
    if (i >= 0.0f && i < float(numSegments(points)))
        splitSegment(points, int(i), t - i);
    return true;
}

bool UT_BezierUtil::isSegmentFlat(const UT_Value *seg, float tolerance) const
{
    Pt p[4];
    loadSegment(seg, p);
    return isFlat(p, tolerance);
}

float UT_BezierUtil::segmentLength(const UT_Value *seg, float tolerance) const
{
    Pt p[4];
    loadSegment(seg, p);
    DPt d[4];
    for (int k = 0; k < 4; ++k)
        d[k] = DPt{ p[k].x, p[k].y };
    return float(lengthOf(d, tolerance, 0));
}

// Measures between two curve parameters. Limits outside the curve are moved to its ends, and
// swapped limits give the negated length.
float UT_BezierUtil::arcLength(const Points &points, float a, float b, float tolerance) const
{
    if (a > b)
        return -arcLength(points, b, a, tolerance);

    const int segs = numSegments(points);
    if (segs == 0)
        return 0.0f;
    const float end = float(segs);
    a = (a >= 0.0f) ? std::fmin(a, end) : 0.0f;
    b = (b >= 0.0f) ? std::fmin(b, end) : 0.0f;

    const float aCeil = std::ceil(a), bFloor = std::floor(b);
    const bool aOnKnot = inBand(aCeil - a);
    const bool bOnKnot = inBand(b - bFloor);

    // Between knots whole segments are added up, with no need to copy or cut the curve.
    if (aOnKnot && bOnKnot) {
        double sum = 0.0;
        for (int k = int(aCeil); k < int(bFloor); ++k)
            sum += segmentLength(&points[size_t(3) * k], tolerance);
        return float(sum);
    }

    Points copy(points);
    int aKnot = int(aCeil), bKnot = int(bFloor);
    const float aFloor = std::floor(a);
    const float bFrac = b - bFloor;
    // b is cut first because a cut at a inserts points in front of b and would change its segment
    // number. For a = 0.5 and b = 2.5, segment 2 is cut and bKnot is 3; cutting segment 0 then
    // makes bKnot 4 and aKnot 1, so segments 1 to 3 are measured.
    if (!bOnKnot) {
        splitSegment(copy, int(bFloor), bFrac);
        bKnot = int(bFloor) + 1;
    }
    if (!aOnKnot) {
        float aFrac = a - aFloor;
        // When b was cut from the same segment, that segment now spans only
        // its first bFrac: a's fraction is rescaled to it.
        if (!bOnKnot && aFloor == bFloor)
            aFrac /= bFrac;
        splitSegment(copy, int(aFloor), aFrac);
        bKnot += 1;
        aKnot = int(aFloor) + 1;
    }
    double sum = 0.0;
    for (int k = aKnot; k < bKnot; ++k)
        sum += segmentLength(&copy[size_t(3) * k], tolerance);
    return float(sum);
}

// Walks from knot to knot, taking each stretch off the remaining length, and bisects within the
// stretch where it runs out. With two segments of length 10, start 0 and length 15, the first step
// leaves 5 and the search goes on between 1 and 2. A negative length walks backward, and a length
// beyond the curve gives the end reached.
float UT_BezierUtil::findParameter(const Points &points, float start, float length,
                                   float tolerance) const
{
    const int segs = numSegments(points);
    float result = start;
    if (segs == 0)
        return result;
    const float end = float(segs);
    const bool forward = length > 0.0f;
    float cur = start;
    float remaining = std::fabs(length);
    // Backward from 1.5 the first stop is 0, not 1, so this stretch can span a knot; arcLength
    // handles that.
    float next = forward ? std::trunc(start) + 1.0f : std::trunc(start) - 1.0f;

    while (!(remaining > -tolerance && remaining < tolerance)) {
        // The search stops at the ends of the curve.
        if (forward ? !(cur < end) : !(cur > 0.0f))
            break;
        if (forward && next > end)
            next = end;
        if (!forward && next < 0.0f)
            next = 0.0f;

        float t = std::fabs(arcLength(points, cur, next, tolerance));
        if (t > remaining) {
            // Bisection between cur and next.
            float lo = cur, hi = next, mid = cur;
            for (int iter = 0; iter < 100; ++iter) {
                mid = lo + (hi - lo) * 0.5f;
                float l = std::fabs(arcLength(points, cur, mid, tolerance));
                if (std::fabs(l - remaining) < theTolerance)
                    break;
                if (mid == lo || mid == hi)
                    break;   // no float left between the bounds
                // lo is the bound on the side of cur, even when walking backward and hi is the
                // smaller number. The length measured from cur grows toward hi, so one comparison
                // serves both directions.
                if (l < remaining)
                    lo = mid;
                else
                    hi = mid;
            }
            result = mid;
            break;
        }
        result = next;
        cur = next;
        remaining -= t;
        next = forward ? std::trunc(next) + 1.0f : std::trunc(next) - 1.0f;
    }
    return result;
}

float UT_BezierUtil::nearestPoint(const Points &points, const UT_Value &p) const
{
    // Factors for multiplying a quadratic by a cubic in Bernstein form: entry [j][k] is C(2,j) *
    // C(3,k) / C(5,j+k). For j = 0, k = 1 that is 1 * 3 / 5 = 0.6.
    static const double z[3][4] = {
        { 1.0, 0.6, 0.3, 0.1 },
        { 0.4, 0.6, 0.6, 0.4 },
        { 0.1, 0.3, 0.6, 1.0 },
    };
    const int segs = numSegments(points);
    const Pt target = toPt(p);
    float bestDist = FLT_MAX;
    float bestParam = 0.0f;

    std::vector<double> roots;
    for (int i = 0; i < segs; ++i) {
        Pt v[4];
        loadSegment(&points[size_t(3) * i], v);
        WPt c[4], d[3];
        for (int k = 0; k < 4; ++k) {
            c[k].x = double(v[k].x) - target.x;
            c[k].y = double(v[k].y) - target.y;
        }
        for (int j = 0; j < 3; ++j) {
            d[j].x = 3.0 * (double(v[j + 1].x) - v[j].x);
            d[j].y = 3.0 * (double(v[j + 1].y) - v[j].y);
        }
        // Builds the dot product of the curve's offset from the target, c, and its derivative, d,
        // as a degree-5 polynomial. It is zero where the line to the target meets the curve at a
        // right angle, which is where an inner nearest point must lie.
        WPt w[6];
        for (int k = 0; k < 6; ++k) {
            w[k].x = k / 5.0;
            w[k].y = 0.0;
        }
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k)
                w[j + k].y += (d[j].x * c[k].x + d[j].y * c[k].y) * z[j][k];

        roots.clear();
        findRoots(w, 0, roots);
        // The distance can also be least at an end of the segment, where that product need not be
        // zero, so both ends are tried as well.
        roots.push_back(0.0);
        roots.push_back(0.9999);

        for (double r : roots) {
            float t = (r >= 1.0) ? 0.99999f : float(r);
            float at = float(i) + t;
            float pos[2];
            evaluate(points, at, pos);
            float dx = pos[0] - target.x, dy = pos[1] - target.y;
            float d2 = dx * dx + dy * dy;
            // Squared distances order the same way as distances. On a tie the candidate found
            // first stays, and a NaN distance cannot win. Without segments the result is 0.
            if (d2 < bestDist) {
                bestDist = d2;
                bestParam = at;
            }
        }
    }
    return bestParam;
}

bool UT_BezierUtil::offset(Points &points, float distance)
{
    offsetOutline(points, distance);
    return true;
}

// Replaces the curve by a polyline: the array then holds the start and the end of each flat piece,
// no longer groups of three, so the segment functions do not apply to it. Without a full segment
// the points stay as they are.
bool UT_BezierUtil::flatten(Points &points, float tolerance)
{
    const int segs = numSegments(points);
    if (segs == 0)
        return true;
    Points out;
    out.reserve(size_t(segs) + 1);
    out.push_back(points[0]);
    for (int i = 0; i < segs; ++i) {
        Pt p[4];
        loadSegment(&points[size_t(3) * i], p);
        flattenPiece(p, tolerance, 0, &points[size_t(3) * i + 3], out);
    }
    // flattenPiece reads end knots straight from points, so the result is built apart and swapped
    // in last.
    points.swap(out);
    return true;
}

// Appends count positions evenly spaced in the parameter, not in length, and leaves what out
// already holds. The end is not included: two segments and count 4 give a step of 6 / 12 = 0.5 and
// samples at 0, 0.5, 1 and 1.5.
bool UT_BezierUtil::sample(const Points &points, unsigned count, Samples &out)
{
    if (numSegments(points) == 0 || count == 0)
        return true;
    const float step = float(points.size() - 1) / (3.0f * float(count));
    float t = 0.0f;
    for (unsigned k = 0; k < count; ++k) {
        float pos[2];
        evaluate(points, t, pos);
        out.push_back({ { pos[0], pos[1] } });
        t += step;
    }
    return true;
}
