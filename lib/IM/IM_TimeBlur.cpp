#include "IM_TimeBlur.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilParts.h"
#include "OS_Printf.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {

// A value on the sample scale of T stored in T: integer levels clamp to
// 0..top (NaN gives 0); floats are rounded to the nearest float.
template <typename T>
struct Levels
{
    static constexpr double TOP = double(std::numeric_limits<T>::max());

    // Truncated toward zero.
    static T truncate(double v)
    {
        if (!(v > 0.0))
            return T(0);
        return v >= TOP ? T(TOP) : T(v);
    }
    // Rounded half up.
    static T round(double v)
    {
        if (!(v > 0.0))
            return T(0);
        return v >= TOP ? T(TOP) : T(v + 0.5);
    }
};

template <>
struct Levels<float>
{
    static float truncate(double v) { return float(v); }
    static float round(double v) { return float(v); }
};

// What every line of a band shares.
struct LineArgs
{
    int samples;       // width * channels
    int channels;
    double weight;
    bool current;      // unselected channels take the source
    bool all;          // every channel selected
    const uint8_t *selected;
};

// d[i] = f(s[i]) and d[i] = f(s[i], q[i]) over a line. Four samples at a
// time are first read into locals, so that the compiler may vectorize the
// loop although the result line may be an input line (a run in place).
template <typename D, typename S, typename F>
inline void
mapLine(D *d, const S *s, int n, F f)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        S vs[4];
        for (int k = 0; k < 4; ++k)
            vs[k] = s[i + k];
        for (int k = 0; k < 4; ++k)
            d[i + k] = f(vs[k]);
    }
    for (; i < n; ++i)
        d[i] = f(s[i]);
}

template <typename D, typename S, typename F>
inline void
mapLine(D *d, const S *s, const float *q, int n, F f)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        S vs[4];
        float vq[4];
        for (int k = 0; k < 4; ++k)
        {
            vs[k] = s[i + k];
            vq[k] = q[i + k];
        }
        for (int k = 0; k < 4; ++k)
            d[i + k] = f(vs[k], vq[k]);
    }
    for (; i < n; ++i)
        d[i] = f(s[i], q[i]);
}

typedef void (*LineKernel)(void *dst, const void *src, const float *prev, const LineArgs &args);

// The four kinds of step, each over the source's sample type T. A loop
// over every sample when every channel is selected, else per pixel with
// the channel flags.

// First frame into an accumulator: w * s, s where not selected.
template <typename T>
void
startLine(void *dst, const void *src, const float *, const LineArgs &a)
{
    float *d = static_cast<float *>(dst);
    const T *s = static_cast<const T *>(src);
    const double w = a.weight;
    if (a.all)
    {
        mapLine(d, s, a.samples, [w](T v) { return float(w * double(v)); });
        return;
    }
    for (int i = 0; i < a.samples; i += a.channels)
        for (int c = 0; c < a.channels; ++c)
            d[i + c] = a.selected[c] ? float(w * double(s[i + c])) : float(s[i + c]);
}

// A later frame into an accumulator: q + w * s; where not selected s for
// the current frame, else q.
template <typename T>
void
accumulateLine(void *dst, const void *src, const float *q, const LineArgs &a)
{
    float *d = static_cast<float *>(dst);
    const T *s = static_cast<const T *>(src);
    const double w = a.weight;
    if (a.all)
    {
        mapLine(d, s, q, a.samples,
                [w](T v, float p) { return float(double(p) + w * double(v)); });
        return;
    }
    for (int i = 0; i < a.samples; i += a.channels)
        for (int c = 0; c < a.channels; ++c)
        {
            const int k = i + c;
            d[k] = a.selected[c] ? float(double(q[k]) + w * double(s[k]))
                                 : (a.current ? float(s[k]) : q[k]);
        }
}

// A single frame finished: clamp(w * s) truncated, s where not selected.
template <typename T>
void
singleLine(void *dst, const void *src, const float *, const LineArgs &a)
{
    T *d = static_cast<T *>(dst);
    const T *s = static_cast<const T *>(src);
    const double w = a.weight;
    if (a.all)
    {
        mapLine(d, s, a.samples, [w](T v) { return Levels<T>::truncate(w * double(v)); });
        return;
    }
    for (int i = 0; i < a.samples; i += a.channels)
        for (int c = 0; c < a.channels; ++c)
            d[i + c] = a.selected[c] ? Levels<T>::truncate(w * double(s[i + c])) : s[i + c];
}

// The last frame finished: clamp(q + w * s) rounded half up; where not
// selected s for the current frame, else q rounded alike.
template <typename T>
void
finishLine(void *dst, const void *src, const float *q, const LineArgs &a)
{
    T *d = static_cast<T *>(dst);
    const T *s = static_cast<const T *>(src);
    const double w = a.weight;
    if (a.all)
    {
        mapLine(d, s, q, a.samples,
                [w](T v, float p) { return Levels<T>::round(w * double(v) + double(p)); });
        return;
    }
    for (int i = 0; i < a.samples; i += a.channels)
        for (int c = 0; c < a.channels; ++c)
        {
            const int k = i + c;
            d[k] = a.selected[c] ? Levels<T>::round(w * double(s[k]) + double(q[k]))
                                 : (a.current ? s[k] : Levels<T>::round(double(q[k])));
        }
}

// The four kinds as kernel families over the source's sample type.
struct StartKernel
{
    template <typename T>
    static void line(void *d, const void *s, const float *q, const LineArgs &a)
    {
        startLine<T>(d, s, q, a);
    }
};
struct AccumulateKernel
{
    template <typename T>
    static void line(void *d, const void *s, const float *q, const LineArgs &a)
    {
        accumulateLine<T>(d, s, q, a);
    }
};
struct SingleKernel
{
    template <typename T>
    static void line(void *d, const void *s, const float *q, const LineArgs &a)
    {
        singleLine<T>(d, s, q, a);
    }
};
struct FinishKernel
{
    template <typename T>
    static void line(void *d, const void *s, const float *q, const LineArgs &a)
    {
        finishLine<T>(d, s, q, a);
    }
};

// The kernel of a kind (bit 0: an accumulator is given, bit 1: final) for
// the source's depth; null for an undetermined depth.
LineKernel
kernelOf(int kind, int depth)
{
    switch (kind)
    {
    case 0: return IM_DepthTable<StartKernel>::pick(depth);
    case 1: return IM_DepthTable<AccumulateKernel>::pick(depth);
    case 2: return IM_DepthTable<SingleKernel>::pick(depth);
    default: return IM_DepthTable<FinishKernel>::pick(depth);
    }
}

// The top level of an integer depth's samples; 1 for float.
float
levelTop(int depth)
{
    return IMwithPixelType(
        depth,
        [](auto sample) {
            using T = decltype(sample);
            return std::is_integral<T>::value ? float(std::numeric_limits<T>::max()) : 1.0f;
        },
        [] { return 1.0f; });
}

// A float accumulator's line into a line of T.
template <typename T>
void
convertLine(void *dst, const float *src, int samples)
{
    T *d = static_cast<T *>(dst);
    for (int i = 0; i < samples; ++i)
        d[i] = Levels<T>::round(double(src[i]));
}

} // namespace

IM_TimeBlur::~IM_TimeBlur() = default;

int
IM_TimeBlur::getNumInputs() const
{
    return 2;
}

bool
IM_TimeBlur::canRunInPlace(int) const
{
    return true;
}

bool
IM_TimeBlur::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    const IM_ImgDesc &source = inputDescs[0];
    IM_Region window = source.getWindow();
    if (inputDescs.size() > 1)
        window.unionWith(inputDescs[1].getWindow());
    result.setWindow(window);
    result.setBitDepth(myFinal ? source.getBitDepth() : int(IM_BitDepth::FLOAT32));
    result.setChannels(source.getChannels());
    result.setPixelAspect(source.getPixelAspect());
    return true;
}

bool
IM_TimeBlur::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *prev = inputs.size() > 1 ? inputs[1] : nullptr;
    // A missing result or source fails without an error.
    if (!result || !source)
        return false;
    // The source of the result's channels; a final result of its depth, an
    // accumulator float.
    Rules rules = inputRules("Source");
    rules.resultName = "Result";
    rules.sameChannels = true;
    if (!checkInput(result, source, rules))
        return false;
    Rules depthRules = inputRules("Source");
    depthRules.anyDepth = false;
    depthRules.resultName = myFinal ? "Result" : "Accumulator";
    if (!myFinal)
        depthRules.resultDepth = IM_BitDepth::FLOAT32;
    if (!checkInput(result, source, depthRules))
        return false;
    // The previous accumulator float, of the source's channels.
    Rules prevRules = inputRules("Prev Accumulator", false);
    prevRules.resultName = "Source";
    prevRules.sameChannels = true;
    prevRules.sourceDepth = IM_BitDepth::FLOAT32;
    if (prev && !checkInput(source, prev, prevRules))
        return false;

    const int channels = result->getChannels();
    mySelected.assign(size_t(channels), 0);
    myAllSelected = true;
    for (int k = 0; k < channels; ++k)
    {
        mySelected[size_t(k)] = (myChannelMask >> (k < 4 ? k : 4)) & 1;
        myAllSelected = myAllSelected && mySelected[size_t(k)];
    }
    myHasPrev = prev != nullptr;

    const IM_Region &rw = result->getWindow();
    const IM_Region &sw = source->getWindow();
    bool ok;
    if (!prev)
    {
        // Outside the source: its backing colour, in an accumulator on the
        // source's own scale.
        std::vector<float> backing = source->getBackingColor();
        const float top = levelTop(source->getBitDepth());
        if (!myFinal && top != 1.0f)
            for (float &v : backing)
                v *= top;
        std::vector<IM_Region> outside;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {rw}, {sw}, outside, true);
        ok = IM_UtilParts::fill(result, outside, backing);
    }
    else
    {
        // Outside the source: the previous accumulator, converted.
        TimeBlurCopyOutside *copy = new TimeBlurCopyOutside;
        copy->setRegion(sw);
        ok = copy->execute(result, prev);
        IM_Op::decRef(copy);
    }

    IM_Region inside = rw;
    if (ok && inside.intersect(sw))
    {
        if (!prev)
            ok = runBox(result, source, nullptr, inside);
        else
        {
            IM_Region both = inside;
            if (both.intersect(prev->getWindow()))
                ok = runBox(result, source, prev, both);
            std::vector<IM_Region> rest;
            IM_Region::combineLists(IM_Region::DIFFERENCE, {inside}, {prev->getWindow()}, rest,
                                    true);
            for (size_t i = 0; ok && i < rest.size(); ++i)
                ok = runBox(result, source, nullptr, rest[i]);
        }
    }
    mySelected.clear();
    myZeroLine.reset();
    return ok;
}

bool
IM_TimeBlur::runBox(IM_Img *result, IM_Img *source, IM_Img *prev, const IM_Region &box)
{
    if (box.isEmpty())
        return true;
    if (myHasPrev && !prev)
    {
        const size_t samples = size_t(box.getWidth()) * size_t(result->getChannels());
        myZeroLine.reset(new (std::nothrow) float[samples]());
        if (!myZeroLine)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }
    IM_Img *subs[3] = {IM_UtilParts::getSubImage(result, box, "Result"), nullptr, nullptr};
    bool ok = subs[0] && (subs[1] = IM_UtilParts::getSubImage(source, box, "Source")) != nullptr;
    if (ok && prev)
        ok = (subs[2] = IM_UtilParts::getSubImage(prev, box, "Prev Accumulator")) != nullptr;
    if (ok)
        ok = runBands(subs[0], subs[1], subs[2]);
    for (IM_Img *sub : subs)
        delete sub;
    myZeroLine.reset();
    return ok;
}

bool
IM_TimeBlur::processLines(int lastLine, int firstLine)
{
    IM_Img *result = myResult;
    const IM_Img *source = myInputA;
    const IM_Img *prev = myInputB;
    // An accumulator's depth is float: the kernel goes by the source's then.
    const int depth = myFinal ? result->getBitDepth() : source->getBitDepth();
    const LineKernel kernel = kernelOf((myHasPrev ? 1 : 0) + (myFinal ? 2 : 0), depth);
    if (!kernel)
        OSnotReached(__FILE__, __LINE__, "Unknown bit depth");

    LineArgs args;
    args.channels = result->getChannels();
    args.samples = result->getWidth() * args.channels;
    args.weight = double(myWeight);
    args.current = myCurrentFrame;
    args.all = myAllSelected;
    args.selected = mySelected.data();
    const float *zero = myZeroLine.get();
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        const float *q = prev ? static_cast<const float *>(prev->getLineAddr(y)) : zero;
        kernel(result->getLineAddr(y), source->getLineAddr(y), q, args);
    }
    return !lines.aborted();
}

TimeBlurCopyOutside::~TimeBlurCopyOutside() = default;

void
TimeBlurCopyOutside::getCopyRules(Rules &rules) const
{
    IM_CopyOutside::getCopyRules(rules);
    rules.anyDepth = true;
    rules.sourceDepth = IM_BitDepth::FLOAT32;
}

bool
TimeBlurCopyOutside::processLines(int lastLine, int firstLine)
{
    // A float result is the accumulator's rows as they are.
    return IMwithPixelType(
        myResult->getBitDepth(),
        [&](auto sample) {
            using T = decltype(sample);
            if constexpr (std::is_same<T, float>::value)
                return copyRows(lastLine, firstLine);
            else
                return convertLines<T>(lastLine, firstLine);
        },
        [] { return false; });
}

template <typename T>
bool
TimeBlurCopyOutside::convertLines(int lastLine, int firstLine)
{
    const int samples = myResult->getWidth() * myResult->getChannels();
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        convertLine<T>(myResult->getLineAddr(y), static_cast<const float *>(myInput->getLineAddr(y)),
                samples);
    }
    return !lines.aborted();
}
