#ifndef IM_DeinterlaceLine_h
#define IM_DeinterlaceLine_h

#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// The line kernels of the deinterlace, one class template per way of
// filling the lines of the dropped field, over the sample type T (uint8_t,
// uint16_t, float). Lines are addressed by number in each image's own
// window and walked from a band's top line down to its bottom line, the
// order of rows in memory. Line y is kept when its parity (y & 1, so -1 is
// odd) is keepOdd; the other lines are fill lines. Result and source have
// the same sample type and channel count; the source's window holds the
// result's lines (for the throw-away, lines 2y + parity). When result and
// source show the same rows (in place), kept lines are already there and
// are not copied. Every kernel polls the abort flag once per line and
// fails when it is set.

namespace IMdeinterlace {

inline bool
isKept(int y, bool keepOdd)
{
    return ((y & 1) != 0) == keepOdd;
}

// One line of width pixels of the source's backing colour in T (channels
// the colour lacks take 0); null when it cannot be allocated.
template <typename T>
std::unique_ptr<T[]>
backingLine(const IM_Img *source, int width, int channels)
{
    const size_t samples = size_t(width) * size_t(channels);
    std::unique_ptr<T[]> line(new (std::nothrow) T[samples > 0 ? samples : 1]);
    if (!line)
        return line;
    const std::vector<float> &color = source->getBackingColor();
    for (int c = 0; c < channels; ++c)
        line[size_t(c)] = IMfromFloat<T>(size_t(c) < color.size() ? color[size_t(c)] : 0.0f);
    for (size_t i = size_t(channels); i < samples; ++i)
        line[i] = line[i - size_t(channels)];
    return line;
}

// The rows of the result are the source's own rows.
inline bool
inPlace(const IM_Img *result, const IM_Img *source)
{
    return IM_Op::sameData(result, source);
}

} // namespace IMdeinterlace

// Kept lines copied, fill lines set to the source's backing colour.
template <typename T>
class IM_DeinterlaceBlack
{
public:
    bool processLines(IM_UnaryLines::Band &band, bool keepOdd) const
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const size_t bytes = size_t(result->getBytesPerRow());
        std::unique_ptr<T[]> back = IMdeinterlace::backingLine<T>(source, result->getWidth(),
                                                                   result->getChannels());
        if (!back)
        {
            IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
            return false;
        }
        const bool inPlace = IMdeinterlace::inPlace(result, source);
        for (int y; band.next(y);)
        {
            if (!IMdeinterlace::isKept(y, keepOdd))
                memcpy(result->getLineAddr(y), back.get(), bytes);
            else if (!inPlace)
                memcpy(result->getLineAddr(y), source->getPixelAddr(result->getX(), y), bytes);
        }
        return true;
    }
};

// Kept lines copied, each fill line y a copy of source line y + step (+1
// the line above, -1 the line below), or the backing colour where that
// line is outside the source's window.
template <typename T>
class IM_DeinterlaceCopy
{
public:
    bool processLines(IM_UnaryLines::Band &band, int step, bool keepOdd) const
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const size_t bytes = size_t(result->getBytesPerRow());
        const int x = result->getX();
        std::unique_ptr<T[]> back;
        const bool inPlace = IMdeinterlace::inPlace(result, source);
        for (int y; band.next(y);)
        {
            if (IMdeinterlace::isKept(y, keepOdd))
            {
                if (!inPlace)
                    memcpy(result->getLineAddr(y), source->getPixelAddr(x, y), bytes);
                continue;
            }
            const int64_t n = int64_t(y) + step;
            if (n >= source->getY() && n <= source->getTopY())
                memcpy(result->getLineAddr(y), source->getPixelAddr(x, int(n)), bytes);
            else
            {
                if (!back)
                    back = IMdeinterlace::backingLine<T>(source, result->getWidth(), result->getChannels());
                if (!back)
                {
                    IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
                    return false;
                }
                memcpy(result->getLineAddr(y), back.get(), bytes);
            }
        }
        return true;
    }
};

// Kept lines copied, each fill line the mean of the source lines above and
// below it (integers rounded down, floats through double), a copy of the
// one that exists when only one does, else the backing colour.
template <typename T>
class IM_DeinterlaceAverage
{
public:
    bool processLines(IM_UnaryLines::Band &band, bool keepOdd) const
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const size_t bytes = size_t(result->getBytesPerRow());
        const int samples = result->getWidth() * result->getChannels();
        const int x = result->getX();
        std::unique_ptr<T[]> back;
        const bool inPlace = IMdeinterlace::inPlace(result, source);
        for (int y; band.next(y);)
        {
            if (IMdeinterlace::isKept(y, keepOdd))
            {
                if (!inPlace)
                    memcpy(result->getLineAddr(y), source->getPixelAddr(x, y), bytes);
                continue;
            }
            const bool above = int64_t(y) + 1 <= source->getTopY();
            const bool below = int64_t(y) - 1 >= source->getY();
            void *line = result->getLineAddr(y);
            if (above && below)
                mean(static_cast<T *>(line), static_cast<const T *>(source->getPixelAddr(x, y + 1)),
                     static_cast<const T *>(source->getPixelAddr(x, y - 1)), samples);
            else if (above)
                memcpy(line, source->getPixelAddr(x, y + 1), bytes);
            else if (below)
                memcpy(line, source->getPixelAddr(x, y - 1), bytes);
            else
            {
                if (!back)
                    back = IMdeinterlace::backingLine<T>(source, result->getWidth(), result->getChannels());
                if (!back)
                {
                    IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
                    return false;
                }
                memcpy(line, back.get(), bytes);
            }
        }
        return true;
    }

private:
    static void mean(T *dst, const T *a, const T *b, int samples)
    {
        for (int i = 0; i < samples; ++i)
            dst[i] = T((uint32_t(a[i]) + uint32_t(b[i])) >> 1);
    }
};

template <>
inline void
IM_DeinterlaceAverage<float>::mean(float *dst, const float *a, const float *b, int samples)
{
    for (int i = 0; i < samples; ++i)
        dst[i] = float((double(a[i]) + double(b[i])) * 0.5);
}

// The kept field alone: result line y is source line 2y + parity, where
// parity is 1 when the odd lines are kept.
template <typename T>
class IM_DeinterlaceThrowAway
{
public:
    bool processLines(IM_UnaryLines::Band &band, bool keepOdd) const
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const size_t bytes = size_t(result->getBytesPerRow());
        const int x = result->getX();
        const int parity = keepOdd ? 1 : 0;
        for (int y; band.next(y);)
        {
            memcpy(result->getLineAddr(y), source->getPixelAddr(x, 2 * y + parity), bytes);
        }
        return true;
    }
};

#endif
