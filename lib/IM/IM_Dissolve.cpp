#include "IM_Dissolve.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results (both inputs integer): both samples at the result's
// depth, A x 65535 + w x (B - A) with the 16-bit weight w of B, divided by
// 65535 with the add-and-shift rounding; an 8-bit result keeps the high
// byte of that 16-bit rounding of 256 times the value. Float results:
// a + (b - a) x mix in double precision, unclamped. An integer result with
// a float input: both as levels of the result (the float quantised),
// mix x (b - a) + a + 0.5 in extended precision, truncated and clamped to
// the levels (NaN giving 0).
struct DissolveSample
{
    explicit DissolveSample(float mix) : myMix(mix), myWeight(IMquantizeWide16(double(mix))) {}

    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
        {
            const int64_t x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            uint64_t mixed = uint64_t(x * 65535 + int64_t(myWeight) * (y - x));
            if constexpr (std::is_same<R, uint16_t>::value)
            {
                uint64_t c = mixed + 32768u;
                return R((c + (c >> 16)) >> 16);
            }
            else
            {
                uint64_t c = (mixed << 8) + 32768u;
                return R((c + (c >> 16)) >> 24);
            }
        }
        else if constexpr (std::is_same<R, float>::value)
        {
            double x = IMtoFloat(a);
            return float(x + (double(IMtoFloat(b)) - x) * double(myMix));
        }
        else
        {
            const long double x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
            const long double v = (long double)myMix * (y - x) + (x + 0.5L);
            const long double top = IMtopLevel<R>();
            if (!(v > 0.0L))
                return R(0);
            return R(v >= top ? top : v);
        }
    }

    float myMix;
    uint16_t myWeight;
};

bool
isNear(float v, float target)
{
    float d = v - target;
    return -0.00001f < d && d < 0.00001f;
}

} // namespace

IM_Dissolve::~IM_Dissolve() = default;

bool
IM_Dissolve::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_BinaryOp::computeResultDesc(inputDescs, desc))
        return false;
    // A value missing from B's colour counts as 0.
    std::vector<float> color = desc.getBackingColor();
    const std::vector<float> &b = inputDescs[1].getBackingColor();
    for (size_t i = 0; i < color.size(); ++i)
    {
        double va = color[i], vb = i < b.size() ? b[i] : 0.0f;
        color[i] = float(va + (vb - va) * double(myMix));
    }
    IM_BitDepth::quantizeValues(desc.getBitDepth(), color);
    desc.setBackingColor(color);
    result = desc;
    return true;
}

int
IM_Dissolve::refineMode(int mode, const std::vector<float> &, const std::vector<float> &)
{
    const bool zero = isNear(myMix, 0.0f);
    const bool one = !zero && isNear(myMix, 1.0f);
    if (!zero && !one)
        return mode;
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING))
        return zero ? MODE_COPY_A : MODE_FILL;
    if ((mode & (MODE_A_BACKING | MODE_B_PART)) == (MODE_A_BACKING | MODE_B_PART))
        return zero ? MODE_FILL : MODE_COPY_B;
    if ((mode & (MODE_A_PART | MODE_B_PART)) == (MODE_A_PART | MODE_B_PART))
        return zero ? MODE_COPY_A : MODE_COPY_B;
    return mode;
}

IM_BinaryOpLine *
IM_Dissolve::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<DissolveSample>(this, __FILE__, __LINE__, resultDepth, depthA, depthB,
                                              DissolveSample(myMix));
}
