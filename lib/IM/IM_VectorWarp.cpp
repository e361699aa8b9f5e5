#include "IM_VectorWarp.h"

#include "IM_AreaSample.h"
#include "IM_DepthTable.h"
#include "IM_PointSample.h"
#include "IM_VectorWarpLine.h"

#include <cstdint>

namespace {

template <typename T, typename V, template <typename> class S>
IM_VectorOpLine *
makeWarp(const IM_Img *input, float scaleX, float scaleY)
{
    return new IM_VectorWarpLine<T, V, S<T>>(input, scaleX, scaleY);
}

} // namespace

IM_VectorWarp::~IM_VectorWarp() = default;

IM_VectorOpLine *
IM_VectorWarp::createLine(int resultDepth, const IM_Img *input, int vectorDepth)
{
    const auto unknown = [&]() -> IM_VectorOpLine * {
        unknownDepth(__FILE__, __LINE__, "IM_VectorWarp", resultDepth, vectorDepth);
    };
    const bool area = getAreaSample();
    return IMwithPixelType(
        resultDepth,
        [&](auto pixel) {
            return IMwithPixelType(
                vectorDepth,
                [&](auto component) {
                    using T = decltype(pixel);
                    using V = decltype(component);
                    return area ? makeWarp<T, V, IM_AreaSample>(input, getScaleX(), getScaleY())
                                : makeWarp<T, V, IM_PointSample>(input, getScaleX(), getScaleY());
                },
                unknown);
        },
        unknown);
}
