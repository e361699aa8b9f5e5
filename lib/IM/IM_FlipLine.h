#ifndef IM_FlipLine_h
#define IM_FlipLine_h

#include <cstdint>
#include <cstring>

// The line kernels of the horizontal flip: a line's pixels in reverse
// order, the channels of each pixel keeping their order. A pixel of N units
// of type U moves unit by unit; units move as raw bits through memcpy (a
// sub-image's line is aligned only to its sample size), so NaNs and
// negative zeros come back unchanged. Counts are in the kernel's own units
// (line bytes / sizeof(U), or bytes for the byte-wise forms); a count of 0
// or less writes nothing.

// Reverses the pixels of a line of count units in place.
template <typename U, int N>
inline void
flipLineInPlace(void *line, int count)
{
    const int width = count / N;
    unsigned char *low = static_cast<unsigned char *>(line);
    unsigned char *high = low + size_t(width > 0 ? width - 1 : 0) * N * sizeof(U);
    for (int p = 0; p < width / 2; ++p, low += N * sizeof(U), high -= N * sizeof(U))
    {
        for (int k = 0; k < N; ++k)
        {
            U a, b;
            memcpy(&a, low + k * sizeof(U), sizeof(U));
            memcpy(&b, high + k * sizeof(U), sizeof(U));
            memcpy(low + k * sizeof(U), &b, sizeof(U));
            memcpy(high + k * sizeof(U), &a, sizeof(U));
        }
    }
}

// Writes the pixel-reversed source line of count units into the result
// line; the two do not overlap.
template <typename U, int N>
inline void
flipLineCopy(void *result, const void *source, int count)
{
    const int width = count / N;
    unsigned char *dst = static_cast<unsigned char *>(result);
    const unsigned char *src =
        static_cast<const unsigned char *>(source) + size_t(width > 0 ? width - 1 : 0) * N * sizeof(U);
    for (int p = 0; p < width; ++p, dst += N * sizeof(U), src -= N * sizeof(U))
    {
        U units[N];
        memcpy(units, src, sizeof(units));
        memcpy(dst, units, sizeof(units));
    }
}

// The byte-wise forms for any pixel size: length bytes, pixelSize bytes to
// a pixel.
inline void
flipLineInPlaceBytes(void *line, int length, int pixelSize)
{
    if (length <= 0 || pixelSize <= 0)
        return;
    const int width = length / pixelSize;
    unsigned char *low = static_cast<unsigned char *>(line);
    unsigned char *high = low + size_t(width - 1) * size_t(pixelSize);
    for (int p = 0; p < width / 2; ++p, low += pixelSize, high -= pixelSize)
    {
        for (int k = 0; k < pixelSize; ++k)
        {
            const unsigned char a = low[k];
            low[k] = high[k];
            high[k] = a;
        }
    }
}

inline void
flipLineCopyBytes(void *result, const void *source, int length, int pixelSize)
{
    if (length <= 0 || pixelSize <= 0)
        return;
    const int width = length / pixelSize;
    unsigned char *dst = static_cast<unsigned char *>(result);
    const unsigned char *src =
        static_cast<const unsigned char *>(source) + size_t(width - 1) * size_t(pixelSize);
    for (int p = 0; p < width; ++p, dst += pixelSize, src -= pixelSize)
        memcpy(dst, src, size_t(pixelSize));
}

#endif
