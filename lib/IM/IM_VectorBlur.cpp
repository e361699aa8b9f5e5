/*
 * Holds the blur's parameters and turns them into a line object compiled for the pixel types at
 * hand. The setters store values, execute checks the filter type before the base class runs, and
 * createLine bundles the values for BlurMaker, which picks the sampler and builds the line. The
 * streaks themselves are computed in that line object.
 */
#include "IM_VectorBlur.h"

#include "IM_AreaSample.h"
#include "IM_DepthTable.h"
#include "IM_Filter.h"
#include "IM_PointSample.h"
#include "IM_VectorBlurLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Filled by position in createLine, so the order of the fields must match the list there.
struct BlurSettings
{
    float density, low, high;
    int filterType, windowType;
    float mitchellB, mitchellC, kaiserAlpha, scaleX, scaleY;
};

// The blur line of the result's pixel type T and the vectors' component
// type V; a named functor rather than a generic lambda, whose line
// classes' virtual members some compilers leave undefined.
struct BlurMaker
{
    // settings refers to a local of createLine, so a BlurMaker must not outlive that call; the
    // line it makes copies the values but keeps the input pointer.
    const IM_Img *input;
    const BlurSettings &settings;
    bool area;

    // The arguments serve only to deduce T and V; their values are ignored.
    template <typename T, typename V>
    IM_VectorOpLine *operator()(T, V) const
    {
        return area ? make<T, V, IM_AreaSample>() : make<T, V, IM_PointSample>();
    }

    template <typename T, typename V, template <typename> class S>
    IM_VectorOpLine *make() const
    {
        const BlurSettings &s = settings;
        return new IM_VectorBlurLine<T, V, S<T>>(input, s.density, s.low, s.high, s.filterType,
                                                 s.windowType, s.mitchellB, s.mitchellC,
                                                 s.kaiserAlpha, s.scaleX, s.scaleY);
    }
};

} // namespace


IM_VectorBlur::~IM_VectorBlur() = default;

void
IM_VectorBlur::setExtents(float low, float high)
{
    // NaN is tested first because the clamp alone would turn a NaN high into -1. For (2, -0.5) the
    // clamp gives 1 and -0.5, stored as -0.5 to 1.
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
    // setFilter accepts any type, so an invalid one is stopped here, before lines are made.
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
    const BlurSettings settings = {myDensity,   myExtentLow,   myExtentHigh, myFilterType,
                                   myWindowType, myMitchellB, myMitchellC,  myKaiserAlpha,
                                   getScaleX(),  getScaleY()};
    return IMwithPixelTypes(resultDepth, vectorDepth, BlurMaker{input, settings, getAreaSample()},
                            [&]() -> IM_VectorOpLine * {
                                unknownDepth(__FILE__, __LINE__, "IM_VectorBlur", resultDepth,
                                             vectorDepth);
                            });
}
