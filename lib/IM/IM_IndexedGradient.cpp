#include "IM_IndexedGradient.h"

#include "IM_ColorOpLine.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"
#include "UT_Gradient.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

namespace {

struct RampArgs
{
    const void *table;           // 3 values of T per level (integer T)
    const UT_Gradient *gradient; // evaluated per pixel (float T)
    int selector;                // luminance type or channel
};

inline const uint8_t *weights(const uint8_t *, unsigned t) { return IM_UtilLuminance::getUInt8Weights(t); }
inline const uint16_t *weights(const uint16_t *, unsigned t) { return IM_UtilLuminance::getUInt16Weights(t); }

// The index of a pixel in luminance indexing: a level of integer pixels,
// a ramp position of float pixels.
inline unsigned lumIndex(const uint8_t *s, const uint8_t *w)
{
    return (IMdiv255(uint32_t(s[0]) * w[0]) + IMdiv255(uint32_t(s[1]) * w[1]) +
            IMdiv255(uint32_t(s[2]) * w[2])) & 255u;
}
inline unsigned lumIndex(const uint16_t *s, const uint16_t *w)
{
    return (IMdiv65535(uint32_t(s[0]) * w[0]) + IMdiv65535(uint32_t(s[1]) * w[1]) +
            IMdiv65535(uint32_t(s[2]) * w[2])) & 65535u;
}
inline float lumIndex(const float *s, const float *w)
{
    return float(double(w[0]) * s[0] + double(w[1]) * s[1] + double(w[2]) * s[2]);
}

// The effect colour of an index, mixed with the source as the mode says.
template <int MODE, typename T, typename M>
inline void
store(const T *s, M m, const T *colour, T e[3])
{
    for (int k = 0; k < 3; ++k)
        e[k] = MODE == IM_COLOR_MIX ? IMmaskMix(s[k], colour[k], m) : colour[k];
}

// Luminance (LUM) or channel indexing of integer pixels through the table.
template <typename T, bool LUM>
class TablePixel
{
public:
    explicit TablePixel(const RampArgs &a)
        : myTable(static_cast<const T *>(a.table)), myChannel(a.selector),
          myWeights(LUM ? weights(static_cast<const T *>(nullptr), unsigned(a.selector)) : nullptr)
    {
    }

    template <int MODE, typename M>
    bool apply(const T *s, M m, T e[3]) const
    {
        if (MODE == IM_COLOR_ONOFF && IMmaskIsZero(m))
            return false;
        unsigned index = LUM ? unsigned(lumIndex(s, myWeights)) : unsigned(s[myChannel]);
        store<MODE>(s, m, myTable + 3 * size_t(index), e);
        return true;
    }

private:
    const T *myTable;
    int myChannel;
    const T *myWeights;
};

// Float pixels evaluate the ramp at the index.
template <bool LUM>
class RampPixel
{
public:
    explicit RampPixel(const RampArgs &a)
        : myGradient(a.gradient), myChannel(a.selector),
          myWeights(LUM ? IM_UtilLuminance::getFloatWeights(unsigned(a.selector)) : nullptr)
    {
    }

    template <int MODE, typename M>
    bool apply(const float *s, M m, float e[3]) const
    {
        if (MODE == IM_COLOR_ONOFF && IMmaskIsZero(m))
            return false;
        float colour[3];
        myGradient->getValue(LUM ? lumIndex(s, myWeights) : s[myChannel], colour);
        store<MODE>(s, m, colour, e);
        return true;
    }

private:
    const UT_Gradient *myGradient;
    int myChannel;
    const float *myWeights;
};

template <typename T> struct LumPixel : TablePixel<T, true>
{
    explicit LumPixel(const RampArgs &a) : TablePixel<T, true>(a) {}
};
template <> struct LumPixel<float> : RampPixel<true>
{
    explicit LumPixel(const RampArgs &a) : RampPixel<true>(a) {}
};
template <typename T> struct ChanPixel : TablePixel<T, false>
{
    explicit ChanPixel(const RampArgs &a) : TablePixel<T, false>(a) {}
};
template <> struct ChanPixel<float> : RampPixel<false>
{
    explicit ChanPixel(const RampArgs &a) : RampPixel<false>(a) {}
};

typedef IM_ColorOpLineTable<LumPixel, RampArgs> LumLines;
typedef IM_ColorOpLineTable<ChanPixel, RampArgs> ChanLines;

// One word per level from the table of three values per level: the values
// in memory order, the fourth slot zero.
template <typename T, typename W>
std::unique_ptr<W[]>
packTable(const T *table, size_t levels)
{
    std::unique_ptr<W[]> packed(new (std::nothrow) W[levels]);
    if (!packed)
        return packed;
    for (size_t i = 0; i < levels; ++i)
    {
        T v[4] = {table[3 * i], table[3 * i + 1], table[3 * i + 2], T(0)};
        memcpy(&packed[i], v, sizeof(W));
    }
    return packed;
}

// The unmasked line of integer pixels with equal source and result of
// three or four channels and no channel flags: the index picks a packed
// word, written with one store (four channels, the fourth channel merged
// from the source) or as three values. Other lines go to the general line
// it holds, which gives the same values.
template <typename T, typename W, bool LUM>
class PackedLine : public IM_MaskOpLine
{
public:
    PackedLine(const W *packed, int selector, IM_MaskOpLine *general)
        : myPacked(packed), myChannel(selector), myGeneral(general)
    {
        if (LUM)
        {
            const T *w = weights(static_cast<const T *>(nullptr), unsigned(selector));
            for (int k = 0; k < 3; ++k)
                myWeights[k] = w[k];
            if (sizeof(T) == 1)
                for (int k = 0; k < 3; ++k)
                    for (uint32_t v = 0; v < 256; ++v)
                        myProducts[k][v] = uint8_t(IMdiv255(v * w[k]));
        }
    }

    void process(void *result, const void *source, const void *mask, int y, int width,
                 int resultChannels, int sourceChannels, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        if (flags.empty() && sourceChannels == resultChannels && resultChannels == 4)
            loop<4>(dst, src, width);
        else if (flags.empty() && sourceChannels == resultChannels && resultChannels == 3)
            loop<3>(dst, src, width);
        else
            myGeneral->process(result, source, mask, y, width, resultChannels, sourceChannels,
                               maskChannels, maskChannel, flags);
    }

private:
    // The level of a pixel, as the general line computes it.
    unsigned index(const uint8_t *s) const
    {
        if (!LUM)
            return s[myChannel];
        return (unsigned(myProducts[0][s[0]]) + myProducts[1][s[1]] + myProducts[2][s[2]]) & 255u;
    }
    unsigned index(const uint16_t *s) const
    {
        if (!LUM)
            return s[myChannel];
        return lumIndex(s, myWeights);
    }

    template <int CH>
    void loop(T *dst, const T *src, int width) const
    {
        // The fourth value of a word; the source and result may be the same
        // memory, so each pixel is read whole before it is written.
        W alpha;
        const T top[4] = {T(0), T(0), T(0), T(~T(0))};
        memcpy(&alpha, top, sizeof(W));
        const W *packed = myPacked;
        for (int x = 0; x < width; ++x, dst += CH, src += CH)
        {
            W word = packed[index(src)];
            if (CH == 4)
            {
                W s;
                memcpy(&s, src, sizeof(W));
                word |= s & alpha;
                memcpy(dst, &word, sizeof(W));
            }
            else
            {
                memcpy(dst, &word, 3 * sizeof(T));
            }
        }
    }

    const W *myPacked;
    int myChannel;
    T myWeights[3] = {T(0), T(0), T(0)};
    uint8_t myProducts[3][256];
    std::unique_ptr<IM_MaskOpLine> myGeneral;
};

template <typename T, typename W>
IM_MaskOpLine *
makePacked(bool lum, const W *packed, int selector, IM_MaskOpLine *general)
{
    if (!general)
        return nullptr;
    IM_MaskOpLine *line =
        lum ? static_cast<IM_MaskOpLine *>(new (std::nothrow) PackedLine<T, W, true>(packed, selector, general))
            : new (std::nothrow) PackedLine<T, W, false>(packed, selector, general);
    if (!line)
        delete general;
    return line;
}

} // namespace

IM_IndexedGradient::~IM_IndexedGradient() = default;

void
IM_IndexedGradient::setGradient(UT_Gradient *gradient)
{
    myGradient.reset(gradient);
    myTable8.reset();
    myTable16.reset();
    myPacked8.reset();
    myPacked16.reset();
}

void
IM_IndexedGradient::setLuminanceType(int type)
{
    myUseLuminance = true;
    myLuminanceType = type;
}

void
IM_IndexedGradient::setIndexChannel(int channel)
{
    myUseLuminance = false;
    myIndexChannel = channel;
}

bool
IM_IndexedGradient::makeTable8()
{
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[256 * 3]);
    if (!table)
        return false;
    myGradient->fill(256, table.get(), 0.0f, 1.0f, 3);
    std::unique_ptr<uint32_t[]> packed = packTable<uint8_t, uint32_t>(table.get(), 256);
    if (!packed)
        return false;
    myTable8 = std::move(table);
    myPacked8 = std::move(packed);
    ++myTableFills;
    return true;
}

bool
IM_IndexedGradient::makeTable16()
{
    std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[65536 * 3]);
    if (!table)
        return false;
    myGradient->fill(65536, table.get(), 0.0f, 1.0f, 3);
    std::unique_ptr<uint64_t[]> packed = packTable<uint16_t, uint64_t>(table.get(), 65536);
    if (!packed)
        return false;
    myTable16 = std::move(table);
    myPacked16 = std::move(packed);
    ++myTableFills;
    return true;
}

bool
IM_IndexedGradient::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!result || !source)
        return false;
    // The tables and the lines read three values per colour.
    if (!prepareMasked(result, source, mask) || !myGradient || myGradient->getNumChannels() != 3)
        return false;
    // The run keeps its part in the operation's fields: one execution at a
    // time, and the first of a depth makes the table the later ones read.
    std::lock_guard<OS_Mutex> hold(myLock);
    const bool ok = IMwithPixelType(
        result->getBitDepth(),
        [&](auto pixel) {
            using T = decltype(pixel);
            if constexpr (std::is_same<T, uint8_t>::value)
                return myTable8 || makeTable8();
            else if constexpr (std::is_same<T, uint16_t>::value)
                return myTable16 || makeTable16();
            else
                return true;
        },
        [] { return true; });
    return ok && run(result, source, mask);
}

void
IM_IndexedGradient::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
    rules.resultName = "Result";
    rules.sourceName = "Source";
    rules.sameChannels = false;
}

bool
IM_IndexedGradient::checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *)
{
    // The gradient writes red, green and blue; the channels from 3 on come
    // from the source's same channels.
    IM_UnaryLines::Rules rules = IM_UnaryLines::inputRules("source", true);
    rules.resultName = "Result";
    rules.resultMinChannels = 3;
    bool done = false;
    if (!IM_UnaryLines::checkRules(&result, &source, rules, done))
        return false;
    rules.channelsResultName = "result";
    rules.channelsNamedSourceFirst = true;
    rules.sameChannelsFrom = 3;
    if (!IM_UnaryLines::checkRules(&result, &source, rules, done))
        return false;
    // The luminance reads red, green and blue of every source pixel.
    if (myUseLuminance)
    {
        rules.minChannels = 3;
        if (!IM_UnaryLines::checkRules(&result, &source, rules, done))
            return false;
    }
    if (!myUseLuminance && !IM_UnaryLines::checkChannelPicked("source", &source, myIndexChannel))
        return false;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
    {
        error(ERR_INVALID, "Mask type");
        return false;
    }
    if (myUseLuminance && (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES))
    {
        error(ERR_INVALID, "Luminance type");
        return false;
    }
    return true;
}

namespace {

// The ramp position of a backing colour in luminance indexing, as a line
// indexes a pixel of that colour.
float
backingIndex(int depth, const std::vector<float> &b, int type, const IM_Op &op)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) -> float {
            using T = decltype(pixel);
            if constexpr (std::is_same<T, float>::value)
                return lumIndex(b.data(), IM_UtilLuminance::getFloatWeights(unsigned(type)));
            else
            {
                T s[3] = {IMfromFloat<T>(b[0]), IMfromFloat<T>(b[1]), IMfromFloat<T>(b[2])};
                return IMtoFloat(T(lumIndex(s, weights(s, unsigned(type)))));
            }
        },
        [&]() -> float {
            OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                              className(&op).c_str(), depth);
        });
}

} // namespace

bool
IM_IndexedGradient::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs,
                                      IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    if (result.getChannels() <= 2)
        result.setChannels(3);
    if (!myGradient || myGradient->getNumChannels() != 3)
        return true;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE ||
        (myUseLuminance && (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES)))
        return false;
    const IM_ImgDesc &sourceDesc = inputDescs[0];
    std::vector<float> source = sourceDesc.getBackingColor();
    int sourceChannels = int(source.size());
    float position;
    if (myUseLuminance)
    {
        if (sourceChannels < 3)
            return true;
        position = backingIndex(sourceDesc.getBitDepth(), source, myLuminanceType, *this);
    }
    else
    {
        if (myIndexChannel < 0 || myIndexChannel >= sourceChannels)
            return true;
        position = source[size_t(myIndexChannel)];
    }
    std::vector<float> backing = result.getBackingColor();
    float colour[3];
    myGradient->getValue(position, colour);
    for (size_t c = 0; c < 3; ++c)
        backing[c] = colour[c];
    // Channels the source lacks take the ramp's colour under any mask.
    for (int c = sourceChannels; c < 3; ++c)
        source.push_back(colour[c]);

    std::vector<float> maskBacking;
    int maskDepth = IM_BitDepth::UNKNOWN;
    if (inputDescs[1].getBitDepth() != IM_BitDepth::UNKNOWN)
    {
        maskBacking = inputDescs[1].getBackingColor();
        maskDepth = inputDescs[1].getBitDepth();
    }
    maskBackingColor(result.getBitDepth(), maskDepth, source, maskBacking, backing);
    IM_BitDepth::quantizeValues(result.getBitDepth(), backing);
    result.setBackingColor(backing);
    return true;
}

IM_MaskOpLine *
IM_IndexedGradient::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    const RampArgs args{nullptr, myGradient.get(),
                        myUseLuminance ? myLuminanceType : myIndexChannel};
    auto general = [&](const RampArgs &a) {
        return myUseLuminance ? LumLines::create(resultDepth, maskDepth, maskMode, a)
                              : ChanLines::create(resultDepth, maskDepth, maskMode, a);
    };
    const bool unmasked = maskMode == IM_COLOR_NONE || maskDepth == IM_BitDepth::UNKNOWN;
    // Integer pixels read the run's table of their type, unmasked ones
    // through its packed form; float pixels evaluate the ramp.
    auto tabled = [&](auto pixel, const void *table, const auto *packed) -> IM_MaskOpLine * {
        if (!table)
            return nullptr;
        RampArgs a = args;
        a.table = table;
        if (unmasked && packed)
            return makePacked<decltype(pixel)>(myUseLuminance, packed, a.selector, general(a));
        return general(a);
    };
    return IMwithPixelType(
        resultDepth,
        [&](auto pixel) -> IM_MaskOpLine * {
            using T = decltype(pixel);
            if constexpr (std::is_same<T, uint8_t>::value)
                return tabled(pixel, myTable8.get(), myPacked8.get());
            else if constexpr (std::is_same<T, uint16_t>::value)
                return tabled(pixel, myTable16.get(), myPacked16.get());
            else
                return args.gradient ? general(args) : nullptr;
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}
