/*
 * Supplies the "invert" operator by wrapping an inverse filter in the masked look-up step of
 * COP_MaskSimple. The node has no parameters of its own: define adds just the inherited channel
 * and mask ones, and getImOp leaves reading them to makeMaskedLUT.
 */
#include "COP_Invert.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_InverseFilter.h"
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
    {"invert", "", ""},
    {"invert.channel_select", "", "Controls what channels in the image are modified"},
    {"invert.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"invert.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Invert::COP_Invert(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_Invert::~COP_Invert() = default;

IM_Op *
COP_Invert::getImOp(const IM_Context &context)
{
    auto *filter = new IM_InverseFilter;
    // The filter is handed over and not touched again here. The result goes straight back to the
    // caller, so a failure in the helper is passed on without a further message.
    return makeMaskedLUT(filter, context);
}

OP_Operator *
COP_Invert::define()
{
    PRM_DeclList list;
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("invert", "Invert", &list, theHelp, "COP_Invert", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Invert::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Invert(name, parent, op);
}

void
COP_Invert::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Invert::create, &COP_Invert::define, nullptr));
}
