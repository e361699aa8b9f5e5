/*
 * Turns the f-stop settings into per-channel brightness factors and wraps them in a lookup table
 * applied under the mask. getImOp evaluates the "fstops_list" group by position, while
 * updateParmFlags uses the input's channels to decide which members of that group are enabled.
 * Both depend on the group that define declares, so its layout and name must stay in step with
 * them.
 */
#include "COP_FStops.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_BrightnessFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"fstops", "", ""},
    {"fstops.fstops_list", "", ""},
    {"fstops.fstops_list.fstops", "", "Adjust the overall f-stop adjustment"},
    {"fstops.fstops_list.red", "", "Adjust only the red f-stop"},
    {"fstops.fstops_list.green", "", "Adjust only the green f-stop"},
    {"fstops.fstops_list.blue", "", "Adjust only the blue f-stop"},
    {"fstops.fstops_list.alpha", "", "Adjust only the alpha f-stop"},
    {"fstops.fstops_list.other", "", "Adjust only the other channels f-stop"},
    {"fstops.channel_select", "", "Controls what channels in the image are modified"},
    {"fstops.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"fstops.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_FStops::COP_FStops(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // Setting the flags during construction is kept out of the undo history by this object, which
    // lasts to the end of the constructor.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_FStops::~COP_FStops() = default;

IM_Op *
COP_FStops::getImOp(const IM_Context &context)
{
    std::vector<UT_Value> values;
    // The loop below reads members 1 to 5, so a shorter list is refused here before it can be
    // indexed past its end.
    if (!evalList("fstops_list", values, context.getFrame()) || values.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *filter = new IM_BrightnessFilter;
    for (int c = 0; c < 5; ++c)
    {
        // Member c + 1 belongs to channel c. One stop doubles the channel, -1 halves it, and 0
        // gives a factor of 1 that leaves it unchanged.
        filter->setBrightness(c, std::exp2(COP_ParmStd::getFloatValue(values[size_t(c + 1)])));
        filter->setOffset(c, 0.0f);
    }
    return makeMaskedLUT(filter, context);
}

void
COP_FStops::updateParmFlags()
{
    // The inherited mask rules run first, then the channel rule is applied on top.
    COP_MaskSimple::updateParmFlags();
    const unsigned channels = unsigned(getInputChannelsForFlags(true));
    if (findParm("fstops_list"))
        setListFlags("fstops_list", PRM_Base::FLAG_ENABLED, channels, true, false);
}

OP_Operator *
COP_FStops::define()
{
    PRM_DeclList list;
    // The range of -2 to 2 stops corresponds to factors from 0.25 to 4.
    list.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 5, PRM_Name("fstops", "F-Stops"),
                      PRM_DeclDefault(0.0f),
                      PRM_DeclRange(UT_Value(-2.0f), UT_Value(2.0f), true, true), PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, 0);
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("fstops", "F-Stops", &list, theHelp, "COP_FStops", 1, 2, 1, 1, 0);
}

OP_Node *
COP_FStops::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_FStops(name, parent, op);
}

void
COP_FStops::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_FStops::create, &COP_FStops::define, nullptr));
}
