/*
 * Limits an image's colours band by band and gives the descriptor's backing colour the same
 * correction. execute sets the input rules and hands runLines the functor Limited for the pixel
 * type, whose band reads the standard and the kind of correction back from the operation. Both
 * settings must therefore be in place before a run and stay unchanged while it lasts.
 */
#include "IM_VideoSafe.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_VideoSafeLoop.h"

#include <cstdint>

namespace {

struct Limited
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        // The cast holds because it is IM_VideoSafe's own execute that passes Limited to runLines.
        const auto &safe = static_cast<const IM_VideoSafe &>(op);
        return IM_VideoSafeLoop<T>().limitLines(band, safe.getVideoType(),
                                                safe.getReduceIntensity());
    }
};

} // namespace

IM_VideoSafe::~IM_VideoSafe() = default;

bool
IM_VideoSafe::checkRun(const IM_Img &, const IM_Img &)
{
    if (myVideoType < 0 || myVideoType > 1)
    {
        error(ERR_INVALID, "Video type");
        return false;
    }
    return true;
}

bool
IM_VideoSafe::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules rules;
    rules.minChannels = 3;
    rules.sourceRequired = true;
    rules.channelsNamedSourceFirst = true;
    return runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                    IM_DepthBands<Limited>::theBands);
}

bool
IM_VideoSafe::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Op::computeResultDesc(inputDescs, desc))
        return false;
    std::vector<float> color = desc.getBackingColor();
    IM_VideoSafeBase base;
    // A colour of fewer than three components or an unknown standard skips the correction but is
    // still quantised below.
    if (color.size() >= 3 && base.setVideoType(myVideoType))
    {
        UT_Color rgb(UT_Color::RGB, color[0], color[1], color[2]);
        const bool fixed =
            myReduceIntensity ? base.reduceIntensity(rgb) : base.reduceSaturation(rgb);
        if (fixed)
        {
            color[0] = rgb[0];
            color[1] = rgb[1];
            color[2] = rgb[2];
        }
    }
    IM_BitDepth::quantizeValues(desc.getBitDepth(), color);
    desc.setBackingColor(color);
    result = desc;
    return true;
}
