#include "IM_Diff.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"
#include "IM_DepthTable.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

// Integer results: the magnitude of the difference of both samples at the
// result's depth. Float results: the magnitude of the difference rounded
// once to single precision. An integer result with a float input: the
// magnitude quantised in double precision.
struct DiffSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            int32_t d = int32_t(IMtoLevel<R>(a)) - int32_t(IMtoLevel<R>(b));
            return R(d < 0 ? -d : d);
        }
        else if constexpr (std::is_same<R, float>::value)
            return std::fabs(IMtoFloat(a) - IMtoFloat(b));
        else
            return IMfromWide<R>(std::fabs(double(IMtoFloat(a)) - double(IMtoFloat(b))));
    }
};

// True when samples of that depth can be negative (the float type); false
// for an absent input.
bool
holdsNegatives(int depth)
{
    return IMwithPixelType(
        depth, [](auto sample) { return std::is_signed<decltype(sample)>::value; },
        [] { return false; });
}

} // namespace

IM_Diff::~IM_Diff() = default;

bool
IM_Diff::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, DiffSample(), inputDescs, result);
}

int
IM_Diff::refineMode(int mode, const std::vector<float> &backingA,
                    const std::vector<float> &backingB)
{
    // |X - 0| is X only where X has no negative values: a float input is
    // computed, its negative samples becoming their magnitude.
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING))
        return IMisAllZero(backingB) && !holdsNegatives(getRunDepthA()) ? int(MODE_COPY_A)
                                                                        : mode;
    if ((mode & (MODE_A_BACKING | MODE_B_PART)) == (MODE_A_BACKING | MODE_B_PART))
        return IMisAllZero(backingA) && !holdsNegatives(getRunDepthB()) ? int(MODE_COPY_B)
                                                                        : mode;
    return mode;
}

IM_BinaryOpLine *
IM_Diff::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<DiffSample>(this, __FILE__, __LINE__, resultDepth, depthA, depthB);
}
