#ifndef IM_AlphaRule_h
#define IM_AlphaRule_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IM_UtilPixel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The shared part of the operations whose colour follows the alpha of a
// four-channel pixel (premultiply, unpremultiply). A rule is a struct with
//
//     template <typename T> static T value(T c, T a);               // one colour value
//     template <typename T> static void pixel(T *dst, T c0, T c1, T c2, T a);
//
// for 8-bit, 16-bit and float values; pixel writes the three colour
// channels of one result pixel (and may test the alpha once for all
// three), value gives one of them and serves the backing colour.
template <typename Rule>
struct IM_AlphaLines
{
    // One line of four-channel pixels. Reads each source pixel whole before
    // writing the result pixel, so the result may be the source itself.
    template <typename T>
    static void line(void *result, const void *source, int width)
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        for (int x = 0; x < width; ++x, dst += 4, src += 4)
        {
            const T a = src[3];
            const T c0 = src[0], c1 = src[1], c2 = src[2];
            Rule::pixel(dst, c0, c1, c2, a);
            dst[3] = a;
        }
    }

    // The result's descriptor: the input's (false without exactly one,
    // only the flag set), marked premultiplied or not, with the three
    // colour values of its backing colour through the rule at the levels
    // of its depth, as a pixel of that colour comes out. A colour of fewer
    // than minValues values stays; one without alpha counts as opaque.
    static bool resultDesc(IM_Op &op, const std::vector<IM_ImgDesc> &inputDescs,
                           IM_ImgDesc &result, size_t minValues, int premultiplied)
    {
        IM_ImgDesc desc;
        if (!op.IM_Op::computeResultDesc(inputDescs, desc))
        {
            result.setPremultiplied(premultiplied);
            return false;
        }
        std::vector<float> color = desc.getBackingColor();
        if (color.size() >= minValues && color.size() >= 3)
        {
            const float a = color.size() >= 4 ? color[3] : 1.0f;
            // Integer depths quantise both values to their levels first;
            // an undetermined depth leaves the colour.
            IMwithPixelType(
                desc.getBitDepth(),
                [&](auto pixel) {
                    using T = decltype(pixel);
                    for (size_t c = 0; c < 3; ++c)
                        color[c] =
                            IMtoFloat(Rule::value(IMfromFloat<T>(color[c]), IMfromFloat<T>(a)));
                },
                [] {});
            desc.setBackingColor(color);
        }
        desc.setPremultiplied(premultiplied);
        result = desc;
        return true;
    }
};

#endif
