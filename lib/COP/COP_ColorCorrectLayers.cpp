/*
 * Turns single layers of a colour correction into image operations for the process list. A typical
 * builder evaluates its layer's parameters at the walk's frame, loads the layer's mask settings
 * into the shared Walk, fills a filter or operation with one value per channel slot and passes it
 * to addMasked. The channel swap instead adds its own unmasked step and moves the walk's result on
 * to it. Tone layers can yield up to four look-up tables, one for the master group and one for
 * each tonal range. A false return means the layer could not be built.
 */
#include "COP_ColorCorrect.h"

#include "CCCurveModifier.h"
#include "COP_ColorCorrectPrivate.h"
#include "COP_ColorCurves.h"
#include "COP_ColorCurvesFilter.h"
#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BrightnessFilter.h"
#include "IM_Combine.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "IM_HueAdjust.h"
#include "IM_ImgDesc.h"
#include "IM_InverseFilter.h"
#include "IM_Monochrome.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Wraps one filter in a new look-up-table operation. The channel selection goes on the filter,
// while the mask mode and mask channel belong to the operation and still have to be set with
// setMask. Callers do not delete the filter afterwards, because the operation has taken it over.
IM_ApplyLUT *
lutOf(IM_ApplyLUTFilter *filter, int select)
{
    filter->setChannelMask(select);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    return lut;
}

// Takes the common mask base, so look-up tables, hue adjustment and monochrome operations can all
// be passed here.
void
setMask(IM_UnaryMask *op, int action, int channel)
{
    op->setMaskMode(action);
    op->setMaskChannel(channel);
}

// The brightness, contrast and gamma filters of one tone group, each only
// when its lists differ from their defaults, in that order.
bool
toneFilters(const OP_Parameters &node, PRM_List *group, const UT_Frame &frame, float pivotScale,
            std::vector<IM_ApplyLUTFilter *> &filters)
{
    // Brightness and offset share one filter, so a change in either list builds it and both lists
    // are then read. Contrast and pivot are paired in the same way.
    const bool brightness =
        !node.isParmDefault(group, "brightness_list") || !node.isParmDefault(group, "offset_list");
    const bool contrast =
        !node.isParmDefault(group, "contrast_list") || !node.isParmDefault(group, "pivot_list");
    const bool gamma = !node.isParmDefault(group, "gamma_list");
    std::vector<UT_Value> a, b, g;
    if (brightness)
    {
        std::vector<UT_Value> offset;
        // Nothing has been added to the output at this point, so this failure can return without
        // freeing filters, unlike the two further down.
        if (!node.evalList(group, "brightness_list", a, frame) ||
            !node.evalList(group, "offset_list", offset, frame) || a.size() < 6 ||
            offset.size() < 6)
            return false;
        auto *f = new IM_BrightnessFilter;
        for (int c = 0; c < IM_LUT_SLOTS; ++c)
        {
            // Entry 0 of each list is not used here: slot 0 takes entry 1, slot 1 takes entry 2,
            // and so on. This is why six entries are demanded above.
            f->setBrightness(c, floatOf(a[size_t(c + 1)]));
            f->setOffset(c, floatOf(offset[size_t(c + 1)]));
        }
        filters.push_back(f);
    }
    if (contrast)
    {
        std::vector<UT_Value> pivot;
        if (!node.evalList(group, "contrast_list", b, frame) ||
            !node.evalList(group, "pivot_list", pivot, frame) || b.size() < 6 ||
            pivot.size() < 6)
        {
            // The filters made so far have no other owner yet. Freeing them and clearing the
            // vector means that a false return leaves the caller nothing to release.
            for (IM_ApplyLUTFilter *f : filters)
                delete f;
            filters.clear();
            return false;
        }
        auto *f = new IM_ContrastFilter;
        for (int c = 0; c < IM_LUT_SLOTS; ++c)
        {
            f->setContrast(c, floatOf(b[size_t(c + 1)]));
            // The pivot is moved to the scale of the image values: a pivot of 0.5 with a scale of
            // 2 becomes 1.0.
            f->setPivot(c, floatOf(pivot[size_t(c + 1)]) * pivotScale);
        }
        filters.push_back(f);
    }
    if (gamma)
    {
        if (!node.evalList(group, "gamma_list", g, frame) || g.size() < 6)
        {
            for (IM_ApplyLUTFilter *f : filters)
                delete f;
            filters.clear();
            return false;
        }
        auto *f = new IM_GammaFilter;
        for (int c = 0; c < IM_LUT_SLOTS; ++c)
        {
            const float value = floatOf(g[size_t(c + 1)]);
            // The filter wants the reciprocal of gamma, so a gamma of 2 gives an exponent of 0.5.
            // Values below 0.0001, including zero and negatives, get 10000, which is the
            // reciprocal at that limit and avoids a division by zero.
            f->setExponent(c, value < 0.0001f ? 10000.0f : 1.0f / value);
        }
        filters.push_back(f);
    }
    return true;
}

} // namespace

// Builds the master adjustment first and then shadows, midtones and highlights, each as a look-up
// table of its own. If a range fails, the operations before it have already been passed to
// addMasked, so false does not mean that the walk is untouched.
bool
COP_ColorCorrect::buildBrightContrastGamma(Walk &walk, PRM_List *layer)
{
    PRM_List *tone = memberList(layer, "tone");
    PRM_List *toneRange = memberList(layer, "tone_range");
    PRM_List *master = memberList(tone, "master");
    if (!tone || !toneRange || !master)
        return false;
    const UT_Frame &frame = walk.context.getFrame();
    std::vector<IM_ApplyLUTFilter *> filters;
    if (!toneFilters(*this, master, frame, walk.pivotScale, filters))
        return false;
    // The settings must be loaded before any table is made, since the master table and all three
    // ranges use the same selection, mode and channel. The filters are still loose here, so a
    // failure has to delete them.
    if (!getMaskSettings(walk.action, walk.channel, walk.select, frame))
    {
        for (IM_ApplyLUTFilter *f : filters)
            delete f;
        return false;
    }
    // A master group left at its defaults adds no step, but the ranges below are still visited.
    if (!filters.empty())
    {
        auto *lut = new IM_ApplyLUT;
        for (IM_ApplyLUTFilter *f : filters)
        {
            f->setChannelMask(walk.select);
            lut->addFilter(f);
        }
        setMask(lut, walk.action, walk.channel);
        addMasked(walk, lut);
    }
    const char *const ranges[][2] = {{"shadows", "shadows_range"},
                                     {"midtones", "midtones_range"},
                                     {"highlights", "highlights_range"}};
    for (const auto &r : ranges)
    {
        bool failed = false;
        IM_ApplyLUT *lut = buildToneRangeOp(tone, toneRange, r[0], r[1], frame, walk.pivotScale,
                                            walk.select, failed);
        if (failed)
            return false;
        if (lut)
        {
            setMask(lut, walk.action, walk.channel);
            addMasked(walk, lut);
        }
    }
    return true;
}

// A null result has two meanings, told apart by the flag: failed is true when something could not
// be read, and false when the range is at its defaults and needs no operation.
IM_ApplyLUT *
COP_ColorCorrect::buildToneRangeOp(PRM_List *tone, PRM_List *toneRange, const char *toneName,
                                   const char *curveName, const UT_Frame &frame,
                                   float pivotScale, int select, bool &failed)
{
    // Set first so that the early returns below report failure without further work; it is cleared
    // once the filters have been read.
    failed = true;
    auto *curve = toneRange ? dynamic_cast<PRM_AnimCurve *>(toneRange->findChild(curveName))
                            : nullptr;
    PRM_List *group = memberList(tone, toneName);
    if (!curve || !group)
        return nullptr;
    std::vector<IM_ApplyLUTFilter *> filters;
    if (!toneFilters(*this, group, frame, pivotScale, filters))
        return nullptr;
    failed = false;
    // Checked before the range curve is built, so an unchanged range never needs a curve at this
    // frame.
    if (filters.empty())
        return nullptr;
    FC_Curve *weights = curve->buildCurve(frame);
    if (!weights)
    {
        // Without a curve the range has no extent to confine the change to.
        for (IM_ApplyLUTFilter *f : filters)
            delete f;
        failed = true;
        return nullptr;
    }
    // The range's filters are nested inside one modifier that also holds the weight curve, so the
    // curve governs them together. The modifier is then the only filter of the resulting table.
    auto *modifier = new CCCurveModifier;
    for (IM_ApplyLUTFilter *f : filters)
    {
        f->setChannelMask(select);
        modifier->addFilter(f);
    }
    modifier->setCurve(weights);
    return lutOf(modifier, select);
}

bool
COP_ColorCorrect::buildHueAdjust(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> values;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalList(layer->getId(), values, frame) ||
        !getMaskSettings(walk.action, walk.channel, walk.select, frame) || values.size() != 3)
        return false;
    auto *op = new IM_HueAdjust;
    // Hue is passed as it is, while the other two values are neutral at 1 and become offsets
    // around 0: 1.25 turns into 0.25, and 1 into no change.
    op->setOffset(UT_Color(UT_Color::HSV, floatOf(values[0]), floatOf(values[1]) - 1.0f,
                           floatOf(values[2]) - 1.0f));
    op->setChannelMask(walk.select);
    setMask(op, walk.action, walk.channel);
    addMasked(walk, op);
    return true;
}

bool
COP_ColorCorrect::buildCurves(Walk &walk, PRM_List *layer)
{
    PRM_List *group = memberList(layer, "curve");
    const UT_Frame &frame = walk.context.getFrame();
    if (!group || !getMaskSettings(walk.action, walk.channel, walk.select, frame))
        return false;
    FC_Curve *curves[6];
    bool missing = false;
    // On false the array holds only null pointers, so there is nothing to delete before returning.
    if (!COP_ColorCurves::buildCurves(group, frame, curves, missing))
        return false;
    if (!missing)
    {
        auto *filter = new COP_ColorCurvesFilter;
        filter->setCurves(curves);
        IM_ApplyLUT *lut = lutOf(filter, walk.select);
        setMask(lut, walk.action, walk.channel);
        addMasked(walk, lut);
    }
    // The filter stores copies, so these originals are deleted whether or not it was built. When a
    // curve is missing its entry is null, which delete ignores.
    for (FC_Curve *curve : curves)
        delete curve;
    return !missing;
}

bool
COP_ColorCorrect::buildMonochrome(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> values;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalList(layer->getId(), values, frame) ||
        !getMaskSettings(walk.action, walk.channel, walk.select, frame) || values.size() != 2)
        return false;
    auto *op = new IM_Monochrome;
    op->setLuminanceType(COP_ParmStd::getLuminanceModel(values[0]));
    op->setAmount(floatOf(values[1]));
    op->setChannelMask(walk.select);
    setMask(op, walk.action, walk.channel);
    addMasked(walk, op);
    return true;
}

// Translates menu numbers into sources for the combine operation. The mask settings are not read,
// and an unknown number fails the layer before the operation is created.
bool
COP_ColorCorrect::buildSwap(Walk &walk, PRM_List *layer)
{
    UT_Value luminance;
    std::vector<UT_Value> sources;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalValue(layer, "luminance", luminance, frame) ||
        !evalList(layer, "channel_list", sources, frame))
        return false;
    std::vector<int> entries;
    for (const UT_Value &v : sources)
    {
        const int s = v.getInt();
        if (s == 0)
            entries.push_back(IM_Combine::ZERO);
        else if (s == 1)
            entries.push_back(IM_Combine::ONE);
        else if (s >= 2 && s <= 11)
            entries.push_back(IM_Combine::CHANNEL_A + s - 2);
        else if (s == 12)
            entries.push_back(IM_Combine::LUMINANCE_A);
        else
            return false;
    }
    auto *op = new IM_Combine;
    op->setChannels(entries, COP_ParmStd::getLuminanceModel(luminance));
    // The swap takes no mask: it changes what the channels are.
    EXEC_ProcessNode *step = walk.list.addOp(op, walk.result, nullptr);
    step->addNotifyAddress(getAddress());
    // Drops the reference held since creation, now that the operation has been given to the list.
    IM_Op::decRef(op);
    // Later operations must continue from the swapped channels, so the new step becomes the walk's
    // result.
    walk.result = step;
    return true;
}

bool
COP_ColorCorrect::buildContrastStretch(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> whiteIn, whiteOut, blackIn, blackOut;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalList(layer, "white_in_list", whiteIn, frame) ||
        !evalList(layer, "white_out_list", whiteOut, frame) ||
        !evalList(layer, "black_in_list", blackIn, frame) ||
        !evalList(layer, "black_out_list", blackOut, frame) || whiteIn.size() < 6 ||
        whiteOut.size() < 6 || blackIn.size() < 6 || blackOut.size() < 6 ||
        !getMaskSettings(walk.action, walk.channel, walk.select, frame))
        return false;
    // All four lists and the mask settings have been read by now, so the failure return above has
    // no filter to free.
    auto *filter = new IM_BitDepthRemapFilter;
    for (int c = 0; c < IM_LUT_SLOTS; ++c)
    {
        const size_t v = size_t(c + 1);
        // Each point pairs an input level with an output level. Black in 0.1 with black out 0, for
        // example, is passed as the pair 0.1, 0.
        filter->setBlack(c, floatOf(blackIn[v]), floatOf(blackOut[v]));
        filter->setWhite(c, floatOf(whiteIn[v]), floatOf(whiteOut[v]));
    }
    IM_ApplyLUT *lut = lutOf(filter, walk.select);
    setMask(lut, walk.action, walk.channel);
    addMasked(walk, lut);
    return true;
}

bool
COP_ColorCorrect::buildInvert(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> values;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalList(layer->getId(), values, frame) ||
        !getMaskSettings(walk.action, walk.channel, walk.select, frame) || values.size() != 1)
        return false;
    IM_ApplyLUT *lut =
        lutOf(new IM_InverseFilter, COP_ParmStd::getChannelMask(values[0]) & walk.select);
    setMask(lut, walk.action, walk.channel);
    addMasked(walk, lut);
    return true;
}

bool
COP_ColorCorrect::buildFStops(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> stops;
    const UT_Frame &frame = walk.context.getFrame();
    if (!evalList(layer, "stops_list", stops, frame) || stops.size() < 6 ||
        !getMaskSettings(walk.action, walk.channel, walk.select, frame))
        return false;
    auto *filter = new IM_BrightnessFilter;
    for (int c = 0; c < IM_LUT_SLOTS; ++c)
    {
        // A stop doubles the value, so 1 gives a brightness of 2, 0 gives 1 and -1 gives 0.5. The
        // offset stays at zero, making this a pure gain.
        filter->setBrightness(c, std::exp2(floatOf(stops[size_t(c + 1)])));
        filter->setOffset(c, 0.0f);
    }
    IM_ApplyLUT *lut = lutOf(filter, walk.select);
    setMask(lut, walk.action, walk.channel);
    addMasked(walk, lut);
    return true;
}

// Expresses printer lights as a gain per channel slot. The lights_per_stop child must exist as a
// parameter; the initial 8 does not stand in for a missing one.
bool
COP_ColorCorrect::buildPrinterLights(Walk &walk, PRM_List *layer)
{
    std::vector<UT_Value> lights;
    float perStop = 8.0f;
    const UT_Frame &frame = walk.context.getFrame();
    if (!dynamic_cast<PRM_Parm *>(layer->findChild("lights_per_stop")) ||
        !evalFloat(layer, "lights_per_stop", perStop, frame) ||
        !evalList(layer, "lights_list", lights, frame) || lights.size() < 6)
        return false;
    if (!getMaskSettings(walk.action, walk.channel, walk.select, frame))
        return false;
    auto *filter = new IM_BrightnessFilter;
    for (int c = 0; c < IM_LUT_SLOTS; ++c)
    {
        const UT_Value &v = lights[size_t(c + 1)];
        // Lights are whole steps, so a fractional value is cut towards zero: 27.9 counts as 27.
        const int count = v.getType() == UT_Value::INT ? v.getInt() : int(floatOf(v));
        // A light of 25 is neutral. With 8 lights per stop, 33 gives exp2(1) = 2 and 17 gives
        // exp2(-1) = 0.5.
        filter->setBrightness(c, std::exp2(float(count - 25) / perStop));
        filter->setOffset(c, 0.0f);
    }
    IM_ApplyLUT *lut = lutOf(filter, walk.select);
    setMask(lut, walk.action, walk.channel);
    addMasked(walk, lut);
    return true;
}
