#ifndef IM_GrainLine_h
#define IM_GrainLine_h

#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"
#include "UT_GaussRandom.h"
#include "UT_RandomSeed.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The common part of the grain line workers: gaussian grain whose standard
// deviation in channel c grows with the source's normalised value v there,
// D[c] + slope[c] * v. For every pixel three standard normal draws z1, z2,
// z3 are taken, whatever the mask says, and
//   red   = (z1 * red own + z2 * red shared) * (D[0] + slope[0] v[0])
//   green = z2 * (D[1] + slope[1] v[1])
//   blue  = (z3 * blue own + z2 * blue shared) * (D[2] + slope[2] v[2]).
// The colour correlation k mixes the green draw into red and blue; the
// weights are fixed at construction, in single precision.
//
// Every line restarts the generator from the seed word advanced y + 1
// times (y read modulo 2^32), so the grain of a line depends on the seed
// and the line only, never on how the rows are split among workers.
// Channels from the fourth on are 0; an image of one or two channels gets
// red (and green) only. The mask policy MP turns the three values into
// what is written, from the pixel's mask sample (MP::masked false: no
// mask is read).
template <typename T, typename MP> class IM_GrainLine : public IM_MaskOpLine
{
public:
    IM_GrainLine(const float deviation[3], const float slope[3], float colorCorr, int32_t seed)
        : mySeed(seed)
    {
        for (int c = 0; c < 3; ++c)
        {
            myDeviation[c] = deviation[c];
            mySlope[c] = slope[c];
        }
        weights(colorCorr, deviation[0], deviation[1], myRedShared, myRedOwn);
        weights(colorCorr, deviation[2], deviation[1], myBlueShared, myBlueOwn);
    }

    void process(void *result, const void *source, const void *mask, int y, int width,
                 int resultChannels, int sourceChannels, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &) override
    {
        UT_RandomSeed start(mySeed);
        start.jump(uint32_t(y));
        // The generator advances its own copy of the word once more.
        UT_GaussRandom gauss(start.get());
        float *dst = static_cast<float *>(result);
        const T *src = static_cast<const T *>(source);
        const typename MP::Sample *m = MP::first(mask, maskChannel);
        const int colours = resultChannels < 3 ? resultChannels : 3;
        for (int x = 0; x < width; ++x)
        {
            float z1 = gauss.next(), z2 = gauss.next(), z3 = gauss.next();
            float v[3] = {0.0f, 0.0f, 0.0f};
            for (int c = 0; c < colours; ++c)
                v[c] = IMtoFloat(src[c]);
            float g[3];
            g[0] = (z1 * myRedOwn + z2 * myRedShared) * (myDeviation[0] + mySlope[0] * v[0]);
            g[1] = z2 * (myDeviation[1] + mySlope[1] * v[1]);
            g[2] = (z3 * myBlueOwn + z2 * myBlueShared) * (myDeviation[2] + mySlope[2] * v[2]);
            const float w = MP::weight(m);
            for (int c = 0; c < colours; ++c)
                dst[c] = MP::apply(g[c], w);
            for (int c = colours; c < resultChannels; ++c)
                dst[c] = 0.0f;
            dst += resultChannels;
            src += sourceChannels;
            m = MP::next(m, maskChannels);
        }
    }

    float getRedShared() const { return myRedShared; }
    float getRedOwn() const { return myRedOwn; }
    float getBlueShared() const { return myBlueShared; }
    float getBlueOwn() const { return myBlueOwn; }

private:
    // The shared and own weights of a channel of deviation d against green's
    // deviation dg.
    static void weights(float k, float d, float dg, float &shared, float &own)
    {
        float a = k * dg, b = (1.0f - k) * d;
        float g = std::sqrt(a * a + b * b);
        if (std::fabs(g) < 0.00001f || std::fabs(d) < 0.00001f)
        {
            shared = 0.0f;
            own = 1.0f;
            return;
        }
        shared = k * d / g;
        own = (1.0f - k) * d / g;
    }

    float myDeviation[3];
    float mySlope[3];
    float myRedShared = 0.0f;
    float myRedOwn = 1.0f;
    float myBlueShared = 0.0f;
    float myBlueOwn = 1.0f;
    int32_t mySeed;
};

// The mask policies of the grain workers.
namespace IM_GrainMask {

// No mask: every value is written.
struct None
{
    typedef uint8_t Sample;
    static const Sample *first(const void *, int) { return nullptr; }
    static const Sample *next(const Sample *m, int) { return m; }
    static float weight(const Sample *) { return 1.0f; }
    static float apply(float g, float) { return g; }
};

// On/off: the values where the mask sample is not 0, else 0.
template <typename M> struct OnOff
{
    typedef M Sample;
    static const M *first(const void *mask, int channel)
    {
        return static_cast<const M *>(mask) + channel;
    }
    static const M *next(const M *m, int step) { return m + step; }
    static float weight(const M *m) { return *m != M(0) ? 1.0f : 0.0f; }
    static float apply(float g, float w) { return w != 0.0f ? g : 0.0f; }
};

// Mix: the values times the normalised mask sample; 0 where it is 0.
template <typename M> struct Mix
{
    typedef M Sample;
    static const M *first(const void *mask, int channel)
    {
        return static_cast<const M *>(mask) + channel;
    }
    static const M *next(const M *m, int step) { return m + step; }
    static float weight(const M *m) { return IMtoFloat(*m); }
    static float apply(float g, float w) { return w != 0.0f ? g * w : 0.0f; }
};

} // namespace IM_GrainMask

#endif
