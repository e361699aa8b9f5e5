#include "IM_Edge.h"

#include "IMUEC_Roberts.h"
#include "IMUEC_Sobel.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <cstdint>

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
    const int channels = myInput ? myInput->getChannels() : 0;
    switch (bitDepth)
    {
    case IM_BitDepth::UINT8:
        if (roberts)
            return new IMUEC_Roberts<uint8_t, truncUint8>;
        return new IMUEC_Sobel<uint8_t, int64_t, truncUint8>(myKernelWidth, channels);
    case IM_BitDepth::UINT16:
        if (roberts)
            return new IMUEC_Roberts<uint16_t, truncUint16>;
        return new IMUEC_Sobel<uint16_t, int64_t, truncUint16>(myKernelWidth, channels);
    case IM_BitDepth::FLOAT32:
        if (roberts)
            return new IMUEC_Roberts<float, truncFloat32>;
        return new IMUEC_Sobel<float, float, truncFloat32>(myKernelWidth, channels);
    default:
        return nullptr;
    }
}
