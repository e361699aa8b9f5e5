#ifndef IM_SepConvolvePrivate_h
#define IM_SepConvolvePrivate_h

// The helpers the separable convolution's source files share: size
// comparison, scratch allocation, the fixed-point kernel forms, the work
// lines of the appliers and the channel mask.

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_SepConvolveFixed.h"
#include "IM_SepConvolveFixed16.h"
#include "IM_SepConvolvePels.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// What both passes of a run take from the operation: the result, the
// line buffers, the direction's applier and the vector forms of its
// kernel, and the channel mask.
struct IM_SCPass
{
    IM_Img *result;
    char *const *lineBuffers;
    const IM_SepConvolvePels *applier;
    int channelMask;
    // The vector form of the 8-bit or 16-bit fixed-point kernel, or null.
    const IM_SepConvolveFixed *fixed;
    const IM_SepConvolveFixed16 *fixed16;
};

namespace {

const float theSizeTolerance = 0.00001f;

inline bool
near(float a, float b)
{
    return std::fabs(a - b) < theSizeTolerance;
}

[[noreturn]] inline void
badPelType()
{
    OSnotReached(__FILE__, __LINE__, "Can't handle pel type");
}

// True for the depth code of float pixels.
inline bool
floatPixels(int depth)
{
    return IMwithPixelType(
        depth, [](auto pixel) { return std::is_same<decltype(pixel), float>::value; },
        [] { return false; });
}

// The clamp of a pixel type's results.
template <typename T> struct ClampOf;
template <> struct ClampOf<uint8_t>
{
    using Type = clampUint8;
};
template <> struct ClampOf<uint16_t>
{
    using Type = clampUint16;
};
template <> struct ClampOf<float>
{
    using Type = clampFloat32;
};

// Runs a pass over the result's depth: sets p.copy to a copy loop
// Copy<T, T> (for the channels the channel mask leaves) and answers
// f(T(), A()), T the pixel type and A the applier's sample type: floats
// for float pixels and for kernels built as floats, 32-bit integers
// otherwise.
template <template <typename, typename> class Copy, typename Pass, typename F>
bool
runPass(int depth, bool builtFloat, Pass &p, F &&f)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            Copy<T, T> copy;
            p.copy = &copy;
            if constexpr (std::is_same<T, float>::value)
                return f(T(), float());
            else
                return builtFloat ? f(T(), float()) : f(T(), int32_t());
        },
        []() -> bool { badPelType(); });
}

template <typename A>
std::unique_ptr<A[]>
allocate(size_t count)
{
    return std::unique_ptr<A[]>(new (std::nothrow) A[count ? count : 1]);
}

// A pass whose working memory could not be had: "Out of memory" on the
// band's error list, so that the failure says why; false.
inline bool
noMemory()
{
    IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    return false;
}

// The vector form of the fixed-point kernels of a pixel type: its class,
// the levels it reads and its running sums.
template <typename T> struct FixedKernel;
template <> struct FixedKernel<uint8_t>
{
    typedef IM_SepConvolveFixed Kernel;
    typedef int16_t Level;
    typedef uint16_t Sum;
    enum { TOP = 255 };
};
template <> struct FixedKernel<uint16_t>
{
    typedef IM_SepConvolveFixed16 Kernel;
    typedef uint16_t Level;
    typedef uint32_t Sum;
    enum { TOP = 65535 };
};

//---------------------------------------------------------------------------
// The passes.

// A backing value as a pixel value.
template <typename T>
T
backing(const IM_Img &input, int channel)
{
    return IMfromFloat<T>(input.getBackingColor(channel));
}

struct Lines
{
    // The work lines an applier asks for; false when they cannot be had.
    // Room for that many runs side by side; length is the elements of one
    // run's line.
    template <typename Acc>
    bool make(const IM_SepConvolvePels &applier, int n, int runs = 1)
    {
        int k = applier.getNumWorkLines();
        int m = applier.getWorkLineLength(n);
        if (k <= 0 || m <= 0)
            return true;
        length = m;
        for (int i = 0; i < k; ++i)
        {
            std::unique_ptr<char[]> line(
                reinterpret_cast<char *>(new (std::nothrow) Acc[size_t(m) * size_t(runs)]));
            if (!line)
                return false;
            pointers.push_back(line.get());
            owned.push_back(std::move(line));
        }
        return true;
    }
    void *const *get() const { return pointers.empty() ? nullptr : pointers.data(); }

    std::vector<std::unique_ptr<char[]>> owned;
    std::vector<void *> pointers;
    int length = 0;
};

inline bool
selected(int channelMask, int c)
{
    return (channelMask >> (c < 4 ? c : 4)) & 1;
}

// The vector form of the kernel of a pass for pixels of type T, or null.
template <typename T, typename Pass>
const typename FixedKernel<T>::Kernel *
fixedKernel(const Pass &p)
{
    if constexpr (std::is_same<T, uint8_t>::value)
        return p.fixed;
    else
        return p.fixed16;
}

} // namespace

#endif
