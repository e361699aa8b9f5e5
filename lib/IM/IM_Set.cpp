/*
 * Fills an image's window with constant samples, one value for all channels or one for each. The
 * execute forms wrap the image in a run that the base class works through in bands; the depth
 * table supplies Filled::band for the sample type, which passes the settings to fillBand. When
 * inputs are given, startRun first pastes the first one into the result, so that channels outside
 * the mask have content. The bands read the value list in place, so the settings have to stay
 * unchanged until execute returns.
 */
#include "IM_Set.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_OpRun.h"
#include "IM_Paste.h"
#include "IM_UtilPixel.h"
#include "UT_ThreadPool.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The fill of one band: values quantised once into a pixel, the pixel
// written over the band's top line, every other line a copy of that one.
// With a partial channel mask only the selected samples are written.
struct FillJob
{
    IM_Img *result;
    const float *values; // null: every channel takes value
    float value;
    int mask;
};

// Makes no bounds test: it relies on checkRun having refused a list shorter than the result's
// channel count.
float
valueOf(const FillJob &job, int channel)
{
    return job.values ? job.values[channel] : job.value;
}

template <typename T>
void
writePixels(T *line, const T *pixel, int width, int channels)
{
    // Counts of 1 to 4 get loops whose samples per pixel are known at compile time; other counts
    // go through the inner loop over channels.
    switch (channels)
    {
    case 1:
        for (int x = 0; x < width; ++x)
            line[x] = pixel[0];
        break;
    case 2:
        for (int x = 0; x < width; ++x, line += 2)
        {
            line[0] = pixel[0];
            line[1] = pixel[1];
        }
        break;
    case 3:
        for (int x = 0; x < width; ++x, line += 3)
        {
            line[0] = pixel[0];
            line[1] = pixel[1];
            line[2] = pixel[2];
        }
        break;
    case 4:
        for (int x = 0; x < width; ++x, line += 4)
        {
            line[0] = pixel[0];
            line[1] = pixel[1];
            line[2] = pixel[2];
            line[3] = pixel[3];
        }
        break;
    default:
        for (int x = 0; x < width; ++x, line += channels)
            for (int c = 0; c < channels; ++c)
                line[c] = pixel[c];
        break;
    }
}

template <typename T>
bool
fillBand(const FillJob &job, IM_UnaryLines::Band &band)
{
    IM_Img *result = job.result;
    const int width = result->getWidth();
    const int channels = result->getChannels();
    // An empty window is a success with nothing to do, so it is tested before missing pixel data
    // counts as a failure.
    if (width <= 0 || channels <= 0)
        return true;
    if (!result->getData())
        return false;

    // One pixel of quantised values: on the stack for the usual counts.
    T small[16];
    std::unique_ptr<T[]> large;
    T *pixel = small;
    if (channels > 16)
    {
        // More than 16 channels need a heap buffer; nothrow turns a failed allocation into a
        // failed band instead of an exception.
        large.reset(new (std::nothrow) T[size_t(channels)]);
        if (!large)
            return false;
        pixel = large.get();
    }
    for (int c = 0; c < channels; ++c)
        pixel[c] = IMfromFloat<T>(valueOf(job, c));

    int y = 0;
    if (IM_ChannelMask::isAllChannels(job.mask, channels))
    {
        // A band without lines has no top line to fill or copy from.
        if (!band.next(y))
            return true;
        T *top = static_cast<T *>(result->getLineAddr(y));
        writePixels(top, pixel, width, channels);
        // Covers the window's own samples and no padding after them: 100 pixels of 3 channels at 2
        // bytes each are 600 bytes.
        const size_t bytes = size_t(width) * size_t(channels) * sizeof(T);
        while (band.next(y))
            memcpy(result->getLineAddr(y), top, bytes);
        return true;
    }

    // Mask 8 is bit 3 alone, the fourth channel. Later channels stay untouched because bit 4 is
    // clear, so one store per pixel is enough.
    if (job.mask == 8 && channels >= 4)
    {
        const T alpha = pixel[3];
        while (band.next(y))
        {
            T *line = static_cast<T *>(result->getLineAddr(y));
            for (int x = 0; x < width; ++x, line += channels)
                line[3] = alpha;
        }
        return true;
    }

    // Channel k < 4 is selected by bit k, every later one by bit 4.
    while (band.next(y))
    {
        T *line = static_cast<T *>(result->getLineAddr(y));
        for (int c = 0; c < channels; ++c)
        {
            // Mask 18 (bits 1 and 4) on a six-channel image writes channels 1, 4 and 5.
            if (!((job.mask >> (c < 4 ? c : 4)) & 1))
                continue;
            const T v = pixel[c];
            T *p = line + c;
            for (int x = 0; x < width; ++x, p += channels)
                *p = v;
        }
    }
    return true;
}

} // namespace

// Nested in IM_Set so that it can read the private settings; the downcast in band holds because
// getRunBands gives this table out for IM_Set objects.
struct IM_Set::Filled
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &set = static_cast<const IM_Set &>(op);
        FillJob job{band.getResult(), set.myHasValues ? set.myValues.data() : nullptr, set.myValue,
                    set.myChannelMask};
        return fillBand<T>(job, band);
    }
};

IM_Set::~IM_Set() = default;

void
IM_Set::setValue(float value)
{
    myValues.clear();
    myHasValues = false;
    myValue = value;
}

void
IM_Set::setValues(const std::vector<float> &values)
{
    myValues = values;
    myHasValues = true;
}

void
IM_Set::setValues(const float *values, int count)
{
    if (values && count > 0)
        myValues.assign(values, values + count);
    else
        myValues.clear();
    // Set even when the list ends up empty (null pointer or a count below 1), so checkRun refuses
    // the run instead of the fill falling back to the single value.
    myHasValues = true;
}

bool
IM_Set::getRunRules(Rules &rules) const
{
    rules.resultIsSource = true;
    rules.resultName = "output";
    return true;
}

const IM_UnaryLines::BandKernel *
IM_Set::getRunBands() const
{
    return IM_DepthBands<Filled>::theBands;
}

bool
IM_Set::checkRun(const IM_Img &result, const IM_Img &)
{
    // Three values for four channels fail, five for four pass.
    if (myHasValues && int64_t(myValues.size()) < int64_t(result.getChannels()))
    {
        error(ERR_INVALID, "Number of values");
        return false;
    }
    return true;
}

bool
IM_Set::execute(IM_Img *result)
{
    Rules rules;
    getRunRules(rules);
    rules.resultName = "result";
    std::vector<IM_OpRun> runs;
    // The run has no inputs and goes straight to startLines, with the image named "result" in the
    // rules instead of "output".
    runs.emplace_back(result, std::vector<IM_Img *>());
    if (!startLines(runs.back(), rules))
        return false;
    return runStarted(this, runs);
}

bool
IM_Set::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    std::vector<IM_OpRun> runs;
    runs.emplace_back(result, inputs);
    return runTogether(this, runs);
}

bool
IM_Set::canRunTogether() const
{
    return true;
}

bool
IM_Set::startRun(IM_OpRun &run)
{
    IM_Img *result = run.getResult();
    IM_Img *input = run.getInput(0);
    if (result && input && !sameData(result, input))
    {
        // The fill covers only the chosen channels: the others must come
        // from the input, so a paste that fails fails the fill.
        IM_Paste *paste = new IM_Paste;
        const bool pasted = paste->execute(result, input);
        // Released before the outcome is tested, so the failing path does not leak it.
        IM_Op::decRef(paste);
        if (!pasted)
            return false;
    }
    return IM_UnaryLines::startRun(run);
}

bool
IM_Set::threadedExecute(int)
{
    return false;
}
