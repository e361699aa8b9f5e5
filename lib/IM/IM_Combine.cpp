/*
 * Builds each result channel from one entry of a list: a constant, a channel of input A or B, or
 * the luminance of A or B. setChannels stores the list and notes which luminances it needs, so it
 * has to come before the other calls. execute checks the result, the entries and the inputs, then
 * hands the images to runParts; createLine supplies the worker that fills a row. computeResultDesc
 * applies the same list to the inputs' backing colours, and refineMode narrows a mode when the
 * list does not need an input.
 */
#include "IM_Combine.h"

#include "IM_BinaryOpLine.h"
#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

namespace {

// An entry packs a source kind and a channel index into one int: CHANNEL_A | 2 has the kind
// CHANNEL_A here and the index 2 in indexOf.
int
kindOf(int entry)
{
    return entry & IM_Combine::KIND_BITS;
}

// The channel index of an entry, unsigned so that no entry makes a
// negative index.
uint32_t
indexOf(int entry)
{
    return uint32_t(entry) & ~uint32_t(IM_Combine::KIND_BITS);
}

template <typename T> constexpr T fullLevel();
template <> constexpr uint8_t fullLevel<uint8_t>() { return 255; }
template <> constexpr uint16_t fullLevel<uint16_t>() { return 65535; }
template <> constexpr float fullLevel<float>() { return 1.0f; }

// The luminance of a pixel's first three samples by the weights of one
// luminance type in the form of the sample type: integer terms each
// divided by the top level and rounded, float terms summed in double
// precision, neither clamped.
template <typename T> struct Luminance;

template <> struct Luminance<uint8_t>
{
    explicit Luminance(int type) : myW(IM_UtilLuminance::getUInt8Weights(unsigned(type))) {}
    uint8_t operator()(const uint8_t *p) const
    {
        // Each product is rounded on its own before the sum: with a weight of 77, a sample of 100
        // adds 7700 / 255, which is 30. Rounding the total instead could differ by a level.
        return uint8_t(IMdiv255(uint32_t(p[0]) * myW[0]) + IMdiv255(uint32_t(p[1]) * myW[1]) +
                       IMdiv255(uint32_t(p[2]) * myW[2]));
    }
    const uint8_t *myW;
};

template <> struct Luminance<uint16_t>
{
    explicit Luminance(int type) : myW(IM_UtilLuminance::getUInt16Weights(unsigned(type))) {}
    uint16_t operator()(const uint16_t *p) const
    {
        // The widening to uint32_t is needed: 65535 * 65535 is 4294836225, which fits 32 unsigned
        // bits but would overflow the int that uint16_t operands promote to.
        return uint16_t(IMdiv65535(uint32_t(p[0]) * myW[0]) + IMdiv65535(uint32_t(p[1]) * myW[1]) +
                        IMdiv65535(uint32_t(p[2]) * myW[2]));
    }
    const uint16_t *myW;
};

template <> struct Luminance<float>
{
    explicit Luminance(int type) : myW(IM_UtilLuminance::getFloatWeights(unsigned(type))) {}
    float operator()(const float *p) const
    {
        return float((double(p[0]) * myW[0] + double(p[1]) * myW[1]) + double(p[2]) * myW[2]);
    }
    const float *myW;
};

// The general workers: LUM 0 without luminance entries, 1 with A's, 2
// with B's, 3 with both. Each line resolves every entry into a source and
// a step (in the band's scratch storage); every pixel is gathered before
// it is written.
template <typename T, int LUM>
class CombineLine final : public IM_BinaryOpLine
{
public:
    // Copies the list, so the worker does not depend on a later setChannels. Without luminance
    // entries the type has not been range-checked, hence type 0 for weights that are then never
    // used.
    CombineLine(const std::vector<int> &channels, int luminanceType)
        : myChannels(channels), myLuminance(LUM ? luminanceType : 0)
    {
    }

    // Room for the pointers, the steps, two luminances and one gathered pixel. Four 16-bit
    // channels with 8-byte pointers and size_t take 4 * (8 + 8 + 2) + 2 * 2 = 76 bytes. process
    // divides the storage in that order, so the two must change together.
    size_t getScratchSize(int, int resultChannels) const override
    {
        const size_t n = size_t(resultChannels > 0 ? resultChannels : 0);
        return n * (sizeof(const T *) + sizeof(size_t) + sizeof(T)) + 2 * sizeof(T);
    }

    void process(void *result, const void *a, const void *b, int width, int resultChannels,
                 int channelsA, int channelsB, void *scratch) const override
    {
        const size_t rc = size_t(resultChannels);
        const T *pa = static_cast<const T *>(a);
        const T *pb = static_cast<const T *>(b);
        T *dst = static_cast<T *>(result);
        // The parts run from the strictest alignment to the loosest, so no padding is needed
        // between them; the start of the scratch storage must suit a pointer.
        const T **src = static_cast<const T **>(scratch);
        size_t *step = reinterpret_cast<size_t *>(src + rc);
        T *lum = reinterpret_cast<T *>(step + rc);
        T *pixel = lum + 2;
        static const T zero = T(0), full = fullLevel<T>();
        lum[0] = lum[1] = T(0);

        for (size_t i = 0; i < rc; ++i)
        {
            const int entry = i < myChannels.size() ? myChannels[i] : IM_Combine::ZERO;
            // A step of 0 makes every pixel reread the same address, which is what constants and
            // the two luminance slots need; the channel cases replace it with the input's pixel
            // stride.
            step[i] = 0;
            switch (kindOf(entry))
            {
            case IM_Combine::ONE:
                src[i] = &full;
                break;
            case IM_Combine::CHANNEL_A:
                src[i] = pa + indexOf(entry);
                step[i] = size_t(channelsA);
                break;
            case IM_Combine::CHANNEL_B:
                src[i] = pb + indexOf(entry);
                step[i] = size_t(channelsB);
                break;
            case IM_Combine::LUMINANCE_A:
                src[i] = &lum[0];
                break;
            case IM_Combine::LUMINANCE_B:
                src[i] = &lum[1];
                break;
            default:
                src[i] = &zero;
                break;
            }
        }

        // One to four channels run with the count fixed at compile time. Other counts use the loop
        // below, which advances the scratch pointers instead of indexing from the row start.
        switch (rc)
        {
        case 1:
            return copyPixels(std::make_index_sequence<1>(), dst, pa, pb, width, channelsA,
                              channelsB, src, step, lum);
        case 2:
            return copyPixels(std::make_index_sequence<2>(), dst, pa, pb, width, channelsA,
                              channelsB, src, step, lum);
        case 3:
            return copyPixels(std::make_index_sequence<3>(), dst, pa, pb, width, channelsA,
                              channelsB, src, step, lum);
        case 4:
            return copyPixels(std::make_index_sequence<4>(), dst, pa, pb, width, channelsA,
                              channelsB, src, step, lum);
        default:
            break;
        }
        for (int x = 0; x < width; ++x, dst += rc)
        {
            // Computed once per pixel, however many entries use it, and before the gathering that
            // reads the slot.
            if (LUM & 1)
                lum[0] = myLuminance(pa + size_t(x) * size_t(channelsA));
            if (LUM & 2)
                lum[1] = myLuminance(pb + size_t(x) * size_t(channelsB));
            // If the result shares storage with an input, a list that swaps channels 0 and 1
            // would, without this separate gathering, read back the sample it had just stored.
            for (size_t i = 0; i < rc; ++i)
            {
                pixel[i] = *src[i];
                src[i] += step[i];
            }
            for (size_t i = 0; i < rc; ++i)
                dst[i] = pixel[i];
        }
    }

private:
    // The pixel loop for N result channels (I = 0 .. N - 1), its sources
    // and steps held in locals.
    template <size_t... I>
    void copyPixels(std::index_sequence<I...>, T *dst, const T *pa, const T *pb, int width,
                    int channelsA, int channelsB, const T *const *sources, const size_t *steps,
                    T *lum) const
    {
        constexpr size_t n = sizeof...(I);
        const T *const src[n] = {sources[I]...};
        const size_t step[n] = {steps[I]...};
        for (size_t x = 0; x < size_t(width); ++x)
        {
            if (LUM & 1)
                lum[0] = myLuminance(pa + x * size_t(channelsA));
            if (LUM & 2)
                lum[1] = myLuminance(pb + x * size_t(channelsB));
            // The whole pixel is read before the fold stores any of it. With a step of 4, entry
            // CHANNEL_A | 1 reads samples 1, 5 and 9 for the first three pixels.
            const T pixel[n] = {src[I][x * step[I]]...};
            ((dst[x * n + I] = pixel[I]), ...);
        }
    }

    std::vector<int> myChannels;
    Luminance<T> myLuminance;
};

// A's channels 0, 1 and 2.
template <typename T>
class CombineStripExtraLine final : public IM_BinaryOpLine
{
public:
    // Packs three samples per pixel whatever A's stride: from a four-channel A, pixel 2 is read at
    // sample 8 and stored at sample 6. A needs at least three channels, which checkInputs ensures
    // through the entry for channel 2.
    void process(void *result, const void *a, const void *, int width, int, int channelsA, int,
                 void *) const override
    {
        T *dst = static_cast<T *>(result);
        const T *pa = static_cast<const T *>(a);
        const size_t ac = size_t(channelsA);
        for (size_t x = 0; x < size_t(width); ++x)
        {
            const T *p = pa + x * ac;
            T c0 = p[0], c1 = p[1], c2 = p[2];
            dst[3 * x] = c0;
            dst[3 * x + 1] = c1;
            dst[3 * x + 2] = c2;
        }
    }
};

// A's channels 0, 1 and 2 and a constant.
template <typename T>
class CombineRGBWithColorLine final : public IM_BinaryOpLine
{
public:
    explicit CombineRGBWithColorLine(int entry)
        : myValue(kindOf(entry) == IM_Combine::ONE ? fullLevel<T>() : T(0))
    {
    }

    void process(void *result, const void *a, const void *, int width, int, int channelsA, int,
                 void *) const override
    {
        T *dst = static_cast<T *>(result);
        const T *pa = static_cast<const T *>(a);
        const size_t ac = size_t(channelsA);
        const T value = myValue;
        for (size_t x = 0; x < size_t(width); ++x)
        {
            const T *p = pa + x * ac;
            T c0 = p[0], c1 = p[1], c2 = p[2];
            dst[4 * x] = c0;
            dst[4 * x + 1] = c1;
            dst[4 * x + 2] = c2;
            dst[4 * x + 3] = value;
        }
    }

private:
    T myValue;
};

// A's channels 0, 1 and 2 and one channel of B.
template <typename T>
class CombineRGBWithOtherLine final : public IM_BinaryOpLine
{
public:
    explicit CombineRGBWithOtherLine(uint32_t index) : myIndex(index) {}

    void process(void *result, const void *a, const void *b, int width, int, int channelsA,
                 int channelsB, void *) const override
    {
        T *dst = static_cast<T *>(result);
        const T *pa = static_cast<const T *>(a);
        // The channel offset is added once, so pixel x is then at x * bc. Index 3 of a
        // four-channel B reads sample 3 + 2 * 4 = 11 for pixel 2.
        const T *pb = static_cast<const T *>(b) + myIndex;
        const size_t ac = size_t(channelsA), bc = size_t(channelsB);
        for (size_t x = 0; x < size_t(width); ++x)
        {
            const T *p = pa + x * ac;
            T c0 = p[0], c1 = p[1], c2 = p[2], c3 = pb[x * bc];
            dst[4 * x] = c0;
            dst[4 * x + 1] = c1;
            dst[4 * x + 2] = c2;
            dst[4 * x + 3] = c3;
        }
    }

private:
    uint32_t myIndex;
};

// The worker for an entry list: the three common layouts get their own,
// every other list the general worker of its luminance use.
template <typename T>
IM_BinaryOpLine *
makeLine(const std::vector<int> &channels, int luminanceType, int luminanceUse)
{
    // Whole entries are compared, so the special layouts need A's channels 0, 1 and 2 in exactly
    // that order; a list starting with 2, 1, 0 goes to a general worker.
    const size_t n = channels.size();
    const bool rgb = n >= 3 && channels[0] == IM_Combine::CHANNEL_A &&
                     channels[1] == (IM_Combine::CHANNEL_A | 1) &&
                     channels[2] == (IM_Combine::CHANNEL_A | 2);
    // The special workers write three or four samples per pixel without looking at resultChannels,
    // so the list length has to match exactly.
    if (rgb && n == 3)
        return new (std::nothrow) CombineStripExtraLine<T>;
    if (rgb && n == 4 && kindOf(channels[3]) == IM_Combine::CHANNEL_B)
        return new (std::nothrow) CombineRGBWithOtherLine<T>(indexOf(channels[3]));
    if (rgb && n == 4 &&
        (kindOf(channels[3]) == IM_Combine::ZERO || kindOf(channels[3]) == IM_Combine::ONE))
        return new (std::nothrow) CombineRGBWithColorLine<T>(channels[3]);
    // The value from setChannels equals the LUM argument. A list whose first three entries match
    // but whose fourth is a channel of A or a luminance also ends up here.
    switch (luminanceUse)
    {
    case 1:
        return new (std::nothrow) CombineLine<T, 1>(channels, luminanceType);
    case 2:
        return new (std::nothrow) CombineLine<T, 2>(channels, luminanceType);
    case 3:
        return new (std::nothrow) CombineLine<T, 3>(channels, luminanceType);
    default:
        return new (std::nothrow) CombineLine<T, 0>(channels, luminanceType);
    }
}

// The luminance of a backing colour at a depth, as a line worker computes
// it for a pixel; 0 for a colour of fewer than three values.
float
backingLuminance(int depth, int luminanceType, const std::vector<float> &color, float unchanged)
{
    // Tested before the depth, so a short colour gives 0 even where an unknown depth would have
    // given back the unchanged value.
    if (color.size() < 3)
        return 0.0f;
    return IMwithPixelType(
        depth,
        [&](auto sample) {
            using T = decltype(sample);
            const T p[3] = {IMfromWide<T>(color[0]), IMfromWide<T>(color[1]),
                            IMfromWide<T>(color[2])};
            return IMtoFloat(Luminance<T>(luminanceType)(p));
        },
        [&] { return unchanged; });
}

const char *const theInputNames[2] = {"Source A", "Source B"};

} // namespace

IM_Combine::~IM_Combine() = default;

void
IM_Combine::setChannels(const std::vector<int> &channels, int luminanceType)
{
    myChannels = channels;
    myLuminanceType = luminanceType;
    // The value 1 stands for A's luminance and 2 for B's, so a list with both gives 3. Starting
    // from 0 drops what an earlier list needed.
    myLuminanceUse = 0;
    for (int entry : myChannels)
    {
        if (kindOf(entry) == LUMINANCE_A)
            myLuminanceUse |= 1;
        else if (kindOf(entry) == LUMINANCE_B)
            myLuminanceUse |= 2;
    }
}

// From then on computeResultDesc starts from this descriptor instead of the one IM_BinaryOp
// derives from the inputs, and execute limits a run without inputs to its window.
void
IM_Combine::setResultDesc(const IM_ImgDesc &desc)
{
    myResultDesc = desc;
    myHasResultDesc = true;
}

bool
IM_Combine::checkEntries() const
{
    for (int entry : myChannels)
        if (kindOf(entry) < ZERO || kindOf(entry) > CHANNEL_B)
        {
            char name[64];
            snprintf(name, sizeof(name), "Combine entry 0x%X", unsigned(entry));
            error(ERR_INVALID, name);
            return false;
        }
    // The type matters only when some entry asks for a luminance, so a list without one is
    // accepted with any type.
    if (myLuminanceUse && (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES))
    {
        std::string name = "Luminance type " + std::to_string(myLuminanceType);
        error(ERR_INVALID, name.c_str());
        return false;
    }
    return true;
}

bool
IM_Combine::readsInput(int channelKind, int luminanceKind) const
{
    for (int entry : myChannels)
        if (kindOf(entry) == channelKind || kindOf(entry) == luminanceKind)
            return true;
    return false;
}

bool
IM_Combine::checkInputs(const IM_Img *result, const std::vector<IM_Img *> &inputs) const
{
    for (int entry : myChannels)
    {
        const int kind = kindOf(entry);
        const bool isA = kind == CHANNEL_A || kind == LUMINANCE_A;
        if (!isA && kind != CHANNEL_B && kind != LUMINANCE_B)
            continue;
        const size_t input = isA ? 0 : 1;
        const IM_Img *image = input < inputs.size() ? inputs[input] : nullptr;
        // A channel entry needs its channel of the input (a missing input
        // has none); a luminance entry the input, with red, green and blue.
        Rules rules = inputRules(theInputNames[input]);
        rules.minChannelsFirst = true;
        if (kind == CHANNEL_A || kind == CHANNEL_B)
        {
            // Added in 64 bits because adding 1 to a large index in int could overflow; the sum is
            // then capped at INT_MAX. Entry CHANNEL_B | 3 needs four channels.
            const int64_t needed = int64_t(indexOf(entry)) + 1;
            rules.minChannels = int(needed < INT_MAX ? needed : INT_MAX);
        }
        else
        {
            rules.sourceCheckedFirst = true;
            rules.minChannels = 3;
        }
        bool done = false;
        if (!IM_UnaryLines::checkRules(result, image, rules, done))
            return false;
    }
    return true;
}

bool
IM_Combine::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!checkEntries())
        return false;
    IM_ImgDesc desc;
    if (myHasResultDesc)
        desc = myResultDesc;
    else
    {
        // An empty list is refused only on this path, where the list supplies the channel count.
        // The local descriptor leaves result as it was on refusal.
        if (!IM_BinaryOp::computeResultDesc(inputDescs, desc) || myChannels.empty())
            return false;
        desc.setChannels(int(myChannels.size()));
    }
    static const std::vector<float> none;
    const std::vector<float> &colorA =
        inputDescs.size() > 0 ? inputDescs[0].getBackingColor() : none;
    const std::vector<float> &colorB =
        inputDescs.size() > 1 ? inputDescs[1].getBackingColor() : none;
    // Values past an input's backing colour count as 0.
    std::vector<float> color = desc.getBackingColor();
    // Mirrors the line workers on the backing colours: with 0.1, 0.2, 0.3 for B, entry CHANNEL_B |
    // 2 gives 0.3. Colour values past the end of the list keep what the descriptor held.
    for (size_t i = 0; i < color.size() && i < myChannels.size(); ++i)
    {
        const int entry = myChannels[i];
        const uint32_t index = indexOf(entry);
        switch (kindOf(entry))
        {
        case CHANNEL_A:
            color[i] = index < colorA.size() ? colorA[index] : 0.0f;
            break;
        case CHANNEL_B:
            color[i] = index < colorB.size() ? colorB[index] : 0.0f;
            break;
        case LUMINANCE_A:
            color[i] = backingLuminance(desc.getBitDepth(), myLuminanceType, colorA, color[i]);
            break;
        case LUMINANCE_B:
            color[i] = backingLuminance(desc.getBitDepth(), myLuminanceType, colorB, color[i]);
            break;
        default:
            // Outside both inputs' data a constant channel is 0.
            color[i] = 0.0f;
            break;
        }
    }
    desc.setBackingColor(color);
    result = desc;
    return true;
}

int
IM_Combine::refineMode(int mode, const std::vector<float> &backingA,
                       const std::vector<float> &backingB)
{
    const size_t n = myChannels.size();
    // Identity means that the list passes A through: channels 0 to n - 1 in order, with n values
    // in A's backing colour. Three entries over a four-value backing colour drop a channel, so
    // that is not a copy.
    bool identity = backingA.size() == n;
    for (size_t i = 0; identity && i < n; ++i)
        identity = myChannels[i] == int(CHANNEL_A | i);
    if (identity && (mode & MODE_A_PART))
        return MODE_COPY_A;
    // A's pixels meet B's backing colour here. If no entry reads B, that colour cannot affect the
    // outcome and only A's part is processed. The next test is the mirror image.
    if ((mode & (MODE_A_PART | MODE_B_BACKING)) == (MODE_A_PART | MODE_B_BACKING))
        return readsInput(CHANNEL_B, LUMINANCE_B) ? mode : int(MODE_PROCESS | MODE_A_PART);
    if ((mode & (MODE_A_BACKING | MODE_B_PART)) == (MODE_A_BACKING | MODE_B_PART))
        return readsInput(CHANNEL_A, LUMINANCE_A) ? mode : int(MODE_PROCESS | MODE_B_PART);
    if ((mode & (MODE_A_PART | MODE_B_PART)) == (MODE_A_PART | MODE_B_PART))
    {
        // An empty backing colour removes that input's part from the mode. A is tested first, so
        // B's part remains when both are empty.
        if (backingA.empty())
            return MODE_PROCESS | MODE_B_PART;
        if (backingB.empty())
            return MODE_PROCESS | MODE_A_PART;
    }
    return mode;
}

IM_BinaryOpLine *
IM_Combine::createLine(int resultDepth, int, int)
{
    // The result's depth alone picks the worker, which suffices because execute refuses inputs of
    // another depth. The pointer is null when the allocation fails.
    return IMwithPixelType(
        resultDepth,
        [&](auto sample) {
            return makeLine<decltype(sample)>(myChannels, myLuminanceType, myLuminanceUse);
        },
        [&]() -> IM_BinaryOpLine * {
            OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                              className(this).c_str(), resultDepth);
        });
}

bool
IM_Combine::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules own = inputRules("result", false);
    if (!checkInput(result, nullptr, own))
        return false;
    // One channel of the result per entry.
    own.channels = int(myChannels.size());
    own.channelsOfResultOnly = true;
    if (!checkInput(result, nullptr, own))
        return false;
    if (!checkEntries())
        return false;
    // Inputs absent from the list become null. A null passes the loop below, and checkInputs turns
    // it down only if an entry reads that input.
    IM_Img *in[2] = {inputs.size() > 0 ? inputs[0] : nullptr,
                     inputs.size() > 1 ? inputs[1] : nullptr};
    // The workers read the inputs as the result's pixel type.
    for (int i = 0; i < 2; ++i)
    {
        Rules rules = inputRules(theInputNames[i], false);
        rules.anyDepth = false;
        if (!checkInput(result, in[i], rules))
            return false;
    }
    if (!checkInputs(result, inputs))
        return false;
    if (in[0] || in[1])
        return runParts(result, in[0], in[1]);

    // Neither input: every entry is a constant. The window to fill stands
    // in for A, whose lines are never read.
    IM_Region window = result->getWindow();
    if (myHasResultDesc && !window.intersect(myResultDesc.getWindow()))
        return runParts(result, nullptr, nullptr);
    IM_Img *sub = result->getSubImage(window);
    if (!sub)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    bool ok = runParts(result, sub, nullptr);
    // The sub-image belongs to this function and is read through by runParts, so it can be
    // released only after the run, whether that succeeded or not.
    delete sub;
    return ok;
}
