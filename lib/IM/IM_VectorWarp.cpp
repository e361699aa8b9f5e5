#include "IM_VectorWarp.h"

#include "IM_AreaSample.h"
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

typedef IM_VectorOpLine *(*WarpMaker)(const IM_Img *, float, float);

// The line classes, listed once: by sampling (0 point, 1 area), result
// depth code and vector depth code.
#define VECTOR_ROW(T, S) {makeWarp<T, uint8_t, S>, makeWarp<T, uint16_t, S>, makeWarp<T, float, S>}
#define VECTOR_TABLE(S) {VECTOR_ROW(uint8_t, S), VECTOR_ROW(uint16_t, S), VECTOR_ROW(float, S)}
const WarpMaker theWarpLines[2][3][3] = {VECTOR_TABLE(IM_PointSample),
                                         VECTOR_TABLE(IM_AreaSample)};
#undef VECTOR_TABLE
#undef VECTOR_ROW

} // namespace

IM_VectorWarp::~IM_VectorWarp() = default;

IM_VectorOpLine *
IM_VectorWarp::createLine(int resultDepth, const IM_Img *input, int vectorDepth)
{
    const int area = getAreaSample() ? 1 : 0;
    if (resultDepth < 0 || resultDepth > 2 || vectorDepth < 0 || vectorDepth > 2)
    {
        if (area)
            unknownDepth(__FILE__, __LINE__, "IM_VectorWarp", resultDepth, vectorDepth);
        unknownDepth(__FILE__, __LINE__, "IM_VectorWarp", resultDepth, vectorDepth);
    }
    return theWarpLines[area][resultDepth][vectorDepth](input, getScaleX(), getScaleY());
}
