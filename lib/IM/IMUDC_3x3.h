#ifndef IMUDC_3x3_h
#define IMUDC_3x3_h

#include "IMUDC_DegrainCore.h"

#include <cstddef>
#include <immintrin.h>

// The degrain worker over a 3x3 window. The weighted mean gives the four
// corners weight 1/14 and the four edge neighbours and the centre 2/14,
// formed from the group sums with one division so that a flat area keeps
// its value exactly.
template <typename T, typename C> class IMUDC_3x3 : public IMUDC_DegrainCore<T, C>
{
public:
    enum
    {
        ROWS = 3
    };

    __attribute__((always_inline)) static inline double mean(const T *const *l, ptrdiff_t b, ptrdiff_t s)
    {
        double corners = double(l[0][b]) + double(l[0][b + 2 * s]) + double(l[2][b]) +
                         double(l[2][b + 2 * s]);
        double edges = double(l[0][b + s]) + double(l[1][b]) + double(l[1][b + 2 * s]) +
                       double(l[2][b + s]) + double(l[1][b + s]);
        return (corners + 2.0 * edges) / 14.0;
    }

    // Four means of float samples at b .. b + 3, in the order of mean().
    __attribute__((target("avx2"), always_inline)) static inline __m256d
    mean4(const float *const *l, ptrdiff_t b, ptrdiff_t s)
    {
        using namespace IMUDC_Wide;
        __m256d corners = add(add(add(load(l[0] + b), load(l[0] + b + 2 * s)), load(l[2] + b)),
                              load(l[2] + b + 2 * s));
        __m256d edges = add(add(add(add(load(l[0] + b + s), load(l[1] + b)), load(l[1] + b + 2 * s)),
                                load(l[2] + b + s)),
                            load(l[1] + b + s));
        return div(add(corners, mul(2.0, edges)), 14.0);
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        this->template walkRun<IMUDC_3x3>(dst, lines, count, nch);
    }
    void blastChannel(void *dst, const void **lines, int count, int nch, int channel) override
    {
        this->template walkChannel<IMUDC_3x3>(dst, lines, count, nch, channel);
    }
    void blastPixel(void *dst, const void **lines, int nch) override
    {
        this->template walkPixel<IMUDC_3x3>(dst, lines, nch);
    }
};

#endif
