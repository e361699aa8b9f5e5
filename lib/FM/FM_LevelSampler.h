/*
 * Turns a place on a pyramid level into four lattice indices, their bilinear weights and a
 * confidence that fades towards the borders; the caller reads and blends the image itself. The
 * constructor classifies the lattice as square or diagonal and precomputes its strides, which both
 * sampling methods then only read. The single and four-wide versions must change together, down to
 * the grouping of their multiplications, or the same place could give different results depending
 * on which one handled it.
 */
#ifndef FM_LevelSampler_h
#define FM_LevelSampler_h

// Bilinear sampling of one pyramid level's lattice image at single places,
// the level's constants formed once: what levelSampling does for a list of
// nodes, for a stage that samples node by node inside its own loop.

#include "FM_State.h"

#include <cstdint>

#include <xmmintrin.h>
#include <emmintrin.h>

class FM_LevelSampler
{
public:
    // The values needed are copied, so the level need not outlive the sampler.
    explicit FM_LevelSampler(const FM_LevelData &level)
    {
        const int b = level.step, c = level.factor;
        const int W = level.xExtent, H = level.yExtent;
        // A factor equal to the step means every lattice point is stored, and twice the step means
        // every other one, in a checkerboard. A step of zero or less matches neither, which also
        // guards the division below.
        myKind = (c == b && b > 0) ? SQUARE : (c == 2 * b && b > 0) ? QUINCUNX : NEITHER;
        myColumns = b > 0 ? (W - 1) / b + 1 : 0;
        // Index strides along the two diagonals of the checkerboard: one row down and one column
        // right, or one row down and one column left, halved because half the points are stored.
        // With 5 columns they are 3 and 2.
        myRight = (myColumns + 1) / 2;
        myDown = (myColumns - 1) / 2;
        myColOffset = float(level.colOffset);
        myRowOffset = float(level.rowOffset);
        myR = float(2 * c);
        myInvR = float(1.0 / double(myR));
        myInvC = float(1.0 / double(c));
        myLastX = float(W - 1);
        myLastY = float(H - 1);
        myLow = float(b);
        myHighX = float(W - b - 1);
        myHighY = float(H - b - 1);
    }

    // The place (xs, ys) in units of rho: cf multiplied by the confidence
    // near the level's borders (0 outside), the four corner indices within
    // the level and their weights (0 and 0 on a level of neither kind).
    void sample(float xs, float ys, float &cf, int32_t ci[4], float wi[4]) const
    {
        float x = myColOffset + xs;
        float y = myRowOffset + ys;
        float c = cf;
        // Written as a negated comparison so that a NaN place also gets confidence 0. Inside, the
        // confidence rises linearly over twice the factor: with factor 2 the ramp is 4 wide, and x
        // = 1 keeps a quarter. The ramps of all four borders multiply.
        if (!(x > 0.0f))
            c = 0.0f;
        else if (x < myR)
            c *= x * myInvR;
        if (!(x < myLastX))
            c = 0.0f;
        else if (x > myLastX - myR)
            c *= (myLastX - x) * myInvR;
        if (!(y > 0.0f))
            c = 0.0f;
        else if (y < myR)
            c *= y * myInvR;
        if (!(y < myLastY))
            c = 0.0f;
        else if (y > myLastY - myR)
            c *= (myLastY - y) * myInvR;
        // Stored before the lattice kind is examined, so a level of neither kind still reports its
        // confidence.
        cf = c;
        float fu, fv;
        int tl, tr, bl, br;
        if (myKind == SQUARE)
        {
            // Places outside have confidence 0 by now, but are clamped so that their indices
            // remain usable.
            x = clampTo(x, 0.0f, myLastX);
            y = clampTo(y, 0.0f, myLastY);
            const float u = x * myInvC, v = y * myInvC;
            const int iu = int(u), jv = int(v);
            fu = u - float(iu);
            fv = v - float(jv);
            tl = jv * myColumns + iu;
            // With a zero fraction the neighbour has no weight, and its index stays on the corner
            // itself. This matters on the last column and row, where a step would leave the
            // lattice.
            tr = tl + (fu != 0.0f ? 1 : 0);
            bl = tl + (fv != 0.0f ? myColumns : 0);
            br = tl + (fu != 0.0f ? 1 : 0) + (fv != 0.0f ? myColumns : 0);
        }
        else if (myKind == QUINCUNX)
        {
            // The cells here are diamonds reaching one step to each side of their centre, hence
            // the inset from the borders.
            x = clampTo(x, myLow, myHighX);
            y = clampTo(y, myLow, myHighY);
            const float u = (x + y) * myInvC, v = (y - x) * myInvC;
            const int iu = int(u);
            // v can be negative, where a plain cast would round towards zero. Since u + v is not
            // negative, adding iu + 1 first makes the cast a floor: v = -0.25 with iu = 2 gives
            // int(2.75) - 3 = -1, and fv = 0.75.
            const int jv = int(v + float(iu + 1)) - iu - 1;
            fu = u - float(iu);
            fv = v - float(jv);
            // The row is iu + jv and the column iu - jv, in steps. With step 2, factor 4 and 5
            // columns, the place (3, 6) gives u = 2.25, v = 0.75, so row 2, column 2 and index (10
            // + 2) / 2 = 6.
            tl = ((jv + iu) * myColumns + (iu - jv)) / 2;
            const int right = fu != 0.0f ? myRight : 0;
            const int down = fv != 0.0f ? myDown : 0;
            tr = tl + right;
            bl = tl + down;
            br = tl + right + down;
        }
        else
        {
            for (int q = 0; q < 4; ++q)
            {
                ci[q] = 0;
                wi[q] = 0.0f;
            }
            return;
        }
        ci[0] = tl;
        ci[1] = tr;
        ci[2] = bl;
        ci[3] = br;
        const float gu = 1.0f - fu, gv = 1.0f - fv;
        wi[0] = gu * gv;
        wi[1] = fu * gv;
        wi[2] = gu * fv;
        wi[3] = fu * fv;
    }

    // sample at four places at once, lane by lane the same operations:
    // cf[0..3] multiplied by the confidences, the corners and weights of
    // place i to ci[i] and wi[i].
    void sample4(const float xs[4], const float ys[4], float cf[4], int32_t ci[][4],
                 float wi[][4]) const
    {
        if (myKind == NEITHER)
        {
            for (int i = 0; i < 4; ++i)
                sample(xs[i], ys[i], cf[i], ci[i], wi[i]);
            return;
        }
        const __m128 zero = _mm_setzero_ps(), R = _mm_set1_ps(myR), invR = _mm_set1_ps(myInvR);
        __m128 x = _mm_add_ps(_mm_set1_ps(myColOffset), _mm_loadu_ps(xs));
        __m128 y = _mm_add_ps(_mm_set1_ps(myRowOffset), _mm_loadu_ps(ys));
        __m128 c = _mm_loadu_ps(cf);
        auto select = [](__m128 m, __m128 a, __m128 b) {
            return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
        };
        // Failed comparisons select zero, so a NaN lane ends with confidence 0 as in sample.
        auto border = [&](__m128 c, __m128 t, float lastF) {
            const __m128 last = _mm_set1_ps(lastF);
            c = select(_mm_cmpgt_ps(t, zero),
                       select(_mm_cmplt_ps(t, R), _mm_mul_ps(c, _mm_mul_ps(t, invR)), c), zero);
            return select(_mm_cmplt_ps(t, last),
                          select(_mm_cmpgt_ps(t, _mm_set1_ps(lastF - myR)),
                                 _mm_mul_ps(c, _mm_mul_ps(_mm_sub_ps(last, t), invR)), c),
                          zero);
        };
        c = border(c, x, myLastX);
        c = border(c, y, myLastY);
        _mm_storeu_ps(cf, c);
        auto clamp = [&](__m128 v, float lo, float hi) {
            const __m128 l = _mm_set1_ps(lo), h = _mm_set1_ps(hi);
            return select(_mm_cmpgt_ps(v, l), select(_mm_cmplt_ps(v, h), v, h), l);
        };
        const __m128 invC = _mm_set1_ps(myInvC);
        __m128 u, v;
        __m128i iu, jv;
        if (myKind == SQUARE)
        {
            x = clamp(x, 0.0f, myLastX);
            y = clamp(y, 0.0f, myLastY);
            u = _mm_mul_ps(x, invC);
            v = _mm_mul_ps(y, invC);
            iu = _mm_cvttps_epi32(u);
            jv = _mm_cvttps_epi32(v);
        }
        else
        {
            // Only the checkerboard remains here, as levels of neither kind returned above.
            x = clamp(x, myLow, myHighX);
            y = clamp(y, myLow, myHighY);
            u = _mm_mul_ps(_mm_add_ps(x, y), invC);
            v = _mm_mul_ps(_mm_sub_ps(y, x), invC);
            iu = _mm_cvttps_epi32(u);
            const __m128i one = _mm_set1_epi32(1);
            const __m128i iu1 = _mm_add_epi32(iu, one);
            jv = _mm_sub_epi32(_mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(v, _mm_cvtepi32_ps(iu1))), iu),
                               one);
        }
        const __m128 fu = _mm_sub_ps(u, _mm_cvtepi32_ps(iu)), fv = _mm_sub_ps(v, _mm_cvtepi32_ps(jv));
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 gu = _mm_sub_ps(one, fu), gv = _mm_sub_ps(one, fv);
        __m128 w0 = _mm_mul_ps(gu, gv), w1 = _mm_mul_ps(fu, gv), w2 = _mm_mul_ps(gu, fv),
               w3 = _mm_mul_ps(fu, fv);
        // Before this each vector holds one corner's weight for four places; afterwards each holds
        // the four weights of one place.
        _MM_TRANSPOSE4_PS(w0, w1, w2, w3);
        _mm_storeu_ps(wi[0], w0);
        _mm_storeu_ps(wi[1], w1);
        _mm_storeu_ps(wi[2], w2);
        _mm_storeu_ps(wi[3], w3);
        // The indices are formed lane by lane because SSE2 has no instruction for the low half of
        // a signed 32-bit multiply. The aligned stores below require the alignas.
        alignas(16) int32_t I[4], J[4];
        alignas(16) float FU[4], FV[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(I), iu);
        _mm_store_si128(reinterpret_cast<__m128i *>(J), jv);
        _mm_store_ps(FU, fu);
        _mm_store_ps(FV, fv);
        for (int i = 0; i < 4; ++i)
        {
            int tl, right, down;
            if (myKind == SQUARE)
            {
                tl = J[i] * myColumns + I[i];
                right = FU[i] != 0.0f ? 1 : 0;
                down = FV[i] != 0.0f ? myColumns : 0;
            }
            else
            {
                tl = ((J[i] + I[i]) * myColumns + (I[i] - J[i])) / 2;
                right = FU[i] != 0.0f ? myRight : 0;
                down = FV[i] != 0.0f ? myDown : 0;
            }
            ci[i][0] = tl;
            ci[i][1] = tl + right;
            ci[i][2] = tl + down;
            ci[i][3] = tl + right + down;
        }
    }

private:
    // Clamps v to [lo, hi]; a NaN becomes lo.
    static float clampTo(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

    enum Kind
    {
        NEITHER,
        SQUARE,
        QUINCUNX
    };
    Kind myKind;
    int myColumns, myRight, myDown;
    float myColOffset, myRowOffset, myR, myInvR, myInvC, myLastX, myLastY, myLow, myHighX, myHighY;
};

#endif
