#include "IM_UnPremultiply.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"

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

// Reads each source pixel whole before writing the result pixel, so the
// result may be the source itself.
struct UnPremultiplied
{
    template <typename T>
    static void line(void *result, const void *source, int width)
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        for (int x = 0; x < width; ++x, dst += 4, src += 4)
        {
            const T a = src[3];
            const T c0 = src[0], c1 = src[1], c2 = src[2];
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
            dst[3] = a;
        }
    }
};

template <typename T>
float
unpremultipliedLevel(float c, float a, T (*quantize)(float))
{
    const T qa = quantize(a);
    const T qc = quantize(c);
    return IMtoFloat(qa == 0 ? qc : unpremultiplied(qc, qa));
}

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
    IM_ImgDesc desc;
    if (!IM_Op::computeResultDesc(inputDescs, desc))
    {
        result.setPremultiplied(0);
        return false;
    }
    std::vector<float> color = desc.getBackingColor();
    if (color.size() >= 4)
    {
        const float a = color[3];
        for (size_t c = 0; c < 3; ++c)
        {
            switch (desc.getBitDepth())
            {
            case IM_BitDepth::UINT8:
                color[c] = unpremultipliedLevel<uint8_t>(color[c], a, IMquantize8);
                break;
            case IM_BitDepth::UINT16:
                color[c] = unpremultipliedLevel<uint16_t>(color[c], a, IMquantize16);
                break;
            case IM_BitDepth::FLOAT32:
                if (a != 0.0f)
                    color[c] = color[c] / a;
                break;
            default:
                break;
            }
        }
        desc.setBackingColor(color);
    }
    desc.setPremultiplied(0);
    result = desc;
    return true;
}
