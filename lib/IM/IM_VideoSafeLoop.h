#ifndef IM_VideoSafeLoop_h
#define IM_VideoSafeLoop_h

#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"
#include "IM_VideoSafeBase.h"

// The video-safe test and correction over the lines of one band, for one
// pixel type. Safe pixels and every channel after the third are copied as
// stored; corrected components are quantised back to the pixel type.
template <typename T>
class IM_VideoSafeLoop : public IM_VideoSafeBase
{
public:
    IM_VideoSafeLoop() = default;
    ~IM_VideoSafeLoop() override = default;

    // The lines of the band, result from the same line of the source
    // (same window, depth and channel count, at least three).
    bool limitLines(IM_UnaryLines::Band &band, int standard, bool reduceIntensity)
    {
        if (!setVideoType(standard))
            return false;
        // Integer levels find their encoded values in a table: the same
        // values, without three powers per pixel.
        const float *table = sizeof(T) == 4 ? nullptr : encodedLevels(sizeof(T) == 1 ? 255 : 65535);
        const int width = band.getWidth();
        const int n = band.getChannels();
        void *resultLine;
        const void *sourceLine;
        while (band.next(resultLine, sourceLine))
        {
            T *dst = static_cast<T *>(resultLine);
            const T *src = static_cast<const T *>(sourceLine);
            for (int x = 0; x < width; ++x, dst += n, src += n)
            {
                UT_Color color(UT_Color::RGB, IMtoFloat(src[0]), IMtoFloat(src[1]),
                               IMtoFloat(src[2]));
                bool fixed;
                if (table)
                    fixed = limitEncoded(color, table[size_t(src[0])], table[size_t(src[1])],
                                         table[size_t(src[2])], reduceIntensity);
                else
                    fixed = reduceIntensity ? IM_VideoSafeBase::reduceIntensity(color)
                                            : reduceSaturation(color);
                if (fixed)
                {
                    dst[0] = IMfromFloat<T>(color[0]);
                    dst[1] = IMfromFloat<T>(color[1]);
                    dst[2] = IMfromFloat<T>(color[2]);
                }
                else
                {
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                }
                for (int c = 3; c < n; ++c)
                    dst[c] = src[c];
            }
        }
        return true;
    }
};

#endif
