#include "IM_VectorWarp.h"

#include "IM_AreaSample.h"
#include "IM_DepthTable.h"
#include "IM_PointSample.h"
#include "IM_VectorWarpLine.h"

#include <cstdint>

namespace {

// The warp line of the result's pixel type T and the vectors' component
// type V; a named functor rather than a generic lambda, whose line
// classes' virtual members some compilers leave undefined.
struct WarpMaker
{
    const IM_Img *input;
    float scaleX, scaleY;
    bool area;

    template <typename T, typename V>
    IM_VectorOpLine *operator()(T, V) const
    {
        if (area)
            return new IM_VectorWarpLine<T, V, IM_AreaSample<T>>(input, scaleX, scaleY);
        return new IM_VectorWarpLine<T, V, IM_PointSample<T>>(input, scaleX, scaleY);
    }
};

} // namespace

IM_VectorWarp::~IM_VectorWarp() = default;

IM_VectorOpLine *
IM_VectorWarp::createLine(int resultDepth, const IM_Img *input, int vectorDepth)
{
    return IMwithPixelTypes(resultDepth, vectorDepth,
                            WarpMaker{input, getScaleX(), getScaleY(), getAreaSample()},
                            [&]() -> IM_VectorOpLine * {
                                unknownDepth(__FILE__, __LINE__, "IM_VectorWarp", resultDepth,
                                             vectorDepth);
                            });
}
