/*
 * Decides how a mask image and a channel selection limit an operation, for single backing colours
 * and for the areas of a result window. runCells cuts the window by the source's reach and the
 * mask's window, gives each piece a mode, passes that mode through the virtual refineMode, and
 * hands the pieces to a fill or to the caller's copy or compute function. maskBackingColor applies
 * the same limits to one colour, mixing in the pixel types of the two depths.
 */
#include "IM_UnaryMask.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilParts.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <cmath>
#include <cstdint>

namespace {

template <typename S, typename M>
float
mixValue(float s, float e, float m)
{
    // Mixing happens on pixel values, not on the floats, so what the conversions to S and M do to
    // a value shows in the result.
    return IMtoFloat(IMmaskMix(IMfromFloat<S>(s), IMfromFloat<S>(e), IMfromFloat<M>(m)));
}

// The value of the mix of s and e by m as a pixel of type S under a mask
// of that depth computes it.
template <typename S>
float
mixBySource(int maskDepth, float s, float e, float m, const IM_UnaryMask &op)
{
    // The caller has already fixed S from the source depth; choosing the mask type here completes
    // the pair that mixValue needs.
    return IMwithPixelType(
        maskDepth, [&](auto maskPixel) { return mixValue<S, decltype(maskPixel)>(s, e, m); },
        [&]() -> float {
            OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                              className(&op).c_str(), maskDepth);
        });
}

// Whether a mask value is 0 in the mask's depth.
bool
maskIsZero(int maskDepth, float m)
{
    // A small nonzero float counts as 0 if it converts to 0 in the mask's type. An unknown depth
    // compares the float itself and does not end the program.
    return IMwithPixelType(
        maskDepth, [m](auto maskPixel) { return IMfromFloat<decltype(maskPixel)>(m) == 0; },
        [m] { return m == 0.0f; });
}

} // namespace

IM_UnaryMask::~IM_UnaryMask()
{
    // The mask is not deleted: this class only points to it.
    myMask = nullptr;
}

bool
IM_UnaryMask::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    result = inputDescs[0];
    return true;
}

int
IM_UnaryMask::getNumInputs() const
{
    return 2;
}

void
IM_UnaryMask::maskBackingColor(int sourceDepth, int maskDepth, const std::vector<float> &source,
                               const std::vector<float> &mask, std::vector<float> &result) const
{
    maskBackingColor(sourceDepth, maskDepth, source, mask, result, myChannelMask);
}

void
IM_UnaryMask::maskBackingColor(int sourceDepth, int maskDepth, const std::vector<float> &source,
                               const std::vector<float> &mask, std::vector<float> &result,
                               int channelMask) const
{
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
        OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown mask type %d.\n",
                          className(this).c_str(),
                          myMaskMode);
    // Channel c follows bit c of the mask, and every channel past the
    // fourth bit 4, as IM_ChannelMask::expand lays them out: read in place,
    // so that a descriptor costs no list of flags.
    auto selected = [channelMask](size_t c) {
        // For example, a mask of 17 (bits 0 and 4) selects channel 0 and every channel from 4 up,
        // but not 1 to 3.
        return (channelMask & (1 << (c < 4 ? int(c) : 4))) != 0;
    };
    bool hasMask = myMaskChannel >= 0 && size_t(myMaskChannel) < mask.size();
    float m = hasMask ? mask[size_t(myMaskChannel)] : 1.0f;
    // Without a mask value, selected channels keep the effect, while unselected ones still go back
    // to the source below.
    int mode = hasMask ? myMaskMode : MASK_NONE;
    bool keepAll = mode == MASK_ONOFF && maskIsZero(maskDepth, m);
    for (size_t c = 0; c < result.size(); ++c)
    {
        float s = c < source.size() ? source[c] : 0.0f;
        if (!selected(c) || keepAll)
        {
            result[c] = s;
            continue;
        }
        // The effect is already in result, so modes other than mix leave it as it stands.
        if (mode != MASK_MIX)
            continue;
        result[c] = IMwithPixelType(
            sourceDepth,
            [&](auto sourcePixel) {
                // result[c] is still the effect here; it is overwritten only once the mix returns.
                return mixBySource<decltype(sourcePixel)>(maskDepth, s, result[c], m, *this);
            },
            [&]() -> float {
                OSnotReachedPlain(__FILE__, __LINE__, "%s: Unknown bit depth %d.\n",
                                  className(this).c_str(), sourceDepth);
            });
    }
}

unsigned
IM_UnaryMask::refineMode(unsigned mode, const std::vector<float> &,
                         const std::vector<float> &maskBacking)
{
    // Both bits are needed: only over source data with a constant mask value can one decision hold
    // for the whole part.
    if ((mode & (SOURCE_DATA | MASK_BACKING)) != (SOURCE_DATA | MASK_BACKING))
        return mode;
    if (myMaskChannel < 0 || size_t(myMaskChannel) >= maskBacking.size())
        return mode;
    float x = maskBacking[size_t(myMaskChannel)];
    if (std::fabs(x) < 0.00001f)
        return COPY_SOURCE;
    // Dropping MASK_BACKING tells compute that no mask applies.
    if (std::fabs(x - 1.0f) < 0.00001f)
        return COMPUTE | SOURCE_DATA;
    return mode;
}

void
IM_UnaryMask::channelFlags(int channels, std::vector<uint8_t> &flags) const
{
    flags.clear();
    if (IM_ChannelMask::isAllChannels(myChannelMask, channels))
        return;
    std::vector<bool> expanded;
    IM_ChannelMask::expand(myChannelMask, expanded, channels);
    // One byte per flag, cut to the image's channels; expanded must hold at least that many.
    flags.assign(expanded.begin(), expanded.begin() + channels);
}

bool
IM_UnaryMask::runCells(
    IM_Img *result, const IM_Img *source, const IM_Img *mask, const IM_Region &sourceReach,
    const std::function<bool(const std::vector<IM_Region> &parts)> &copy,
    const std::function<bool(unsigned mode, const std::vector<IM_Region> &parts)> &compute)
{
    auto part = [&](unsigned mode, const std::vector<IM_Region> &parts) {
        // Only the action bits choose the branch, while compute gets the full mode: 0x3021 selects
        // COMPUTE and still says source data with mask backing.
        switch (mode & ACTION_BITS)
        {
        case FILL:
            return IM_UtilParts::fill(result, parts, result->getBackingColor());
        case COPY_SOURCE:
            return copy(parts);
        case COMPUTE:
            return compute(mode, parts);
        default:
            // A refineMode override can return a mode without an action to leave a part unwritten,
            // which counts as success.
            return true;
        }
    };
    std::vector<float> sourceBacking = source->getBackingColor();
    std::vector<float> maskBacking;
    if (mask)
        maskBacking = mask->getBackingColor();

    const IM_Region &r = result->getWindow();
    // The order matters: the cell numbers below use bit 0 for the source's reach and bit 1 for the
    // mask's window.
    std::vector<IM_Region> windows{sourceReach};
    if (mask)
        windows.push_back(mask->getWindow());

    std::vector<IM_Region> parts;
    IM_UtilParts::getOutside(r, windows, parts);
    if (!parts.empty() && !part(refineMode(FILL, sourceBacking, maskBacking), parts))
        return false;

    if (!mask)
    {
        IM_UtilParts::getCell(r, windows, 1u, parts);
        return parts.empty() ||
               part(refineMode(COMPUTE | SOURCE_DATA, sourceBacking, maskBacking), parts);
    }
    // Source only, mask only, both: the cells of the two windows.
    static const struct
    {
        unsigned inside;
        unsigned mode;
    } cells[] = {
        {1u, COMPUTE | MASK_BACKING | SOURCE_DATA},
        {2u, COMPUTE | MASK_DATA | SOURCE_BACKING},
        {3u, COMPUTE | MASK_DATA | SOURCE_DATA},
    };
    // In one dimension, with a result of 0 to 99, a reach of 0 to 59 and a mask of 40 to 99, the
    // cells are 0 to 39, 60 to 99 and 40 to 59.
    for (const auto &cell : cells)
    {
        IM_UtilParts::getCell(r, windows, cell.inside, parts);
        if (!parts.empty() && !part(refineMode(cell.mode, sourceBacking, maskBacking), parts))
            return false;
    }
    return true;
}
