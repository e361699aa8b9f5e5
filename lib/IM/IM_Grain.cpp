/*
 * Holds the parameters of the film grain and sets up the run that makes it. Presets, scaling and
 * setters fill the parameters; execute writes 0 where no grain is made, then lets the base class
 * run line workers over the result. createLine picks the worker in two steps, first by source
 * depth, then by mask mode and mask depth. refineMode and execute depend on each other: the parts
 * the first drops from the run are those the second has zeroed beforehand.
 */
#include "IM_Grain.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_GrainMix.h"
#include "IM_GrainNone.h"
#include "IM_GrainOnOff.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_UtilParts.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>

namespace {

// One set of grain parameters; the arrays are in red, green, blue order, as the line workers index
// them.
struct Preset
{
    float deviation[3];
    float slope[3];
    float spatial[3];
    float color;
};

// Indexed directly by film type, so the order of the rows matters and their number must match the
// range test in setFilmType.
const Preset thePresets[16] = {
    {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 0},
    {{0.0317217f, 0.0207306f, 0.047893f}, {0.0847529f, 0.0601937f, 0.152479f},
     {1.14428f, 0.993067f, 0.997656f}, 0.0910917f},
    {{0.0425723f, 0.0298726f, 0.0520017f}, {0.116416f, 0.0919012f, 0.136037f},
     {1.22592f, 1.12219f, 1.04157f}, 0.101842f},
    {{0.0427575f, 0.0299004f, 0.0522025f}, {0.115431f, 0.0915015f, 0.135338f},
     {1.2206f, 1.11574f, 1.04018f}, 0.101504f},
    {{0.0232384f, 0.0172901f, 0.0307427f}, {0.0844295f, 0.0726902f, 0.11734f},
     {1.87087f, 2.07577f, 1.99703f}, 0.10024f},
    {{0.0617618f, 0.0410283f, 0.174409f}, {0.164056f, 0.14462f, 0.203718f},
     {1.43593f, 1.43776f, 1.55185f}, 0.0668415f},
    {{0.0387926f, 0.0455012f, 0.0936218f}, {0.132191f, 0.117438f, 0.11895f},
     {1.70789f, 1.67727f, 1.27537f}, 0.0781624f},
    {{0.0194642f, 0.0258056f, 0.0566241f}, {0.0749867f, 0.0703729f, 0.0988366f},
     {1.80656f, 1.96723f, 1.9876f}, 0.0525245f},
    {{0.0348353f, 0.0329862f, 0.0760954f}, {0.112968f, 0.103452f, 0.135869f},
     {1.79218f, 1.85759f, 2.41546f}, 0.0666554f},
    {{0.0303576f, 0.0280498f, 0.107013f}, {0.141574f, 0.124812f, 0.177389f},
     {2.12048f, 2.36457f, 2.36849f}, 0.0811537f},
    {{0.0309108f, 0.0223357f, 0.0475093f}, {0.130208f, 0.103949f, 0.17573f},
     {1.82786f, 1.92794f, 1.49102f}, 0.110187f},
    {{0.0182657f, 0.0136135f, 0.0277357f}, {0.0837631f, 0.0724883f, 0.143743f},
     {2.20289f, 2.66164f, 2.29158f}, 0.111154f},
    {{0.0215037f, 0.0177534f, 0.0678075f}, {0.0865035f, 0.0922389f, 0.14874f},
     {1.80123f, 2.08303f, 1.5965f}, 0.0617071f},
    {{0.0117787f, 0.00941439f, 0.0424607f}, {0.0579381f, 0.0660908f, 0.12657f},
     {2.27612f, 2.82349f, 2.3784f}, 0.0633549f},
    {{0.019325f, 0.0131343f, 0.0612522f}, {0.0831087f, 0.0961479f, 0.196725f},
     {2.40981f, 2.48074f, 2.80559f}, 0.058055f},
    {{0.0195935f, 0.0236628f, 0.095488f}, {0.105342f, 0.0844901f, 0.187027f},
     {2.35758f, 2.34097f, 2.708f}, 0.052769f},
};

// The constructor arguments shared by the workers. The pointers refer to the operator's own
// arrays; a worker copies the values, so they need to last only for the construction.
struct Args
{
    const float *deviation;
    const float *slope;
    float color;
    int32_t seed;
};

// Null when memory runs out, the same answer createLine gives for an unsupported combination.
template <typename W>
IM_MaskOpLine *
make(const Args &a)
{
    return new (std::nothrow) W(a.deviation, a.slope, a.color, a.seed);
}

template <template <typename, typename> class W, typename T>
IM_MaskOpLine *
makeMasked(int maskDepth, const Args &a)
{
    // The lambda's argument only carries the mask's pixel type; its value is not used. A depth
    // without a pixel type takes the second lambda and gives null.
    return IMwithPixelType(
        maskDepth, [&](auto maskPixel) { return make<W<T, decltype(maskPixel)>>(a); },
        []() -> IM_MaskOpLine * { return nullptr; });
}

template <typename T>
IM_MaskOpLine *
makeForSource(int maskDepth, int maskMode, const Args &a)
{
    switch (maskMode)
    {
    case IM_UnaryMask::MASK_NONE: return make<IM_GrainNone<T>>(a);
    case IM_UnaryMask::MASK_ONOFF: return makeMasked<IM_GrainOnOff, T>(maskDepth, a);
    case IM_UnaryMask::MASK_MIX: return makeMasked<IM_GrainMix, T>(maskDepth, a);
    default: return nullptr;
    }
}

bool
nearZero(float v)
{
    return std::fabs(v) < 0.00001f;
}

} // namespace

IM_Grain::~IM_Grain() = default;

void
IM_Grain::setFilmType(int type)
{
    myFilmType = type;
    if (type < 0 || type > 15)
        return;
    const Preset &p = thePresets[type];
    // This overwrites what scaleDeviation and the setters stored before, so adjustments to a
    // preset have to follow this call. Grain size and seed keep their values.
    for (int c = 0; c < 3; ++c)
    {
        myDeviation[c] = p.deviation[c];
        myDeviationSlope[c] = p.slope[c];
        mySpatialCorr[c] = p.spatial[c];
    }
    myColorCorr = p.color;
}

void
IM_Grain::scaleDeviation(const float scale[3])
{
    // Scaling both terms scales the whole deviation whatever the source value: 0.02 + 0.1 * 0.5 =
    // 0.07 becomes 0.04 + 0.2 * 0.5 = 0.14 for a scale of 2. Repeated calls multiply up.
    for (int c = 0; c < 3; ++c)
    {
        myDeviation[c] *= scale[c];
        myDeviationSlope[c] *= scale[c];
    }
}

void
IM_Grain::setSpatialCorr(const float corr[3])
{
    for (int c = 0; c < 3; ++c)
        mySpatialCorr[c] = corr[c];
}

void
IM_Grain::getBlurSizes(float sizes[3]) const
{
    // A correlation of 0 gives the grain size itself; 1.14428 with grain size 2 gives 4.28856.
    for (int c = 0; c < 3; ++c)
        sizes[c] = (mySpatialCorr[c] + 1.0f) * myGrainSize;
}

bool
IM_Grain::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    result = inputDescs[0];
    result.setBitDepth(IM_BitDepth::FLOAT32);
    // The backing colour copied from the source is replaced, as 0 stands for no grain.
    result.setBackingColor(std::vector<float>(size_t(result.getChannels()), 0.0f));
    return true;
}

unsigned
IM_Grain::refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                     const std::vector<float> &maskBacking)
{
    unsigned refined = IM_UnaryMaskOp::refineMode(mode, sourceBacking, maskBacking);
    unsigned action = refined & ACTION_BITS;
    // A fill would write the backing colour and a copy would put the source picture into the
    // grain. Mode 0 leaves such a part untouched, so the zeros written by execute survive.
    return action == FILL || action == COPY_SOURCE ? 0u : refined;
}

bool
IM_Grain::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    // Without a result there is no float image to write; without a source
    // the node has reported its missing input already.
    if (!result)
    {
        error(ERR_NEEDS_DEPTH, "result", IM_BitDepth::getName(IM_BitDepth::FLOAT32));
        return false;
    }
    if (!source || !prepareMasked(result, source, mask))
        return false;

    // Where no grain is made: outside both inputs, and where the mask has
    // no data and its backing value in the mask channel is 0.
    const IM_Region &r = result->getWindow();
    // The source must stay first and the mask second, because getCell below selects by position in
    // this list.
    std::vector<IM_Region> windows{source->getWindow()};
    if (mask)
        windows.push_back(mask->getWindow());
    std::vector<IM_Region> none, cell;
    IM_UtilParts::getOutside(r, windows, none);
    if (mask)
    {
        std::vector<float> backing = mask->getBackingColor();
        // The cast turns a negative channel into a huge index, so the size test guards the read at
        // both ends. Values within 0.00001 of 0 count as 0.
        if (size_t(myMaskChannel) < backing.size() && nearZero(backing[size_t(myMaskChannel)]))
        {
            // 1u has only the bit of the first window set: the parts covered by the source but not
            // by the mask.
            IM_UtilParts::getCell(r, windows, 1u, cell);
            none.insert(none.end(), cell.begin(), cell.end());
        }
    }
    // The zeros go in before the run, which skips parts by refineMode; if they cannot be written,
    // no grain is made at all.
    if (!none.empty() &&
        !IM_UtilParts::fill(result, none, std::vector<float>(size_t(result->getChannels()), 0.0f)))
        return false;
    return run(result, source, mask);
}

IM_MaskOpLine *
IM_Grain::createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode, int, int)
{
    // The lines write float pixels only.
    const bool floatResult = IMwithPixelType(
        resultDepth, [](auto pixel) { return std::is_same<decltype(pixel), float>::value; },
        [] { return false; });
    if (!floatResult)
        return nullptr;
    // Without a mask depth there is no mask pixel type to dispatch on, and a masked mode would end
    // in a null worker; treating it as unmasked gives a usable one.
    if (maskDepth == IM_BitDepth::UNKNOWN)
        maskMode = MASK_NONE;
    const Args a{myDeviation, myDeviationSlope, myColorCorr, mySeed};
    return IMwithPixelType(
        sourceDepth,
        [&](auto sourcePixel) {
            return makeForSource<decltype(sourcePixel)>(maskDepth, maskMode, a);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

void
IM_Grain::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    // The base sets its rules first so that the assignments below prevail.
    IM_UnaryMaskOp::getMaskRules(rules);
    // Grain is made in float from a source of any depth.
    rules.anyDepth = false;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.channelsNamedSourceFirst = true;
}
