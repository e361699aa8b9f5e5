#include "IM_Over.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

// A over B per pixel, all values first converted to R. B's colour is
// premultiplied; A's is multiplied by its alpha a when premultiply A is
// set. Integer results (full level F, products rounded to the level, sums
// saturated at F):
//   a = F      colour A (times a), alpha F
//   a = 0      colour B (premultiply A) or A + B, alpha B's
//   otherwise  colour A' + B (F - a) / F, alpha a + B's alpha (F - a) / F
// Float results, unclamped: a >= 1 gives A' and a; 0 < a < 1 the blend;
// anything else (a <= 0, NaN) A' + B and B's alpha. A background of three
// channels has the full alpha.
template <typename R>
struct OverPixel;

template <typename R>
struct OverPixelInt
{
    static constexpr uint32_t FULL = R(~R(0));

    static uint32_t sat(uint32_t v) { return v < FULL ? v : FULL; }
    static uint32_t mul(uint32_t x, uint32_t y) { return IMmultiply(R(x), R(y)); }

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

template <>
struct OverPixel<uint8_t> : OverPixelInt<uint8_t>
{
};
template <>
struct OverPixel<uint16_t> : OverPixelInt<uint16_t>
{
};

// Float pixels as one vector of four lanes (colour, then alpha), without
// branches on the alpha, which varies from pixel to pixel. B's weight n is
// 1 - a in between and 1 for a transparent A (a <= 0 or NaN); the alpha
// lane follows the colour's rule with A's alpha in place of its colour,
// except that a transparent A keeps B's alpha as it is. An opaque A takes
// A's values alone, so B's values never reach it through a product with 0.
typedef float IM_OverV4 __attribute__((vector_size(16)));
typedef int IM_OverI4 __attribute__((vector_size(16)));

template <>
struct OverPixel<float>
{
    template <bool PRE>
    static IM_OverV4 run(IM_OverV4 f, float av, IM_OverV4 b)
    {
        const IM_OverV4 a = {av, av, av, av};
        IM_OverV4 p = PRE ? f * a : f;
        p[3] = av;
        const IM_OverI4 opaque = a >= 1.0f;
        const IM_OverI4 some = a > 0.0f;
        const IM_OverV4 one = {1.0f, 1.0f, 1.0f, 1.0f};
        const IM_OverV4 n = some ? one - a : one;
        const IM_OverI4 alphaLane = {0, 0, 0, -1};
        IM_OverV4 r = p + n * b;
        r = (alphaLane & ~some) ? b : r;
        return opaque ? p : r;
    }

    template <bool PRE>
    static void run(float *dst, const float f[3], float av, const float b[4])
    {
        const IM_OverV4 vf = {f[0], f[1], f[2], 0.0f};
        const IM_OverV4 vb = {b[0], b[1], b[2], b[3]};
        const IM_OverV4 r = run<PRE>(vf, av, vb);
        for (int k = 0; k < 4; ++k)
            dst[k] = r[k];
    }
};

template <typename R>
constexpr R fullLevel()
{
    return IMfromFloat<R>(1.0f);
}

// The over worker of one combination of result (and B), A and alpha types.
// B is read from the result row itself (in place) or from its own row of
// four values a pixel, or three without alpha. Every pixel's values are
// read before the pixel is written.
template <typename R, typename A, typename M>
class IM_CompositeLineOver final : public IM_CompositeLine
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
        // Any count but four is a background without alpha.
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
                const IM_OverV4 f = {IMconvertSample<float, A>(pa[0]), IMconvertSample<float, A>(pa[1]),
                                     IMconvertSample<float, A>(pa[2]), 0.0f};
                IM_OverV4 bg = {b[0], b[1], b[2], 1.0f};
                if (B_ALPHA)
                    memcpy(&bg, b, sizeof bg);
                const IM_OverV4 r =
                    OverPixel<float>::template run<PRE>(f, IMconvertSample<float, M>(*pl), bg);
                memcpy(dst, &r, sizeof r);
            }
            return;
        }
        for (int i = 0; i < width; ++i, dst += 4, pa += strideA, pl += strideAlpha, b += strideB)
        {
            const R f[3] = {IMconvertSample<R, A>(pa[0]), IMconvertSample<R, A>(pa[1]),
                            IMconvertSample<R, A>(pa[2])};
            const R bg[4] = {b[0], b[1], b[2], B_ALPHA ? b[3] : fullLevel<R>()};
            OverPixel<R>::template run<PRE>(dst, f, IMconvertSample<R, M>(*pl), bg);
        }
    }
};

template <typename R, typename A, typename M>
IM_CompositeLine *
makeLine()
{
    return new (std::nothrow) IM_CompositeLineOver<R, A, M>;
}

using LineMaker = IM_CompositeLine *(*)();

template <typename R, typename A>
struct AlphaRow
{
    static constexpr LineMaker row[3] = {makeLine<R, A, uint8_t>, makeLine<R, A, uint16_t>,
                                         makeLine<R, A, float>};
};

template <typename R>
struct ARow
{
    static constexpr const LineMaker *row[3] = {AlphaRow<R, uint8_t>::row,
                                                AlphaRow<R, uint16_t>::row,
                                                AlphaRow<R, float>::row};
};

// [result][A][alpha]: the 27 workers.
const LineMaker *const *const theLines[3] = {ARow<uint8_t>::row, ARow<uint16_t>::row,
                                             ARow<float>::row};

bool
knownDepth(int depth)
{
    return depth >= IM_BitDepth::UINT8 && depth <= IM_BitDepth::FLOAT32;
}

// A over B on four values of a backing colour, in R's levels.
template <typename R>
void
overBacking(const R a[4], const R b[4], std::vector<float> &out)
{
    R r[4];
    OverPixel<R>::template run<false>(r, a, a[3], b);
    // A float alpha at or below 0 (or NaN) is added to B's alpha, as the
    // colours are.
    if constexpr (std::is_same<R, float>::value)
        if (!(a[3] > 0.0f))
            r[3] = a[3] + b[3];
    out.assign(4, 0.0f);
    for (int k = 0; k < 4; ++k)
        out[size_t(k)] = IMtoFloat(r[k]);
}

} // namespace

IM_Over::IM_Over()
{
    myUseAlphaB = false;
}

IM_Over::~IM_Over() = default;

bool
IM_Over::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    if (inputs.size() > 3 && inputs[2] && inputs[3])
    {
        error(ERR_INVALID, "alphaB");
        return false;
    }
    return IM_Composite::execute(result, inputs);
}

bool
IM_Over::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Composite::computeResultDesc(inputDescs, desc))
        return false;
    const IM_ImgDesc &a = inputDescs[0];
    const IM_ImgDesc &b = inputDescs[1];
    const IM_ImgDesc &alphaA = inputDescs[2];
    const IM_ImgDesc &alphaB = inputDescs[3];
    const int alphaDepth =
        alphaA.getBackingColor().size() == 1 ? alphaA.getBitDepth() : a.getBitDepth();
    std::vector<float> backing;
    switch (desc.getBitDepth())
    {
    case IM_BitDepth::UINT8:
    {
        uint8_t ca[4], cb[4];
        backingColors8(a.getBackingColor(), alphaA.getBackingColor(), b.getBackingColor(),
                       alphaB.getBackingColor(), alphaDepth, ca, cb);
        overBacking(ca, cb, backing);
        break;
    }
    case IM_BitDepth::UINT16:
    {
        uint16_t ca[4], cb[4];
        backingColors16(a.getBackingColor(), alphaA.getBackingColor(), b.getBackingColor(),
                        alphaB.getBackingColor(), alphaDepth, ca, cb);
        overBacking(ca, cb, backing);
        break;
    }
    case IM_BitDepth::FLOAT32:
    {
        float ca[4], cb[4];
        backingColorsFloat(a.getBackingColor(), alphaA.getBackingColor(), b.getBackingColor(),
                           alphaB.getBackingColor(), alphaDepth, ca, cb);
        overBacking(ca, cb, backing);
        break;
    }
    default:
        backing = desc.getBackingColor();
        break;
    }
    desc.setBackingColor(backing);
    result = desc;
    return true;
}

bool
IM_Over::createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency)
{
    const int depthAlpha = depthAlphaA == IM_BitDepth::UNKNOWN ? depthA : depthAlphaA;
    const int depths[3] = {resultDepth, depthA, depthAlpha};
    for (int depth : depths)
        if (!knownDepth(depth))
            OS_NOT_REACHED_PLAIN("%s: Unknown bit depth %d.\n", className(this).c_str(), depth);
    line = theLines[resultDepth][depthA][depthAlpha]();
    transparency = IM_CompositeTransparency::create(depthAlpha, myTransparency);
    if (!line || !transparency)
    {
        delete line;
        delete transparency;
        line = nullptr;
        transparency = nullptr;
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    return true;
}
