// Per-pixel expressions as machine code against the interpreter: any text
// that compiles runs both ways on a 7x5 image of every depth, with one
// input connected and one not, and the two results must be the same bytes.
// The selector's low bit binds a variable.

#include "FuzzSupport.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Pixmath.h"
#include "IM_PixmathEmitter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The result of the text over the source, empty when it does not compile.
std::vector<unsigned char>
render(const fuzz::Input &input, int depth, IM_Img &source, bool emitted)
{
    IM_PixmathEmitter::setEnabled(emitted);
    IM_Pixmath *op = new IM_Pixmath;
    op->setBitDepth(depth);
    op->setResolution(7, 5);
    op->setScale(0.5f, 2.0f);
    op->setInputRegions({IM_Region(7, 5), IM_Region()});
    if (input.selector & 1)
        op->setVariable("gain", 0.75f);
    std::vector<unsigned char> bytes;
    if (op->compile(input.text.c_str()))
    {
        if (emitted != op->isEmitted())
            __builtin_trap();
        IM_Region window(7, 5);
        window.setX(-2);
        window.setY(3);
        IM_Img result(IM_ImgDesc(window, depth, 3), "result");
        op->execute(&result, {&source, nullptr});
        const unsigned char *p = static_cast<const unsigned char *>(result.getData());
        bytes.assign(p, p + result.getDataSize());
        bytes.push_back(1); // compiled
    }
    IM_Op::decRef(op);
    IM_PixmathEmitter::setEnabled(true);
    return bytes;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    fuzz::ErrorScope errors;
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        IM_Region window(7, 5);
        window.setX(-2);
        window.setY(3);
        IM_Img source(IM_ImgDesc(window, depth, 3), "source");
        source.setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f});
        unsigned char *bytes = static_cast<unsigned char *>(source.getData());
        for (size_t i = 0, n = size_t(source.getDataSize()); i < n; ++i)
            bytes[i] = depth == IM_BitDepth::FLOAT32 ? (i % 4 == 3 ? 0x3E : uint8_t(i * 53)) : uint8_t(i * 37);
        if (render(input, depth, source, true) != render(input, depth, source, false))
            __builtin_trap();
    }
    return 0;
}
