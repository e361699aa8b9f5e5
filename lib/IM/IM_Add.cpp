#include "IM_Add.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results: both samples at the result's depth, the sum clamped at
// the top level. Float results: the sum rounded once to single precision.
// An integer result with a float input: the sum quantised in double
// precision.
struct AddSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            uint32_t s = uint32_t(IMtoLevel<R>(a)) + uint32_t(IMtoLevel<R>(b));
            return R(s < IMtopLevel<R>() ? s : IMtopLevel<R>());
        }
        else if constexpr (std::is_same<R, float>::value)
            return IMtoFloat(a) + IMtoFloat(b);
        else
            return IMfromWide<R>(double(IMtoFloat(a)) + double(IMtoFloat(b)));
    }
};

} // namespace

IM_Add::~IM_Add() = default;

bool
IM_Add::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, AddSample(), inputDescs, result);
}

int
IM_Add::refineMode(int mode, const std::vector<float> &backingA, const std::vector<float> &backingB)
{
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING))
        return IMisAllZero(backingB) ? int(MODE_COPY_A) : mode;
    if ((mode & (MODE_A_BACKING | MODE_B_PART)) == (MODE_A_BACKING | MODE_B_PART))
        return IMisAllZero(backingA) ? int(MODE_COPY_B) : mode;
    return mode;
}

IM_BinaryOpLine *
IM_Add::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<AddSample>(this, __FILE__, __LINE__, resultDepth, depthA, depthB);
}
