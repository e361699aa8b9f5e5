/*
 * Provides the contrast node, which scales values around a pivot separately for each channel slot,
 * with an optional mask. The parameter lists are evaluated at the context's frame, the pivots are
 * brought to the input's own white level, and the finished filter goes to makeMaskedLUT to become
 * an image operation. The same two lists have their channel entries enabled or disabled according
 * to the input's channels.
 */
#include "COP_Contrast.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ContrastFilter.h"
#include "IM_ImgDesc.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"contrast", "", ""},
    {"contrast.contrast_list", "", ""},
    {"contrast.contrast_list.contrast", "", "Adjust the overall contrast"},
    {"contrast.contrast_list.red", "", "Adjust only the red contrast"},
    {"contrast.contrast_list.green", "", "Adjust only the green contrast"},
    {"contrast.contrast_list.blue", "", "Adjust only the blue contrast"},
    {"contrast.contrast_list.alpha", "", "Adjust only the alpha contrast"},
    {"contrast.contrast_list.other", "", "Adjust only the other channels contrast"},
    {"contrast.pivot_list", "", ""},
    {"contrast.pivot_list.pivot", "", "Adjust the pivot for all channels"},
    {"contrast.pivot_list.red", "", "Adjust only the red pivot"},
    {"contrast.pivot_list.green", "", "Adjust only the green pivot"},
    {"contrast.pivot_list.blue", "", "Adjust only the blue pivot"},
    {"contrast.pivot_list.alpha", "", "Adjust only the alpha pivot"},
    {"contrast.pivot_list.other", "", "Adjust only the other channels pivot"},
    {"contrast.channel_select", "", "Controls what channels in the image are modified"},
    {"contrast.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"contrast.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

// Undo stays disabled through the guard's lifetime, which lasts to the end of the constructor and
// so includes the initial flag update.
COP_Contrast::COP_Contrast(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Contrast::~COP_Contrast() = default;

// Returns null if the lists or the input description cannot be had. Only the list failure adds an
// error here. The filter is created after both checks, so neither return has anything to free.
IM_Op *
COP_Contrast::getImOp(const IM_Context &context)
{
    std::vector<UT_Value> contrast, pivot;
    if (!evalList("contrast_list", contrast, context.getFrame()) || contrast.size() < 6 ||
        !evalList("pivot_list", pivot, context.getFrame()) || pivot.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    auto *filter = new IM_ContrastFilter;
    for (int c = 0; c < 5; ++c)
    {
        // The lists have six entries and the filter five slots: entry 0 is skipped and slots 0 to
        // 4 take entries 1 to 5.
        const size_t i = size_t(c + 1);
        filter->setContrast(c, COP_ParmStd::getFloatValue(contrast[i]));
        // Pivots are entered relative to a white of 1, so the default 0.5 always lands at half the
        // input's linear white. If that white were 2, the pivot would be 1.0.
        filter->setPivot(c, COP_ParmStd::getFloatValue(pivot[i]) * desc.getLinearWhite());
    }
    return makeMaskedLUT(filter, context);
}

// The base class sets its flags first; the contrast and pivot lists then get the same channel
// count, which keeps their enabled entries in step.
void
COP_Contrast::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    const unsigned channels = unsigned(getInputChannelsForFlags(false));
    for (const char *list : {"contrast_list", "pivot_list"})
        setListFlags(list, PRM_Base::FLAG_ENABLED, channels, true, false);
}

OP_Operator *
COP_Contrast::define()
{
    PRM_DeclList list;
    // A contrast of 1 is the default and sits in the middle of the 0 to 2 range. The groups are
    // read back elsewhere as contrast_list and pivot_list, so their names here must stay in line
    // with those.
    list.addRGBAGroup(PRM_TYPE_FLOAT, 129, 5, PRM_Name("contrast", "Contrast"),
                      PRM_DeclDefault(1.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f)),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    list.addRGBAGroup(PRM_TYPE_FLOAT, 1025, 5, PRM_Name("pivot", "Pivot"),
                      PRM_DeclDefault(0.5f), PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("contrast", "Contrast", &list, theHelp, "COP_Contrast", 1, 2, 1, 1,
                           0);
}

OP_Node *
COP_Contrast::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Contrast(name, parent, op);
}

void
COP_Contrast::registerType()
{
    // Registration does nothing when no operator table is available.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Contrast::create, &COP_Contrast::define, nullptr));
}
