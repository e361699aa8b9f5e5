/*
 * Raises local contrast by pushing each selected value away from its local mean, in float rows.
 * execute splits the four inputs: source and mask go to the base class, while the two statistics
 * images wait in members for checkMaskRun and createLine. createLine then gives each worker its
 * own views of them, cut to the part it serves, and process walks source, statistics and mask rows
 * in step.
 */
#include "IM_WallisOp.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// How a worker weighs the mask value of a pixel.
enum class WallisMask
{
    // None gives every pixel the full effect, OnOff does so wherever the mask is not zero, and Mix
    // uses the mask value as a fraction of the effect.
    None,
    OnOff,
    Mix
};

// The Wallis line worker for one mask use and mask type. It owns views of
// the two statistics images restricted to the part it serves and reads
// their line y at the source's pixel positions.
template <WallisMask MODE, typename M>
class IM_WallisLine : public IM_MaskOpLine
{
public:
    IM_WallisLine(IM_Img *stdDev, IM_Img *mean, float gain, float amount)
        : myStdDev(stdDev), myMean(mean), myGain(gain), myAmount(amount)
    {
    }
    ~IM_WallisLine() override
    {
        delete myStdDev;
        delete myMean;
    }
    IM_WallisLine(const IM_WallisLine &) = delete;
    IM_WallisLine &operator=(const IM_WallisLine &) = delete;

    void process(void *result, const void *source, const void *mask, int y, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        float *dst = static_cast<float *>(result);
        const float *src = static_cast<const float *>(source);
        // The view begins at the part's first column, so index 0 of this row belongs to dst[0].
        const float *dev =
            static_cast<const float *>(myStdDev->getPixelAddr(myStdDev->getX(), y));
        const float *mean = static_cast<const float *>(myMean->getPixelAddr(myMean->getX(), y));
        const M *m = nullptr;
        if constexpr (MODE != WallisMask::None)
        {
            if (!mask)
                return;
            // Starts at the chosen mask channel and later steps by maskChannels: channel 3 of 4
            // reads values 3, 7, 11 and so on.
            m = static_cast<const M *>(mask) + maskChannel;
        }
        const double c = double(myAmount) * double(myGain);
        const bool all = flags.empty();
        for (int x = 0; x < width; ++x)
        {
            double w = 1.0;
            if constexpr (MODE != WallisMask::None)
            {
                M mv = *m;
                m += maskChannels;
                // Copying gives the exact source value even where the statistics are not finite; a
                // weight of 0 times such a result would be not-a-number.
                if (mv == M(0))
                {
                    for (int k = 0; k < channels; ++k)
                        dst[k] = src[k];
                    // All four rows must advance here too, as continue skips the step at the end
                    // of the loop; the mask has already moved.
                    dst += channels, src += channels, dev += channels, mean += channels;
                    continue;
                }
                if constexpr (MODE == WallisMask::Mix)
                    w = IMtoFloat(mv);
            }
            for (int k = 0; k < channels; ++k)
            {
                double s = src[k];
                // A non-empty flags needs an entry for every channel, since the index is not
                // checked.
                if (!all && !flags[size_t(k)])
                {
                    dst[k] = src[k];
                    continue;
                }
                // With s = 0.6, mean 0.5, deviation 0.2 and c = 2, t = 0.6 + 0.1 * 2 * 0.2 = 0.64;
                // a mix weight of 0.5 then gives 0.62. The result is not clamped.
                double t = s + ((s - double(mean[k])) * c) * double(dev[k]);
                if constexpr (MODE == WallisMask::Mix)
                    t = s + w * (t - s);
                dst[k] = float(t);
            }
            dst += channels, src += channels, dev += channels, mean += channels;
        }
    }

private:
    IM_Img *myStdDev;
    IM_Img *myMean;
    float myGain;
    float myAmount;
};

using IM_WallisNone = IM_WallisLine<WallisMask::None, float>;
// Fixing the mode leaves the mask type as the one parameter, the form makeForMask expects of W.
template <typename M> using IM_WallisOnOff = IM_WallisLine<WallisMask::OnOff, M>;
template <typename M> using IM_WallisMix = IM_WallisLine<WallisMask::Mix, M>;

template <template <typename> class W>
IM_MaskOpLine *
makeForMask(int maskDepth, IM_Img *dev, IM_Img *mean, float gain, float amount)
{
    return IMwithPixelType(
        maskDepth,
        [&](auto maskPixel) -> IM_MaskOpLine * {
            // The argument serves only for its type, which becomes M. A failed allocation yields
            // null instead of throwing.
            return new (std::nothrow) W<decltype(maskPixel)>(dev, mean, gain, amount);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

// Whether an image holds float pixels, the only ones the lines compute
// and read the statistics as.
bool
holdsFloats(const IM_Img &image)
{
    return IMwithPixelType(
        image.getBitDepth(),
        [](auto pixel) { return std::is_same<decltype(pixel), float>::value; },
        [] { return false; });
}

} // namespace

IM_WallisOp::IM_WallisOp(float gainFactor, float amount) : myGain(gainFactor), myAmount(amount) {}

IM_WallisOp::~IM_WallisOp() = default;

bool
IM_WallisOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.size() > 0 ? inputs[0] : nullptr;
    // Set before the base class runs, because its execute has no place for them; a missing input
    // becomes null.
    myMean = inputs.size() > 1 ? inputs[1] : nullptr;
    myStdDev = inputs.size() > 2 ? inputs[2] : nullptr;
    IM_Img *mask = inputs.size() > 3 ? inputs[3] : nullptr;

    return IM_UnaryMaskOp::execute(result, {source, mask});
}

void
IM_WallisOp::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
}

bool
IM_WallisOp::checkMaskRun(const IM_Img &result, const IM_Img &, const IM_Img *)
{
    // The lines read the mean and the standard deviation at the result's
    // places, as floats of the result's channels, into a float result.
    IM_UnaryLines::Rules rules = IM_UnaryLines::inputRules("mean image", true);
    rules.sourceCoversResult = true;
    // process advances the statistics rows by the source's channel count, so a different count
    // would pair values with the wrong pixels.
    rules.sameChannels = true;
    rules.sourceDepth = IM_BitDepth::FLOAT32;
    bool done = false;
    if (!IM_UnaryLines::checkRules(&result, myMean, rules, done))
        return false;
    // The same rules serve the second image, with the name changed to tell the two apart.
    rules.sourceName = "standard dev image";
    rules.anyDepth = false;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    return IM_UnaryLines::checkRules(&result, myStdDev, rules, done);
}

IM_MaskOpLine *
IM_WallisOp::createLine(int, int, int maskDepth, int maskMode, int, int)
{
    // The part's result holds the run's depth.
    if (!myResult || !holdsFloats(*myResult) || !myStdDev || !myMean)
        return nullptr;
    const IM_Region &part = myResult->getWindow();
    std::unique_ptr<IM_Img> dev(myStdDev->getSubImage(part));
    std::unique_ptr<IM_Img> mean(myMean->getSubImage(part));
    if (!dev || !mean)
        return nullptr;
    IM_MaskOpLine *line = nullptr;
    // Without a mask depth the mode is ignored. The unmasked worker never reads a mask, so its
    // float mask type has no effect. A mode matching no branch leaves line null.
    if (maskDepth == IM_BitDepth::UNKNOWN || maskMode == MASK_NONE)
        line = new (std::nothrow) IM_WallisNone(dev.get(), mean.get(), myGain, myAmount);
    else if (maskMode == MASK_ONOFF)
        line = makeForMask<IM_WallisOnOff>(maskDepth, dev.get(), mean.get(), myGain, myAmount);
    else if (maskMode == MASK_MIX)
        line = makeForMask<IM_WallisMix>(maskDepth, dev.get(), mean.get(), myGain, myAmount);
    // The worker's destructor deletes the views, so ownership passes only once it exists;
    // otherwise the unique pointers still free them.
    if (line)
    {
        dev.release();
        mean.release();
    }
    return line;
}
