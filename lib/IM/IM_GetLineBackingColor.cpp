/*
 * Builds one line of backing colour at construction and frees it at destruction. The constructor
 * sizes the buffer from the image's depth, channels and the width, then picks the pixel type at
 * run time and has the line filled.
 */
#include "IM_GetLineBackingColor.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <new>

namespace {

// Writes width pixels of the converted colour; channels without a backing
// value get 0.
template <typename T>
void
fillBacking(void *line, const std::vector<float> &color, int channels, int width)
{
    T *dst = static_cast<T *>(line);
    T *pixel = dst;
    // Each channel is converted only once; the loop over x copies the finished pixel, starting at
    // 1 so that pixel 0 stays intact.
    for (int c = 0; c < channels; ++c)
        pixel[c] = IMfromFloat<T>(size_t(c) < color.size() ? color[size_t(c)] : 0.0f);
    for (int x = 1; x < width; ++x)
        for (int c = 0; c < channels; ++c)
            dst[size_t(x) * size_t(channels) + size_t(c)] = pixel[c];
}

} // namespace

IM_GetLineBackingColor::IM_GetLineBackingColor(const IM_Img *image, int width)
    : myChannels(image->getChannels())
{
    const int depth = image->getBitDepth();
    const size_t bytesPerChannel = size_t(IM_BitDepth::getBytesPerChannel(depth));
    // Returning early leaves the line null, which the destructor's delete[] accepts.
    if (width <= 0 || myChannels <= 0 || bytesPerChannel == 0)
        return;
    myLine = new (std::nothrow) unsigned char[bytesPerChannel * size_t(myChannels) * size_t(width)];
    if (!myLine)
        return;
    const std::vector<float> &color = image->getBackingColor();
    IMwithPixelType(
        depth,
        [&](auto pixel) { fillBacking<decltype(pixel)>(myLine, color, myChannels, width); },
        [] {});
}

IM_GetLineBackingColor::~IM_GetLineBackingColor()
{
    delete[] myLine;
}
