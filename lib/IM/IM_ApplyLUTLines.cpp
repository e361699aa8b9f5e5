#include "IM_ApplyLUT.h"


#include "IM_ApplyLUTFilter.h"
#include "IM_ConvertBitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

typedef std::vector<IM_ApplyLUTFilter *> FilterList;

template <typename S> struct LutEntries;
template <> struct LutEntries<uint8_t> { enum { N = 256 }; };
template <> struct LutEntries<uint16_t> { enum { N = 65536 }; };

// ---------------------------------------------------------------------------
// Unmasked line workers.

// Four channels of one type through the table, K pixels read as one word
// before any of their values is written (so in place is safe) and written
// as one word.
template <typename T, typename Word, size_t... I>
inline Word
lookUpWord(Word p, const T *table)
{
    const int E = LutEntries<T>::N;
    const int bits = 8 * int(sizeof(T));
    const Word m = Word(E - 1);
    return ((Word(table[(I & 3) * E + ((p >> (I * bits)) & m)]) << (I * bits)) | ...);
}

template <typename T, typename Word, size_t... I>
T *
lookUpPixels(T *dst, const T *&src, const T *table, int count, std::index_sequence<I...>)
{
    static_assert(sizeof(Word) == sizeof...(I) * sizeof(T), "whole pixels a word");
    for (int x = 0; x < count; ++x, dst += sizeof...(I), src += sizeof...(I))
    {
        Word p;
        memcpy(&p, src, sizeof(p));
        Word r = lookUpWord<T, Word, I...>(p, table);
        memcpy(dst, &r, sizeof(r));
    }
    return dst;
}

// n channels of an 8-bit or 16-bit source through the per-channel table,
// the channel count fixed for the compiler.
template <int N, typename R, typename S>
void
lookUpLine(R *dst, const S *src, const R *table, int width)
{
    if constexpr (N == 4 && std::is_same<R, S>::value)
    {
        if constexpr (sizeof(S) == 1)
        {
            dst = lookUpPixels<S, uint64_t>(dst, src, table, width / 2,
                                            std::make_index_sequence<8>());
            lookUpPixels<S, uint32_t>(dst, src, table, width & 1, std::make_index_sequence<4>());
        }
        else
        {
            lookUpPixels<S, uint64_t>(dst, src, table, width, std::make_index_sequence<4>());
        }
        return;
    }
    const int E = LutEntries<S>::N;
    int x = 0;
    for (; x + 4 <= width; x += 4, dst += 4 * N, src += 4 * N)
    {
        for (int p = 0; p < 4; ++p)
            for (int c = 0; c < N; ++c)
                dst[p * N + c] = table[c * E + src[p * N + c]];
    }
    for (; x < width; ++x, dst += N, src += N)
        for (int c = 0; c < N; ++c)
            dst[c] = table[c * E + src[c]];
}

// Source values looked up in the operation's table.
template <typename R, typename S>
class IM_ApplyLUTNone : public IM_MaskOpLine
{
public:
    explicit IM_ApplyLUTNone(const R *table) : myTable(table) {}
    ~IM_ApplyLUTNone() override { myTable = nullptr; }

    void process(void *result, const void *source, const void *, int, int width, int channels,
                 int sourceChannels, int, int, const std::vector<uint8_t> &) override
    {
        if (width <= 0 || channels <= 0)
            return;
        R *dst = static_cast<R *>(result);
        const S *src = static_cast<const S *>(source);
        switch (channels)
        {
        case 1:
            lookUpLine<1>(dst, src, myTable, width);
            return;
        case 2:
            lookUpLine<2>(dst, src, myTable, width);
            return;
        case 3:
            lookUpLine<3>(dst, src, myTable, width);
            return;
        case 4:
            lookUpLine<4>(dst, src, myTable, width);
            return;
        default:
            break;
        }
        const int E = LutEntries<S>::N;
        for (int x = 0; x < width; ++x, dst += channels, src += sourceChannels)
        {
            for (int c = 0; c < 4; ++c)
                dst[c] = myTable[c * E + src[c]];
            for (int c = 4; c < channels; ++c)
                dst[c] = myTable[size_t(c) * E + src[c]];
        }
    }

private:
    const R *myTable;
};

// Every instance the table lines make, instantiated whole here: made only
// inside the generic lambdas that pick their types, clang leaves the
// virtual members of some of them undefined.
template class IM_ApplyLUTNone<uint8_t, uint8_t>;
template class IM_ApplyLUTNone<uint16_t, uint8_t>;
template class IM_ApplyLUTNone<float, uint8_t>;
template class IM_ApplyLUTNone<uint8_t, uint16_t>;
template class IM_ApplyLUTNone<uint16_t, uint16_t>;
template class IM_ApplyLUTNone<float, uint16_t>;

// The chain applied to a float source line; the first filter reads the
// line, the others work in place on the result.
void
runChain(const FilterList &filters, float *dst, const float *src, int width, int channels)
{
    bool first = true;
    for (const IM_ApplyLUTFilter *filter : filters)
    {
        filter->apply(dst, first ? src : dst, width, channels);
        first = false;
    }
    if (first && dst != src)
        memmove(dst, src, size_t(width) * size_t(channels) * sizeof(float));
}

template <typename T>
struct FixedCount
{
    static constexpr int value = 0;
};
template <int N>
struct FixedCount<std::integral_constant<int, N>>
{
    static constexpr int value = N;
};

// True when a float result of four channels is mixed (IMmaskMix4).
template <typename R, typename Count>
constexpr bool
mixFourFloats()
{
    return std::is_same<R, float>::value && FixedCount<Count>::value == 4;
}

// IMmaskMix4 where the result is float. The call depends on R here, so a
// compiler that checks the non-dependent calls of a generic lambda early
// never sees it made for integer results.
template <typename R>
inline void
mixFour(R *dst, const float *src, const float *f, float w)
{
    if constexpr (std::is_same<R, float>::value)
        IMmaskMix4(dst, src, f, w);
}

// Runs body once with the channel count: a compile-time constant for 1 to
// 4 channels, so that the per-pixel loops are unrolled, else the count.
template <typename Body>
inline void
withChannels(int channels, const Body &body)
{
    switch (channels)
    {
    case 1:
        body(std::integral_constant<int, 1>());
        return;
    case 2:
        body(std::integral_constant<int, 2>());
        return;
    case 3:
        body(std::integral_constant<int, 3>());
        return;
    case 4:
        body(std::integral_constant<int, 4>());
        return;
    default:
        body(channels);
        return;
    }
}

// The base of the workers of float sources with 8-bit or 16-bit results,
// or with a mask: the chain runs over the whole line into a scratch line
// owned by the worker, which only grows.
class IM_ApplyDirect : public IM_MaskOpLine
{
public:
    explicit IM_ApplyDirect(const FilterList *filters) : myFilters(filters) {}
    ~IM_ApplyDirect() override { delete[] myScratch; }

    // Makes room for a line of that many values; false when it cannot.
    bool reserve(size_t needed)
    {
        if (myScratch && myCapacity >= needed)
            return true;
        delete[] myScratch;
        myCapacity = 0;
        myScratch = new (std::nothrow) float[needed ? needed : 1];
        if (!myScratch)
            return false;
        myCapacity = needed;
        return true;
    }

protected:
    // The chain's values of the source line, or null when no scratch line
    // can be had: an abort error then fails the band.
    const float *filterLine(const void *source, int width, int channels)
    {
        if (width <= 0 || channels <= 0)
            return nullptr;
        if (!reserve(size_t(width) * size_t(channels)))
        {
            IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
            return nullptr;
        }
        runChain(*myFilters, myScratch, static_cast<const float *>(source), width, channels);
        return myScratch;
    }

private:
    const FilterList *myFilters;
    float *myScratch = nullptr;
    size_t myCapacity = 0;
};

// A float source into an 8-bit or 16-bit result: the chain's values
// quantised.
template <typename R>
class IM_ApplyNone : public IM_ApplyDirect
{
public:
    using IM_ApplyDirect::IM_ApplyDirect;

    void process(void *result, const void *source, const void *, int, int width, int channels,
                 int, int, int, const std::vector<uint8_t> &) override
    {
        const float *f = filterLine(source, width, channels);
        if (!f)
            return;
        IMconvertBitDepthLines<R, float>(result, f, size_t(width) * size_t(channels));
    }
};

// A float source into a float result: the chain runs straight into the
// result line.
class IM_ApplyNoneFloat32 : public IM_MaskOpLine
{
public:
    explicit IM_ApplyNoneFloat32(const FilterList *filters) : myFilters(filters) {}

    void process(void *result, const void *source, const void *, int, int width, int channels,
                 int, int, int, const std::vector<uint8_t> &) override
    {
        if (width > 0 && channels > 0)
            runChain(*myFilters, static_cast<float *>(result), static_cast<const float *>(source),
                     width, channels);
    }

private:
    const FilterList *myFilters;
};

// ---------------------------------------------------------------------------
// Masked line workers. A mask pixel is read at the mask channel; a zero
// mask value (IMmaskIsZero) keeps the source pixel, carried into the
// result's type. In mode on/off every other value takes the filtered
// pixel; in mode mix every other value blends the source and the filtered
// value by the mask (IMmaskMix), both first in the result's type. Every
// element of the source is read before the result element at its place is
// written, so the result line may be the source line.

// Four channels of an integer source into a float result through the
// table, a pixel at a time in one register: the four entries gathered, and
// the source levels (IMtoFloat4) where the pixel is off or mixed; the same
// values as the per-channel loops, stored whole.
template <bool MIX, typename S, typename M>
void
maskedTableFour(float *dst, const S *src, const M *m, const float *table, int width,
                int maskChannels)
{
    const size_t E = LutEntries<S>::N;
    const float *t0 = table, *t1 = table + E, *t2 = table + 2 * E, *t3 = table + 3 * E;
    for (int i = 0; i < width; ++i, dst += 4, src += 4, m += maskChannels)
    {
        const M w = *m;
        if (IMmaskIsZero(w))
        {
            _mm_storeu_ps(dst, IMtoFloat4(src));
            continue;
        }
        const __m128 e = _mm_setr_ps(t0[src[0]], t1[src[1]], t2[src[2]], t3[src[3]]);
        if constexpr (MIX)
            _mm_storeu_ps(dst, IMmaskMix4(IMtoFloat4(src), e, IMmaskWeight(w)));
        else
            _mm_storeu_ps(dst, e);
    }
}

// A masked table worker: where the mask is zero the source converted, else
// the table's value, either taken whole (on/off, MIX false) or mixed with
// the source by the mask value (MIX true).
template <bool MIX, typename R, typename S, typename M>
class IM_ApplyLUTMasked : public IM_MaskOpLine
{
public:
    explicit IM_ApplyLUTMasked(const R *table) : myTable(table) {}
    ~IM_ApplyLUTMasked() override { myTable = nullptr; }

    void process(void *result, const void *source, const void *mask, int, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &) override
    {
        R *dst = static_cast<R *>(result);
        const S *src = static_cast<const S *>(source);
        const M *m = static_cast<const M *>(mask) + maskChannel;
        const R *table = myTable;
        if constexpr (std::is_same<R, float>::value)
        {
            if (channels == 4)
            {
                maskedTableFour<MIX>(dst, src, m, table, width, maskChannels);
                return;
            }
        }
        withChannels(channels, [&](auto count) {
            const int n = count;
            const size_t E = LutEntries<S>::N;
            for (int i = 0; i < width; ++i, dst += n, src += n, m += maskChannels)
            {
                const M w = *m;
                if (IMmaskIsZero(w))
                {
                    for (int c = 0; c < n; ++c)
                        dst[c] = IMconvertSample<R, S>(src[c]);
                }
                else
                {
                    for (int c = 0; c < n; ++c)
                    {
                        const S v = src[c];
                        if constexpr (MIX)
                            dst[c] = IMmaskMix(IMconvertSample<R, S>(v), table[size_t(c) * E + v], w);
                        else
                            dst[c] = table[size_t(c) * E + v];
                    }
                }
            }
        });
    }

private:
    const R *myTable;
};

// On/off on a float source through the chain.
template <typename R, typename M>
class IM_ApplyOnOff : public IM_ApplyDirect
{
public:
    using IM_ApplyDirect::IM_ApplyDirect;

    void process(void *result, const void *source, const void *mask, int, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &) override
    {
        const float *f = filterLine(source, width, channels);
        if (!f)
            return;
        R *dst = static_cast<R *>(result);
        const float *src = static_cast<const float *>(source);
        const M *m = static_cast<const M *>(mask) + maskChannel;
        withChannels(channels, [&](auto count) {
            const int n = count;
            for (int i = 0; i < width; ++i, dst += n, src += n, f += n, m += maskChannels)
            {
                const float *from = IMmaskIsZero(*m) ? src : f;
                for (int c = 0; c < n; ++c)
                    dst[c] = IMconvertSample<R, float>(from[c]);
            }
        });
    }
};

// Mix on a float source through the chain: source and filtered value are
// first carried into the result's type, then blended.
template <typename R, typename M>
class IM_ApplyMix : public IM_ApplyDirect
{
public:
    using IM_ApplyDirect::IM_ApplyDirect;

    void process(void *result, const void *source, const void *mask, int, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &) override
    {
        const float *f = filterLine(source, width, channels);
        if (!f)
            return;
        R *dst = static_cast<R *>(result);
        const float *src = static_cast<const float *>(source);
        const M *m = static_cast<const M *>(mask) + maskChannel;
        withChannels(channels, [&](auto count) {
            const int n = count;
            for (int i = 0; i < width; ++i, dst += n, src += n, f += n, m += maskChannels)
            {
                const M w = *m;
                if (IMmaskIsZero(w))
                {
                    for (int c = 0; c < n; ++c)
                        dst[c] = IMconvertSample<R, float>(src[c]);
                }
                else if constexpr (mixFourFloats<R, decltype(count)>())
                {
                    // Read whole before the pixel is written: in place
                    // is safe.
                    mixFour(dst, src, f, IMmaskWeight(w));
                }
                else
                {
                    for (int c = 0; c < n; ++c)
                        dst[c] = IMmaskMix(IMconvertSample<R, float>(src[c]),
                                           IMconvertSample<R, float>(f[c]), w);
                }
            }
        });
    }
};

// ---------------------------------------------------------------------------
// The line workers, each combination of mask mode and pixel types listed
// once: mode none by source and result type, the masked modes by mask,
// source and result type. Null for an unknown code or a missing table.

// The worker make makes for a pixel of the result's type; null for an
// undetermined depth.
template <typename F>
IM_MaskOpLine *
forResult(int resultDepth, F &&make)
{
    return IMwithPixelType(
        resultDepth, [&](auto resultPixel) { return make(resultPixel); },
        []() -> IM_MaskOpLine * { return nullptr; });
}

template <typename S>
IM_MaskOpLine *
makeTableLine(int resultDepth, const void *table)
{
    return forResult(resultDepth, [&](auto resultPixel) -> IM_MaskOpLine * {
        using R = decltype(resultPixel);
        return new (std::nothrow) IM_ApplyLUTNone<R, S>(static_cast<const R *>(table));
    });
}

// A direct worker with room for a line of lineValues, or null (IM error 1).
template <typename Line>
IM_MaskOpLine *
makeDirect(const FilterList *filters, size_t lineValues)
{
    Line *line = new (std::nothrow) Line(filters);
    if (line && !line->reserve(lineValues))
    {
        delete line;
        line = nullptr;
    }
    if (!line)
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
    return line;
}

template <typename R, typename S, typename M>
IM_MaskOpLine *
makeMaskedTable(int maskMode, const void *table)
{
    const R *t = static_cast<const R *>(table);
    if (maskMode == IM_UnaryMask::MASK_ONOFF)
        return new (std::nothrow) IM_ApplyLUTMasked<false, R, S, M>(t);
    return new (std::nothrow) IM_ApplyLUTMasked<true, R, S, M>(t);
}

template <typename R, typename M>
IM_MaskOpLine *
makeMaskedDirect(int maskMode, const FilterList *filters, size_t lineValues)
{
    if (maskMode == IM_UnaryMask::MASK_ONOFF)
        return makeDirect<IM_ApplyOnOff<R, M>>(filters, lineValues);
    return makeDirect<IM_ApplyMix<R, M>>(filters, lineValues);
}

// R and S chosen, for mask type M.
template <typename S, typename M>
IM_MaskOpLine *
makeMaskedForSource(int maskMode, int resultDepth, const void *table, const FilterList *filters,
                    size_t lineValues)
{
    if constexpr (std::is_same<S, float>::value)
    {
        (void)table;
        return forResult(resultDepth, [&](auto resultPixel) {
            return makeMaskedDirect<decltype(resultPixel), M>(maskMode, filters, lineValues);
        });
    }
    else
    {
        (void)filters;
        (void)lineValues;
        if (!table)
            return nullptr;
        return forResult(resultDepth, [&](auto resultPixel) {
            return makeMaskedTable<decltype(resultPixel), S, M>(maskMode, table);
        });
    }
}

template <typename M>
IM_MaskOpLine *
makeMaskedForMask(int maskMode, int sourceDepth, int resultDepth, const void *table,
                  const FilterList *filters, size_t lineValues)
{
    return IMwithPixelType(
        sourceDepth,
        [&](auto sourcePixel) {
            return makeMaskedForSource<decltype(sourcePixel), M>(maskMode, resultDepth, table,
                                                                 filters, lineValues);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

} // namespace

IM_MaskOpLine *
IM_ApplyLUT::createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode, int, int)
{
    // Integer sources read the table, which must be the one built for these
    // depths; float sources run the chain on their lines.
    const bool tabled = IMwithPixelType(
        sourceDepth, [](auto pixel) { return std::is_integral<decltype(pixel)>::value; },
        [] { return true; });
    const void *table = nullptr;
    if (tabled)
    {
        table = myLutImage ? myLutImage->getData() : nullptr;
        if (!table || myLutSourceDepth != sourceDepth || myLutResultDepth != resultDepth)
            return nullptr;
    }
    const size_t lineValues =
        myResult ? size_t(myResult->getWidth()) * size_t(myResult->getChannels()) : 0;
    auto none = []() -> IM_MaskOpLine * { return nullptr; };
    if (maskMode == MASK_ONOFF || maskMode == MASK_MIX)
        return IMwithPixelType(
            maskDepth,
            [&](auto maskPixel) {
                return makeMaskedForMask<decltype(maskPixel)>(maskMode, sourceDepth, resultDepth,
                                                             table, &myFilters, lineValues);
            },
            none);
    if (maskMode != MASK_NONE)
        return nullptr;
    return IMwithPixelType(
        sourceDepth,
        [&](auto sourcePixel) -> IM_MaskOpLine * {
            using S = decltype(sourcePixel);
            if constexpr (std::is_integral<S>::value)
                return makeTableLine<S>(resultDepth, table);
            else
                return forResult(resultDepth, [&](auto resultPixel) -> IM_MaskOpLine * {
                    using R = decltype(resultPixel);
                    if constexpr (std::is_same<R, float>::value)
                        return new (std::nothrow) IM_ApplyNoneFloat32(&myFilters);
                    else
                        return makeDirect<IM_ApplyNone<R>>(&myFilters, lineValues);
                });
        },
        none);
}
