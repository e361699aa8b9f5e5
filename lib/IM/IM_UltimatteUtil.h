#ifndef IM_UltimatteUtil_h
#define IM_UltimatteUtil_h

#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <xmmintrin.h>

// What the screen keyers, the colour matching and the screen correction
// share: the reading of samples as fractions 0 to 1, the writing of
// fractions back to samples, the clamp of a control value into its row, the
// clamp of a backing colour component, the choice of the backing channel of
// a screen colour and the roles of the channels it implies.
//
// Channels 0, 1 and 2 are red, green and blue, channel 3 is alpha (or the
// matte) and channels 4 and up are extra channels.
class IM_UltimatteUtil
{
public:
    enum
    {
        BACKING_RED = 0,
        BACKING_GREEN = 1,
        BACKING_BLUE = 2
    };
    enum
    {
        ROLE_BACKING = 0,
        ROLE_OTHER1 = 1,
        ROLE_OTHER2 = 2
    };

    // The channel numbers of one backing: the backing channel, then the two
    // other channels in their fixed order (red backing: blue, green; green
    // backing: red, blue; blue backing: red, green).
    static const int theRoles[3][3];

    // 255, 65535 or 1 for the depth codes 0, 1, 2; 0 for any other code.
    static int getMaxValue(int depth)
    {
        return IMwithPixelType(
            depth,
            [](auto pixel) {
                using T = decltype(pixel);
                if constexpr (std::is_floating_point<T>::value)
                    return 1;
                else
                    return int(std::numeric_limits<T>::max());
            },
            [] { return 0; });
    }

    // A control value clamped into its row [lo, hi]: the minimum unless the
    // value is above it, then the maximum unless the value is below it. A
    // value that is not a number gives the minimum.
    static float clampControl(float v, float lo, float hi)
    {
        if (!(v > lo))
            return lo;
        if (!(v < hi))
            return hi;
        return v;
    }

    // A backing colour component clamped into [0, 1]; a value that is not a
    // number acts as 1.
    static float clampBacking(float v)
    {
        if (!(v < 1.0f))
            return 1.0f;
        if (!(v > 0.0f))
            return 0.0f;
        return v;
    }

    // The backing channel of a (clamped) screen colour: red when red is above
    // both others, green when green is above both others, otherwise blue, so
    // that every tie goes to blue.
    static int getBackingIndex(float red, float green, float blue)
    {
        if (red > green && red > blue)
            return BACKING_RED;
        if (green > red && green > blue)
            return BACKING_GREEN;
        return BACKING_BLUE;
    }

    // A sample as a fraction: integer levels through the engine's level
    // tables (level i reads as i / maximum), floats as they are.
    static float read(uint8_t v) { return IMtoFloat(v); }
    static float read(uint16_t v) { return IMtoFloat(v); }
    static float read(float v) { return v; }

    // A fraction as a sample: integer levels take the integer part of
    // maximum times the value plus one half, clamped to [0, maximum] with
    // NaN giving 0; floats are stored unchanged.
    template <typename T> static T write(float v) { return IMfromFloat<T>(v); }

    // Four float pixels of four channels as one register per channel
    // (ch[k] holds channel k of the four), and back. The kernels call them
    // only for float pixels; the other types have empty stand-ins. With
    // stream set, an aligned store bypasses the caches: for results too
    // large to stay in them, it saves reading each line in before it is
    // overwritten. A band that streamed ends with endStream.
    static void loadQuad(const float *p, __m128 *ch)
    {
        ch[0] = _mm_loadu_ps(p);
        ch[1] = _mm_loadu_ps(p + 4);
        ch[2] = _mm_loadu_ps(p + 8);
        ch[3] = _mm_loadu_ps(p + 12);
        _MM_TRANSPOSE4_PS(ch[0], ch[1], ch[2], ch[3]);
    }
    static void storeQuad(float *p, const __m128 *ch, bool stream)
    {
        __m128 a = ch[0], b = ch[1], c = ch[2], d = ch[3];
        _MM_TRANSPOSE4_PS(a, b, c, d);
        if (stream && (reinterpret_cast<uintptr_t>(p) & 15) == 0)
        {
            _mm_stream_ps(p, a);
            _mm_stream_ps(p + 4, b);
            _mm_stream_ps(p + 8, c);
            _mm_stream_ps(p + 12, d);
            return;
        }
        _mm_storeu_ps(p, a);
        _mm_storeu_ps(p + 4, b);
        _mm_storeu_ps(p + 8, c);
        _mm_storeu_ps(p + 12, d);
    }
    template <typename T> static void loadQuad(const T *, __m128 *) {}
    template <typename T> static void storeQuad(T *, const __m128 *, bool) {}
    // Whether a result of that many bytes is written with streaming stores.
    static bool streams(uint64_t resultBytes) { return resultBytes >= (uint64_t(16) << 20); }
    // Makes the streamed stores of a band visible before the band reports
    // its end.
    static void endStream() { _mm_sfence(); }
};

#endif
