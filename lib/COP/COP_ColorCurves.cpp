/*
 * Provides the colour curves node, which sends its input through six animated curves in one
 * look-up-table step. Cooking fetches the input and optional mask steps, reads the mask settings,
 * builds the curves at the current frame and gives copies of them to a filter inside the table.
 * The curve building is static, so that the colour correction's curve layer can use it as well.
 * Curves are identified by position from the parameter group right through to the filter.
 */
#include "COP_ColorCurves.h"

#include "COP_ColorCurvesFilter.h"
#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "IM_ApplyLUT.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_PopupHelpEntry.h"

namespace {

// The dotted paths follow the names given in define(), so renaming a parameter means changing its
// row too. The null row marks the end.
const UT_PopupHelpEntry theHelp[] = {
    {"colorcurves", "", ""},
    {"colorcurves.curve", "", ""},
    {"colorcurves.curve.master", "", ""},
    {"colorcurves.curve.red", "", ""},
    {"colorcurves.curve.green", "", ""},
    {"colorcurves.curve.blue", "", ""},
    {"colorcurves.curve.alpha", "", ""},
    {"colorcurves.curve.other", "", ""},
    {"colorcurves.channel_select", "", ""},
    {"colorcurves.mask_action", "", ""},
    {"colorcurves.mask_channel", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

// The guard lives until the end of the constructor and so covers the flag update. A virtual call
// made here runs this class's version, even for a derived object.
COP_ColorCurves::COP_ColorCurves(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_ColorCurves::~COP_ColorCurves() = default;

void
COP_ColorCurves::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    const unsigned channels = unsigned(getInputChannelsForFlags(true));
    if (findParm("curve"))
        setListFlags("curve", PRM_Base::FLAG_ENABLED, channels, true, false);
}

// Works in two passes: every member's type is checked before any curve is built, so a false return
// leaves nothing to free. The cast in the second pass relies on that check. After a true return
// the caller must delete the curves even if missing is set, since the others may exist.
bool
COP_ColorCurves::buildCurves(const PRM_List *group, const UT_Frame &frame, FC_Curve *curves[6],
                             bool &missing)
{
    missing = false;
    for (int i = 0; i < 6; ++i)
        curves[i] = nullptr;
    if (!group || group->getNumParms() != 6)
        return false;
    for (unsigned i = 0; i < 6; ++i)
        if (!dynamic_cast<const PRM_AnimCurve *>(group->getParm(i)))
            return false;
    for (unsigned i = 0; i < 6; ++i)
    {
        curves[i] = static_cast<const PRM_AnimCurve *>(group->getParm(i))->buildCurve(frame);
        missing = missing || !curves[i];
    }
    return true;
}

EXEC_ProcessNode *
COP_ColorCurves::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    // A mask that is wanted but has no step stops the cook; it is not treated as an unmasked
    // image.
    if (!image || (useMask && !mask))
        return nullptr;
    PRM_List *group = getParmList("curve");
    if (!group)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int action = 0, channel = 0, select = 31;
    if (!getMaskSettings(action, channel, select, context.getFrame()))
        return nullptr;
    FC_Curve *curves[6];
    bool missing = false;
    if (!buildCurves(group, context.getFrame(), curves, missing))
        return nullptr;
    EXEC_ProcessNode *step = nullptr;
    // A curve without a value at the frame would map through nothing.
    if (missing)
        addError(COP_Error::PARM_VALUE);
    else
    {
        auto *filter = new COP_ColorCurvesFilter;
        filter->setCurves(curves);
        filter->setChannelMask(select);
        auto *lut = new IM_ApplyLUT;
        lut->addFilter(filter);
        lut->setMaskMode(action);
        lut->setMaskChannel(channel);
        step = list.addOp(lut, image, mask);
        step->addNotifyAddress(getAddress());
        cacheStep(step, context, false);
        // The list has been given the operation, so the reference from its creation is released
        // here.
        IM_Op::decRef(lut);
    }
    // Reached with or without a step, because the filter owns its own copies and missing curves
    // are null.
    for (FC_Curve *curve : curves)
        delete curve;
    return step;
}

OP_Operator *
COP_ColorCurves::define()
{
    PRM_DeclList list;
    // This order must match the filter's enum from MASTER to OTHER, since buildCurves fills its
    // array by position. Swapping two names here would send a channel through the wrong curve.
    PRM_NameList members = {PRM_Name("master", "Master"), PRM_Name("red", "Red"),
                            PRM_Name("green", "Green"),   PRM_Name("blue", "Blue"),
                            PRM_Name("alpha", "Alpha"),   PRM_Name("other", "Other")};
    list.addCurveGroup(0x8001, members, PRM_Name("curve", "Curve"));
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("colorcurves", "Color Curves", &list, theHelp, "COP_ColorCurves", 1,
                           2, 1, 1, 0);
}

OP_Node *
COP_ColorCurves::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ColorCurves(name, parent, op);
}

void
COP_ColorCurves::registerType()
{
    // Without an operator table nothing is registered and no creator is allocated.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ColorCurves::create, &COP_ColorCurves::define, nullptr));
}
