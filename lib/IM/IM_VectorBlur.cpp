#include "IM_VectorBlur.h"

#include "IM_AreaSample.h"
#include "IM_Filter.h"
#include "IM_PointSample.h"
#include "IM_VectorBlurLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct BlurSettings
{
    float density, low, high;
    int filterType, windowType;
    float mitchellB, mitchellC, kaiserAlpha, scaleX, scaleY;
};

template <typename T, typename V, template <typename> class S>
IM_VectorOpLine *
makeBlur(const IM_Img *input, const BlurSettings &s)
{
    return new IM_VectorBlurLine<T, V, S<T>>(input, s.density, s.low, s.high, s.filterType,
                                             s.windowType, s.mitchellB, s.mitchellC,
                                             s.kaiserAlpha, s.scaleX, s.scaleY);
}

typedef IM_VectorOpLine *(*BlurMaker)(const IM_Img *, const BlurSettings &);

// The line classes, listed once: by sampling (0 point, 1 area), result
// depth code and vector depth code.
#define VECTOR_ROW(T, S) {makeBlur<T, uint8_t, S>, makeBlur<T, uint16_t, S>, makeBlur<T, float, S>}
#define VECTOR_TABLE(S) {VECTOR_ROW(uint8_t, S), VECTOR_ROW(uint16_t, S), VECTOR_ROW(float, S)}
const BlurMaker theBlurLines[2][3][3] = {VECTOR_TABLE(IM_PointSample),
                                         VECTOR_TABLE(IM_AreaSample)};
#undef VECTOR_TABLE
#undef VECTOR_ROW

} // namespace


IM_VectorBlur::~IM_VectorBlur() = default;

void
IM_VectorBlur::setExtents(float low, float high)
{
    low = std::isnan(low) ? -1.0f : std::min(1.0f, std::max(-1.0f, low));
    high = std::isnan(high) ? 1.0f : std::min(1.0f, std::max(-1.0f, high));
    myExtentLow = std::min(low, high);
    myExtentHigh = std::max(low, high);
}

void
IM_VectorBlur::setFilter(int type, int window, float mitchellB, float mitchellC, float kaiserAlpha)
{
    myFilterType = type;
    myWindowType = window;
    myMitchellB = mitchellB;
    myMitchellC = mitchellC;
    myKaiserAlpha = kaiserAlpha;
}

bool
IM_VectorBlur::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    if (myFilterType < IM_Filter::BOX || myFilterType > IM_Filter::LANCZOS3)
    {
        error(ERR_INVALID, "Filter type");
        return false;
    }
    return IM_VectorOp::execute(result, inputs);
}

IM_VectorOpLine *
IM_VectorBlur::createLine(int resultDepth, const IM_Img *input, int vectorDepth)
{
    const int area = getAreaSample() ? 1 : 0;
    if (resultDepth < 0 || resultDepth > 2 || vectorDepth < 0 || vectorDepth > 2)
    {
        if (area)
            unknownDepth(__FILE__, __LINE__, "IM_VectorBlur", resultDepth, vectorDepth);
        unknownDepth(__FILE__, __LINE__, "IM_VectorBlur", resultDepth, vectorDepth);
    }
    const BlurSettings settings = {myDensity,   myExtentLow,   myExtentHigh, myFilterType,
                                   myWindowType, myMitchellB, myMitchellC,  myKaiserAlpha,
                                   getScaleX(),  getScaleY()};
    return theBlurLines[area][resultDepth][vectorDepth](input, settings);
}
