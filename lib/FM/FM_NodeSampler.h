#ifndef FM_NodeSampler_h
#define FM_NodeSampler_h

// Bilinear sampling of a per-node field on the node lattice (lrow, lcol)
// at single places, the lattice's constants formed once: what nodeSampler
// does for a list of nodes, for a stage that samples node by node inside
// its own loop.

#include <algorithm>
#include <cmath>

#include <emmintrin.h>
#include <xmmintrin.h>

class FM_NodeSampler
{
public:
    // The nh x nv node grid and the lattice (lrow, lcol).
    FM_NodeSampler(int nh, int nv, int lrow, int lcol)
        : myNh(nh), myNv(nv), myRow(lrow), myCol(lcol), myHiX(float(nh) - 1.001f),
          myHiY(float(nv) - 1.001f)
    {
        // Dividing by a power of two is multiplying by its exact inverse:
        // the same result, without the division.
        const int d = lcol == lrow ? lrow : lcol;
        myDivisor = float(d);
        myExact = d > 0 && (d & (d - 1)) == 0;
        myInverse = myExact ? 1.0f / myDivisor : 0.0f;
    }

    // The corner nodes c[0..3] and their weights w[0..3] of the place
    // (x, y) in node units, clamped to the grid.
    void sample(float x, float y, int c[4], float w[4]) const
    {
        // A place that is no number is taken as the grid's first corner
        // (std::max keeps its first argument when they do not compare).
        const float px = std::min(std::max(0.001f, x), myHiX);
        const float py = std::min(std::max(0.001f, y), myHiY);
        int a, b;
        float f1, f2;
        if (myCol == myRow)
        {
            const float gx = divide(px), gy = divide(py);
            const float ix = std::floor(gx), iy = std::floor(gy);
            a = int(ix);
            b = int(iy);
            f1 = gx - ix;
            f2 = gy - iy;
        }
        else
        {
            const float t = divide(px + py);
            const float v = divide(py - px);
            const float fa = std::floor(t);
            a = int(fa);
            b = int(std::floor(v + float(a + 1)));
            f1 = t - fa;
            f2 = v - float(b - a - 1);
        }
        corners(a, b, c);
        w[0] = (1.0f - f1) * (1.0f - f2);
        w[1] = f1 * (1.0f - f2);
        w[2] = (1.0f - f1) * f2;
        w[3] = f1 * f2;
    }

    // sample at four places at once, lane by lane the same operations;
    // the corners and weights of place i to c[i] and w[i]. Places that
    // are no numbers are sampled one by one.
    void sample4(const float x[4], const float y[4], int c[][4], float w[][4]) const
    {
        const __m128 X = _mm_loadu_ps(x), Y = _mm_loadu_ps(y);
        if (_mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(X, X), _mm_cmpunord_ps(Y, Y))) != 0)
        {
            for (int i = 0; i < 4; ++i)
                sample(x[i], y[i], c[i], w[i]);
            return;
        }
        auto select = [](__m128 m, __m128 a, __m128 b) {
            return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
        };
        // std::min(std::max(v, lo), hi).
        auto clamp = [&](__m128 v, float lo, float hi) {
            const __m128 l = _mm_set1_ps(lo), h = _mm_set1_ps(hi);
            const __m128 m = select(_mm_cmplt_ps(v, l), l, v);
            return select(_mm_cmplt_ps(h, m), h, m);
        };
        auto divide4 = [&](__m128 v) {
            return myExact ? _mm_mul_ps(v, _mm_set1_ps(myInverse))
                           : _mm_div_ps(v, _mm_set1_ps(myDivisor));
        };
        // std::floor of values below 2^31 in magnitude, as an integer and
        // as a float.
        auto floor4 = [](__m128 v, __m128i &i) {
            __m128i t = _mm_cvttps_epi32(v);
            const __m128 above = _mm_cmpgt_ps(_mm_cvtepi32_ps(t), v);
            t = _mm_add_epi32(t, _mm_castps_si128(above)); // -1 where above
            i = t;
            return _mm_cvtepi32_ps(t);
        };
        const __m128 px = clamp(X, 0.001f, myHiX), py = clamp(Y, 0.001f, myHiY);
        __m128 f1, f2;
        __m128i A, B;
        if (myCol == myRow)
        {
            const __m128 gx = divide4(px), gy = divide4(py);
            const __m128 ix = floor4(gx, A), iy = floor4(gy, B);
            f1 = _mm_sub_ps(gx, ix);
            f2 = _mm_sub_ps(gy, iy);
        }
        else
        {
            const __m128 t = divide4(_mm_add_ps(px, py));
            const __m128 v = divide4(_mm_sub_ps(py, px));
            const __m128 fa = floor4(t, A);
            const __m128i one = _mm_set1_epi32(1);
            floor4(_mm_add_ps(v, _mm_cvtepi32_ps(_mm_add_epi32(A, one))), B);
            f1 = _mm_sub_ps(t, fa);
            f2 = _mm_sub_ps(v, _mm_cvtepi32_ps(_mm_sub_epi32(_mm_sub_epi32(B, A), one)));
        }
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 g1 = _mm_sub_ps(one, f1), g2 = _mm_sub_ps(one, f2);
        __m128 w0 = _mm_mul_ps(g1, g2), w1 = _mm_mul_ps(f1, g2), w2 = _mm_mul_ps(g1, f2),
               w3 = _mm_mul_ps(f1, f2);
        _MM_TRANSPOSE4_PS(w0, w1, w2, w3);
        _mm_storeu_ps(w[0], w0);
        _mm_storeu_ps(w[1], w1);
        _mm_storeu_ps(w[2], w2);
        _mm_storeu_ps(w[3], w3);
        alignas(16) int32_t a[4], b[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(a), A);
        _mm_store_si128(reinterpret_cast<__m128i *>(b), B);
        for (int i = 0; i < 4; ++i)
            corners(a[i], b[i], c[i]);
    }

private:
    // The corners of the cell whose floored coordinates are (a, b): the
    // lattice cell (x / s, y / s) on a square lattice, (t, v + a + 1) on a
    // quincunx one.
    void corners(int a, int b, int c[4]) const
    {
        const int nh = myNh, nv = myNv;
        int c1, c2, c3, c4;
        if (myCol == myRow)
        {
            const int s = myRow;
            const int x0 = s * a, y0 = s * b;
            c1 = x0 + y0 * nh + 1;
            c2 = c1 + s;
            c3 = c1 + s * nh;
            c4 = c3 + s;
        }
        else
        {
            const int g = myRow;
            const int A = g * (2 * a - b + 1), B = g * (b - 1), C = g + B;
            c1 = A + B * nh + 1;
            c2 = A + g + C * nh + 1;
            c3 = A - g + C * nh + 1;
            c4 = A + (myCol + B) * nh + 1;
            if (C == 0)
                c1 = c4;
            if (nv == C + 1)
                c4 = c1;
            if (A == 0)
                c3 = c2;
            if (nh == A + 1)
                c2 = c3;
        }
        c[0] = c1;
        c[1] = c2;
        c[2] = c3;
        c[3] = c4;
    }

    float divide(float v) const { return myExact ? v * myInverse : v / myDivisor; }

    int myNh, myNv, myRow, myCol;
    float myHiX, myHiY, myDivisor, myInverse;
    bool myExact;
};

#endif
