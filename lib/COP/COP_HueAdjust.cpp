/*
 * Reads three HSV controls and the mask settings at the context's frame and packs them into one
 * IM_HueAdjust operation. The define function declares the parameters that getImOp later evaluates
 * by name, so a name changed in one must change in the other. registerType hands the table both
 * static functions in one OP_Creator. checkInputs adds a three-channel requirement to the base
 * mask check.
 */
#include "COP_HueAdjust.h"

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
#include "IM_HueAdjust.h"
#include "UT_Color.h"

namespace {

// The part of a key after the dot repeats a parameter name, and the row of null pointers ends the
// table, which is passed on without a count.
const UT_PopupHelpEntry theHelp[] = {
    {"hueadjust", "", ""},
    {"hueadjust.hue", "", "Controls the amount the hue is rotated in HSV space"},
    {"hueadjust.saturation", "", "Controls the adjustment in saturation in HSV space"},
    {"hueadjust.value", "", "Controls the adjustment of the value in HSV space"},
    {"hueadjust.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"hueadjust.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_HueAdjust::COP_HueAdjust(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_HueAdjust::~COP_HueAdjust() = default;

bool
COP_HueAdjust::checkInputs(const IM_Context &context)
{
    // The base check runs first, and the channel count is looked at only when it passes.
    return COP_MaskSimple::checkInputs(context) && checkInputChannels(context, 3);
}

IM_Op *
COP_HueAdjust::getImOp(const IM_Context &context)
{
    const UT_Frame &frame = context.getFrame();
    float hue = 0.0f, saturation = 1.0f, value = 1.0f;
    if (!evalFloat("hue", hue, frame) || !evalFloat("saturation", saturation, frame) ||
        !evalFloat("value", value, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int action = 2, channel = 0;
    if (!getMaskAction(action, frame) || !getMaskChannel(channel, frame))
        return nullptr;
    // Allocated only after the reads have succeeded, so the early returns above have nothing to
    // free.
    auto *op = new IM_HueAdjust;
    // Saturation and value are factors around 1 while the operation takes offsets around 0: the
    // defaults (0, 1, 1) become (0, 0, 0), and a saturation of 1.5 becomes +0.5.
    op->setOffset(UT_Color(UT_Color::HSV, hue, saturation - 1.0f, value - 1.0f));
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    return op;
}

OP_Operator *
COP_HueAdjust::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("hue", "Hue"),
                         PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(-180.0f), UT_Value(180.0f), false, false),
                         PRM_UI_HUE_CIRCLE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("saturation", "Saturation"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("value", "Value"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, false, 0);
    return new OP_Operator("hueadjust", "Hue Adjust", &list, theHelp, "COP_HueAdjust", 1, 2, 1,
                           1, 0);
}

OP_Node *
COP_HueAdjust::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_HueAdjust(name, parent, op);
}

void
COP_HueAdjust::registerType()
{
    // Without a table the type is not registered and no error is raised.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_HueAdjust::create, &COP_HueAdjust::define, nullptr));
}
