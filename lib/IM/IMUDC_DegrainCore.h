#ifndef IMUDC_DegrainCore_h
#define IMUDC_DegrainCore_h

#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The settings and the coring step shared by the degrain workers (3x3 and
// 5x5 windows), over the pixel type T and its clamp policy C.
//
// For a value c whose neighbourhood has the weighted mean m, the detail is
// d = c - m and the threshold t = level * |c|. A detail within the
// threshold is dropped; one beyond it keeps its excess, scaled by the gain
// and by P(unit * |d|), P(x) = x to the power, rounded to single
// precision. The result c - (d - r) is stored truncated toward zero and
// clamped to the range of an integer type (NaN gives 0), unchanged for
// float. The arithmetic is in double precision.
//
// The power is applied by repeated multiplication when it is a whole number
// (the default 1 costs nothing) and through exp2 and log2 otherwise. A
// detail of size 0 keeps nothing whatever the power, so that no infinity
// reaches a pixel.
template <typename T, typename C> class IMUDC_DegrainCore : public IM_ConvolveBlastLine
{
public:
    IMUDC_DegrainCore() = default;
    ~IMUDC_DegrainCore() override = default;

    // levels: channels 0 to 3; other: channel 4 and on; all as fractions.
    void setSettings(float power, float gain, float unit, const float levels[4], float other)
    {
        myPower = power;
        myGain = gain;
        myUnit = unit;
        for (int i = 0; i < 4; ++i)
            myLevels[i] = levels[i];
        myOtherLevel = other;
        myWholePower = 0;
        myIsWhole = std::fabs(power) <= 64.0f && std::floor(power) == power;
        if (myIsWhole)
            myWholePower = int(power);
    }

    float getPower() const { return myPower; }
    float getGain() const { return myGain; }
    float getUnit() const { return myUnit; }
    float getLevel(int channel) const { return channel < 4 ? myLevels[channel] : myOtherLevel; }

protected:
    // P(x) for x >= 0, rounded to single precision.
    double power(double x) const
    {
        if (!(x > 0.0))
            return 0.0;
        if (myIsWhole)
        {
            if (myWholePower == 1)
                return double(float(x));
            int n = myWholePower < 0 ? -myWholePower : myWholePower;
            double b = myWholePower < 0 ? 1.0 / x : x, p = 1.0;
            for (int i = 0; i < n; ++i)
                p *= b;
            return double(float(p));
        }
        return double(float(std::exp2(double(myPower) * std::log2(x))));
    }

    // The stored value of centre c with weighted mean m at the level.
    T core(double c, double m, float level) const
    {
        double d = c - m;
        double t = double(level) * std::fabs(c);
        double r = 0.0;
        if (d >= 0.0)
        {
            if (d > t)
                r = (d - t) * double(myGain) * power(double(myUnit) * d);
        }
        else if (-d > t)
            r = (d + t) * double(myGain) * power(double(myUnit) * -d);
        return store(c - (d - r));
    }

    static T store(double v)
    {
        if (std::is_floating_point<T>::value)
            return T(C::fromReal(v));
        if (!(v > 0.0))
            return T(C::fromInt(0));
        // Anything past the range clamps; the cast truncates toward zero.
        return T(C::fromInt(v >= 1e9 ? int64_t(1000000000) : int64_t(v)));
    }

    // The three entry points of a worker D whose window has D::ROWS rows
    // and whose D::mean(lines, b, s) is the weighted mean of the window
    // with its leftmost sample of each row at b, samples s apart. Every
    // entry point leaves the line pointers as many samples on as it
    // consumed.
    template <typename D> void walkRun(void *dst, const void **lines, int count, int nch) const
    {
        T *out = static_cast<T *>(dst);
        const T *const *l = reinterpret_cast<const T *const *>(lines);
        switch (nch)
        {
        case 1: runN<D, 1>(out, l, count, 1); break;
        case 2: runN<D, 2>(out, l, count, 2); break;
        case 3: runN<D, 3>(out, l, count, 3); break;
        case 4: runN<D, 4>(out, l, count, 4); break;
        default: runN<D, 0>(out, l, count, nch); break;
        }
        advance<D>(lines, ptrdiff_t(count) * nch);
    }

    template <typename D>
    void walkChannel(void *dst, const void **lines, int count, int nch, int channel) const
    {
        T *out = static_cast<T *>(dst);
        const T *const *l = reinterpret_cast<const T *const *>(lines);
        const float level = getLevel(channel);
        const ptrdiff_t s = nch;
        for (ptrdiff_t i = 0, n = ptrdiff_t(count) * s; i < n; i += s)
            out[i] = core(double(l[D::ROWS / 2][i + (D::ROWS / 2) * s]), D::mean(l, i, s), level);
        advance<D>(lines, ptrdiff_t(count) * nch);
    }

    template <typename D> void walkPixel(void *dst, const void **lines, int nch) const
    {
        walkRun<D>(dst, lines, 1, nch);
    }

private:
    template <typename D, int N>
    void runN(T *out, const T *const *l, int count, int nch) const
    {
        const int n = N ? N : nch;
        float level[4];
        for (int c = 0; c < 4; ++c)
            level[c] = getLevel(c);
        const ptrdiff_t s = n;
        const int h = D::ROWS / 2;
        for (ptrdiff_t i = 0, end = ptrdiff_t(count) * s; i < end; i += s)
            for (int c = 0; c < n; ++c)
            {
                ptrdiff_t b = i + c;
                out[b] = core(double(l[h][b + h * s]), D::mean(l, b, s),
                              c < 4 ? level[c] : myOtherLevel);
            }
    }

    template <typename D> static void advance(const void **lines, ptrdiff_t samples)
    {
        for (int k = 0; k < D::ROWS; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + samples;
    }

protected:
    float myPower = 1.0f;
    float myGain = 1.0f;
    float myUnit = 1.0f;
    float myLevels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float myOtherLevel = 0.0f;
    bool myIsWhole = true;
    int myWholePower = 1;
};

#endif
