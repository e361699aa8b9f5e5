#ifndef IM_FeatureLattice_h
#define IM_FeatureLattice_h

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Set.h"

#include <climits>
#include <cmath>
#include <cstdint>

// The control lattice of a multilevel cubic B-spline fit over a result of
// w x h pixels, with N values per control point (1 for a scalar surface, 2
// for a warp). Control point (i, j) is pixel (i, j) of a float image whose
// window lies at (0, 0). Result columns 0 .. w - 2 map onto the lattice
// coordinates 1 .. W - 2; the surface at lattice coordinate (u, v) is the
// cubic B-spline sum of the 4 x 4 control points around it, points outside
// the lattice repeating its edge.
//
// When a cell spans B >= 2 pixels in both directions, the lattice can be
// tabulated at B x B points per cell by forward differences into a forward
// image of (W - 3) B x (H - 3) B pixels, whose pixel (X, Y) holds the
// surface at (1 + (X + 1) / B, 1 + (Y + 1) / B); the operations then read
// that image bilinearly instead of summing 16 control points per pixel.
//
// The lattice belongs to the operation that solves with it and is used by
// one thread at a time, apart from buildForward (disjoint forward rows per
// thread) and the reads, which only read.
template <int N> class IM_FeatureLattice
{
public:
    IM_FeatureLattice() = default;
    ~IM_FeatureLattice() { release(); }
    IM_FeatureLattice(const IM_FeatureLattice &) = delete;
    IM_FeatureLattice &operator=(const IM_FeatureLattice &) = delete;

    // Deletes the lattice, weight and forward images.
    void release()
    {
        delete myLattice;
        delete myWeight;
        delete myForward;
        myLattice = myWeight = myForward = nullptr;
        myWidth = myHeight = mySteps = 0;
        myForwardData = nullptr;
        myForwardWidth = myForwardHeight = 0;
    }

    // Makes a lattice of width x height control points (at least 4 x 4) for
    // a result of resultWidth x resultHeight pixels (at least 3 x 3), with
    // a forward image when a cell spans two pixels or more both ways. False,
    // with the creation error reported, when an image cannot be made.
    bool make(int width, int height, int resultWidth, int resultHeight)
    {
        release();
        IM_ImgDesc desc(IM_Region(width, height, 0, 0), IM_BitDepth::FLOAT32, N);
        // Every fit clears both before it adds to them.
        myLattice = IM_Img::create(desc, "feature warp ffd", false);
        desc.setChannels(1);
        myWeight = IM_Img::create(desc, "feature warp ffd omega", false);
        if (!myLattice || !myWeight)
        {
            release();
            return false;
        }
        myWidth = width;
        myHeight = height;
        const int bx = (resultWidth - 2) / (width - 3);
        const int by = (resultHeight - 2) / (height - 3);
        const int steps = bx < by ? bx : by;
        if (steps < 2)
            return true;
        // (W - 3) B <= w - 2, so the forward image is never larger than
        // the result.
        IM_ImgDesc fwd(IM_Region((width - 3) * steps, (height - 3) * steps, 0, 0),
                       IM_BitDepth::FLOAT32, N);
        myForward = IM_Img::create(fwd, "feature warp ffd fwd diff", false);
        if (!myForward)
        {
            release();
            return false;
        }
        mySteps = steps;
        myForwardData = static_cast<const float *>(myForward->getData());
        myForwardWidth = myForward->getWidth();
        myForwardHeight = myForward->getHeight();
        return true;
    }

    // The size of the next finer lattice, 2W - 3 per side; false when it
    // would not fit an int.
    static bool finer(int size, int &next)
    {
        const int64_t n = 2 * int64_t(size) - 3;
        if (n > INT_MAX)
            return false;
        next = int(n);
        return true;
    }

    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }
    // B, or 0 without a forward image.
    int getSteps() const { return mySteps; }
    bool hasForward() const { return myForward != nullptr; }
    const IM_Img *getLattice() const { return myLattice; }
    const IM_Img *getForward() const { return myForward; }

    // Sets every control value and weight to 0; a fit begins with it.
    bool clear()
    {
        IM_Set *set = new IM_Set;
        set->setValue(0.0f);
        const bool ok = set->execute(myLattice) && set->execute(myWeight);
        IM_Op::decRef(set);
        return ok;
    }

    // Adds the share of one point at lattice coordinate (u, v) carrying the
    // values r: each of the 4 x 4 control points around it that lies in
    // the lattice gets c^2 (c r n) added to its values and c^2 to its
    // weight, with c the product of its two basis weights and n the
    // normaliser 1 / sum_k (bx_k (by_0 + .. + by_3))^2. A point that reaches
    // no control point, or whose coordinates or values are not finite, adds
    // nothing.
    void add(float u, float v, const float r[N])
    {
        if (!(u >= -2.0f && u < float(myWidth) + 1.0f && v >= -2.0f && v < float(myHeight) + 1.0f))
            return;
        for (int k = 0; k < N; ++k)
            if (!std::isfinite(r[k]))
                return;
        const int iu = int(std::floor(u));
        const int iv = int(std::floor(v));
        float bx[4];
        float by[4];
        basis(u - float(iu), bx);
        basis(v - float(iv), by);
        const float sy = by[0] + by[1] + by[2] + by[3];
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += (bx[k] * sy) * (bx[k] * sy);
        const float norm = 1.0f / sum;
        for (int k = 0; k < 4; ++k)
        {
            const int i = iu - 1 + k;
            if (i < 0 || i >= myWidth)
                continue;
            for (int l = 0; l < 4; ++l)
            {
                const int j = iv - 1 + l;
                if (j < 0 || j >= myHeight)
                    continue;
                const float c = bx[k] * by[l];
                const float c2 = c * c;
                float *value = static_cast<float *>(myLattice->getPixelAddr(i, j));
                for (int ch = 0; ch < N; ++ch)
                    value[ch] += c2 * (c * r[ch] * norm);
                *static_cast<float *>(myWeight->getPixelAddr(i, j)) += c2;
            }
        }
    }

    // Ends a fit of values: every control value becomes its sum divided by
    // its weight, or 0 where the weight lies within 0.00001 of 0.
    void divideByWeights()
    {
        for (int j = 0; j < myHeight; ++j)
            for (int i = 0; i < myWidth; ++i)
            {
                float *value = static_cast<float *>(myLattice->getPixelAddr(i, j));
                const float w = *static_cast<const float *>(myWeight->getPixelAddr(i, j));
                const bool none = w > -0.00001f && w < 0.00001f;
                for (int ch = 0; ch < N; ++ch)
                    value[ch] = none ? 0.0f : value[ch] / w;
            }
    }

    // Ends a fit of displacements (N = 2): control point (i, j) moves from
    // (i, j) by its sums divided by its weight, each held to [-limit,
    // limit]; where the weight lies within 0.00001 of 0 it stays at (i, j).
    void moveByWeights(float limit)
    {
        for (int j = 0; j < myHeight; ++j)
            for (int i = 0; i < myWidth; ++i)
            {
                float *value = static_cast<float *>(myLattice->getPixelAddr(i, j));
                const float w = *static_cast<const float *>(myWeight->getPixelAddr(i, j));
                const bool none = w > -0.00001f && w < 0.00001f;
                const float home[2] = {float(i), float(j)};
                for (int ch = 0; ch < N; ++ch)
                    value[ch] = none ? home[ch] : home[ch] + hold(value[ch] / w, -limit, limit);
            }
    }

    // The surface at lattice coordinate (u, v): the cubic B-spline sampling
    // of the lattice image, taps outside it repeating its edge, with the
    // same arithmetic as IM_UtilBSpline. A coordinate that is not a number
    // gives 0.
    void sample(float u, float v, float out[N]) const
    {
        for (int k = 0; k < N; ++k)
            out[k] = 0.0f;
        if (std::isnan(u) || std::isnan(v))
            return;
        u = hold(u, -2.0f, float(myWidth + 1));
        v = hold(v, -2.0f, float(myHeight + 1));
        const int iu = int(std::floor(u));
        const int iv = int(std::floor(v));
        float cw[4];
        float rw[4];
        tapWeights(u - float(iu), cw);
        tapWeights(v - float(iv), rw);
        int column[4];
        for (int m = 0; m < 4; ++m)
            column[m] = clampIndex(iu - 1 + m, myWidth) * N;
        const float *data = static_cast<const float *>(myLattice->getData());
        const int64_t rowFloats = int64_t(myWidth) * N;
        for (int i = 0; i < 4; ++i)
        {
            const float *line = data + (myHeight - 1 - clampIndex(iv - 1 + i, myHeight)) * rowFloats;
            for (int k = 0; k < N; ++k)
                out[k] += rw[i] * (cw[0] * line[column[0] + k] + cw[1] * line[column[1] + k] +
                                   cw[2] * line[column[2] + k] + cw[3] * line[column[3] + k]);
        }
    }

    // Tabulates lattice row a (within 1 .. H - 3) into the forward image:
    // it fills forward rows (a - 1) B to a B - 1. Each control value p of
    // channel k is read as offset[k] + factor[k] (p - 1). The pass that
    // calls it takes the rows from its band, which reads the abort flag.
    void buildForward(int a, const float offset[N], const float factor[N]) const
    {
        const int steps = mySteps;
        const double h = 1.0 / double(steps);
        const float *rows[4];
        for (int r = 0; r < 4; ++r)
            rows[r] = static_cast<const float *>(myLattice->getLineAddr(a + 2 - r));
        for (int m = 1; m <= myWidth - 3; ++m)
        {
            // Vertical differences of columns m - 1 .. m + 2, from row
            // a + 1 (t = 0) down towards row a.
            double column[4][N][4];
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < N; ++k)
                {
                    double p[4];
                    for (int r = 0; r < 4; ++r)
                        p[r] = double(offset[k]) +
                               double(factor[k]) * (double(rows[r][(m - 1 + c) * N + k]) - 1.0);
                    setUp(p, h, column[c][k]);
                }
            for (int n = steps - 1; n >= 0; --n)
            {
                float *out = static_cast<float *>(
                    myForward->getPixelAddr((m - 1) * steps, (a - 1) * steps + n));
                double across[N][4];
                for (int k = 0; k < N; ++k)
                {
                    const double p[4] = {column[0][k][0], column[1][k][0], column[2][k][0],
                                         column[3][k][0]};
                    setUp(p, h, across[k]);
                }
                for (int x = 0; x < steps; ++x, out += N)
                    for (int k = 0; k < N; ++k)
                    {
                        step(across[k]);
                        out[k] = float(across[k][0]);
                    }
                for (int c = 0; c < 4; ++c)
                    for (int k = 0; k < N; ++k)
                        step(column[c][k]);
            }
        }
    }

    // Bilinear read of the forward image at (x, y), each held to the
    // image's first to second-last pixel (a coordinate that is not a number
    // takes the first).
    void readForward(float x, float y, float out[N]) const
    {
        const float fx = hold(x, 0.0f, float(myForwardWidth - 2));
        const float fy = hold(y, 0.0f, float(myForwardHeight - 2));
        const int i = int(fx);
        const int j = int(fy);
        const float a = fx - float(i);
        const float b = fy - float(j);
        // Rows are stored from the top: row j + 1 lies one row before row j.
        const float *low = myForwardData + (int64_t(myForwardHeight - 1 - j) * myForwardWidth + i) * N;
        const float *high = low - int64_t(myForwardWidth) * N;
        for (int k = 0; k < N; ++k)
            out[k] = (1.0f - b) * ((1.0f - a) * low[k] + a * low[N + k]) +
                     b * ((1.0f - a) * high[k] + a * high[N + k]);
    }

    // Holds v to [low, high]; not-a-number gives low.
    static float hold(float v, float low, float high)
    {
        return v >= low ? (v <= high ? v : high) : low;
    }

private:
    static int clampIndex(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

    // The sampling weights of the taps at -1, 0, +1, +2 for the fraction t,
    // as IM_UtilBSpline computes them.
    static void tapWeights(float t, float w[4])
    {
        const float t2 = t * t;
        const float t3 = t2 * t;
        w[0] = (3.0f * t2 - t3 - 3.0f * t + 1.0f) / 6.0f;
        w[1] = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
        w[2] = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
        w[3] = t3 / 6.0f;
    }

    // The uniform cubic B-spline weights of the taps at -1, 0, +1, +2.
    static void basis(float t, float b[4])
    {
        const float s = 1.0f - t;
        const float t2 = t * t;
        const float t3 = t2 * t;
        b[0] = s * s * s / 6.0f;
        b[1] = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
        b[2] = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
        b[3] = t3 / 6.0f;
    }

    // Value and first three forward differences, step h, of the segment
    // through control values p[0] .. p[3], starting at t = 0.
    static void setUp(const double p[4], double h, double d[4])
    {
        const double q = (p[0] - 2.0 * p[1] + p[2]) / 2.0;
        const double c = (3.0 * p[1] - p[0] - 3.0 * p[2] + p[3]) / 6.0;
        d[0] = (p[0] + 4.0 * p[1] + p[2]) / 6.0;
        d[1] = h * (p[2] - p[0]) / 2.0 + h * h * q + h * h * h * c;
        d[2] = 2.0 * h * h * q + 6.0 * h * h * h * c;
        d[3] = 6.0 * h * h * h * c;
    }

    static void step(double d[4])
    {
        d[0] += d[1];
        d[1] += d[2];
        d[2] += d[3];
    }

    IM_Img *myLattice = nullptr;
    IM_Img *myWeight = nullptr;
    IM_Img *myForward = nullptr;
    int myWidth = 0;
    int myHeight = 0;
    int mySteps = 0;
    // The forward image's pixels (window at (0, 0), no row padding).
    const float *myForwardData = nullptr;
    int myForwardWidth = 0;
    int myForwardHeight = 0;
};

#endif
