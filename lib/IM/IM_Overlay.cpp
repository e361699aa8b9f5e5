#include "IM_Overlay.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results, both samples at the result's depth:
// (a(a + ((b(top - a)) >> (bits - 1)))) >> bits, at most the top level.
// Float results: a(a + 2b(1 - a)), unclamped. An integer result with a
// float input: that value quantised in double precision.
struct OverlaySample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            constexpr unsigned bits = std::is_same<R, uint8_t>::value ? 8 : 16;
            const uint64_t top = IMtopLevel<R>();
            uint64_t x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            uint64_t v = (x * (x + ((y * (top - x)) >> (bits - 1)))) >> bits;
            return R(v < top ? v : top);
        }
        else if constexpr (std::is_same<R, float>::value)
        {
            float x = IMtoFloat(a);
            return x * (x + 2.0f * IMtoFloat(b) * (1.0f - x));
        }
        else
        {
            double x = IMtoFloat(a);
            return IMfromWide<R>(x * (x + 2.0 * double(IMtoFloat(b)) * (1.0 - x)));
        }
    }
};

} // namespace

IM_Overlay::~IM_Overlay() = default;

bool
IM_Overlay::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, OverlaySample(), inputDescs, result);
}

IM_BinaryOpLine *
IM_Overlay::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<OverlaySample>(this, __FILE__, __LINE__, resultDepth, depthA,
                                             depthB);
}
