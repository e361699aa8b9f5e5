#include "IM_HardLight.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results, both samples at the result's depth: (ab) >> (bits - 1)
// for a in the lower half, else 2(a + b - ((ab) >> bits)) - top, clamped to
// the levels. Float results: 2ab for a up to one half, else
// 2(a + b - ab) - 1, unclamped. An integer result with a float input: that
// value quantised in double precision.
struct HardLightSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            constexpr unsigned bits = std::is_same<R, uint8_t>::value ? 8 : 16;
            const int64_t top = IMtopLevel<R>();
            int64_t x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            int64_t v = x <= top / 2 ? (x * y) >> (bits - 1)
                                     : 2 * (x + y - ((x * y) >> bits)) - top;
            return R(v < 0 ? 0 : v > top ? top : v);
        }
        else if constexpr (std::is_same<R, float>::value)
        {
            float x = IMtoFloat(a), y = IMtoFloat(b);
            return x > 0.5f ? 2.0f * (x + y - x * y) - 1.0f : 2.0f * x * y;
        }
        else
        {
            double x = IMtoFloat(a), y = IMtoFloat(b);
            return IMfromWide<R>(x > 0.5 ? 2.0 * (x + y - x * y) - 1.0 : 2.0 * x * y);
        }
    }
};

} // namespace

IM_HardLight::~IM_HardLight() = default;

bool
IM_HardLight::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, HardLightSample(), inputDescs, result);
}

IM_BinaryOpLine *
IM_HardLight::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<HardLightSample>(this, __FILE__, __LINE__, resultDepth, depthA,
                                               depthB);
}
