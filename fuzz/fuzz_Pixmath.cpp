// Per-pixel expressions: any text compiles or fails, and one that compiles
// runs on a 7x5 image of every depth with one input connected, one
// unconnected and a backing colour, without reading or writing outside
// the images. The selector's low bit binds a variable.

#include "FuzzSupport.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Pixmath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    fuzz::ErrorScope errors;
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        IM_Pixmath *op = new IM_Pixmath;
        op->setBitDepth(depth);
        op->setResolution(7, 5);
        op->setScale(0.5f, 2.0f);
        op->setInputRegions({IM_Region(7, 5), IM_Region()});
        if (input.selector & 1)
            op->setVariable("gain", 0.75f);
        if (op->compile(input.text.c_str()))
        {
            IM_Region window(7, 5);
            window.setX(-2);
            window.setY(3);
            IM_ImgDesc desc(window, depth, 3);
            IM_Img source(desc, "source");
            IM_Img result(desc, "result");
            source.setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f});
            unsigned char *bytes = static_cast<unsigned char *>(source.getData());
            for (size_t i = 0, n = size_t(source.getDataSize()); i < n; ++i)
                bytes[i] = depth == IM_BitDepth::FLOAT32 ? (i % 4 == 3 ? 0x3E : 0) : uint8_t(i * 37);
            op->execute(&result, {&source, nullptr});
        }
        IM_Op::decRef(op);
    }
    return 0;
}
