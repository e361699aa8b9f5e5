#ifndef IM_DepthTable_h
#define IM_DepthTable_h

#include "IM_BitDepth.h"

#include <cstdint>
#include <limits>
#include <type_traits>

// The one dispatch of a kernel over pixel types. A kernel family is a
// struct with a function template `line<T>` over the pixel type; the table
// holds its instances for the three depth codes (8-bit, 16-bit, float), so
// that an operation picks its kernel once, by the depth of its images, on
// the thread that prepares the run, and never switches on the depth inside
// a pixel loop.
//
//     struct Invert { template <typename T> static void line(void *, const void *, int); };
//     const auto kernel = IM_DepthTable<Invert>::pick(image->getBitDepth());
template <typename Kernel>
struct IM_DepthTable
{
    using Line = decltype(&Kernel::template line<float>);

    static constexpr Line theLines[3] = {&Kernel::template line<uint8_t>,
                                         &Kernel::template line<uint16_t>,
                                         &Kernel::template line<float>};

    // The instance for that depth code; null for an undetermined depth.
    static Line pick(int depth)
    {
        return depth >= IM_BitDepth::UINT8 && depth <= IM_BitDepth::FLOAT32 ? theLines[depth]
                                                                             : nullptr;
    }
};

// The same table for a band kernel: a struct with a function template
// `band<T>` over the pixel type (see IM_UnaryLines::BandKernel).
template <typename Kernel>
struct IM_DepthBands
{
    using Band = decltype(&Kernel::template band<float>);

    static constexpr Band theBands[3] = {&Kernel::template band<uint8_t>,
                                         &Kernel::template band<uint16_t>,
                                         &Kernel::template band<float>};
};

// The same dispatch for a kernel that is no line function: calls
// f(T()) with the pixel type T of that depth code and answers what it
// answers; an undetermined depth calls unknown() instead.
template <typename F, typename U>
inline auto
IMwithPixelType(int depth, F &&f, U &&unknown) -> decltype(f(float()))
{
    switch (depth)
    {
    case IM_BitDepth::UINT8: return f(uint8_t());
    case IM_BitDepth::UINT16: return f(uint16_t());
    case IM_BitDepth::FLOAT32: return f(float());
    default: return unknown();
    }
}

// The same dispatch by two depth codes, for a kernel whose instances are
// chosen by the types of two images (a line's and its mask's): calls
// f(T(), M()) with the pixel types of both codes; when either code is
// undetermined it calls unknown() instead.
template <typename F, typename U>
inline auto
IMwithPixelTypes(int depthA, int depthB, F &&f, U &&unknown) -> decltype(f(float(), float()))
{
    return IMwithPixelType(
        depthA,
        [&](auto a) {
            return IMwithPixelType(
                depthB, [&](auto b) { return f(a, b); }, unknown);
        },
        unknown);
}

// True when the depth code's pixel type is T, for an operation that reads
// its images as pixels of one type only (a tracker's float samples).
template <typename T>
inline bool
IMisPixelType(int depth)
{
    return IMwithPixelType(
        depth, [](auto pixel) { return std::is_same<decltype(pixel), T>::value; },
        [] { return false; });
}

// The pixel units of a depth: the top code value of an integer type, 1 for
// float (and an undetermined depth).
inline float
IMpixelUnits(int depth)
{
    return IMwithPixelType(
        depth,
        [](auto pixel) {
            using T = decltype(pixel);
            return std::is_integral<T>::value ? float(std::numeric_limits<T>::max()) : 1.0f;
        },
        [] { return 1.0f; });
}

#endif
