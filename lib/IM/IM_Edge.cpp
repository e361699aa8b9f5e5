/*
 * Gives the convolution base the window size and line worker for an edge filter. The kind is
 * tested first, then the pixel type selects the clamp and, for Sobel, the type of the running sum.
 * The size used in a run comes from the two run-size functions, not directly from the stored
 * fields.
 */
#include "IM_Edge.h"

#include "IMUEC_Roberts.h"
#include "IMUEC_Sobel.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <cstdint>

namespace {

// The sum and the clamp of the kernels of a pixel type.
template <typename T>
struct EdgeKinds;
template <>
struct EdgeKinds<uint8_t>
{
    using Sum = int64_t;
    using Trunc = truncUint8;
};
template <>
struct EdgeKinds<uint16_t>
{
    using Sum = int64_t;
    using Trunc = truncUint16;
};
template <>
struct EdgeKinds<float>
{
    using Sum = float;
    using Trunc = truncFloat32;
};

} // namespace

IM_Edge::~IM_Edge() = default;

bool
IM_Edge::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // The size check sees the stored size, whatever window the kind reads.
    return IM_ConvolveBase::execute(result, inputs);
}

int
IM_Edge::runKernelWidth() const
{
    // With a stored width of 7, Roberts runs at 3 and Sobel at 7.
    return myKind == ROBERTS ? 3 : myKernelWidth;
}

int
IM_Edge::runKernelHeight() const
{
    return myKind == ROBERTS ? 3 : myKernelHeight;
}

IM_ConvolveBlastLine *
IM_Edge::createBlastLine(int bitDepth)
{
    if (myKind != ROBERTS && myKind != SOBEL)
        return nullptr;
    const bool roberts = myKind == ROBERTS;
    // Only the Sobel worker takes this count; with no input set it is 0.
    const int channels = myInput ? myInput->getChannels() : 0;
    const int width = myKernelWidth;
    return IMwithPixelType(
        bitDepth,
        [roberts, width, channels](auto pixel) -> IM_ConvolveBlastLine * {
            using T = decltype(pixel);
            using Kinds = EdgeKinds<T>;
            if (roberts)
                return new IMUEC_Roberts<T, typename Kinds::Trunc>;
            return new IMUEC_Sobel<T, typename Kinds::Sum, typename Kinds::Trunc>(width, channels);
        },
        []() -> IM_ConvolveBlastLine * { return nullptr; });
}
