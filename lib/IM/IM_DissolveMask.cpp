#include "IM_DissolveMask.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_TrinaryOpLine.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace {

// The mix of one sample by one mask value, T the image's type, M the
// mask's. Integer masks mix integer levels with the rounded divisions of
// IMmaskMix; float masks and float images mix in extended precision.
inline uint8_t mixSample(uint8_t a, uint8_t b, uint8_t m) { return IMmaskMix(a, b, m); }
inline uint8_t mixSample(uint8_t a, uint8_t b, uint16_t m) { return IMmaskMix(a, b, m); }
inline uint8_t mixSample(uint8_t a, uint8_t b, float m) { return IMmaskMix(a, b, m); }
inline uint16_t mixSample(uint16_t a, uint16_t b, uint8_t m) { return IMmaskMix(a, b, m); }
inline uint16_t mixSample(uint16_t a, uint16_t b, uint16_t m) { return IMmaskMix(a, b, m); }
inline uint16_t mixSample(uint16_t a, uint16_t b, float m) { return IMmaskMix(a, b, m); }
inline float mixSample(float a, float b, uint8_t m) { return IMmaskMix(a, b, m); }
inline float mixSample(float a, float b, uint16_t m) { return IMmaskMix(a, b, m); }
inline float mixSample(float a, float b, float m) { return IMmaskMix(a, b, m); }

// One line: every channel of pixel i mixed by mask value i, for C
// channels. A pixel's samples are first read into locals, so that the
// compiler may vectorize the pixel although the result may be an input.
template <int C, typename T, typename M>
void
dissolveLine(T *dst, const T *a, const T *b, const M *m, int width, int strideA, int strideB,
             int strideM)
{
    for (int x = 0; x < width; ++x, dst += C, a += strideA, b += strideB, m += strideM)
    {
        const M mv = *m;
        T va[C], vb[C];
        for (int c = 0; c < C; ++c)
        {
            va[c] = a[c];
            vb[c] = b[c];
        }
        for (int c = 0; c < C; ++c)
            dst[c] = mixSample(va[c], vb[c], mv);
    }
}

// The same for any channel count.
template <typename T, typename M>
void
dissolveLineAny(T *dst, const T *a, const T *b, const M *m, int width, int channels, int strideA,
                int strideB, int strideM)
{
    for (int x = 0; x < width; ++x, dst += channels, a += strideA, b += strideB, m += strideM)
    {
        const M mv = *m;
        for (int c = 0; c < channels; ++c)
            dst[c] = mixSample(a[c], b[c], mv);
    }
}

// The masked dissolve's line worker: A, B and the result of type T, the
// mask of type M.
template <typename R, typename A, typename B, typename M>
class IM_TrinaryOpLineDissolve : public IM_TrinaryOpLine
{
    static_assert(std::is_same<R, A>::value && std::is_same<R, B>::value,
                  "A, B and the result share one type");

public:
    void process(void *result, const void *a, const void *b, const void *c, int width,
                 int channels, int strideA, int strideB, int strideC) const override
    {
        R *dst = static_cast<R *>(result);
        const R *pa = static_cast<const R *>(a);
        const R *pb = static_cast<const R *>(b);
        const M *pm = static_cast<const M *>(c);
        switch (channels)
        {
        case 1:
            dissolveLine<1>(dst, pa, pb, pm, width, strideA, strideB, strideC);
            break;
        case 2:
            dissolveLine<2>(dst, pa, pb, pm, width, strideA, strideB, strideC);
            break;
        case 3:
            dissolveLine<3>(dst, pa, pb, pm, width, strideA, strideB, strideC);
            break;
        case 4:
            dissolveLine<4>(dst, pa, pb, pm, width, strideA, strideB, strideC);
            break;
        default:
            dissolveLineAny(dst, pa, pb, pm, width, channels, strideA, strideB, strideC);
            break;
        }
    }
};

} // namespace

IM_DissolveMask::~IM_DissolveMask() = default;

bool
IM_DissolveMask::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *a = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *b = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *mask = inputs.size() > 2 ? inputs[2] : nullptr;
    // A missing result, A or B fails without an error.
    if (!result || !a || !b)
        return false;
    // A and B of the result's depth and channels, the mask of one channel.
    Rules rules;
    rules.sourceCoversResult = false;
    rules.sourceName = "sourceA";
    if (!checkInput(result, a, rules))
        return false;
    rules.sourceName = "sourceB";
    if (!checkInput(result, b, rules))
        return false;
    Rules maskRules = inputRules("sourceC");
    maskRules.sourceChannels = 1;
    if (!checkInput(result, mask, maskRules))
        return false;
    return run(result, a, b, mask);
}

bool
IM_DissolveMask::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 3)
        return false;
    IM_ImgDesc desc = inputDescs[0];
    IM_Region window = desc.getWindow();
    window.unionWith(inputDescs[1].getWindow());
    window.unionWith(inputDescs[2].getWindow());
    desc.setWindow(window);
    const int depthA = inputDescs[0].getBitDepth();
    const int depthB = inputDescs[1].getBitDepth();
    if (depthA == IM_BitDepth::UNKNOWN || (depthB != IM_BitDepth::UNKNOWN && depthB > depthA))
        desc.setBitDepth(depthB);
    result = desc;
    return true;
}

IM_TrinaryOpLine *
IM_DissolveMask::createLine(int resultDepth, int, int, int depthC)
{
    // A and B of the result's pixel type, the mask of its own.
    return IMwithPixelType(
        resultDepth,
        [&](auto sample) -> IM_TrinaryOpLine * {
            using T = decltype(sample);
            return IMwithPixelType(
                depthC,
                [](auto maskSample) -> IM_TrinaryOpLine * {
                    return new (std::nothrow)
                        IM_TrinaryOpLineDissolve<T, T, T, decltype(maskSample)>;
                },
                []() -> IM_TrinaryOpLine * { return nullptr; });
        },
        []() -> IM_TrinaryOpLine * { return nullptr; });
}
