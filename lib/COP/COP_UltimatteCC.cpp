/*
 * Puts level, gamma, black and saturation adjustments on one input image, as a node that adds a
 * single IM_UltimatteCC operation to the process list. registerType gives the node table the
 * create and define functions. define declares the parameters under paths that cook later reads
 * back by name, so the two have to agree. checkInputs turns away images with too few channels, and
 * cook evaluates every value at the context's frame before it builds the operation.
 */
#include "COP_Ultimatte.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "COP_UltimattePrivate.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "IM_Ultimatte.h"
#include "IM_UltimatteAE.h"
#include "IM_UltimatteCC.h"
#include "IM_UltimatteCSC.h"
#include "IM_UltimatteGK.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <string>
#include <vector>

// ------------------------------------------------------------- ultimatte_cc

namespace {

// Each key is the operator name followed by a parameter path, so renaming a parameter in define
// means renaming its row too. The table is passed on without a count and the null row marks its
// end, so new rows go above it.
const UT_PopupHelpEntry theCCHelp[] = {
    {"ultimatte_cc", "", ""},
    {"ultimatte_cc.reference_color", "", ""},
    {"ultimatte_cc.reference_color.red", "", ""},
    {"ultimatte_cc.reference_color.green", "", ""},
    {"ultimatte_cc.reference_color.blue", "", ""},
    {"ultimatte_cc.reference_color.eyedropper_action", "", ""},
    {"ultimatte_cc.sample_color", "", ""},
    {"ultimatte_cc.sample_color.red", "", ""},
    {"ultimatte_cc.sample_color.green", "", ""},
    {"ultimatte_cc.sample_color.blue", "", ""},
    {"ultimatte_cc.sample_color.eyedropper_action", "", ""},
    {"ultimatte_cc.controls", "", ""},
    {"ultimatte_cc.controls.level_list", "", ""},
    {"ultimatte_cc.controls.level_list.level", "", ""},
    {"ultimatte_cc.controls.level_list.red", "", ""},
    {"ultimatte_cc.controls.level_list.green", "", ""},
    {"ultimatte_cc.controls.level_list.blue", "", ""},
    {"ultimatte_cc.controls.gamma_list", "", ""},
    {"ultimatte_cc.controls.gamma_list.gamma", "", ""},
    {"ultimatte_cc.controls.gamma_list.red", "", ""},
    {"ultimatte_cc.controls.gamma_list.green", "", ""},
    {"ultimatte_cc.controls.gamma_list.blue", "", ""},
    {"ultimatte_cc.controls.black_list", "", ""},
    {"ultimatte_cc.controls.black_list.black", "", ""},
    {"ultimatte_cc.controls.black_list.red", "", ""},
    {"ultimatte_cc.controls.black_list.green", "", ""},
    {"ultimatte_cc.controls.black_list.blue", "", ""},
    {"ultimatte_cc.controls.saturation_list", "", ""},
    {"ultimatte_cc.controls.saturation_list.saturation", "", ""},
    {"ultimatte_cc.controls.saturation_list.red", "", ""},
    {"ultimatte_cc.controls.saturation_list.green", "", ""},
    {"ultimatte_cc.controls.saturation_list.blue", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_UltimatteCC::COP_UltimatteCC(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_UltimatteCC::~COP_UltimatteCC() = default;

// Rejects only what is known to be wrong: if the input's description cannot be obtained, the check
// passes and cook has to deal with the input.
bool
COP_UltimatteCC::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    IM_ImgDesc desc;
    bool known;
    {
        // A failed query just means "unknown" here, so its errors are kept quiet. The block ends
        // before the addError below, which must stay outside it to be reported.
        UT_QuietErrors quiet;
        known = getInputInfo(desc, context, 0);
    }
    // Three channels fail and four pass. The limit is written as 3 here and as 4 in the message,
    // so the two numbers change together.
    if (known && desc.getChannels() <= 3)
    {
        addError(COP_Error::CHANNELS_AT_LEAST, "A", 4);
        return false;
    }
    return true;
}

EXEC_ProcessNode *
COP_UltimatteCC::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    if (!image)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    std::vector<float> level, gamma, black, saturation;
    // rgb expands a prefix into three paths, such as controls.level_list.red, .green and .blue.
    // Success leaves exactly three values in each vector, which the indexing below relies on;
    // after a failure a vector may be shorter.
    if (!evalFloats(*this, rgb("controls.level_list"), level, frame) ||
        !evalFloats(*this, rgb("controls.gamma_list"), gamma, frame) ||
        !evalFloats(*this, rgb("controls.black_list"), black, frame) ||
        !evalFloats(*this, rgb("controls.saturation_list"), saturation, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Created after the last early return, so no failure path has to release it. Its reference
    // goes to addStep and is not dropped here.
    auto *op = new IM_UltimatteCC;
    op->setLevel(level[0], level[1], level[2]);
    op->setGamma(gamma[0], gamma[1], gamma[2]);
    op->setBlack(black[0], black[1], black[2]);
    op->setSaturation(saturation[0], saturation[1], saturation[2]);
    EXEC_ProcessNode *step = addStep(list, op, {image});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_UltimatteCC::define()
{
    PRM_DeclList list;
    addColour(list, "reference_color", "Reference Color", 0.0f, false);
    addColour(list, "sample_color", "Sample Color", 0.0f, false);
    // Handed to group below and not deleted here, so it has to come from new rather than be a
    // local like list.
    auto *controls = new PRM_DeclList;
    // The name given here is level, while cook reads controls.level_list.red: the channel group
    // adds the _list part and the enclosing group adds the controls prefix.
    addChannels(*controls, "level", "Level", 80.0f);
    addChannels(*controls, "gamma", "Gamma", 50.0f);
    addChannels(*controls, "black", "Black", 50.0f);
    addChannels(*controls, "saturation", "Saturation", 80.0f);
    list.append(group("controls", "Controls", controls));
    return new OP_Operator("ultimatte_cc", "Ultimatte CC", &list, theCCHelp, "COP_UltimatteCC",
                           1, 1, 1, 1, 0);
}

OP_Node *
COP_UltimatteCC::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UltimatteCC(name, parent, op);
}

void
COP_UltimatteCC::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UltimatteCC::create, &COP_UltimatteCC::define, nullptr));
}
