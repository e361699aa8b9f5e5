/*
 * Sharpens an image with an IM_UnsharpMask operation, reusing the convolution parameters and
 * set-up of the blur node. define puts mask_amount ahead of the shared parameters, and getImOp
 * reads it back and lets setUpConvolve fill in the rest. Only the amount is handled here, so a
 * change to the kernel, border or mask settings belongs in the base class.
 */
#include "COP_UnSharpMask.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "IM_UnsharpMask.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

namespace {

// Covers the shared convolution parameters as well as mask_amount, so a path changed in
// addConvolveParms must be changed here too.
const UT_PopupHelpEntry theHelp[] = {
    {"unsharpmask", "", ""},
    {"unsharpmask.mask_amount", "",
     "Controls the amount of mixing with the source image to produce the Unsharp Mask"},
    {"unsharpmask.kernel_size", "", "Controls the size (pixels or percentage) of the kernel"},
    {"unsharpmask.kernel_shape", "", "Controls the shape of the kernel"},
    {"unsharpmask.kernel_type", "",
     "Controls whether to use floating point calculations (more precise) or integer (faster)"},
    {"unsharpmask.border", "", "Controls how edges are computed"},
    {"unsharpmask.channel_select", "", "Controls what channels in the image are modified"},
    {"unsharpmask.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"unsharpmask.mask_channel", "",
     "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The panel's display flag of the amount.
const unsigned theAmountDisplayFlag = 0x80;

} // namespace

COP_UnSharpMask::COP_UnSharpMask(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Blur(name, parent, op)
{
}

COP_UnSharpMask::~COP_UnSharpMask() = default;

// Returns an operation the caller takes over, or null when a parameter cannot be used.
IM_Op *
COP_UnSharpMask::getImOp(const IM_Context &context)
{
    float amount = 1.0f;
    // Read before the operation exists, so a failure here has nothing to release.
    if (!evalFloat("mask_amount", amount, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_UnsharpMask;
    if (!setUpConvolve(*op, context))
    {
        // The operation has not been handed to anyone yet, so its one reference is dropped here;
        // returning without this would leak it.
        IM_Op::decRef(op);
        return nullptr;
    }
    op->setAmount(amount);
    return op;
}

OP_Operator *
COP_UnSharpMask::define()
{
    PRM_DeclList list;
    // Both ends of the range are enforced, so the amount stays between 0, no sharpening, and 1,
    // the full difference added.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | theAmountDisplayFlag,
                         PRM_Name("mask_amount", "Mask Amount"), PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    addConvolveParms(&list);
    return new OP_Operator("unsharpmask", "Unsharp Mask", &list, theHelp, "COP_UnSharpMask", 1,
                           2, 1, 1, 0);
}

OP_Node *
COP_UnSharpMask::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UnSharpMask(name, parent, op);
}

void
COP_UnSharpMask::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UnSharpMask::create, &COP_UnSharpMask::define, nullptr));
}
