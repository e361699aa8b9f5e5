#ifndef IM_VectorBlurLine_h
#define IM_VectorBlurLine_h

#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_PointSample.h"
#include "IM_UtilPixel.h"
#include "IM_VectorOpLine.h"

#include <algorithm>
#include <immintrin.h>
#include <xmmintrin.h>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

// The weighted sum of a four-channel float streak that lies inside the
// window, point sampled, four taps at a time: the positions x + k * step of
// four taps in four double lanes, floored at once, and their pixels summed
// one after the other in the order of the plain loop, so that the sum has
// the same bits. rowStep must fit in 32 bits.
__attribute__((target("avx2"))) inline __m128
IMpointStreak4Wide(const float *origin, int64_t rowStep, int x0, int y0, int x, int y, float sx,
                   float sy, int first, int last, const float *w)
{
    __m128 acc = _mm_setzero_ps();
    const __m256d baseX = _mm256_set1_pd(double(x)), baseY = _mm256_set1_pd(double(y));
    const __m256d stepX = _mm256_set1_pd(double(sx)), stepY = _mm256_set1_pd(double(sy));
    const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const __m128i originX = _mm_set1_epi32(x0), originY = _mm_set1_epi32(y0);
    const __m256i rows = _mm256_set1_epi64x(rowStep);
    int k = first;
    for (; k + 3 <= last; k += 4)
    {
        const __m256d dk = _mm256_add_pd(_mm256_set1_pd(double(k)), lanes);
        const __m256d px = _mm256_floor_pd(_mm256_add_pd(baseX, _mm256_mul_pd(dk, stepX)));
        const __m256d py = _mm256_floor_pd(_mm256_add_pd(baseY, _mm256_mul_pd(dk, stepY)));
        const __m128i ix = _mm_sub_epi32(_mm256_cvttpd_epi32(px), originX);
        const __m128i iy = _mm_sub_epi32(_mm256_cvttpd_epi32(py), originY);
        const __m256i offsets =
            _mm256_add_epi64(_mm256_mul_epi32(_mm256_cvtepi32_epi64(iy), rows),
                             _mm256_slli_epi64(_mm256_cvtepi32_epi64(ix), 2));
        alignas(32) int64_t at[4];
        _mm256_store_si256(reinterpret_cast<__m256i *>(at), offsets);
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(origin + at[0]), _mm_broadcast_ss(w + k)));
        acc = _mm_add_ps(acc,
                         _mm_mul_ps(_mm_loadu_ps(origin + at[1]), _mm_broadcast_ss(w + k + 1)));
        acc = _mm_add_ps(acc,
                         _mm_mul_ps(_mm_loadu_ps(origin + at[2]), _mm_broadcast_ss(w + k + 2)));
        acc = _mm_add_ps(acc,
                         _mm_mul_ps(_mm_loadu_ps(origin + at[3]), _mm_broadcast_ss(w + k + 3)));
    }
    for (; k <= last; ++k)
    {
        const double px = std::floor(double(x) + double(k) * double(sx));
        const double py = std::floor(double(y) + double(k) * double(sy));
        const float *p =
            origin + int64_t(int(py) - y0) * rowStep + int64_t(int(px) - x0) * 4;
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p), _mm_broadcast_ss(w + k)));
    }
    return acc;
}

// The blur of one band: every result pixel (x, y) with scaled vector
// t = (vx * scaleX, vy * scaleY) averages the input along the streak from
// low * t to high * t about the pixel. The streak is walked in n steps per
// vector length, n = density * |t| rounded (at least 1, at most the
// longest step count density * max(scaleX, scaleY) rounded); taps -n to n
// carry the weights of a filter of 2n + 1 taps, and the taps the streak
// uses are renormalised to sum 1. Weight tables are built the first time a
// step count is met in the band and kept until the band ends. The sampler
// (IM_PointSample<T> or IM_AreaSample<T>) clamps every position to the
// input's window. A zero vector, or a streak whose kept weights sum to 0,
// leaves the input pixel as it is.
template <typename T, typename V, typename S>
class IM_VectorBlurLine : public IM_VectorOpLine
{
public:
    // The largest step count a band may use, so that a huge density or
    // scale cannot size the tables beyond memory.
    static constexpr int MAX_STEPS = 65536;

    // The extents are clamped to [-1, 1] and ordered.
    IM_VectorBlurLine(const IM_Img *input, float density, float low, float high, int filterType,
                      int windowType, float mitchellB, float mitchellC, float kaiserAlpha,
                      float scaleX, float scaleY)
        : mySampler(input), myInput(input), myPixel(size_t(input->getChannels())),
          mySum(size_t(input->getChannels())), myDensity(density), myFilterType(filterType),
          myWindowType(windowType), myMitchellB(mitchellB), myMitchellC(mitchellC),
          myKaiserAlpha(kaiserAlpha), myScaleX(scaleX), myScaleY(scaleY)
    {
        low = std::isnan(low) ? -1.0f : std::min(1.0f, std::max(-1.0f, low));
        high = std::isnan(high) ? 1.0f : std::min(1.0f, std::max(-1.0f, high));
        myExtentLow = std::min(low, high);
        myExtentHigh = std::max(low, high);
        float longest = std::fabs(density * (scaleX < scaleY ? scaleY : scaleX));
        float steps = std::floor(longest + 0.5f);
        myMaxSteps = !(steps >= 1.0f) ? 1 : (steps > float(MAX_STEPS) ? MAX_STEPS : int(steps));
        myTables.resize(size_t(myMaxSteps) + 1);
        if constexpr (POINT && std::is_same_v<T, float>)
        {
            static const bool avx2 = __builtin_cpu_supports("avx2");
            const int64_t rowStep = mySampler.getRowStep();
            myWide = avx2 && mySampler.getImage()->getChannels() == 4 && rowStep >= INT32_MIN &&
                     rowStep <= INT32_MAX;
        }
    }

    void processLine(void *result, const void *vector, int y, int firstX, int lastX,
                     int channels, const std::vector<unsigned char> &flags) override
    {
        if (channels == 4)
            run<4>(result, vector, y, firstX, lastX, flags);
        else if (channels == 3)
            run<3>(result, vector, y, firstX, lastX, flags);
        else if (channels == 1)
            run<1>(result, vector, y, firstX, lastX, flags);
        else
            run<0>(result, vector, y, firstX, lastX, flags, channels);
    }

    int getMaxSteps() const { return myMaxSteps; }

private:
    // The row with the channel count fixed at compile time (0: channels).
    template <int N>
    void run(void *result, const void *vector, int y, int firstX, int lastX,
             const std::vector<unsigned char> &flags, int count = N)
    {
        const int channels = N ? N : count;
        T *out = static_cast<T *>(result);
        const V *vec = static_cast<const V *>(vector);
        // Fixed channel counts keep the sample and the sums in registers.
        float localPixel[N ? N : 1], localSum[N ? N : 1];
        float *pixel = N ? localPixel : myPixel.data();
        float *sum = N ? localSum : mySum.data();
        const T *in = static_cast<const T *>(myInput->getPixelAddr(firstX, y));
        const bool all = flags.empty();
        // The step counts and steps of a run of pixels first, in a loop of
        // their own: no pixel's streak then waits for its square root and
        // divisions.
        float stepsX[CHUNK], stepsY[CHUNK];
        int counts[CHUNK];
        const int total = lastX - firstX + 1;
        for (int done = 0; done < total; done += CHUNK)
        {
            const int x0 = firstX + done;
            const int run = std::min(CHUNK, total - done);
            prepare(vec, run, stepsX, stepsY, counts);
            vec += 2 * run;
            for (int i = 0; i < run; ++i, out += channels, in += channels)
            {
                const int x = x0 + i;
                const int n = counts[i];
                // A zero vector (or a streak without weight) leaves the pixel
                // exactly as it is.
                if (n == 0 || !getTable(n).usable)
                {
                    for (int c = 0; c < channels; ++c)
                        out[c] = in[c];
                    continue;
                }
                const Table &table = getTable(n);
                for (int c = 0; c < channels; ++c)
                    sum[c] = 0.0f;
                const float *w = table.weights.data() + n;
                const float sx = stepsX[i];
                const float sy = stepsY[i];
                // Each position from the pixel itself, not by adding steps: a
                // running sum drifts, and the middle sample would fall into the
                // neighbouring pixel.
                if constexpr (N > 0)
                {
                    // Sums in locals of their own, which nothing else can
                    // alias, so that they stay in registers.
                    float acc[N ? N : 1] = {};
                    // A streak whose ends lie inside the window lies inside it
                    // all along: no sample needs the clamp.
                    const bool inside =
                        mySampler.contains(double(x) + double(table.first) * double(sx),
                                           double(y) + double(table.first) * double(sy)) &&
                        mySampler.contains(double(x) + double(table.last) * double(sx),
                                           double(y) + double(table.last) * double(sy));
                    if constexpr (N == 4)
                    {
                        // Four channels in one register: the same products and
                        // sums per channel, in the same order.
                        __m128 acc4 = _mm_setzero_ps();
                        if (inside && POINT)
                            acc4 = pointStreak4(x, y, sx, sy, table.first, table.last, w);
                        else if (inside)
                            for (int k = table.first; k <= table.last; ++k)
                            {
                                float fetched[4];
                                mySampler.template sampleInsideN<4>(
                                    double(x) + double(k) * double(sx),
                                    double(y) + double(k) * double(sy), fetched);
                                acc4 = _mm_add_ps(acc4, _mm_mul_ps(_mm_loadu_ps(fetched),
                                                                   _mm_set1_ps(w[k])));
                            }
                        else
                            for (int k = table.first; k <= table.last; ++k)
                            {
                                float fetched[4];
                                mySampler.template sampleN<4>(double(x) + double(k) * double(sx),
                                                              double(y) + double(k) * double(sy),
                                                              fetched);
                                acc4 = _mm_add_ps(acc4, _mm_mul_ps(_mm_loadu_ps(fetched),
                                                                   _mm_set1_ps(w[k])));
                            }
                        _mm_storeu_ps(acc, acc4);
                    }
                    else
                        for (int k = table.first; k <= table.last; ++k)
                        {
                            float fetched[N ? N : 1];
                            const double px = double(x) + double(k) * double(sx);
                            const double py = double(y) + double(k) * double(sy);
                            if (inside)
                                mySampler.template sampleInsideN<N>(px, py, fetched);
                            else
                                mySampler.template sampleN<N>(px, py, fetched);
                            const float wk = w[k];
                            for (int c = 0; c < N; ++c)
                                acc[c] += fetched[c] * wk;
                        }
                    for (int c = 0; c < N; ++c)
                        sum[c] = acc[c];
                }
                else
                {
                    for (int k = table.first; k <= table.last; ++k)
                    {
                        mySampler.template sampleN<N>(double(x) + double(k) * double(sx),
                                                      double(y) + double(k) * double(sy), pixel);
                        const float wk = w[k];
                        for (int c = 0; c < channels; ++c)
                            sum[c] += pixel[c] * wk;
                    }
                }
                if (all)
                {
                    for (int c = 0; c < channels; ++c)
                        out[c] = IMfromFloat<T>(sum[c] * table.norm);
                    continue;
                }
                for (int c = 0; c < channels; ++c)
                {
                    if (size_t(c) >= flags.size() || flags[size_t(c)])
                        out[c] = IMfromFloat<T>(sum[c] * table.norm);
                    else
                        out[c] = in[c];
                }
            }
        }
    }

    // The pixels of a run at most CHUNK long.
    static constexpr int CHUNK = 64;

    // For count pixels from vec: the step count of each streak (0 for a
    // zero vector) and its step in x and y, the scaled vector over it.
    void prepare(const V *vec, int count, float *stepX, float *stepY, int *steps) const
    {
        int i = 0;
        if constexpr (std::is_same_v<V, float>)
        {
            // Four pixels at a time, each lane as the loop below computes
            // it: a component that is not finite becomes +0, the count is
            // clamped to [1, myMaxSteps] before it is truncated (NaN gives
            // 1), and the divisions are the same divisions.
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
            const __m128 half = _mm_set1_ps(0.5f), most = _mm_set1_ps(float(myMaxSteps));
            const __m128 scaleX = _mm_set1_ps(myScaleX), scaleY = _mm_set1_ps(myScaleY);
            const __m128 density = _mm_set1_ps(myDensity);
            for (; i + 4 <= count; i += 4)
            {
                const __m128 a = _mm_loadu_ps(vec + 2 * i), b = _mm_loadu_ps(vec + 2 * i + 4);
                __m128 vx = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
                __m128 vy = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
                vx = _mm_and_ps(vx, _mm_cmpeq_ps(_mm_sub_ps(vx, vx), zero));
                vy = _mm_and_ps(vy, _mm_cmpeq_ps(_mm_sub_ps(vy, vy), zero));
                const __m128 tx = _mm_mul_ps(scaleX, vx), ty = _mm_mul_ps(scaleY, vy);
                const __m128 length =
                    _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(tx, tx), _mm_mul_ps(ty, ty)));
                const __m128 c = _mm_add_ps(_mm_mul_ps(density, length), half);
                const __m128i n = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(c, one), most));
                const __m128 nf = _mm_cvtepi32_ps(n);
                const __m128 still = _mm_and_ps(_mm_cmpeq_ps(tx, zero), _mm_cmpeq_ps(ty, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(steps + i),
                                 _mm_andnot_si128(_mm_castps_si128(still), n));
                _mm_storeu_ps(stepX + i, _mm_div_ps(tx, nf));
                _mm_storeu_ps(stepY + i, _mm_div_ps(ty, nf));
            }
        }
        for (; i < count; ++i)
        {
            const float tx = myScaleX * component(vec[2 * i]);
            const float ty = myScaleY * component(vec[2 * i + 1]);
            const float length = std::sqrt(tx * tx + ty * ty);
            const float c = std::floor(myDensity * length + 0.5f);
            const int n = !(c >= 1.0f) ? 1 : (c > float(myMaxSteps) ? myMaxSteps : int(c));
            steps[i] = tx == 0.0f && ty == 0.0f ? 0 : n;
            stepX[i] = tx / float(n);
            stepY[i] = ty / float(n);
        }
    }

    static constexpr bool POINT = std::is_same_v<S, IM_PointSample<T>>;

    // The weighted sum of a four-channel streak that lies inside the
    // window, point sampled: both coordinates of each position in one
    // register, x + k * step as in the general loop, both floors at once.
    __m128 pointStreak4(int x, int y, float sx, float sy, int first, int last,
                        const float *w) const
    {
        __m128 acc = _mm_setzero_ps();
        if constexpr (POINT && std::is_same_v<T, float>)
        {
            if (myWide)
                return IMpointStreak4Wide(mySampler.getOrigin(), mySampler.getRowStep(),
                                          mySampler.getX0(), mySampler.getY0(), x, y, sx, sy,
                                          first, last, w);
        }
        if constexpr (POINT)
        {
            const __m128d base = _mm_set_pd(double(y), double(x));
            const __m128d step = _mm_set_pd(double(sy), double(sx));
            double dk = double(first);
            for (int k = first; k <= last; ++k, dk += 1.0)
            {
                const T *p = mySampler.template insideAddrN<4>(
                    _mm_add_pd(base, _mm_mul_pd(_mm_set1_pd(dk), step)));
                __m128 fetched;
                if constexpr (std::is_same_v<T, float>)
                    fetched = _mm_loadu_ps(p);
                else
                    fetched = _mm_set_ps(IMtoFloat(p[3]), IMtoFloat(p[2]), IMtoFloat(p[1]),
                                         IMtoFloat(p[0]));
                acc = _mm_add_ps(acc, _mm_mul_ps(fetched, _mm_set1_ps(w[k])));
            }
        }
        else
        {
            (void)x, (void)y, (void)sx, (void)sy, (void)first, (void)last, (void)w;
        }
        return acc;
    }

    struct Table
    {
        std::vector<float> weights; // 2n + 1 taps, tap k at entry n + k
        float norm = 0.0f;
        int first = 0;
        int last = -1;
        bool built = false;
        bool usable = false;
    };

    // The table of n steps, built the first time n is met.
    const Table &getTable(int n)
    {
        Table &table = myTables[size_t(n)];
        return table.built ? table : buildTable(table, n);
    }

    const Table &buildTable(Table &table, int n)
    {
        table.built = true;
        table.weights.resize(size_t(2 * n + 1));
        IM_Filter filter(myFilterType, myWindowType, 2 * n + 1, table.weights.data(), myMitchellB,
                         myMitchellC, myKaiserAlpha);
        table.first = int(std::floor(float(n) * myExtentLow + 0.5f));
        table.last = int(std::floor(float(n) * myExtentHigh + 0.5f));
        table.first = std::max(-n, std::min(n, table.first));
        table.last = std::max(-n, std::min(n, table.last));
        float total = 0.0f;
        for (int k = table.first; k <= table.last; ++k)
            total += table.weights[size_t(n + k)];
        table.norm = total != 0.0f ? 1.0f / total : 0.0f;
        table.usable = std::isfinite(table.norm) && table.norm != 0.0f;
        return table;
    }

    S mySampler;
    const IM_Img *myInput;
    std::vector<float> myPixel;
    std::vector<float> mySum;
    std::vector<Table> myTables;
    float myDensity;
    float myExtentLow = -1.0f;
    float myExtentHigh = 1.0f;
    int myFilterType;
    int myWindowType;
    float myMitchellB;
    float myMitchellC;
    float myKaiserAlpha;
    float myScaleX;
    float myScaleY;
    int myMaxSteps = 1;
    // Whether float streaks of four channels take the four-lane path.
    bool myWide = false;
};

#endif
