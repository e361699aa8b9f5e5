#ifndef IMUEC_Roberts_h
#define IMUEC_Roberts_h

#include "IMUEC_Trunc.h"
#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

// The Roberts cross on a 3x3 window of which only the lower right 2x2 is
// read: with P(k, l) the sample at window line k, column l,
// a = P(1, 1) - P(2, 2) and b = P(1, 2) - P(2, 1); the magnitude
// sqrt(a^2 + b^2) is rounded to single precision and converted by C.
// Integer differences are exact, float ones are formed in double.
template <typename T, typename C> class IMUEC_Roberts : public IM_ConvolveBlastLine
{
public:
    IMUEC_Roberts() = default;
    ~IMUEC_Roberts() override = default;

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        T *out = static_cast<T *>(dst);
        const T *l1 = static_cast<const T *>(lines[1]);
        const T *l2 = static_cast<const T *>(lines[2]);
        const size_t n = size_t(count) * size_t(nch), step = size_t(nch);
        for (size_t i = 0; i < n; ++i)
            out[i] = magnitude(l1[i + step], l2[i + 2 * step], l1[i + 2 * step], l2[i + step]);
        advance(lines, n);
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        T *out = static_cast<T *>(dst);
        const T *l1 = static_cast<const T *>(lines[1]);
        const T *l2 = static_cast<const T *>(lines[2]);
        const size_t step = size_t(nch), n = size_t(count) * step;
        for (size_t i = 0; i < n; i += step)
            out[i] = magnitude(l1[i + step], l2[i + 2 * step], l1[i + 2 * step], l2[i + step]);
        advance(lines, n);
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        T *out = static_cast<T *>(dst);
        const T *l1 = static_cast<const T *>(lines[1]);
        const T *l2 = static_cast<const T *>(lines[2]);
        const size_t step = size_t(nch);
        for (size_t c = 0; c < step; ++c)
            out[c] = magnitude(l1[c + step], l2[c + 2 * step], l1[c + 2 * step], l2[c + step]);
        advance(lines, step);
    }

private:
    // p11 - p22 and p12 - p21.
    static T magnitude(T p11, T p22, T p12, T p21)
    {
        using D = typename std::conditional<std::is_floating_point<T>::value, double,
                                            long long>::type;
        D a = D(p11) - D(p22), b = D(p12) - D(p21);
        float m = float(std::sqrt(double(a * a + b * b)));
        return C::apply(double(m));
    }

    static void advance(const void **lines, size_t n)
    {
        for (int k = 0; k < 3; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + n;
    }
};

#endif
