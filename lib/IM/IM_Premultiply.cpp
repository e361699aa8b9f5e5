#include "IM_Premultiply.h"

#include <cstring>

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <cstdint>

namespace {

inline uint8_t
premultiplied(uint8_t c, uint8_t a)
{
    return uint8_t(IMdiv255(uint32_t(c) * uint32_t(a)));
}

inline uint16_t
premultiplied(uint16_t c, uint16_t a)
{
    return uint16_t(IMdiv65535(uint32_t(c) * uint32_t(a)));
}

inline float
premultiplied(float c, float a)
{
    return c * a;
}

// Reads each source pixel whole before writing the result pixel, so the
// result may be the source itself.
struct Premultiplied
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
            dst[0] = premultiplied(c0, a);
            dst[1] = premultiplied(c1, a);
            dst[2] = premultiplied(c2, a);
            dst[3] = a;
        }
    }
};

// Full alpha: the pixels as they are, nothing written in place.
struct Copied
{
    template <typename T>
    static void line(void *result, const void *source, int width)
    {
        if (result != source)
            memcpy(result, source, size_t(width) * 4 * sizeof(T));
    }
};

} // namespace

IM_Premultiply::~IM_Premultiply() = default;

bool
IM_Premultiply::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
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
    IM_ImgDesc desc;
    if (!IM_Op::computeResultDesc(inputDescs, desc))
    {
        result.setPremultiplied(1);
        return false;
    }
    std::vector<float> color = desc.getBackingColor();
    if (color.size() >= 3)
    {
        // A colour without alpha is opaque.
        const float a = color.size() >= 4 ? color[3] : 1.0f;
        for (size_t c = 0; c < 3; ++c)
        {
            switch (desc.getBitDepth())
            {
            case IM_BitDepth::UINT8:
                color[c] = IMtoFloat(premultiplied(IMquantize8(color[c]), IMquantize8(a)));
                break;
            case IM_BitDepth::UINT16:
                color[c] = IMtoFloat(premultiplied(IMquantize16(color[c]), IMquantize16(a)));
                break;
            case IM_BitDepth::FLOAT32:
                color[c] = color[c] * a;
                break;
            default:
                break;
            }
        }
        desc.setBackingColor(color);
    }
    desc.setPremultiplied(1);
    result = desc;
    return true;
}
