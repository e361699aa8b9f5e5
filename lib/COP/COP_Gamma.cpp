/*
 * Reads the gamma list at the context's frame and turns it into one look-up-table filter, which
 * the base class combines with the optional mask. A separate flag update enables list members
 * according to the channels the input has. Both look parameters up by the names that define
 * declares, so a rename has to be made in each place.
 */
#include "COP_Gamma.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_GammaFilter.h"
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
    {"gamma", "", ""},
    {"gamma.gamma_list", "", ""},
    {"gamma.gamma_list.gamma", "", "Adjust the overall gamma"},
    {"gamma.gamma_list.red", "", "Adjust only the red gamma"},
    {"gamma.gamma_list.green", "", "Adjust only the green gamma"},
    {"gamma.gamma_list.blue", "", "Adjust only the blue gamma"},
    {"gamma.gamma_list.alpha", "", "Adjust only the alpha gamma"},
    {"gamma.gamma_list.other", "", "Adjust only the other channels gamma"},
    {"gamma.channel_select", "", "Controls what channels in the image are modified"},
    {"gamma.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"gamma.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Gamma::COP_Gamma(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Gamma::~COP_Gamma() = default;

IM_Op *
COP_Gamma::getImOp(const IM_Context &context)
{
    std::vector<UT_Value> values;
    // The size is tested before any indexing because the loop below reads entries 1 to 5. The
    // filter is created only after this test, so the failing path has nothing to release.
    if (!evalList("gamma_list", values, context.getFrame()) || values.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *filter = new IM_GammaFilter;
    // Entry 0, the overall gamma, is not read here. Entry c + 1 goes to filter channel c: red
    // (entry 1) sets channel 0 and other (entry 5) sets channel 4.
    for (int c = 0; c < 5; ++c)
        filter->setGamma(c, COP_ParmStd::getFloatValue(values[size_t(c + 1)]));
    return makeMaskedLUT(filter, context);
}

void
COP_Gamma::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    const unsigned channels = unsigned(getInputChannelsForFlags(true));
    setListFlags("gamma_list", PRM_Base::FLAG_ENABLED, channels, true, false);
}

OP_Operator *
COP_Gamma::define()
{
    PRM_DeclList list;
    // The group is declared as gamma but looked up as gamma_list by the methods above.
    list.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 5, PRM_Name("gamma", "Gamma"),
                      PRM_DeclDefault(1.0f),
                      PRM_DeclRange(UT_Value(0.0f), UT_Value(3.0f), false, false), PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, 0);
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("gamma", "Gamma", &list, theHelp, "COP_Gamma", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Gamma::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Gamma(name, parent, op);
}

void
COP_Gamma::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Gamma::create, &COP_Gamma::define, nullptr));
}
