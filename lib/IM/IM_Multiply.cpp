#include "IM_Multiply.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"

#include <cstdint>
#include <type_traits>

namespace {

// Integer results: the rounded product of both samples at the result's
// depth (mul8, mul16). Float results: the product rounded once to single
// precision, unclamped. An integer result with a float input: the product
// quantised in double precision.
struct MultiplySample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        if constexpr (IMallInteger<R, A, B>())
            return IMmultiply(IMtoLevel<R>(a), IMtoLevel<R>(b));
        else if constexpr (std::is_same<R, float>::value)
            return IMtoFloat(a) * IMtoFloat(b);
        else
            return IMfromWide<R>(double(IMtoFloat(a)) * double(IMtoFloat(b)));
    }
};

} // namespace

IM_Multiply::~IM_Multiply() = default;

bool
IM_Multiply::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IMbinaryResultDesc(*this, MultiplySample(), inputDescs, desc))
        return false;
    // Outside an input with a black backing every product is 0, which the
    // backing colour already says.
    IM_Region window = desc.getWindow();
    if (inputDescs[0].isBackingBlack())
        window.intersect(inputDescs[0].getWindow());
    if (inputDescs[1].isBackingBlack())
        window.intersect(inputDescs[1].getWindow());
    desc.setWindow(window);
    result = desc;
    return true;
}

int
IM_Multiply::refineMode(int mode, const std::vector<float> &backingA,
                        const std::vector<float> &backingB)
{
    const std::vector<float> *other = nullptr;
    int copy = 0;
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING))
    {
        other = &backingB;
        copy = MODE_COPY_A;
    }
    else if ((mode & (MODE_A_BACKING | MODE_B_PART)) == (MODE_A_BACKING | MODE_B_PART))
    {
        other = &backingA;
        copy = MODE_COPY_B;
    }
    else
        return mode;
    if (IMisAllZero(*other))
        return MODE_FILL;
    return IMisAllOne(*other) ? copy : mode;
}

IM_BinaryOpLine *
IM_Multiply::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<MultiplySample>(this, __FILE__, __LINE__, resultDepth, depthA,
                                              depthB);
}
