#ifndef IM_VectorBlurLine_h
#define IM_VectorBlurLine_h

#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_PointSample.h"
#include "IM_UtilPixel.h"
#include "IM_VectorOpLine.h"

#include <algorithm>
#include <xmmintrin.h>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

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
        for (int x = firstX; x <= lastX; ++x, out += channels, in += channels, vec += 2)
        {
            float tx = myScaleX * component(vec[0]);
            float ty = myScaleY * component(vec[1]);
            float length = std::sqrt(tx * tx + ty * ty);
            float count = std::floor(myDensity * length + 0.5f);
            int n = !(count >= 1.0f) ? 1 : (count > float(myMaxSteps) ? myMaxSteps : int(count));
            const Table &table = getTable(n);

            // A zero vector (or a streak without weight) leaves the pixel
            // exactly as it is.
            if (!table.usable || (tx == 0.0f && ty == 0.0f))
            {
                for (int c = 0; c < channels; ++c)
                    out[c] = in[c];
                continue;
            }
            for (int c = 0; c < channels; ++c)
                sum[c] = 0.0f;
            const float *w = table.weights.data() + n;
            float sx = tx / float(n);
            float sy = ty / float(n);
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

    static constexpr bool POINT = std::is_same_v<S, IM_PointSample<T>>;

    // The weighted sum of a four-channel streak that lies inside the
    // window, point sampled: both coordinates of each position in one
    // register, x + k * step as in the general loop, both floors at once.
    __m128 pointStreak4(int x, int y, float sx, float sy, int first, int last,
                        const float *w) const
    {
        __m128 acc = _mm_setzero_ps();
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
};

#endif
