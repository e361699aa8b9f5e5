#include "IM_UnPremultiply.h"

#include "IM_AlphaRule.h"
#include "IM_DepthTable.h"

#include <algorithm>
#include <cstdint>

namespace {

// The rounding term is half the divisor, so the quotient is the nearest
// level and a colour of 0 stays 0 whatever the alpha. Callers pass a > 0.
inline uint8_t
unpremultiplied(uint8_t c, uint8_t a)
{
    const uint32_t q = (255u * c + (uint32_t(a) >> 1)) / a;
    return uint8_t(std::min<uint32_t>(q, 255u));
}

inline uint16_t
unpremultiplied(uint16_t c, uint16_t a)
{
    // At most 65535 * 65535 + 32767: fits in 32 bits.
    const uint32_t q = (65535u * c + (uint32_t(a) >> 1)) / a;
    return uint16_t(std::min<uint32_t>(q, 65535u));
}

inline float
unpremultiplied(float c, float a)
{
    return c / a;
}

// A colour under an alpha of 0 stays as it is.
struct UnPremultiplyRule
{
    template <typename T>
    static T value(T c, T a)
    {
        return a == T(0) ? c : unpremultiplied(c, a);
    }
    template <typename T>
    static void pixel(T *dst, T c0, T c1, T c2, T a)
    {
        if (a == T(0))
        {
            dst[0] = c0;
            dst[1] = c1;
            dst[2] = c2;
        }
        else
        {
            dst[0] = unpremultiplied(c0, a);
            dst[1] = unpremultiplied(c1, a);
            dst[2] = unpremultiplied(c2, a);
        }
    }
};

using UnPremultiplied = IM_AlphaLines<UnPremultiplyRule>;

} // namespace

IM_UnPremultiply::~IM_UnPremultiply() = default;

bool
IM_UnPremultiply::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return unpremultiply(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_UnPremultiply::unpremultiply(IM_Img *result, IM_Img *source)
{
    return runLines(result, source, 4, IM_DepthTable<UnPremultiplied>::theLines);
}

bool
IM_UnPremultiply::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return UnPremultiplied::resultDesc(*this, inputDescs, result, 4, 0);
}
