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

    // The group sums are formed from column pairs: per column j the outer
    // rows Ou(j) = row 0 + row 4, the inner rows In(j) = row 1 + row 3 and
    // the middle row Mi(j), so that a run can reuse a column's sums for
    // every window that holds it.
    __attribute__((always_inline)) static inline double mean(const T *const *l, ptrdiff_t b,
                                                              ptrdiff_t s)
    {
        double Ou[5], In[5], Mi[5];
        for (int j = 0; j < 5; ++j)
        {
            Ou[j] = double(l[0][b + j * s]) + double(l[4][b + j * s]);
            In[j] = double(l[1][b + j * s]) + double(l[3][b + j * s]);
            Mi[j] = double(l[2][b + j * s]);
        }
        return combine(Ou, In, Mi);
    }

    __attribute__((always_inline)) static inline double combine(const double *Ou, const double *In,
                                                                 const double *Mi)
    {
        double corners = Ou[0] + Ou[4];
        double knights = ((Ou[1] + Ou[3]) + In[0]) + In[4];
        double straight2 = (Ou[2] + Mi[0]) + Mi[4];
        double diagonal = In[1] + In[3];
        double direct = (In[2] + Mi[1]) + Mi[3];
        return (corners + 2.0 * knights + 3.0 * straight2 + 7.0 * diagonal + 11.0 * direct +
                17.0 * Mi[2]) /
               121.0;
    }

    // Four means of float samples at b .. b + 3, in the order of mean().
    __attribute__((target("avx2"), always_inline)) static inline __m256d
    mean4(const float *const *l, ptrdiff_t b, ptrdiff_t s)
    {
        __m256d Ou[5], In[5], Mi[5];
        for (int j = 0; j < 5; ++j)
            column4(l, b + j * s, Ou[j], In[j], Mi[j]);
        return combine4(Ou, In, Mi);
    }

    // The column sums of four samples at b .. b + 3.
    __attribute__((target("avx2"), always_inline)) static inline void
    column4(const float *const *l, ptrdiff_t b, __m256d &Ou, __m256d &In, __m256d &Mi)
    {
        using namespace IMUDC_Wide;
        Ou = add(load(l[0] + b), load(l[4] + b));
        In = add(load(l[1] + b), load(l[3] + b));
        Mi = load(l[2] + b);
    }

    __attribute__((target("avx2"), always_inline)) static inline __m256d
    combine4(const __m256d *Ou, const __m256d *In, const __m256d *Mi)
    {
        using namespace IMUDC_Wide;
        __m256d corners = add(Ou[0], Ou[4]);
        __m256d knights = add(add(add(Ou[1], Ou[3]), In[0]), In[4]);
        __m256d straight2 = add(add(Ou[2], Mi[0]), Mi[4]);
        __m256d diagonal = add(In[1], In[3]);
        __m256d direct = add(add(In[2], Mi[1]), Mi[3]);
        __m256d sum = add(add(add(add(add(corners, mul(2.0, knights)), mul(3.0, straight2)),
                                  mul(7.0, diagonal)),
                              mul(11.0, direct)),
                          mul(17.0, Mi[2]));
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
