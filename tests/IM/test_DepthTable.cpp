#include "IM_BitDepth.h"
#include "IM_DepthTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace {

// The depth code of a pixel type, as the kernel sees it.
template <typename T>
int
codeOf()
{
    return std::is_same<T, uint8_t>::value    ? int(IM_BitDepth::UINT8)
           : std::is_same<T, uint16_t>::value ? int(IM_BitDepth::UINT16)
           : std::is_same<T, float>::value    ? int(IM_BitDepth::FLOAT32)
                                              : -1;
}

} // namespace

// A pair of depth codes reaches the kernel with both pixel types in their
// order; an undetermined or foreign code on either side reaches only the
// fallback.
TEST(IMDepthTable, TwoDepthsPickBothPixelTypes)
{
    const int codes[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32,
                         IM_BitDepth::UNKNOWN, -1, 7};
    for (int a : codes)
        for (int b : codes)
        {
            int unknown = 0;
            const int got = IMwithPixelTypes(
                a, b,
                [](auto pixel, auto mask) {
                    return codeOf<decltype(pixel)>() * 10 + codeOf<decltype(mask)>();
                },
                [&unknown] {
                    ++unknown;
                    return -100;
                });
            const bool known = a >= 0 && a <= 2 && b >= 0 && b <= 2;
            EXPECT_EQ(got, known ? a * 10 + b : -100) << a << " " << b;
            EXPECT_EQ(unknown, known ? 0 : 1) << a << " " << b;
        }
}
