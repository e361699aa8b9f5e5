/*
 * Composites the constant backing colours of two images, so that the result's backing follows the
 * same pixel rule as its lines, and narrows a window according to those backings. Inputs come as
 * four descriptions in a fixed order: A, B, A's alpha, B's alpha. compositeBacking picks the pixel
 * type from the depth, backingColors turns the float backings into that type with opacity and
 * premultiplication applied, and IM_CompositeLine::compositePixel combines them. cutToWeight works
 * separately, on the descriptions alone.
 */
#include "IM_Composite.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"
#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"

#include <cmath>

namespace {

// How the backing alpha of A is scaled by the opacity: the product in
// 8-bit or 16-bit levels, or of the plain floats; by the routine's depth
// (rows) and the depth of the alpha source (columns).
enum
{
    PRODUCT8,
    PRODUCT16,
    PRODUCT_FLOAT
};
// The table is not symmetric: an 8-bit routine with 16-bit alpha multiplies in 16-bit levels, and
// a float routine does so too, yet a float routine with 8-bit alpha multiplies plain floats.
const int theProducts[3][3] = {
    {PRODUCT8, PRODUCT16, PRODUCT_FLOAT},
    {PRODUCT16, PRODUCT16, PRODUCT_FLOAT},
    {PRODUCT_FLOAT, PRODUCT16, PRODUCT_FLOAT},
};

float
scaleAlpha(float alpha, float opacity, int product)
{
    switch (product)
    {
    case PRODUCT8:
        return IMtoFloat(IMmultiply(IMquantize8(opacity), IMquantize8(alpha)));
    case PRODUCT16:
        return IMtoFloat(IMmultiply(IMquantize16(opacity), IMquantize16(alpha)));
    default:
        return alpha * opacity;
    }
}

// Components a backing lacks read as 0, so a backing of the single value 0.5 becomes the colour
// 0.5, 0, 0.
float
valueAt(const std::vector<float> &values, size_t i)
{
    return i < values.size() ? values[i] : 0.0f;
}

// The composite of the backing pixels of one depth, as floats.
template <typename T>
void
backingToFloats(int rule, const T ca[4], const T cb[4], float a[4], float b[4], float out[4])
{
    T r[4];
    IM_CompositeLine::compositePixel(rule, ca, cb, r);
    for (int k = 0; k < 4; ++k)
    {
        a[k] = IMtoFloat(ca[k]);
        b[k] = IMtoFloat(cb[k]);
        out[k] = IMtoFloat(r[k]);
    }
}

} // namespace

template <typename T>
void
IM_Composite::backingColors(const std::vector<float> &a, const std::vector<float> &alphaA,
                            const std::vector<float> &b, const std::vector<float> &alphaB,
                            int alphaDepth, int routine, T outA[4], T outB[4]) const
{
    for (size_t c = 0; c < 3; ++c)
    {
        outA[c] = IMfromFloat<T>(valueAt(a, c));
        outB[c] = IMfromFloat<T>(valueAt(b, c));
    }
    // A separate alpha counts only if its backing has exactly one value; otherwise A's fourth
    // component is used, and failing that A is opaque.
    float alpha = alphaA.size() == 1 ? alphaA[0] : a.size() >= 4 ? a[3] : 1.0f;
    // Near-zero transparency skips the product, so alpha is not rounded to the product's levels
    // for nothing. The negated test lets a NaN transparency through to the scaling. As plain
    // floats, alpha 0.8 with transparency 0.25 gives 0.8 * 0.75 = 0.6.
    if (!(std::fabs(myTransparency) < 0.00001f))
    {
        // A depth of no pixel type reads the float column.
        const int column = IMwithPixelType(
            alphaDepth, [&](auto) { return alphaDepth; },
            [] { return int(IM_BitDepth::FLOAT32); });
        alpha = scaleAlpha(alpha, 1.0f - myTransparency, theProducts[routine][column]);
    }
    outA[3] = IMfromFloat<T>(alpha);
    outB[3] = alphaB.size() == 1 ? IMfromFloat<T>(alphaB[0])
              : b.size() < 4     ? IMfromFloat<T>(1.0f)
                                 : IMfromFloat<T>(b[3]);
    // Both alphas must be final here, since A's colour has to be multiplied by the alpha already
    // scaled by the opacity. compositePixel runs with premultiply off, so this is the one place
    // where the multiplication happens.
    for (size_t c = 0; c < 3; ++c)
    {
        if (myPremultiplyA)
            outA[c] = IMmultiply(outA[c], outA[3]);
        if (myPremultiplyB)
            outB[c] = IMmultiply(outB[c], outB[3]);
    }
}

void
IM_Composite::backingColors8(const std::vector<float> &a, const std::vector<float> &alphaA,
                             const std::vector<float> &b, const std::vector<float> &alphaB,
                             int alphaDepth, uint8_t outA[4], uint8_t outB[4]) const
{
    backingColors<uint8_t>(a, alphaA, b, alphaB, alphaDepth, 0, outA, outB);
}

void
IM_Composite::backingColors16(const std::vector<float> &a, const std::vector<float> &alphaA,
                              const std::vector<float> &b, const std::vector<float> &alphaB,
                              int alphaDepth, uint16_t outA[4], uint16_t outB[4]) const
{
    backingColors<uint16_t>(a, alphaA, b, alphaB, alphaDepth, 1, outA, outB);
}

void
IM_Composite::backingColorsFloat(const std::vector<float> &a, const std::vector<float> &alphaA,
                                 const std::vector<float> &b, const std::vector<float> &alphaB,
                                 int alphaDepth, float outA[4], float outB[4]) const
{
    backingColors<float>(a, alphaA, b, alphaB, alphaDepth, 2, outA, outB);
}

// Returns false and leaves a, b and out untouched unless there are four inputs and the depth has a
// pixel type. On success a and b hold the converted, scaled and premultiplied colours, not the raw
// backings.
bool
IM_Composite::compositeBacking(int rule, const std::vector<IM_ImgDesc> &inputDescs, int depth,
                               float a[4], float b[4], float out[4]) const
{
    if (inputDescs.size() != 4)
        return false;
    const IM_ImgDesc &descA = inputDescs[0];
    const IM_ImgDesc &descB = inputDescs[1];
    const IM_ImgDesc &alphaA = inputDescs[2];
    const IM_ImgDesc &alphaB = inputDescs[3];
    // This must choose the same alpha source as backingColors does, or the product would be taken
    // in the levels of the wrong depth.
    const int alphaDepth =
        alphaA.getBackingColor().size() == 1 ? alphaA.getBitDepth() : descA.getBitDepth();
    // The pixel type's routine is its depth code.
    return IMwithPixelType(
        depth,
        [&](auto sample) {
            using T = decltype(sample);
            T ca[4], cb[4];
            backingColors<T>(descA.getBackingColor(), alphaA.getBackingColor(),
                             descB.getBackingColor(), alphaB.getBackingColor(), alphaDepth, depth,
                             ca, cb);
            backingToFloats(rule, ca, cb, a, b, out);
            return true;
        },
        [] { return false; });
}

void
IM_Composite::cutToWeight(const std::vector<IM_ImgDesc> &inputDescs, float zeroWeightAlpha,
                          IM_Region &window)
{
    if (inputDescs.size() != 4)
        return;
    const IM_ImgDesc &a = inputDescs[0];
    const IM_ImgDesc &b = inputDescs[1];
    const IM_ImgDesc &alphaA = inputDescs[2];
    const IM_ImgDesc &alphaB = inputDescs[3];
    // Both bounds are exclusive and a NaN fails them: for a zeroWeightAlpha of 1, 0.999995 matches
    // and 0.9999 does not.
    auto near = [zeroWeightAlpha](float v) {
        const float d = v - zeroWeightAlpha;
        return d > -0.00001f && d < 0.00001f;
    };
    if (a.isBackingBlack() && alphaA.isBackingBlack())
        window.intersect(a.getWindow());
    // B's separate alpha is consulted only when B's own fourth component is absent or does not
    // match. This cut adds to the one for A, so the window can end up inside both.
    if (b.getChannels() > 3 && b.getBackingColor().size() > 3 && near(b.getBackingColor(3)))
        window.intersect(b.getWindow());
    else if (alphaB.getChannels() >= 1 && !alphaB.getBackingColor().empty() &&
             near(alphaB.getBackingColor(0)))
        window.intersect(b.getWindow());
}
