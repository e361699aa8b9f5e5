#ifndef IM_SepConvolveEdge_h
#define IM_SepConvolveEdge_h

// The edge handlers of the separable convolution's row pass: for one channel
// of one source row they fill the padded line that the horizontal applier
// reads, nLeft extension samples, then nMiddle samples of the row converted
// to the accumulator type (exact: 8- and 16-bit levels stay levels), then
// nRight extension samples. One handler serves every thread of an
// execution; a call writes only the line it is given.
//
// src points to the first pixel the line uses; sample i of the channel is
// src[channel + i * channelCount]. nMiddle must be at least 1.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class IM_SepConvolveEdge
{
public:
    IM_SepConvolveEdge() = default;
    IM_SepConvolveEdge(const IM_SepConvolveEdge &) = delete;
    IM_SepConvolveEdge &operator=(const IM_SepConvolveEdge &) = delete;
    virtual ~IM_SepConvolveEdge();

    virtual void extendLine(void *line, const void *src, int nLeft, int nMiddle, int nRight,
                            int channel, int channelCount) const = 0;
    // Every channel at once, the line interleaved like the row: element
    // i * channelCount + c is sample i of channel c.
    virtual void extendPixels(void *line, const void *src, int nLeft, int nMiddle, int nRight,
                              int channelCount) const = 0;
};

namespace IM_SC {

// The scale of the backing colour's normalised values in a pixel type.
template <typename T> struct LevelScale { static constexpr double value = 1.0; };
template <> struct LevelScale<uint8_t> { static constexpr double value = 255.0; };
template <> struct LevelScale<uint16_t> { static constexpr double value = 65535.0; };

// The samples of the row, converted, unrolled by four.
template <typename T, typename Acc>
inline void
copySamples(Acc *line, const T *src, int n, int stride)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        line[i] = Acc(src[i * stride]);
        line[i + 1] = Acc(src[(i + 1) * stride]);
        line[i + 2] = Acc(src[(i + 2) * stride]);
        line[i + 3] = Acc(src[(i + 3) * stride]);
    }
    for (; i < n; ++i)
        line[i] = Acc(src[i * stride]);
}

template <typename Acc>
inline void
fillValue(Acc *line, int n, Acc v)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        line[i] = line[i + 1] = line[i + 2] = line[i + 3] = v;
    for (; i < n; ++i)
        line[i] = v;
}

// A level or value as an Acc: integers are truncated, held within +-2^24
// so that no backing colour can overflow the sums.
template <typename Acc>
inline Acc
toAcc(double v)
{
    if (Acc(0.5) != Acc(0))
        return Acc(v);
    if (!(v == v))
        return Acc(0);
    const double limit = 16777216.0;
    return Acc(v < -limit ? -limit : (v > limit ? limit : v));
}

// The samples of n pixels of every channel, converted.
template <typename T, typename Acc>
inline void
copyPixels(Acc *line, const T *src, int n, int channels)
{
    size_t count = size_t(n) * size_t(channels);
    if constexpr (std::is_same<T, Acc>::value)
    {
        if (count)
            memcpy(line, src, count * sizeof(Acc));
        return;
    }
    for (size_t i = 0; i < count; ++i)
        line[i] = Acc(src[i]);
}

// Pixel from of line (channels elements) copied to pixel to.
template <typename Acc>
inline void
copyPixel(Acc *line, int to, int from, int channels)
{
    for (int c = 0; c < channels; ++c)
        line[size_t(to) * size_t(channels) + size_t(c)] = line[size_t(from) * size_t(channels) + size_t(c)];
}

} // namespace IM_SC

// Extends with the input's backing colour (the value not clamped to the
// level range: the applier's clamp acts on the filtered result). With the
// rounding flag the value is the nearest level, floor(b * scale + 0.5).
template <typename T, typename Acc>
class IM_SCEdgeBlackHorizontal : public IM_SepConvolveEdge
{
public:
    IM_SCEdgeBlackHorizontal(const std::vector<float> &backingColor, bool round)
        : myRound(round), myBackingColor(backingColor)
    {
    }
    ~IM_SCEdgeBlackHorizontal() override = default;

    void extendLine(void *line, const void *src, int nLeft, int nMiddle, int nRight, int channel,
                    int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        double b = size_t(channel) < myBackingColor.size() ? myBackingColor[size_t(channel)] : 0.0;
        double v = b * IM_SC::LevelScale<T>::value;
        if (myRound)
            v = std::floor(v + 0.5);
        Acc value = IM_SC::toAcc<Acc>(v);
        IM_SC::fillValue(out, nLeft, value);
        IM_SC::copySamples(out + nLeft, static_cast<const T *>(src) + channel, nMiddle,
                           channelCount);
        IM_SC::fillValue(out + nLeft + nMiddle, nRight, value);
    }
    void extendPixels(void *line, const void *src, int nLeft, int nMiddle, int nRight,
                      int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        IM_SC::copyPixels(out + size_t(nLeft) * size_t(channelCount), static_cast<const T *>(src),
                          nMiddle, channelCount);
        for (int c = 0; c < channelCount; ++c)
        {
            double b = size_t(c) < myBackingColor.size() ? myBackingColor[size_t(c)] : 0.0;
            double v = b * IM_SC::LevelScale<T>::value;
            if (myRound)
                v = std::floor(v + 0.5);
            Acc value = IM_SC::toAcc<Acc>(v);
            for (int k = 0; k < nLeft; ++k)
                out[size_t(k) * size_t(channelCount) + size_t(c)] = value;
            for (int k = nLeft + nMiddle; k < nLeft + nMiddle + nRight; ++k)
                out[size_t(k) * size_t(channelCount) + size_t(c)] = value;
        }
    }

private:
    bool myRound;
    std::vector<float> myBackingColor;
};

// Mirrors the row at its ends: the left end about the first sample (s[L],
// ..., s[1]), the right end about the boundary after the last sample (s[n -
// 1], s[n - 2], ...). A row too short for the reflection repeats its far
// end sample, never reading beyond it.
template <typename T, typename Acc>
class IM_SCEdgeMirrorHorizontal : public IM_SepConvolveEdge
{
public:
    ~IM_SCEdgeMirrorHorizontal() override = default;

    void extendLine(void *line, const void *src, int nLeft, int nMiddle, int nRight, int channel,
                    int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        Acc *mid = out + nLeft;
        IM_SC::copySamples(mid, static_cast<const T *>(src) + channel, nMiddle, channelCount);
        for (int k = 0; k < nLeft; ++k)
        {
            int i = nLeft - k;
            out[k] = mid[i < nMiddle ? i : nMiddle - 1];
        }
        Acc *right = mid + nMiddle;
        for (int j = 0; j < nRight; ++j)
        {
            int i = nMiddle - 1 - j;
            right[j] = mid[i > 0 ? i : 0];
        }
    }
    void extendPixels(void *line, const void *src, int nLeft, int nMiddle, int nRight,
                      int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        IM_SC::copyPixels(out + size_t(nLeft) * size_t(channelCount), static_cast<const T *>(src),
                          nMiddle, channelCount);
        for (int k = 0; k < nLeft; ++k)
        {
            int i = nLeft - k;
            IM_SC::copyPixel(out, k, nLeft + (i < nMiddle ? i : nMiddle - 1), channelCount);
        }
        for (int j = 0; j < nRight; ++j)
        {
            int i = nMiddle - 1 - j;
            IM_SC::copyPixel(out, nLeft + nMiddle + j, nLeft + (i > 0 ? i : 0), channelCount);
        }
    }
};

// Repeats the end samples.
template <typename T, typename Acc>
class IM_SCEdgeBorderHorizontal : public IM_SepConvolveEdge
{
public:
    ~IM_SCEdgeBorderHorizontal() override = default;

    void extendLine(void *line, const void *src, int nLeft, int nMiddle, int nRight, int channel,
                    int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        Acc *mid = out + nLeft;
        IM_SC::copySamples(mid, static_cast<const T *>(src) + channel, nMiddle, channelCount);
        IM_SC::fillValue(out, nLeft, mid[0]);
        IM_SC::fillValue(mid + nMiddle, nRight, mid[nMiddle - 1]);
    }
    void extendPixels(void *line, const void *src, int nLeft, int nMiddle, int nRight,
                      int channelCount) const override
    {
        Acc *out = static_cast<Acc *>(line);
        IM_SC::copyPixels(out + size_t(nLeft) * size_t(channelCount), static_cast<const T *>(src),
                          nMiddle, channelCount);
        for (int k = 0; k < nLeft; ++k)
            IM_SC::copyPixel(out, k, nLeft, channelCount);
        for (int j = 0; j < nRight; ++j)
            IM_SC::copyPixel(out, nLeft + nMiddle + j, nLeft + nMiddle - 1, channelCount);
    }
};

#endif
