#ifndef IM_BinaryLine_h
#define IM_BinaryLine_h

#include "IM_BinaryOp.h"
#include "IM_BinaryOpLine.h"
#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The line workers of the per-sample blends. A blend supplies a sample
// class, a small value type whose member
//   template <typename R, typename A, typename B> R apply(A a, B b) const
// gives the result sample from one sample of A and one of B, as stored;
// IM_BinaryLine runs it over the width x result-channels samples of a line.
// The workers exist for the fifteen (result, A, B) pixel-type triples in
// which the result's type is A's or B's; IM_BinaryLineTable holds them in a
// table indexed by depth codes, made once from that rule.

// The pixel type of a depth code (0 8-bit, 1 16-bit, 2 float).
template <int DEPTH> struct IM_DepthType;
template <> struct IM_DepthType<IM_BitDepth::UINT8> { typedef uint8_t Type; };
template <> struct IM_DepthType<IM_BitDepth::UINT16> { typedef uint16_t Type; };
template <> struct IM_DepthType<IM_BitDepth::FLOAT32> { typedef float Type; };

// The top level of an integer sample type.
template <typename T> constexpr uint32_t IMtopLevel();
template <> constexpr uint32_t IMtopLevel<uint8_t>() { return 255u; }
template <> constexpr uint32_t IMtopLevel<uint16_t>() { return 65535u; }

// True when none of the types is float.
template <typename... T>
constexpr bool IMallInteger()
{
    return (!std::is_same<T, float>::value && ...);
}

// A sample of any type as a level of the integer type R: 8 <-> 16 bits by
// the shifts, a float quantised on its own.
template <typename R, typename S>
inline R IMtoLevel(S v)
{
    if constexpr (std::is_same<S, float>::value)
        return IMfromWide<R>(double(v));
    else
        return IMconvertSample<R>(v);
}

template <typename Sample, typename R, typename A, typename B>
class IM_BinaryLine final : public IM_BinaryOpLine
{
public:
    explicit IM_BinaryLine(const Sample &sample) : mySample(sample) {}

    void process(void *result, const void *a, const void *b, int width, int resultChannels, int,
                 int, void *) const override
    {
        R *dst = static_cast<R *>(result);
        const A *pa = static_cast<const A *>(a);
        const B *pb = static_cast<const B *>(b);
        const Sample sample = mySample;
        const size_t n = size_t(width) * size_t(resultChannels);
        for (size_t i = 0; i < n; ++i)
            dst[i] = sample.template apply<R>(pa[i], pb[i]);
    }

private:
    Sample mySample;
};

// Whether a worker exists for the triple of depth codes.
constexpr bool
IMbinaryLineExists(int r, int a, int b)
{
    return r >= 0 && r <= 2 && a >= 0 && a <= 2 && b >= 0 && b <= 2 && (r == a || r == b);
}

// The code to report for a triple without a worker: within the family the
// triple belongs to (with a float input, or all integer), the first of
// the result's, A's and B's codes, in that order, that no worker of the
// family shares together with the codes before it.
int IMbinaryLineMissingDepth(int r, int a, int b);

// Line is the worker template, IM_BinaryLine unless a blend walks its lines
// in its own way; Line<Sample, R, A, B> is constructed from the sample.
template <typename Sample,
          template <typename, typename, typename, typename> class Line = IM_BinaryLine>
class IM_BinaryLineTable
{
public:
    typedef IM_BinaryOpLine *(*Maker)(const Sample &);

    // A new worker for the triple; null for a triple without one, or when
    // it cannot be allocated.
    static IM_BinaryOpLine *create(int r, int a, int b, const Sample &sample)
    {
        if (!IMbinaryLineExists(r, a, b))
            return nullptr;
        return theMakers[size_t(r * 9 + a * 3 + b)](sample);
    }

private:
    template <int R, int A, int B>
    static IM_BinaryOpLine *make(const Sample &sample)
    {
        return new (std::nothrow)
            Line<Sample, typename IM_DepthType<R>::Type, typename IM_DepthType<A>::Type,
                 typename IM_DepthType<B>::Type>(sample);
    }
    template <size_t I>
    static constexpr Maker entry()
    {
        constexpr int r = int(I / 9), a = int(I / 3 % 3), b = int(I % 3);
        if constexpr (IMbinaryLineExists(r, a, b))
            return &make<r, a, b>;
        else
            return nullptr;
    }
    template <size_t... I>
    static constexpr std::array<Maker, 27> makeTable(std::index_sequence<I...>)
    {
        return {{entry<I>()...}};
    }

    static constexpr std::array<Maker, 27> theMakers = makeTable(std::make_index_sequence<27>());
};

// A blend's createLine: the worker for the triple, or, for a triple
// without one, the internal-error report naming the operation and the
// depth code, printed with the caller's source path and line, and the end
// of the program. Null only when the worker cannot be allocated.
template <typename Sample,
          template <typename, typename, typename, typename> class Line = IM_BinaryLine,
          typename Op>
IM_BinaryOpLine *
IMcreateBinaryLine(const Op *op, const char *path, int line, int r, int a, int b,
                   const Sample &sample = Sample())
{
    if (!IMbinaryLineExists(r, a, b))
        OSnotReachedPlain(path, line, "%s: Unknown bit depth %d.\n", className(op).c_str(),
                          IMbinaryLineMissingDepth(r, a, b));
    return IM_BinaryLineTable<Sample, Line>::create(r, a, b, sample);
}

// The backing colour a blend makes of its inputs' backing colours at the
// result's depth: each value of the result's colour (A's, on entry) is
// replaced by the sample class applied to A's and B's values at that
// index, both first quantised to the depth's levels for integer depths.
// A value missing from B's colour counts as 0. Other depths leave the
// colour unchanged.
template <typename Sample>
void
IMbinaryBackingColor(const Sample &sample, int depth, const std::vector<float> &b,
                     std::vector<float> &result)
{
    IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            for (size_t i = 0; i < result.size(); ++i)
            {
                const float va = result[i];
                const float vb = i < b.size() ? b[i] : 0.0f;
                result[i] =
                    IMtoFloat(sample.template apply<T>(IMfromWide<T>(va), IMfromWide<T>(vb)));
            }
        },
        [] {});
}

// A blend's result descriptor: the framework's, its backing colour made by
// IMbinaryBackingColor from the inputs' colours. False, result untouched,
// when the framework's step fails.
template <typename Sample>
bool
IMbinaryResultDesc(IM_BinaryOp &op, const Sample &sample,
                   const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!op.IM_BinaryOp::computeResultDesc(inputDescs, desc))
        return false;
    std::vector<float> color = desc.getBackingColor();
    IMbinaryBackingColor(sample, desc.getBitDepth(), inputDescs[1].getBackingColor(), color);
    desc.setBackingColor(color);
    result = desc;
    return true;
}

#endif
