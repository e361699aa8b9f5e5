/*
 * Sets up the monochrome operation for a node that works under an optional mask, and declares and
 * registers that node type. The mask handling lies in the base class: it adds the mask parameters,
 * evaluates them and makes the first input check, while the code here adds the luminance model and
 * the amount. Both the menu and the translation of its value come from COP_ParmStd, which keeps
 * the two in step.
 */
#include "COP_Monochrome.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Context.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"
#include "IM_Monochrome.h"

namespace {

// The entries for the mask and channel parameters are needed here although the base class declares
// those parameters, because the keys start with this operator's name.
const UT_PopupHelpEntry theHelp[] = {
    {"monochrome", "", ""},
    {"monochrome.luminance", "", "Controls what luminance model is used to compute monochrome values"},
    {"monochrome.amount", "", "Controls the mix of the monochromed image with the original color image"},
    {"monochrome.channel_select", "", "Controls what channels in the image are modified"},
    {"monochrome.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"monochrome.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Monochrome::COP_Monochrome(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_Monochrome::~COP_Monochrome() = default;

bool
COP_Monochrome::checkInputs(const IM_Context &context)
{
    // The base check runs first, and && stops there when it fails, so the channel count is looked
    // at only once the required inputs have passed.
    return COP_MaskSimple::checkInputs(context) && checkInputChannels(context, 3);
}

// Every value is evaluated before the operation is allocated, so the failing paths return null
// with nothing to free.
IM_Op *
COP_Monochrome::getImOp(const IM_Context &context)
{
    const UT_Frame &frame = context.getFrame();
    // Kept as a general value, not an integer, because getLuminanceModel() does the translation
    // into the model the operation takes.
    UT_Value luminance;
    float amount = 1.0f;
    if (!evalValue("luminance", luminance, frame) || !evalFloat("amount", amount, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int action = 2, channel = 0, select = 31;
    // A failure here returns null without adding an error at this level.
    if (!getMaskSettings(action, channel, select, frame))
        return nullptr;
    auto *op = new IM_Monochrome;
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    op->setLuminanceType(COP_ParmStd::getLuminanceModel(luminance));
    op->setAmount(amount);
    return op;
}

OP_Operator *
COP_Monochrome::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("luminance", "Luminance"),
                         *COP_ParmStd::getLuminanceModelDefault(),
                         COP_ParmStd::buildLuminanceModelMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("amount", "Amount"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("monochrome", "Monochrome", &list, theHelp, "COP_Monochrome", 1, 2,
                           1, 1, 0);
}

OP_Node *
COP_Monochrome::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Monochrome(name, parent, op);
}

void
COP_Monochrome::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Monochrome::create, &COP_Monochrome::define, nullptr));
}
