#include "IM_Screen.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results: top - (top - a)(top - b) / top rounded, both samples at
// the result's depth. Float results: 1 - (1 - a)(1 - b), unclamped. An
// integer result with a float input: that value quantised in double
// precision.
struct ScreenSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            const uint32_t top = IMtopLevel<R>();
            uint32_t x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            uint32_t p = (top - x) * (top - y);
            return R(top - (std::is_same<R, uint8_t>::value ? IMdiv255(p) : IMdiv65535(p)));
        }
        else if constexpr (std::is_same<R, float>::value)
            return 1.0f - (1.0f - IMtoFloat(a)) * (1.0f - IMtoFloat(b));
        else
            return IMfromWide<R>(1.0 - (1.0 - double(IMtoFloat(a))) * (1.0 - double(IMtoFloat(b))));
    }
};

} // namespace

IM_Screen::~IM_Screen() = default;

bool
IM_Screen::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return IMbinaryResultDesc(*this, ScreenSample(), inputDescs, result);
}

int
IM_Screen::refineMode(int mode, const std::vector<float> &, const std::vector<float> &backingB)
{
    // A screened with 0 is A; 0 screened with B is computed all the same.
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING) &&
        IMisAllZero(backingB))
        return MODE_COPY_A;
    return mode;
}

IM_BinaryOpLine *
IM_Screen::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<ScreenSample>(this, __FILE__, __LINE__, resultDepth, depthA, depthB);
}
