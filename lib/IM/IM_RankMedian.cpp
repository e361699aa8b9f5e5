// IM_Rank: the 3x3 and 5x5 median kernels and their selection networks.

#include "IM_Rank.h"
#include "im_RankKernels.h"

namespace im_rank {

namespace {


// The median selection networks: compare-exchange pairs [a, b], run in the
// listed order, each leaving the smaller value at a (exchanging only when
// the value at b is strictly smaller); the middle value ends at mid.
struct Network5
{
    static constexpr int values = 5, mid = 2;
    static constexpr unsigned char pairs[][2] = {{0, 1}, {3, 4}, {0, 3}, {1, 4},
                                                 {1, 2}, {2, 3}, {1, 2}};
};

struct Network9
{
    static constexpr int values = 9, mid = 4;
    static constexpr unsigned char pairs[][2] = {
        {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
        {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
};

struct Network25
{
    static constexpr int values = 25, mid = 12;
    static constexpr unsigned char pairs[][2] = {
        {0, 1},   {3, 4},   {2, 4},   {2, 3},   {6, 7},   {5, 7},   {5, 6},   {9, 10},
        {8, 10},  {8, 9},   {12, 13}, {11, 13}, {11, 12}, {15, 16}, {14, 16}, {14, 15},
        {18, 19}, {17, 19}, {17, 18}, {21, 22}, {20, 22}, {20, 21}, {23, 24}, {2, 5},
        {3, 6},   {0, 6},   {0, 3},   {4, 7},   {1, 7},   {1, 4},   {11, 14}, {8, 14},
        {8, 11},  {12, 15}, {9, 15},  {9, 12},  {13, 16}, {10, 16}, {10, 13}, {20, 23},
        {17, 23}, {17, 20}, {21, 24}, {18, 24}, {18, 21}, {19, 22}, {8, 17},  {9, 18},
        {0, 18},  {0, 9},   {10, 19}, {1, 19},  {1, 10},  {11, 20}, {2, 20},  {2, 11},
        {12, 21}, {3, 21},  {3, 12},  {13, 22}, {4, 22},  {4, 13},  {14, 23}, {5, 23},
        {5, 14},  {15, 24}, {6, 24},  {6, 15},  {7, 16},  {7, 19},  {13, 21}, {15, 23},
        {7, 13},  {7, 15},  {1, 9},   {3, 11},  {5, 17},  {11, 17}, {9, 17},  {4, 10},
        {6, 12},  {7, 14},  {4, 6},   {4, 7},   {12, 14}, {10, 14}, {6, 7},   {10, 12},
        {6, 10},  {6, 17},  {12, 17}, {7, 17},  {7, 10},  {12, 18}, {7, 12},  {10, 18},
        {12, 20}, {10, 20}, {10, 12}};
};

// One compare-exchange over C channels of values laid v[position * C + c]:
// exchanged only when the value at b is strictly smaller, so a NaN on
// either side never moves.
template <int C, typename T>
inline void
exchange(T *v, int a, int b)
{
    for (int c = 0; c < C; ++c)
    {
        T x = v[a * C + c], y = v[b * C + c];
        bool swap = y < x;
        v[a * C + c] = swap ? y : x;
        v[b * C + c] = swap ? x : y;
    }
}

// The network's pairs as one straight sequence of exchanges.
template <typename Net, int C, typename T, size_t... I>
inline void
runNetwork(T *v, std::index_sequence<I...>)
{
    (exchange<C>(v, Net::pairs[I][0], Net::pairs[I][1]), ...);
}

template <typename Net, int C, typename T>
inline void
runNetwork(T *v)
{
    runNetwork<Net, C>(v, std::make_index_sequence<sizeof(Net::pairs) / sizeof(Net::pairs[0])>());
}

#ifdef __SSE2__
// The same exchange on four float channels at once: MINPS and MAXPS give
// their second operand unless the first is strictly smaller (larger), just
// as the scalar exchange keeps both values unless the one at b is strictly
// smaller.
inline void
exchange4(__m128 *v, int a, int b)
{
    __m128 x = v[a], y = v[b];
    v[a] = _mm_min_ps(y, x);
    v[b] = _mm_max_ps(x, y);
}

template <typename Net, size_t... I>
inline void
runNetwork4(__m128 *v, std::index_sequence<I...>)
{
    (exchange4(v, Net::pairs[I][0], Net::pairs[I][1]), ...);
}
#endif

// The fixed medians: Size x Size box or cross, gathered in the shape's
// order, the network run on each channel. Pixels of 1 to 4 channels
// gather into locals; more channels into the scratch blocks, one of
// Net::values per channel.
template <typename T, typename Shape, int Size, typename Net>
class MedianLine final : public IM_ConvolveBlastLine
{
    static constexpr int N = Net::values;

public:
    explicit MedianLine(const Setup &s) : myChannels(s.channels) {}

    bool allocate()
    {
        myValues.reset(new (std::nothrow) T[size_t(N) * size_t(myChannels > 0 ? myChannels : 1)]);
        return myValues != nullptr;
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        T *out = static_cast<T *>(dst);
        const T *const *rows = reinterpret_cast<const T *const *>(lines);
        switch (nch)
        {
        case 1: runFixed<1>(out, rows, count, 1); break;
        case 2: runFixed<2>(out, rows, count, 2); break;
        case 3: runFixed<3>(out, rows, count, 3); break;
        case 4: runFixed<4>(out, rows, count, 4); break;
        default: runGeneral(out, rows, count, nch); break;
        }
        if (count > 0)
            advanceRows<T>(lines, Size, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        runFixed<1>(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                    size_t(nch));
        if (count > 0)
            advanceRows<T>(lines, Size, size_t(count) * size_t(nch));
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        runGeneral(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 1, nch);
        advanceRows<T>(lines, Size, size_t(nch));
    }

private:
    template <int C>
    void runFixed(T *out, const T *const *rows, int count, size_t step) const
    {
#ifdef __SSE2__
        if constexpr (std::is_same<T, float>::value && C == 4)
        {
            for (int i = 0; i < count; ++i)
            {
                const size_t off = size_t(i) * step;
                __m128 v[N];
                int pos = 0;
                Shape::visit(rows, Size, Size, off, step,
                             [&](const float *p) { v[pos++] = _mm_loadu_ps(p); });
                runNetwork4<Net>(
                    v, std::make_index_sequence<sizeof(Net::pairs) / sizeof(Net::pairs[0])>());
                _mm_storeu_ps(out + off, v[Net::mid]);
            }
            return;
        }
#endif
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            T v[N * C];
            int pos = 0;
            Shape::visit(rows, Size, Size, off, step, [&](const T *p) {
                for (int c = 0; c < C; ++c)
                    v[pos * C + c] = p[c];
                ++pos;
            });
            runNetwork<Net, C>(v);
            for (int c = 0; c < C; ++c)
                out[off + size_t(c)] = v[Net::mid * C + c];
        }
    }

    void runGeneral(T *out, const T *const *rows, int count, int nch) const
    {
        T *v = myValues.get();
        const size_t step = size_t(nch);
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            int pos = 0;
            Shape::visit(rows, Size, Size, off, step, [&](const T *p) {
                for (int c = 0; c < nch; ++c)
                    v[c * N + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < nch; ++c)
            {
                runNetwork<Net, 1>(v + c * N);
                out[off + size_t(c)] = v[c * N + Net::mid];
            }
        }
    }

    int myChannels;
    std::unique_ptr<T[]> myValues;
};

} // namespace

const Entry theMedianKernels[2][2][3] = {
    {{{"IMURC_Median3x3Box<unsigned char>", make<MedianLine<U8, Box, 3, Network9>>},
      {"IMURC_Median3x3Box<unsigned short>", make<MedianLine<U16, Box, 3, Network9>>},
      {"IMURC_Median3x3Box<float>", make<MedianLine<float, Box, 3, Network9>>}},
     {{"IMURC_Median3x3Cross<unsigned char>", make<MedianLine<U8, Cross, 3, Network5>>},
      {"IMURC_Median3x3Cross<unsigned short>", make<MedianLine<U16, Cross, 3, Network5>>},
      {"IMURC_Median3x3Cross<float>", make<MedianLine<float, Cross, 3, Network5>>}}},
    {{{"IMURC_Median5x5Box<unsigned char>", make<MedianLine<U8, Box, 5, Network25>>},
      {"IMURC_Median5x5Box<unsigned short>", make<MedianLine<U16, Box, 5, Network25>>},
      {"IMURC_Median5x5Box<float>", make<MedianLine<float, Box, 5, Network25>>}},
     {{"IMURC_Median5x5Cross<unsigned char>", make<MedianLine<U8, Cross, 5, Network9>>},
      {"IMURC_Median5x5Cross<unsigned short>", make<MedianLine<U16, Cross, 5, Network9>>},
      {"IMURC_Median5x5Cross<float>", make<MedianLine<float, Cross, 5, Network9>>}}},
};

} // namespace im_rank

using namespace im_rank;

const unsigned char (*IM_Rank::medianNetwork(int values, int &exchanges))[2]
{
    switch (values)
    {
    case 5:
        exchanges = int(sizeof(Network5::pairs) / sizeof(Network5::pairs[0]));
        return Network5::pairs;
    case 9:
        exchanges = int(sizeof(Network9::pairs) / sizeof(Network9::pairs[0]));
        return Network9::pairs;
    case 25:
        exchanges = int(sizeof(Network25::pairs) / sizeof(Network25::pairs[0]));
        return Network25::pairs;
    default:
        exchanges = 0;
        return nullptr;
    }
}
