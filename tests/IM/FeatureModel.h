/*
 * Fits a smooth surface, or a smooth warp, to scattered points by working from coarse to fine
 * lattices. Both surface() and warp() start with a 5 x 5 Level, spread the remaining misfit of the
 * points into it with add(), divide by the collected weights, carry the result to the pixels and
 * the points, and measure the error again. A refinement turns W into 2 W - 3 (5, 7, 11, 19), which
 * doubles the W - 3 spans. They stop when the error is small enough or when a lattice as large as
 * the region still leaves too much.
 */
#ifndef FeatureModel_h
#define FeatureModel_h

// Plain double-precision models of the feature surface and the feature
// warp: the same multilevel fits, with every lattice surface summed
// directly from its 16 control points (the tabulated forward image is
// modelled by evaluating the surface at each of its pixels).

#include "IM_Img.h"
#include "IM_Region.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace featuremodel {

typedef std::pair<float, float> Pos;

// N values per pixel over a window; reads outside repeat the edge.
struct Grid
{
    int x0 = 0, y0 = 0, w = 0, h = 0, n = 1;
    std::vector<double> v;

    Grid() = default;
    // The limit at 0 keeps a negative product from turning into a huge size_t.
    Grid(int width, int height, int x, int y, int channels, double fill)
        : x0(x), y0(y), w(width), h(height), n(channels),
          v(size_t(std::max(0, width * height * channels)), fill)
    {
    }
    // Does no clamping, so (x, y) must lie inside the window; get() is the one for reads outside
    // it.
    double &at(int x, int y, int k) { return v[size_t(((y - y0) * w + (x - x0)) * n + k)]; }
    double get(int x, int y, int k) const
    {
        // Clamping needs at least one pixel each way: with w = 0 it would give x0 - 1.
        x = std::min(std::max(x, x0), x0 + w - 1);
        y = std::min(std::max(y, y0), y0 + h - 1);
        return v[size_t(((y - y0) * w + (x - x0)) * n + k)];
    }
};

inline void
basis(double t, double b[4])
{
    // Weights of four neighbouring control points for t from 0 to 1; they add up to 1. At t = 0
    // they are 1/6, 4/6, 1/6 and 0.
    b[0] = (1 - t) * (1 - t) * (1 - t) / 6;
    b[1] = (3 * t * t * t - 6 * t * t + 4) / 6;
    b[2] = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
    b[3] = t * t * t / 6;
}

// The cubic B-spline through a grid at (x, y).
inline double
spline(const Grid &g, double x, double y, int k)
{
    // Uses the points from floor - 1 to floor + 2. Even at a whole x the neighbours count, so the
    // spline smooths the grid's values and does not pass through them. floor, unlike a cast, also
    // rounds down below zero.
    const double fx = std::floor(x), fy = std::floor(y);
    double bx[4], by[4];
    basis(x - fx, bx);
    basis(y - fy, by);
    double s = 0;
    for (int l = 0; l < 4; ++l)
        for (int m = 0; m < 4; ++m)
            s += by[l] * bx[m] * g.get(int(fx) - 1 + m, int(fy) - 1 + l, k);
    return s;
}

// The lattice of one level with its scales; forward() models the pixel
// (X, Y) of the tabulated image.
struct Level
{
    // After add() the lattice holds weighted sums, not control values; the caller divides them by
    // weight, which has one channel for all of the lattice's channels.
    Grid lattice, weight;
    int W = 0, H = 0, B = 0, FW = 0, FH = 0;
    double sx = 0, sy = 0, fsx = 0, fsy = 0;

    Level(int width, int height, int w, int h, int channels)
        : lattice(width, height, 0, 0, channels, 0.0), weight(width, height, 0, 0, 1, 0.0), W(width),
          H(height)
    {
        // A pixel offset p maps to p * sx + 1, so offsets 0 and w - 2 fall on 1 and W - 2. With w
        // = 102 and W = 5, sx is 2 / 100 = 0.02. Regions narrower than 3 would make the divisor 0
        // or less, so the callers return before this.
        sx = double(W - 3) / (w - 2);
        sy = double(H - 3) / (h - 2);
        // Whole table pixels per lattice span, the smaller of the two directions. Below 2 the
        // table is given up and B = 0 tells callers to evaluate the spline directly. For 102 x 102
        // pixels, W = 5 gives B = 50, W = 35 gives 3 and W = 67 gives 0.
        B = std::min((w - 2) / (W - 3), (h - 2) / (H - 3));
        if (B < 2)
            B = 0;
        FW = (W - 3) * B;
        FH = (H - 3) * B;
        fsx = double(FW) / (w - 2);
        fsy = double(FH) / (h - 2);
    }
    void add(double u, double v, const double *r)
    {
        const int iu = int(std::floor(u)), iv = int(std::floor(v));
        double bx[4], by[4];
        basis(u - iu, bx);
        basis(v - iv, by);
        const double sumy = by[0] + by[1] + by[2] + by[3];
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += (bx[k] * sumy) * (bx[k] * sumy);
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 4; ++l)
            {
                const int i = iu - 1 + k, j = iv - 1 + l;
                // Points near or beyond the region's edge reach past the lattice; those shares are
                // dropped.
                if (i < 0 || i >= W || j < 0 || j >= H)
                    continue;
                const double c = bx[k] * by[l];
                // The factor c * c becomes an average once divided by weight: where several points
                // reach one control point, the closer ones count for more.
                for (int ch = 0; ch < lattice.n; ++ch)
                    lattice.at(i, j, ch) += c * c * (c * r[ch] / sum);
                weight.at(i, j, 0) += c * c;
            }
    }
    // Bilinear read of the tabulated image of channel k, whose pixel (X,
    // Y) holds map(S at (1 + (X + 1) / B, 1 + (Y + 1) / B)).
    template <typename Map> double forward(double U, double V, int k, Map map) const
    {
        // Stopping at FW - 2 keeps i + 1 inside the table. Callers pass (p - 1) * fsx: with w =
        // 102, W = 5 and fsx = 1, offset p reads table pixel p - 1, whose spline position 1 + p /
        // 50 equals p * sx + 1. Offset 0 gives -1 and is clamped to the value at offset 1.
        U = std::min(std::max(U, 0.0), double(FW - 2));
        V = std::min(std::max(V, 0.0), double(FH - 2));
        const int i = int(U), j = int(V);
        const double a = U - i, b = V - j;
        auto f = [&](int X, int Y) {
            return map(spline(lattice, 1.0 + (X + 1.0) / B, 1.0 + (Y + 1.0) / B, k), k);
        };
        return (1 - b) * ((1 - a) * f(i, j) + a * f(i + 1, j)) +
               b * ((1 - a) * f(i, j + 1) + a * f(i + 1, j + 1));
    }
};

inline Grid
surface(const IM_Region &r, double base, const std::vector<Pos> &points,
        const std::vector<float> &values)
{
    const int w = r.getWidth(), h = r.getHeight(), x0 = r.getX(), y0 = r.getY();
    Grid result(w, h, x0, y0, 1, base);
    if (w < 3 || h < 3)
        return result;
    const size_t n = std::min(points.size(), values.size());
    // The fitted value at each point, kept apart from the image: the misfit for the next level
    // comes from here, while error() reads the image.
    std::vector<double> approx(n, base);
    auto error = [&]() {
        // Without points the error stays 0, so the loop is skipped and the base is returned.
        double e = 0;
        for (size_t i = 0; i < n; ++i)
            e = std::max(e, std::fabs(spline(result, points[i].first, points[i].second, 0) - values[i]));
        return e;
    };
    auto same = [](double v, int) { return v; };
    int W = 5, H = 5;
    double E = error();
    while (E > 0.00001)
    {
        Level level(W, H, w, h, 1);
        for (size_t i = 0; i < n; ++i)
        {
            const double rr = values[i] - approx[i];
            level.add((points[i].first - x0) * level.sx + 1, (points[i].second - y0) * level.sy + 1, &rr);
        }
        for (size_t i = 0; i < level.lattice.v.size(); ++i)
        {
            const double wt = level.weight.v[i];
            // A control point that no data reached gets 0, which adds nothing there and avoids
            // dividing by zero.
            level.lattice.v[i] = (wt > -0.00001 && wt < 0.00001) ? 0.0 : level.lattice.v[i] / wt;
        }
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w; ++i)
                result.at(x0 + i, y0 + y, 0) +=
                    level.B ? level.forward((i - 1) * level.fsx, (y - 1) * level.fsy, 0, same)
                            : spline(level.lattice, i * level.sx + 1, y * level.sy + 1, 0);
        for (size_t i = 0; i < n; ++i)
        {
            const double px = points[i].first - x0, py = points[i].second - y0;
            approx[i] += level.B ? level.forward((px - 1) * level.fsx, (py - 1) * level.fsy, 0, same)
                                 : spline(level.lattice, px * level.sx + 1, py * level.sy + 1, 0);
        }
        E = error();
        if (E > 0.00001)
        {
            // Tested after the fit, so the last lattice may be as large as the region or larger.
            if (W >= w || H >= h)
                break;
            W = 2 * W - 3;
            H = 2 * H - 3;
        }
    }
    return result;
}

// The warp map; levels, when given, receives the lattice width of every
// step.
inline Grid
warp(const IM_Region &r, const std::vector<Pos> &sources, const std::vector<Pos> &results,
     bool stopAtFine, std::vector<int> *levels = nullptr)
{
    const int w = r.getWidth(), h = r.getHeight(), x0 = r.getX(), y0 = r.getY();
    Grid map(w, h, x0, y0, 2, 0.0);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
        {
            map.at(x, y, 0) = x;
            map.at(x, y, 1) = y;
        }
    if (w < 3 || h < 3)
        return map;
    const size_t n = std::min(sources.size(), results.size());
    std::vector<std::pair<double, double>> current(n);
    // The points start at their result positions and are moved towards their sources by each
    // step's deformation.
    for (size_t i = 0; i < n; ++i)
        current[i] = {results[i].first, results[i].second};
    auto error = [&]() {
        double e = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double dx = sources[i].first - spline(map, results[i].first, results[i].second, 0);
            const double dy = sources[i].second - spline(map, results[i].first, results[i].second, 1);
            // Squared distance, so the limit of 0.05 is about 0.22 pixels.
            e = std::max(e, dx * dx + dy * dy);
        }
        return e;
    };
    int W = 5, H = 5;
    double E = error(), previous = E;
    while (E > 0.05)
    {
        Level level(W, H, w, h, 2);
        const double cw = 1 / level.sx, ch = 1 / level.sy;
        if (levels)
            levels->push_back(W);
        for (size_t i = 0; i < n; ++i)
        {
            const double d[2] = {(sources[i].first - current[i].first) * level.sx,
                                 (sources[i].second - current[i].second) * level.sy};
            level.add((current[i].first - x0) * level.sx + 1, (current[i].second - y0) * level.sy + 1,
                      d);
        }
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i)
            {
                const double wt = level.weight.at(i, j, 0);
                const bool none = wt > -0.00001 && wt < 0.00001;
                // A control point's home is its own index. With all of them at home the spline
                // returns its own position, so the step moves nothing.
                const double home[2] = {double(i), double(j)};
                // Moves are held to 0.48 of a lattice step: two neighbours moving towards each
                // other still keep 0.04 between them and cannot change places.
                for (int k = 0; k < 2; ++k)
                    level.lattice.at(i, j, k) =
                        none ? home[k]
                             : home[k] + std::min(0.48, std::max(-0.48, level.lattice.at(i, j, k) / wt));
            }
        auto toPixels = [&](double s, int k) { return k == 0 ? x0 + (s - 1) * cw : y0 + (s - 1) * ch; };
        auto deform = [&](double px, double py, double out[2]) {
            for (int k = 0; k < 2; ++k)
                out[k] = level.B ? level.forward((px - x0 - 1) * level.fsx, (py - y0 - 1) * level.fsy, k,
                                                 toPixels)
                                 : toPixels(spline(level.lattice, (px - x0) * level.sx + 1,
                                                   (py - y0) * level.sy + 1, k),
                                            k);
        };
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
            {
                double out[2];
                // The new deformation is applied to the position already in the map, so the steps
                // compose. A pixel depends on its own old value alone, which allows the update in
                // place.
                deform(map.at(x, y, 0), map.at(x, y, 1), out);
                map.at(x, y, 0) = out[0];
                map.at(x, y, 1) = out[1];
            }
        for (auto &c : current)
        {
            double out[2];
            deform(c.first, c.second, out);
            c = {out[0], out[1]};
        }
        E = error();
        // The same lattice size is used again while the error still falls enough. With cw = ch =
        // 50 the bar is 0.1152 * 2500 = 288 squared pixels; a smaller gain leads to a finer
        // lattice.
        if (E > 0.05 && previous - E < 0.1152 * cw * ch)
        {
            if (W >= w || H >= h)
                break;
            W = 2 * W - 3;
            H = 2 * H - 3;
            // Stops before a lattice too fine for the table, the case in which Level sets B to 0.
            if (stopAtFine && std::min((w - 2) / (W - 3), (h - 2) / (H - 3)) < 2)
                break;
        }
        previous = E;
    }
    return map;
}

} // namespace featuremodel

#endif
