/*
 * Scales colour by alpha line by line, with one overload of the product per pixel type.
 * premultiply picks the multiplying kernels, the copying ones for an opaque source, or none when
 * an opaque source is its own result.
 */
#include "IM_Premultiply.h"

#include "IM_AlphaRule.h"
#include "IM_DepthTable.h"

#include <cstdint>
#include <cstring>

namespace {

inline uint8_t
premultiplied(uint8_t c, uint8_t a)
{
    return uint8_t(IMdiv255(uint32_t(c) * uint32_t(a)));
}

inline uint16_t
premultiplied(uint16_t c, uint16_t a)
{
    // The operands are widened first, since 65535 x 65535 would overflow the signed int they
    // promote to.
    return uint16_t(IMdiv65535(uint32_t(c) * uint32_t(a)));
}

inline float
premultiplied(float c, float a)
{
    return c * a;
}

struct PremultiplyRule
{
    template <typename T>
    static T value(T c, T a)
    {
        return premultiplied(c, a);
    }
    // Takes all values by copy, so writing dst cannot disturb the inputs even when source and
    // result share memory. The alpha slot is not written here.
    template <typename T>
    static void pixel(T *dst, T c0, T c1, T c2, T a)
    {
        dst[0] = premultiplied(c0, a);
        dst[1] = premultiplied(c1, a);
        dst[2] = premultiplied(c2, a);
    }
};

using Premultiplied = IM_AlphaLines<PremultiplyRule>;

// Full alpha: the pixels as they are, nothing written in place.
struct Copied
{
    template <typename T>
    static void line(void *result, const void *source, int width)
    {
        // memcpy must not be given overlapping ranges, so a line that is its own source is
        // skipped.
        if (result != source)
            memcpy(result, source, size_t(width) * 4 * sizeof(T));
    }
};

} // namespace

IM_Premultiply::~IM_Premultiply() = default;

bool
IM_Premultiply::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // An empty input list passes null, which premultiply takes as working on the result itself.
    return premultiply(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_Premultiply::premultiply(IM_Img *result, IM_Img *source)
{
    // Full alpha leaves every value as it is: in place there is nothing to
    // write, once the images pass the checks.
    if (myOpaqueSource && (!source || source == result))
        return runLines(result, source, 4, nullptr);
    return runLines(result, source, 4,
                    myOpaqueSource ? IM_DepthTable<Copied>::theLines
                                   : IM_DepthTable<Premultiplied>::theLines);
}

bool
IM_Premultiply::canRunInPlace(int) const
{
    return myOpaqueSource;
}

bool
IM_Premultiply::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    return Premultiplied::resultDesc(*this, inputDescs, result, 3, 1);
}
