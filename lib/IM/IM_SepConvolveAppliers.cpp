/*
 * Picks the objects that do the arithmetic of the two passes, going by the pixel type and by the
 * shape, length and number format of the built kernels. createAppliers needs built kernels, and
 * what it makes lasts across executions until the kernels are discarded or the pixel type changes.
 * createEdgeHandler then runs for each filtering execution, and releasePassState drops the edge
 * handler and line buffers it set up. Appliers and edge handler have to agree on the type of the
 * running sums, float or 32-bit integer, so both follow myBuiltFloat, with float pixels always
 * summed in float.
 */
#include "IM_SepConvolve.h"

#include "IM_BitDepth.h"
#include "IM_BlockReuse.h"
#include "IM_Img.h"
#include "IM_ImgMem.h"
#include "IM_SepConvolveEdge.h"
#include "IM_SepConvolveFloatPels.h"
#include "IM_SepConvolveIntPels.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolvePrivate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace {

//---------------------------------------------------------------------------
// Applier choice.

struct ApplierSpec
{
    int shape;
    bool floatMath;
    float size;
    int length;
    // Both weight arrays stay the operation's own, and discard frees them together with the
    // appliers built on them. Either may be null, so makeApplier tests the one it needs.
    const int32_t *kernelInt;
    const float *kernelFloat;
    uint8_t shift;
    int32_t scale;
};

// Compares pairs from the ends inwards, leaving out the middle tap of an odd length: for length 5,
// taps 0 and 4, then 1 and 3. Integer weights must match exactly.
bool
symmetricInt(const int32_t *w, int length)
{
    for (int i = 0; i < length / 2; ++i)
        if (w[i] != w[length - 1 - i])
            return false;
    return true;
}

bool
symmetricFloat(const float *w, int length)
{
    // The test is negated so that a pair holding a NaN counts as unsymmetric; a plain >= would let
    // it pass.
    for (int i = 0; i < length / 2; ++i)
        if (!(std::fabs(w[i] - w[length - 1 - i]) < theSizeTolerance))
            return false;
    return true;
}

template <typename T, typename Clamp>
IM_SepConvolvePels *
makeApplier(const ApplierSpec &s)
{
    const int len = s.length;
    const bool fl = s.floatMath || std::is_same<T, float>::value;
    // One tap passes samples through whatever the shape, so this comes before the weight checks.
    // Only the sum type still matters, to suit the edge handler and the other direction.
    if (len == 1)
    {
        if (fl)
            return new IM_SCPassThrough<T, Clamp, float>;
        return new IM_SCPassThrough<T, Clamp, int32_t>;
    }
    if (fl)
    {
        // The box works from its size and length alone; every other float shape reads weights,
        // including those that leave the switch for the generic applier.
        if (!s.kernelFloat && s.shape != IM_SepConvolve::BOX)
            return nullptr;
        switch (s.shape)
        {
        case IM_SepConvolve::BOX:
            return new IM_SCBoxFloat<T, Clamp>(s.size, len);
        case IM_SepConvolve::LINEAR:
            // Only longer kernels take the special form: length 13 gets it, while length 11 breaks
            // out to the generic weighted sum below. The quadratic shape does the same with its
            // limit at 15.
            if (len > 11)
                return new IM_SCLinearFloat<T, Clamp>(s.size, len, s.kernelFloat, s.scale);
            break;
        case IM_SepConvolve::QUADRATIC:
            if (len > 15)
                return new IM_SCQuadraticFloat<T, Clamp>(s.size, len, s.kernelFloat, s.scale);
            break;
        case IM_SepConvolve::GAUSSIAN:
            return new IM_SCGaussianFloat<T, Clamp>(s.size, len, s.kernelFloat);
        case IM_SepConvolve::ERODE:
            return new IM_SCErodeFloat<T, Clamp>(s.kernelFloat, len);
        case IM_SepConvolve::DILATE:
            return new IM_SCDilateFloat<T, Clamp>(s.kernelFloat, len);
        case IM_SepConvolve::CUBIC:
            break;
        default:
            return nullptr;
        }
        return new IM_SCGenericFloat<T, Clamp>(s.kernelFloat, len, symmetricFloat(s.kernelFloat, len));
    }
    // Float pixels have returned by now, as fl is true for them; the compile-time test also keeps
    // the integer appliers from being instantiated for float.
    if constexpr (!std::is_same<T, float>::value)
    {
        switch (s.shape)
        {
        case IM_SepConvolve::BOX:
            return new IM_SCBoxInt<T, Clamp>(len, uint32_t(s.scale), s.shift);
        case IM_SepConvolve::LINEAR:
            return new IM_SCLinearInt<T, Clamp>(len, uint32_t(s.scale), s.shift);
        case IM_SepConvolve::ERODE:
            if (s.kernelInt)
                return new IM_SCErodeInt<T>(s.kernelInt, len, s.shift);
            return nullptr;
        case IM_SepConvolve::DILATE:
            if (s.kernelInt)
                return new IM_SCDilateInt<T>(s.kernelInt, len, s.shift);
            return nullptr;
        case IM_SepConvolve::QUADRATIC:
        case IM_SepConvolve::CUBIC:
        case IM_SepConvolve::GAUSSIAN:
            if (s.kernelInt)
                return new IM_SCGenericInt<T>(s.kernelInt, len, s.shift, symmetricInt(s.kernelInt, len));
            return nullptr;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

template <typename T, typename Acc>
IM_SepConvolveEdge *
makeEdge(int mode, const std::vector<float> &backingColor, bool round)
{
    switch (mode)
    {
    case IM_SepConvolve::EDGE_BLACK:
        return new IM_SCEdgeBlackHorizontal<T, Acc>(backingColor, round);
    case IM_SepConvolve::EDGE_MIRROR:
        return new IM_SCEdgeMirrorHorizontal<T, Acc>;
    case IM_SepConvolve::EDGE_BORDER:
        return new IM_SCEdgeBorderHorizontal<T, Acc>;
    default:
        return nullptr;
    }
}

} // namespace

IM_SepConvolvePels *
IM_SepConvolve::createApplier(int pelType, int d) const
{
    ApplierSpec s;
    s.shape = myKernelShape;
    // The arithmetic the kernels were really built for, which can be float even where the setting
    // asks for fixed-point.
    s.floatMath = myBuiltFloat;
    s.size = myKernelSize[d];
    s.length = myKernelLength[d];
    s.kernelInt = myKernelInt[d];
    s.kernelFloat = myKernelFloat[d];
    s.shift = myShift[d];
    s.scale = myScale[d];
    return IMwithPixelType(
        pelType,
        [&s](auto pixel) -> IM_SepConvolvePels * {
            using T = decltype(pixel);
            return makeApplier<T, typename ClampOf<T>::Type>(s);
        },
        []() -> IM_SepConvolvePels * { badPelType(); });
}

// On failure the caller fails the execution, and the missing applier makes the next one try again.
bool
IM_SepConvolve::createAppliers(int pelType)
{
    deleteAppliers();
    myApplier[0] = createApplier(pelType, 0);
    if (!myApplier[0])
        return false;
    // Sizes that nearly agree share one object, so deleteAppliers compares the two pointers before
    // deleting the second.
    myApplier[1] = near(myKernelSize[1], myKernelSize[0]) ? myApplier[0] : createApplier(pelType, 1);
    if (!myApplier[1])
        return false;
    myApplierPelType = pelType;
    // The 8-bit and 16-bit fixed-point box and weighted kernels have
    // vector forms.
    const int fixedBytes = IMwithPixelType(
        pelType,
        [](auto pixel) { return std::is_integral<decltype(pixel)>::value ? int(sizeof(pixel)) : 0; },
        [] { return 0; });
    const bool bytes = fixedBytes == 1;
    if (fixedBytes > 0 && !myBuiltFloat)
        for (int d = 0; d < 2; ++d)
        {
            // A shared applier means a shared kernel, so the vector forms are shared too, and
            // freed once by the same pointer comparison.
            if (d == 1 && myApplier[1] == myApplier[0])
            {
                myFixed[1] = myFixed[0];
                myFixed16[1] = myFixed16[0];
                break;
            }
            const int shape = myKernelShape;
            if (myKernelLength[d] <= 1)
                continue;
            // Null weights stand for the box. Linear, erode and dilate kernels are skipped and
            // keep null vector forms.
            const int32_t *weights = nullptr;
            if (shape == GAUSSIAN || shape == QUADRATIC || shape == CUBIC)
            {
                weights = myKernelInt[d];
                if (!weights)
                    continue;
            }
            else if (shape != BOX)
                continue;
            if (bytes)
                myFixed[d] = IM_SepConvolveFixed::create(weights, myKernelLength[d], myShift[d]);
            else
                myFixed16[d] = IM_SepConvolveFixed16::create(weights, myKernelLength[d], myShift[d]);
        }
    return true;
}

// Overwrites myEdgeHandler without deleting it, so releasePassState must have run since the last
// call. After a failure here execute still calls it, which frees whatever was already made.
bool
IM_SepConvolve::createEdgeHandler()
{
    const IM_Img *in = myInput;
    bool fl = myBuiltFloat;
    const std::vector<float> &back = in->getBackingColor();
    // Float pixels keep float sums, unrounded.
    myEdgeHandler = IMwithPixelType(
        in->getBitDepth(),
        [&](auto pixel) -> IM_SepConvolveEdge * {
            using T = decltype(pixel);
            if constexpr (std::is_same<T, float>::value)
                return makeEdge<float, float>(myEdgeMode, back, false);
            else
                return fl ? makeEdge<T, float>(myEdgeMode, back, true)
                          : makeEdge<T, int32_t>(myEdgeMode, back, true);
        },
        []() -> IM_SepConvolveEdge * { badPelType(); });
    if (!myEdgeHandler)
        return false;
    // One buffer fewer than the column kernel has taps: length 5 gives 4. The stride rounds up to
    // a multiple of 64, so 100 pixels of 3 bytes, 300 bytes, take 320.
    const size_t count = size_t(myKernelLength[1] - 1);
    const size_t bytes = size_t(myResult->getBytesPerPixel()) * size_t(myResult->getWidth());
    // Each line on a cache line of its own.
    const size_t stride = ((bytes ? bytes : 1) + 63) & ~size_t(63);
    // Dividing instead of multiplying finds an overflow of count * stride before it can happen;
    // the count test avoids a division by zero.
    if (count > 0 && stride > SIZE_MAX / count)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    delete myLineStore;
    myLineStore = nullptr;
    myLineBuffers.clear();
    // A column kernel of length 1 needs no buffers, which counts as success.
    if (count == 0)
        return true;
    const size_t need = std::max<size_t>(count * stride, IM_BlockReuse::SMALLEST);
    myLineStore = new IM_ImgMem(need, false);
    if (!myLineStore || !myLineStore->getData())
    {
        delete myLineStore;
        myLineStore = nullptr;
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    char *store = static_cast<char *>(myLineStore->getData());
    myLineBuffers.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i)
        myLineBuffers[i] = store + i * stride;
    return true;
}

// Also run by the destructor, possibly with nothing held, where deleting null does nothing. The
// line buffers only point into the store, so they are cleared along with it.
void
IM_SepConvolve::releasePassState()
{
    delete myEdgeHandler;
    myEdgeHandler = nullptr;
    myLineBuffers.clear();
    // The block goes back to the reuse list.
    delete myLineStore;
    myLineStore = nullptr;
}
