#ifndef IMUDC_5x5_h
#define IMUDC_5x5_h

#include "IMUDC_DegrainCore.h"

#include <cstddef>
#include <immintrin.h>

// The degrain worker over a 5x5 window. The weighted mean gives, by offset
// from the centre, k/121 with k = 17 (the centre), 11 (the four direct
// neighbours), 7 (the four diagonal neighbours), 3 (two steps straight),
// 2 (the eight knight's moves) and 1 (the four corners), formed from the
// group sums with one division so that a flat area keeps its value
// exactly.
template <typename T, typename C> class IMUDC_5x5 : public IMUDC_DegrainCore<T, C>
{
public:
    enum
    {
        ROWS = 5
    };

    __attribute__((always_inline)) static inline double mean(const T *const *l, ptrdiff_t b, ptrdiff_t s)
    {
        auto v = [l, b, s](int row, int column) { return double(l[row][b + column * s]); };
        double corners = v(0, 0) + v(0, 4) + v(4, 0) + v(4, 4);
        double knights = v(0, 1) + v(0, 3) + v(1, 0) + v(1, 4) + v(3, 0) + v(3, 4) + v(4, 1) +
                         v(4, 3);
        double straight2 = v(0, 2) + v(2, 0) + v(2, 4) + v(4, 2);
        double diagonal = v(1, 1) + v(1, 3) + v(3, 1) + v(3, 3);
        double direct = v(1, 2) + v(2, 1) + v(2, 3) + v(3, 2);
        return (corners + 2.0 * knights + 3.0 * straight2 + 7.0 * diagonal + 11.0 * direct +
                17.0 * v(2, 2)) /
               121.0;
    }

    // Four means of float samples at b .. b + 3, in the order of mean().
    __attribute__((target("avx2"), always_inline)) static inline __m256d
    mean4(const float *const *l, ptrdiff_t b, ptrdiff_t s)
    {
        using namespace IMUDC_Wide;
#define IMUDC_V(row, column) load(l[row] + b + (column) * s)
        __m256d corners = add(add(add(IMUDC_V(0, 0), IMUDC_V(0, 4)), IMUDC_V(4, 0)), IMUDC_V(4, 4));
        __m256d knights = add(add(add(add(add(add(add(IMUDC_V(0, 1), IMUDC_V(0, 3)), IMUDC_V(1, 0)),
                                              IMUDC_V(1, 4)),
                                          IMUDC_V(3, 0)),
                                      IMUDC_V(3, 4)),
                                  IMUDC_V(4, 1)),
                              IMUDC_V(4, 3));
        __m256d straight2 = add(add(add(IMUDC_V(0, 2), IMUDC_V(2, 0)), IMUDC_V(2, 4)), IMUDC_V(4, 2));
        __m256d diagonal = add(add(add(IMUDC_V(1, 1), IMUDC_V(1, 3)), IMUDC_V(3, 1)), IMUDC_V(3, 3));
        __m256d direct = add(add(add(IMUDC_V(1, 2), IMUDC_V(2, 1)), IMUDC_V(2, 3)), IMUDC_V(3, 2));
        __m256d sum = add(add(add(add(add(corners, mul(2.0, knights)), mul(3.0, straight2)),
                                  mul(7.0, diagonal)),
                              mul(11.0, direct)),
                          mul(17.0, IMUDC_V(2, 2)));
#undef IMUDC_V
        return div(sum, 121.0);
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        this->template walkRun<IMUDC_5x5>(dst, lines, count, nch);
    }
    void blastChannel(void *dst, const void **lines, int count, int nch, int channel) override
    {
        this->template walkChannel<IMUDC_5x5>(dst, lines, count, nch, channel);
    }
    void blastPixel(void *dst, const void **lines, int nch) override
    {
        this->template walkPixel<IMUDC_5x5>(dst, lines, nch);
    }
};

#endif
