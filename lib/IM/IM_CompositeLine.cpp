#include "IM_CompositeLine.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// The compositing workers: one pixel rule per operation, written once for
// integer results (in the result's levels, products rounded to the level)
// and once for float results (four lanes, colour then alpha, without
// branches on A's or B's alpha), and one line loop that converts A's
// colour and the alpha to the result's type and applies a rule to every
// pixel.

namespace {

typedef float IM_CompositeV4 __attribute__((vector_size(16)));
typedef int IM_CompositeI4 __attribute__((vector_size(16)));
// The float rules of atop, inside and outside form their products in
// double precision, as two pairs of lanes, and round each result to single
// precision once.
typedef double IM_CompositeD2 __attribute__((vector_size(16)));
typedef long long IM_CompositeL2 __attribute__((vector_size(16)));

// Four float lanes as two pairs of doubles.
struct Lanes
{
    explicit Lanes(IM_CompositeV4 v)
        : lo(_mm_cvtps_pd(v)), hi(_mm_cvtps_pd(_mm_movehl_ps(v, v)))
    {
    }
    IM_CompositeV4 single() const { return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)); }

    IM_CompositeD2 lo, hi;
};

template <typename R>
struct IntLevels
{
    static constexpr uint32_t FULL = R(~R(0));

    static uint32_t sat(uint32_t v) { return v < FULL ? v : FULL; }
    static uint32_t mul(uint32_t x, uint32_t y) { return IMmultiply(R(x), R(y)); }
};

// ---------------------------------------------------------------------------
// A over B. B's colour is premultiplied; A's is multiplied by its alpha a
// when premultiply A is set. Integer results (full level F, sums saturated
// at F):
//   a = F      colour A (times a), alpha F
//   a = 0      colour B (premultiply A) or A + B, alpha B's
//   otherwise  colour A' + B (F - a) / F, alpha a + B's alpha (F - a) / F
// Float results, unclamped: a >= 1 gives A' and a; 0 < a < 1 the blend;
// anything else (a <= 0, NaN) A' + B and B's alpha.
template <typename R>
struct OverPixel : IntLevels<R>
{
    using IntLevels<R>::FULL;
    using IntLevels<R>::sat;
    using IntLevels<R>::mul;

    template <bool PRE>
    static void run(R *dst, const R f[3], R av, const R b[4])
    {
        if (av == FULL)
        {
            dst[0] = f[0];
            dst[1] = f[1];
            dst[2] = f[2];
            dst[3] = R(FULL);
        }
        else if (av == 0)
        {
            for (int k = 0; k < 3; ++k)
                dst[k] = PRE ? b[k] : R(sat(uint32_t(f[k]) + b[k]));
            dst[3] = b[3];
        }
        else
        {
            const uint32_t n = FULL - av;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t p = PRE ? mul(f[k], av) : f[k];
                dst[k] = R(sat(p + mul(b[k], n)));
            }
            dst[3] = R(sat(uint32_t(av) + mul(b[3], n)));
        }
    }
};

// B's weight n is 1 - a in between and 1 for a transparent A (a <= 0 or
// NaN); the alpha lane follows the colour's rule with A's alpha in place of
// its colour, except that a transparent A keeps B's alpha as it is. An
// opaque A takes A's values alone, so B's values never reach it through a
// product with 0.
template <>
struct OverPixel<float>
{
    template <bool PRE>
    static IM_CompositeV4 run(IM_CompositeV4 f, float av, IM_CompositeV4 b)
    {
        const IM_CompositeV4 a = {av, av, av, av};
        IM_CompositeV4 p = PRE ? f * a : f;
        p[3] = av;
        const IM_CompositeI4 opaque = a >= 1.0f;
        const IM_CompositeI4 some = a > 0.0f;
        const IM_CompositeV4 one = {1.0f, 1.0f, 1.0f, 1.0f};
        const IM_CompositeV4 n = some ? one - a : one;
        const IM_CompositeI4 alphaLane = {0, 0, 0, -1};
        IM_CompositeV4 r = p + n * b;
        r = (alphaLane & ~some) ? b : r;
        return opaque ? p : r;
    }
};

// ---------------------------------------------------------------------------
// A atop B: B keeps its coverage. With A' = A times a (premultiply A) or A:
//   colour  B (F - a) / F + A' Bα / F
//   alpha   Bα (F - a) / F + a Bα / F
// integer products rounded to the level and sums saturated at F; float
// results unclamped, so an alpha above 1 gives B a negative weight.
template <typename R>
struct AtopPixel : IntLevels<R>
{
    using IntLevels<R>::FULL;
    using IntLevels<R>::sat;
    using IntLevels<R>::mul;

    template <bool PRE>
    static void run(R *dst, const R f[3], R av, const R b[4])
    {
        const uint32_t n = FULL - av;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t p = PRE ? mul(f[k], av) : f[k];
            dst[k] = R(sat(mul(b[k], n) + mul(p, b[3])));
        }
        dst[3] = R(sat(mul(b[3], n) + mul(av, b[3])));
    }
};

template <>
struct AtopPixel<float>
{
    template <bool PRE>
    static IM_CompositeV4 run(IM_CompositeV4 f, float av, IM_CompositeV4 b)
    {
        Lanes fd(f), bd(b);
        const IM_CompositeD2 a = {double(av), double(av)};
        const IM_CompositeD2 ba = {bd.hi[1], bd.hi[1]};
        const IM_CompositeD2 one = {1.0, 1.0};
        Lanes p = fd;
        if (PRE)
        {
            p.lo *= a;
            p.hi *= a;
        }
        p.hi[1] = a[0];
        p.lo = (one - a) * bd.lo + ba * p.lo;
        p.hi = (one - a) * bd.hi + ba * p.hi;
        return p.single();
    }
};

// ---------------------------------------------------------------------------
// A inside B (OUTSIDE false) and A outside B (OUTSIDE true): A scaled by
// B's alpha, or by its complement; B's colour is never used. With the
// weight w = Bα or F - Bα, and A' = A times a (premultiply A) or A:
//   colour  A' w / F,  alpha  a w / F
// An integer w of 0 gives 0 by the products themselves. Float results are
// 0 where w is not above 0; a NaN w counts as above 0 and carries through.
template <typename R, bool OUTSIDE>
struct HoldPixel : IntLevels<R>
{
    using IntLevels<R>::FULL;
    using IntLevels<R>::mul;

    template <bool PRE>
    static void run(R *dst, const R f[3], R av, const R b[4])
    {
        const uint32_t w = OUTSIDE ? FULL - b[3] : b[3];
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t p = PRE ? mul(f[k], av) : f[k];
            dst[k] = R(mul(p, w));
        }
        dst[3] = R(mul(av, w));
    }
};

template <bool OUTSIDE>
struct HoldPixel<float, OUTSIDE>
{
    template <bool PRE>
    static IM_CompositeV4 run(IM_CompositeV4 f, float av, IM_CompositeV4 b)
    {
        const double bw = OUTSIDE ? 1.0 - double(b[3]) : double(b[3]);
        const IM_CompositeD2 w = {bw, bw};
        const IM_CompositeD2 a = {double(av), double(av)};
        Lanes p(f);
        if (PRE)
        {
            p.lo *= a;
            p.hi *= a;
        }
        p.hi[1] = a[0];
        const IM_CompositeD2 zero = {0.0, 0.0};
        const IM_CompositeL2 none = w <= zero;
        p.lo = none ? zero : p.lo * w;
        p.hi = none ? zero : p.hi * w;
        return p.single();
    }
};

template <typename R>
using InsidePixel = HoldPixel<R, false>;
template <typename R>
using OutsidePixel = HoldPixel<R, true>;

// ---------------------------------------------------------------------------
// The worker of one rule and one combination of result (and B), A and
// alpha types. B is read from the result row itself (in place) or from its
// own row of four values a pixel, or three without alpha (then opaque).
// Every pixel's values are read before the pixel is written.
template <template <typename> class P, typename R, typename A, typename M>
class IM_CompositeLineRule final : public IM_CompositeLine
{
public:
    void processInPlace(void *result, const void *a, const void *alpha, bool premultiplyA,
                        int strideA, int strideAlpha, int width) const override
    {
        R *dst = static_cast<R *>(result);
        if (premultiplyA)
            composite<true, true>(dst, a, alpha, strideA, strideAlpha, dst, 4, width);
        else
            composite<false, true>(dst, a, alpha, strideA, strideAlpha, dst, 4, width);
    }

    void process(void *result, const void *a, const void *alpha, bool premultiplyA, int strideA,
                 int strideAlpha, const void *b, int strideB, int width) const override
    {
        R *dst = static_cast<R *>(result);
        const R *pb = static_cast<const R *>(b);
        if (strideB == 4)
        {
            if (premultiplyA)
                composite<true, true>(dst, a, alpha, strideA, strideAlpha, pb, 4, width);
            else
                composite<false, true>(dst, a, alpha, strideA, strideAlpha, pb, 4, width);
        }
        else if (premultiplyA)
            composite<true, false>(dst, a, alpha, strideA, strideAlpha, pb, 3, width);
        else
            composite<false, false>(dst, a, alpha, strideA, strideAlpha, pb, 3, width);
    }

private:
    template <bool PRE, bool B_ALPHA>
    static void composite(R *dst, const void *a, const void *alpha, int strideA, int strideAlpha,
                          const R *b, int strideB, int width)
    {
        const A *pa = static_cast<const A *>(a);
        const M *pl = static_cast<const M *>(alpha) + (strideAlpha - 1);
        if constexpr (std::is_same<R, float>::value)
        {
            for (int i = 0; i < width; ++i, dst += 4, pa += strideA, pl += strideAlpha, b += strideB)
            {
                const IM_CompositeV4 f = {IMconvertSample<float, A>(pa[0]),
                                          IMconvertSample<float, A>(pa[1]),
                                          IMconvertSample<float, A>(pa[2]), 0.0f};
                IM_CompositeV4 bg = {b[0], b[1], b[2], 1.0f};
                if (B_ALPHA)
                    memcpy(&bg, b, sizeof bg);
                const IM_CompositeV4 r =
                    P<float>::template run<PRE>(f, IMconvertSample<float, M>(*pl), bg);
                memcpy(dst, &r, sizeof r);
            }
        }
        else
        {
            constexpr R full = R(~R(0));
            for (int i = 0; i < width; ++i, dst += 4, pa += strideA, pl += strideAlpha, b += strideB)
            {
                const R f[3] = {IMconvertSample<R, A>(pa[0]), IMconvertSample<R, A>(pa[1]),
                                IMconvertSample<R, A>(pa[2])};
                const R bg[4] = {b[0], b[1], b[2], B_ALPHA ? b[3] : full};
                P<R>::template run<PRE>(dst, f, IMconvertSample<R, M>(*pl), bg);
            }
        }
    }
};

template <typename R, typename A, typename M>
using IM_CompositeLineOver = IM_CompositeLineRule<OverPixel, R, A, M>;
template <typename R, typename A, typename M>
using IM_CompositeLineAtop = IM_CompositeLineRule<AtopPixel, R, A, M>;
template <typename R, typename A, typename M>
using IM_CompositeLineInside = IM_CompositeLineRule<InsidePixel, R, A, M>;
template <typename R, typename A, typename M>
using IM_CompositeLineOutside = IM_CompositeLineRule<OutsidePixel, R, A, M>;

// ---------------------------------------------------------------------------
// The instance of a rule for the result's, A's and the alpha's pixel
// types, picked through the one dispatch by pixel type; null for an
// undetermined depth.

template <template <typename, typename, typename> class L>
IM_CompositeLine *
makeRuleLine(int resultDepth, int depthA, int depthAlpha)
{
    const auto none = []() -> IM_CompositeLine * { return nullptr; };
    return IMwithPixelType(
        resultDepth,
        [&](auto r) {
            return IMwithPixelType(
                depthA,
                [&](auto a) {
                    return IMwithPixelType(
                        depthAlpha,
                        [&](auto m) -> IM_CompositeLine * {
                            return new (std::nothrow) L<decltype(r), decltype(a), decltype(m)>;
                        },
                        none);
                },
                none);
        },
        none);
}

// One pixel of a rule, premultiply off, B with its alpha.
template <template <typename> class P, typename R>
void
runPixel(const R a[4], const R b[4], R out[4])
{
    if constexpr (std::is_same<R, float>::value)
    {
        const IM_CompositeV4 f = {a[0], a[1], a[2], 0.0f};
        const IM_CompositeV4 bg = {b[0], b[1], b[2], b[3]};
        const IM_CompositeV4 r = P<float>::template run<false>(f, a[3], bg);
        for (int k = 0; k < 4; ++k)
            out[k] = r[k];
    }
    else
        P<R>::template run<false>(out, a, a[3], b);
}

template <typename R>
void
pixelOf(int rule, const R a[4], const R b[4], R out[4])
{
    switch (rule)
    {
    case IM_CompositeLine::OVER:
        runPixel<OverPixel>(a, b, out);
        break;
    case IM_CompositeLine::ATOP:
        runPixel<AtopPixel>(a, b, out);
        break;
    case IM_CompositeLine::INSIDE:
        runPixel<InsidePixel>(a, b, out);
        break;
    case IM_CompositeLine::OUTSIDE:
        runPixel<OutsidePixel>(a, b, out);
        break;
    default:
        for (int k = 0; k < 4; ++k)
            out[k] = R(0);
        break;
    }
}

} // namespace

IM_CompositeLine *
IM_CompositeLine::create(int rule, int resultDepth, int depthA, int depthAlpha)
{
    switch (rule)
    {
    case OVER: return makeRuleLine<IM_CompositeLineOver>(resultDepth, depthA, depthAlpha);
    case ATOP: return makeRuleLine<IM_CompositeLineAtop>(resultDepth, depthA, depthAlpha);
    case INSIDE: return makeRuleLine<IM_CompositeLineInside>(resultDepth, depthA, depthAlpha);
    case OUTSIDE: return makeRuleLine<IM_CompositeLineOutside>(resultDepth, depthA, depthAlpha);
    default: return nullptr;
    }
}

void
IM_CompositeLine::compositePixel(int rule, const uint8_t a[4], const uint8_t b[4], uint8_t out[4])
{
    pixelOf(rule, a, b, out);
}

void
IM_CompositeLine::compositePixel(int rule, const uint16_t a[4], const uint16_t b[4],
                                 uint16_t out[4])
{
    pixelOf(rule, a, b, out);
}

void
IM_CompositeLine::compositePixel(int rule, const float a[4], const float b[4], float out[4])
{
    pixelOf(rule, a, b, out);
}
