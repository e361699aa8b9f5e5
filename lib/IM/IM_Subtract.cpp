#include "IM_Subtract.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results: both samples as levels of the result's depth (a float
// input quantised on its own), A - B or 0 when B is larger. Float results:
// the difference rounded once to single precision, unclamped.
struct SubtractSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (std::is_same<R, float>::value)
            return IMtoFloat(a) - IMtoFloat(b);
        else
        {
            uint32_t x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            return R(y > x ? 0u : x - y);
        }
    }
};

} // namespace

IM_Subtract::~IM_Subtract() = default;

bool
IM_Subtract::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, SubtractSample(), inputDescs, result);
}

int
IM_Subtract::refineMode(int mode, const std::vector<float> &, const std::vector<float> &backingB)
{
    // 0 - B is not B: only A over B's black backing is a copy.
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING) &&
        IMisAllZero(backingB))
        return MODE_COPY_A;
    return mode;
}

IM_BinaryOpLine *
IM_Subtract::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<SubtractSample>(this, __FILE__, __LINE__, resultDepth, depthA,
                                              depthB);
}
