#include "IM_SoftLight.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cmath>
#include <type_traits>

namespace {

// a to the power 1.5 - b where b is above one half, else 2(1 - b), rounded
// to single precision; a whole exponent gives the exact product.
float
softLight(float a, float b)
{
    double e = b > 0.5f ? 1.5 - double(b) : (1.0 - double(b)) * 2.0;
    return float(std::pow(double(a), e));
}

// Both samples on the normalised scale (integer results read both at the
// result's depth), the soft light of the two, stored unclamped in a float
// result and quantised in an integer one.
struct SoftLightSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        float r;
        if constexpr (IMallInteger<R, A, B>())
            r = softLight(IMtoFloat(IMtoLevel<R>(a)), IMtoFloat(IMtoLevel<R>(b)));
        else
            r = softLight(IMtoFloat(a), IMtoFloat(b));
        return IMfromWide<R>(double(r));
    }
};

} // namespace

IM_SoftLight::~IM_SoftLight() = default;

bool
IM_SoftLight::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, SoftLightSample(), inputDescs, result);
}

IM_BinaryOpLine *
IM_SoftLight::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<SoftLightSample>(this, __FILE__, __LINE__, resultDepth, depthA,
                                               depthB);
}
