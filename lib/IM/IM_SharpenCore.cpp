/*
 * Adjusts samples that differ only slightly from a blurred copy of the image, in proportion to the
 * noise level of their channel. IM_SharpenCore::execute keeps the blurred image in a member and
 * passes source and mask to the base class; checkMaskRun then tests the blurred image and the
 * levels, and createLine builds a worker for the pixel types and mask mode. The worker's process
 * handles one line at a time. The member has to be set before the base's execute, since both
 * checkMaskRun and createLine read it.
 */
#include "IM_SharpenCore.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// A template argument of the worker, so the mask mode is settled at compile time and not tested
// for each pixel.
enum class SharpMask
{
    None,
    OnOff,
    Mix
};

// The sharpen-core line worker for one pixel type, mask use and mask type.
// It owns a view of the blurred image restricted to the part it serves and
// reads its line y at the source's pixel positions.
template <SharpMask MODE, typename T, typename M>
class IM_SharpCoreLine : public IM_MaskOpLine
{
public:
    // Takes ownership of blur, which the destructor deletes. The levels are borrowed from the
    // operation's vector, so the operation must outlive the worker.
    IM_SharpCoreLine(IM_Img *blur, const float *levels, float exponent, float strength)
        : myBlur(blur), myLevels(levels), myExponent(exponent), myStrength(strength)
    {
    }
    ~IM_SharpCoreLine() override { delete myBlur; }
    // A copy would delete the same view a second time.
    IM_SharpCoreLine(const IM_SharpCoreLine &) = delete;
    IM_SharpCoreLine &operator=(const IM_SharpCoreLine &) = delete;

    void process(void *result, const void *source, const void *mask, int y, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        // The view was cut to the result's window and has the result's channel count, so one
        // sample index serves dst, src and blur alike.
        const T *blur = static_cast<const T *>(myBlur->getPixelAddr(myBlur->getX(), y));
        const M *m = nullptr;
        if constexpr (MODE != SharpMask::None)
        {
            if (!mask)
                return;
            m = static_cast<const M *>(mask) + maskChannel;
        }
        const double invE = 1.0 / double(myExponent);
        // Rounded to float before it is used in double arithmetic; dropping the inner cast would
        // change results slightly.
        const double K = double(float(15.0 * double(myStrength)));
        const bool all = flags.empty();
        for (int c = 0; c < channels; ++c)
        {
            const size_t stride = size_t(channels);
            if (!all && !flags[size_t(c)])
            {
                // Channels that are not selected still have to reach the result, so they are
                // copied. An empty flags list means every channel is selected.
                for (int x = 0; x < width; ++x)
                    dst[size_t(x) * stride + size_t(c)] = src[size_t(x) * stride + size_t(c)];
                continue;
            }
            // Five levels serve any channel count, since the fifth and later channels share entry
            // 4.
            const double L = myLevels[std::min(c, 4)];
            const M *mp = m;
            for (int x = 0; x < width; ++x)
            {
                const size_t i = size_t(x) * stride + size_t(c);
                double w = 1.0;
                if constexpr (MODE != SharpMask::None)
                {
                    M mv = *mp;
                    // Stepped before the zero test, because that test can skip the rest of the
                    // loop body. The step is a whole mask pixel, as one mask channel serves all
                    // image channels.
                    mp += maskChannels;
                    if (mv == M(0))
                    {
                        dst[i] = src[i];
                        continue;
                    }
                    // In on/off mode any nonzero mask sample gives the full effect, so w stays
                    // unused.
                    if constexpr (MODE == SharpMask::Mix)
                        w = IMtoFloat(mv);
                }
                const double s = IMtoFloat(src[i]);
                const double D = s - double(IMtoFloat(blur[i]));
                // The threshold scales with the sample: a source value of 0 has threshold 0 and is
                // never changed.
                const double Mt = std::fabs(s) * L;
                double t = s;
                if (!std::isnan(D) && !std::isnan(Mt) && std::fabs(D) <= Mt)
                {
                    // A zero D skips pow, which would return infinity for a negative exponent.
                    const double P = D == 0.0 ? 0.0 : double(float(std::pow(std::fabs(D), invE)));
                    // For positive strength the step goes from s towards the blurred value and may
                    // pass it. With s 0.5, blur 0.48, level 0.1, strength 1 and exponent 2, D is
                    // 0.02, Mt 0.05, K 15 and P about 0.141, so t is 0.5 - 0.03 * 15 * 0.141,
                    // about 0.436.
                    t = s + (((D >= 0.0 ? D - Mt : D + Mt) * K) * P);
                }
                if constexpr (MODE == SharpMask::Mix)
                    t = s + w * (t - s);
                dst[i] = IMfromWide<T>(t);
            }
        }
    }

private:
    IM_Img *myBlur;
    const float *myLevels;
    float myExponent;
    float myStrength;
};

// The float mask type only fills the template parameter; without a mask no mask sample is read.
template <typename T> using IM_SharpCoreNone = IM_SharpCoreLine<SharpMask::None, T, float>;
template <typename T, typename M> using IM_SharpCoreOnOff = IM_SharpCoreLine<SharpMask::OnOff, T, M>;
template <typename T, typename M> using IM_SharpCoreMix = IM_SharpCoreLine<SharpMask::Mix, T, M>;

// Returns null for an unsupported mask depth or mode, or when memory runs out. The blur view then
// still belongs to the caller, as no worker exists to delete it.
template <typename T>
IM_MaskOpLine *
makeForType(int maskDepth, int maskMode, IM_Img *blur, const float *levels, float e, float k)
{
    if (maskDepth == IM_BitDepth::UNKNOWN || maskMode == IM_UnaryMask::MASK_NONE)
        return new (std::nothrow) IM_SharpCoreNone<T>(blur, levels, e, k);
    return IMwithPixelType(
        maskDepth,
        [&](auto maskPixel) -> IM_MaskOpLine * {
            using M = decltype(maskPixel);
            if (maskMode == IM_UnaryMask::MASK_ONOFF)
                return new (std::nothrow) IM_SharpCoreOnOff<T, M>(blur, levels, e, k);
            if (maskMode == IM_UnaryMask::MASK_MIX)
                return new (std::nothrow) IM_SharpCoreMix<T, M>(blur, levels, e, k);
            return nullptr;
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

} // namespace

IM_SharpenCore::IM_SharpenCore(const std::vector<float> &noiseLevels, float exponent,
                               float strength)
    : myNoiseLevels(noiseLevels), myExponent(exponent), myStrength(strength)
{
}

IM_SharpenCore::~IM_SharpenCore() = default;

bool
IM_SharpenCore::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.size() > 0 ? inputs[0] : nullptr;
    // The base's execute is given just the source and the mask, so the blurred image travels in
    // this member. An absent input becomes null.
    myBlur = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *mask = inputs.size() > 2 ? inputs[2] : nullptr;

    return IM_UnaryMaskOp::execute(result, {source, mask});
}

void
IM_SharpenCore::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    IM_UnaryMaskOp::getMaskRules(rules);
    // Changed after the base has filled in the rules, so that this setting stands.
    rules.anyDepth = false;
}

bool
IM_SharpenCore::checkMaskRun(const IM_Img &result, const IM_Img &, const IM_Img *)
{
    // The lines read the blur image at the result's places, as pixels of
    // the result's depth and channels.
    IM_UnaryLines::Rules rules = IM_UnaryLines::inputRules("blur image", true);
    // The blurred image takes the source's place in these rules. It must cover the result's window
    // because createLine cuts its view to exactly that window.
    rules.sourceCoversResult = true;
    rules.sameChannels = true;
    rules.anyDepth = false;
    bool done = false;
    if (!IM_UnaryLines::checkRules(&result, myBlur, rules, done))
        return false;
    // Every channel reads its level, those from the fifth on the fifth.
    if (myNoiseLevels.size() < size_t(std::min(result.getChannels(), 5)))
        return error(ERR_INVALID, "Noise levels"), false;
    return true;
}

IM_MaskOpLine *
IM_SharpenCore::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    if (!myResult || !myBlur)
        return nullptr;
    // Each worker gets a view of its own, since its destructor deletes it.
    std::unique_ptr<IM_Img> blur(myBlur->getSubImage(myResult->getWindow()));
    if (!blur)
        return nullptr;
    const float *levels = myNoiseLevels.data();
    IM_MaskOpLine *line = IMwithPixelType(
        resultDepth,
        [&](auto resultPixel) {
            return makeForType<decltype(resultPixel)>(maskDepth, maskMode, blur.get(), levels,
                                                      myExponent, myStrength);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
    // Ownership passes to the worker only once it exists; otherwise the unique_ptr frees the view
    // on return.
    if (line)
        blur.release();
    return line;
}
