/*
 * Builds a chain of image steps: synthetic grain made from the input, Gaussian blurs where the
 * grain calls for them, and an addition that puts the result back on the input. Film type 0 takes
 * its statistics from the custom parameters, and the other types are selected by their row in the
 * film table. That table also supplies the menu, so a row's position is its stored value. The flag
 * update keeps the custom parameters enabled only while type 0 is chosen.
 */
#include "COP_Grain.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_Add.h"
#include "IM_Context.h"
#include "IM_Grain.h"
#include "IM_SepConvolve.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"grain", "", ""},
    {"grain.custom", "", ""},
    {"grain.custom.film_type", "", ""},
    {"grain.custom.std_dev_list", "", ""},
    {"grain.custom.spatial_corr_list", "", ""},
    {"grain.custom.color_corr", "", ""},
    {"grain.weight_list", "", ""},
    {"grain.grain_size", "", ""},
    {"grain.seed", "", ""},
    {"grain.channel_select", "", "Controls what channels in the image are modified"},
    {"grain.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"grain.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The row index is the film type, both as the menu value and as the number given to IM_Grain. Row
// 0 must stay the custom entry, and reordering or inserting rows would change what existing values
// select.
const char *const theFilmTypes[][2] = {
    {"custom", "Custom"},
    {"5245ac", "EASTMAN 5245/7245 EXR 50D ac"},
    {"5247ac", "EASTMAN 5247 ac"},
    {"5248ac", "EASTMAN 5248/7248 EXR 100T ac"},
    {"5248nc", "EASTMAN 5248/7248 EXR 100T nc"},
    {"5287ac", "EASTMAN 5287/7287 EXR 200T ac"},
    {"5293ac", "EASTMAN 5293/7293 EXR 200T ac"},
    {"5293nc", "EASTMAN 5293/7293 EXR 200T nc"},
    {"5296nc", "EASTMAN 5296/7296 EXR 500T nc"},
    {"5298nc", "EASTMAN 5298/7298 EXR 500T nc"},
    {"5246ac", "KODAK VISION 5246/7246 250D ac"},
    {"5246nc", "KODAK VISION 5246/7246 250D nc"},
    {"5274ac", "KODAK VISION 5274/7274 200T ac"},
    {"5274nc", "KODAK VISION 5274/7274 200T nc"},
    {"5277nc", "KODAK VISION 5277/7277 320T nc"},
    {"5279nc", "KODAK VISION 5279/7279 500T nc"},
};
const int theFilmTypeCount = int(sizeof(theFilmTypes) / sizeof(theFilmTypes[0]));

// The red, green and blue values (list positions 1 to 3) of a channel list.
bool
channelValues(const COP_Grain &node, const char *name, const UT_Frame &frame, float out[3])
{
    std::vector<UT_Value> values;
    if (!node.evalList(name, values, frame) || values.size() < 4)
        return false;
    for (int c = 0; c < 3; ++c)
        out[c] = COP_ParmStd::getFloatValue(values[size_t(c + 1)]);
    return true;
}

} // namespace

COP_Grain::COP_Grain(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // The undo guard lives until the constructor ends and so covers the flag changes made by
    // updateParmFlags.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Grain::~COP_Grain() = default;

const char *
COP_Grain::getInputLabel(unsigned index) const
{
    switch (index)
    {
    case 0:
        return "Input Image";
    case 1:
        return "Reference";
    case 2:
        return "Mask Image";
    default:
        return COP_Node::getInputLabel(index);
    }
}

// The reference occupies input 1, which puts the mask at input 2; this must agree with the labels
// above.
int
COP_Grain::getMaskInput() const
{
    return 2;
}

EXEC_ProcessNode *
COP_Grain::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // A mask that is required but not connected still goes through getMaskOp, and a null result
    // then stops the cook instead of producing unmasked grain.
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    if (!input || (useMask && !mask))
        return nullptr;

    const UT_Frame frame = context.getFrame();
    int seed = 0, filmType = 0;
    float grainSize = 0.0f, colorCorr = 0.0f;
    float weight[3], spatial[3], deviation[3];
    // The test stops at the first parameter that fails, leaving later variables unset, so nothing
    // below may run after a failure.
    if (!evalInt("seed", seed, frame) || !evalInt("custom.film_type", filmType, frame) ||
        !evalFloat("grain_size", grainSize, frame) ||
        !evalFloat("custom.color_corr", colorCorr, frame) ||
        !channelValues(*this, "weight_list", frame, weight) ||
        !channelValues(*this, "custom.spatial_corr_list", frame, spatial) ||
        !channelValues(*this, "custom.std_dev_list", frame, deviation))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // A mask without channels, or mask settings that cannot be read, would
    // leave the render failing without a reason.
    // (Each setting that cannot be read has reported COP error 7.)
    const int maskChannels = getMaskInfo(context);
    int action = 0, channel = 0;
    if (!getMaskAction(action, frame) || !getMaskChannel(channel, frame))
        return nullptr;
    // The channel count matters only when a mask step exists; an unmasked cook passes whatever
    // getMaskInfo returned.
    if (mask && maskChannels < 1)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }

    // The grain size acts as an overall strength here: size 1.5 with a red weight of 0.5 gives a
    // red factor of 0.75. The same size is also passed to setGrainSize below.
    float scale[3];
    for (int c = 0; c < 3; ++c)
        scale[c] = grainSize * weight[c];
    auto *grain = new IM_Grain;
    // A custom film passes its own deviations to scaleDeviation before the common factors are
    // passed further down, so that method is called twice. For a measured stock it is called once.
    // A type outside 0 to 15 makes no setFilmType call, and the new IM_Grain keeps its initial
    // type.
    if (filmType == 0)
    {
        grain->setFilmType(0);
        grain->scaleDeviation(deviation);
        grain->setSpatialCorr(spatial);
        grain->setColorCorr(colorCorr);
    }
    else if (filmType >= 1 && filmType < theFilmTypeCount)
        grain->setFilmType(filmType);
    grain->scaleDeviation(scale);
    grain->setGrainSize(grainSize);
    grain->setSeed(seed);
    grain->setMaskMode(action);
    grain->setMaskChannel(channel);
    float sizes[3];
    // The blur sizes are asked for once the film type, correlation and grain size have been set on
    // the operator. They decide which blur steps follow.
    grain->getBlurSizes(sizes);
    // The mask goes to the grain step, not to the final addition. When no mask is in use, the
    // second input is null.
    EXEC_ProcessNode *step = addStep(list, grain, {input, mask});

    // The lambda captures step by reference and replaces it with the new blur, so successive calls
    // form a chain and step is always its latest end. The channels argument is a bit mask with bit
    // c standing for channel c.
    auto blur = [&](float size, int channels) {
        auto *op = new IM_SepConvolve;
        op->setKernelSize(size, size);
        op->setKernelShape(IM_SepConvolve::GAUSSIAN);
        op->setFloatMath(1);
        op->setEdgeMode(IM_SepConvolve::EDGE_MIRROR);
        op->setChannelMask(channels);
        step = addStep(list, op, {step, nullptr});
    };
    // Sizes that agree within 0.00001 share one blur. Sizes 2, 2, 2 add one step with mask 31,
    // which covers channels 0 to 4. Sizes 2, 1, 3 add two steps, with masks 1 and 4, and green is
    // left alone because a size of 1 or less needs no blur.
    if (std::fabs(sizes[0] - sizes[1]) <= 0.00001f && std::fabs(sizes[0] - sizes[2]) <= 0.00001f)
    {
        if (sizes[0] > 1.0f)
            blur(sizes[0], 31);
    }
    else
    {
        for (int c = 0; c < 3; ++c)
            if (sizes[c] > 1.0f)
                blur(sizes[c], 1 << c);
    }

    auto *add = new IM_Add;
    add->setDepthRule(0);
    // The untouched input is added to the end of the chain, which is the grain step itself when no
    // blur was needed. Only this final step is passed to cacheStep.
    EXEC_ProcessNode *result = addStep(list, add, {input, step});
    cacheStep(result, context, false);
    return result;
}

void
COP_Grain::updateParmFlags()
{
    {
        // The guard covers just this inner block, so errors from the film type evaluation are kept
        // quiet while the base class update runs without it.
        UT_QuietErrors quiet;
        // The start value -1 matches no film type, so the custom parameters count as enabled only
        // if the evaluation really stores 0. The type is read at frame 1, whatever the current
        // frame.
        int filmType = -1;
        evalInt("custom.film_type", filmType, UT_Frame(1.0f));
        const bool custom = filmType == 0;
        if (findParm("custom.color_corr"))
            setParmFlag("custom.color_corr", PRM_Base::FLAG_ENABLED, custom);
        for (const char *name : {"custom.std_dev_list", "custom.spatial_corr_list"})
            if (PRM_List *group = getParmList(name))
            {
                // The group's first parameter is switched separately from the channel members.
                // Both states given to setListFlags are the same, so the members do not differ by
                // channel as they do in COP_Gamma.
                if (PRM_Base *master = group->getParm(0))
                    master->setFlag(PRM_Base::FLAG_ENABLED, custom);
                setListFlags(name, PRM_Base::FLAG_ENABLED, group->getNumParms(), custom, custom);
            }
    }
    COP_MaskSimple::updateParmFlags();
}

void
COP_Grain::getViewerDefault(int &index, int &kind) const
{
    const PRM_Base *type = findParm("custom.film_type");
    // Both conditions are needed: a fixed film type, or an expression without a connected
    // reference, falls through to the base class's choice.
    if (type && type->hasExpression() && getInputNode(1))
    {
        index = 1;
        kind = IM_Context::INPUT;
        return;
    }
    COP_MaskSimple::getViewerDefault(index, kind);
}

OP_Operator *
COP_Grain::define()
{
    PRM_DeclList list;
    auto *custom = new PRM_DeclList;
    auto *films = new PRM_NameList;
    // The menu follows the table's order, so the default of 2 below selects the third row, 5247ac.
    for (const auto &film : theFilmTypes)
        films->push_back(PRM_Name(film[0], film[1]));
    custom->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("film_type", "Film Type"),
                            PRM_DeclDefault(2), films, PRM_UI_MENU));
    custom->addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3, PRM_Name("std_dev", "Std. Dev."),
                         PRM_DeclDefault(0.02f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.3f), true, false),
                         PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    custom->addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3,
                         PRM_Name("spatial_corr", "Spatial Corr."), PRM_DeclDefault(0.2f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    custom->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("color_corr", "Color Corr."),
                            PRM_DeclDefault(0.0f),
                            PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true),
                            PRM_UI_BY_TYPE));
    // Nesting the list under custom is what gives its members dotted names such as
    // custom.film_type, which cook and updateParmFlags use.
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("custom", "Custom"), custom,
                         PRM_UI_BY_TYPE));
    list.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3, PRM_Name("weight", "Weight"),
                      PRM_DeclDefault(1.0f),
                      PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false), PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, 0);
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("grain_size", "Grain Size"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("seed", "Random Seed"),
                         *COP_ParmStd::getFrameCurveDefault(),
                         PRM_DeclRange(UT_Value(1), UT_Value(1000), false, false),
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, false, 31);
    return new OP_Operator("grain", "Grain", &list, theHelp, "COP_Grain", 1, 3, 1, 1, 0);
}

OP_Node *
COP_Grain::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Grain(name, parent, op);
}

void
COP_Grain::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Grain::create, &COP_Grain::define, nullptr));
}
