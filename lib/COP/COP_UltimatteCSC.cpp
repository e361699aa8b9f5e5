/*
 * Combines an image with a clean plate through one IM_UltimatteCSC operation, driven by a sample
 * colour, a matte density and a black gloss. checkInputs compares the two inputs and reports each
 * mismatch it finds, while cook fetches both inputs, evaluates the parameters and adds the step.
 * Input 0 is the image and input 1 the plate in the labels, the checks and the step alike, so that
 * order must be kept throughout. define and create reach the node table through registerType.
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

// ------------------------------------------------------------ ultimatte_csc

namespace {

// Rows follow the parameter paths declared in define, prefixed with the operator name. The closing
// null row ends the table.
const UT_PopupHelpEntry theCSCHelp[] = {
    {"ultimatte_csc", "", ""},
    {"ultimatte_csc.sample_color", "", ""},
    {"ultimatte_csc.sample_color.red", "", ""},
    {"ultimatte_csc.sample_color.green", "", ""},
    {"ultimatte_csc.sample_color.blue", "", ""},
    {"ultimatte_csc.sample_color.eyedropper_action", "", ""},
    {"ultimatte_csc.matte_density", "", ""},
    {"ultimatte_csc.black_gloss", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_UltimatteCSC::COP_UltimatteCSC(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_UltimatteCSC::~COP_UltimatteCSC() = default;

const char *
COP_UltimatteCSC::getInputLabel(unsigned index) const
{
    switch (index)
    {
    case 0: return "Input Image";
    case 1: return "Clean Plate";
    default: return COP_Node::getInputLabel(index);
    }
}

// Does not stop at the first problem: if the depths differ and B has two channels, both AB_DEPTH
// and the channel error for B are added before false is returned.
bool
COP_UltimatteCSC::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    IM_ImgDesc a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    bool known;
    {
        UT_QuietErrors quiet;
        // All four queries must succeed before anything is compared. The chain stops at the first
        // failure and leaves the later variables unset by their queries, hence the early return
        // below.
        known = getInputInfo(a, context, 0) && getInputInfo(b, context, 1) &&
                getInputFullSize(aw, ah, context, 0) && getInputFullSize(bw, bh, context, 1);
    }
    // An input that cannot be described is not treated as a mismatch, so the check passes.
    if (!known)
        return true;
    bool ok = true;
    if (a.getBitDepth() != b.getBitDepth())
    {
        addError(COP_Error::AB_DEPTH);
        ok = false;
    }
    // Two channels fail and three pass, for A here and for B below, so colour without alpha is
    // accepted.
    if (a.getChannels() <= 2)
    {
        addError(COP_Error::CHANNELS_AT_LEAST, "A", 3);
        ok = false;
    }
    if (b.getChannels() <= 2)
    {
        addError(COP_Error::CHANNELS_AT_LEAST, "B", 3);
        ok = false;
    }
    return ok;
}

EXEC_ProcessNode *
COP_UltimatteCSC::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *plate = getInputOp(1, context, list);
    // Both inputs are needed; if either yields no process node, nothing is added for this node.
    if (!image || !plate)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    std::vector<float> sample;
    // These starting values never reach the operation, because a failed evaluation returns before
    // it is built. They repeat the defaults in define.
    float density = 50, gloss = 0;
    if (!evalFloats(*this, rgb("sample_color"), sample, frame) ||
        !evalFloat("matte_density", density, frame) || !evalFloat("black_gloss", gloss, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_UltimatteCSC;
    op->setSampleColor(sample[0], sample[1], sample[2]);
    op->setMatteDensity(density);
    op->setBlackGloss(gloss);
    // The list order is the operation's input order: image first, then plate.
    EXEC_ProcessNode *step = addStep(list, op, {image, plate});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_UltimatteCSC::define()
{
    PRM_DeclList list;
    addColour(list, "sample_color", "Sample Color", 0.0f, false);
    // Both percentages go to the operation on their 0 to 100 scale, unlike the sample colour,
    // which is passed as read.
    list.append(percent("matte_density", "Matte Density", 50.0f));
    list.append(percent("black_gloss", "Black Gloss", 0.0f));
    return new OP_Operator("ultimatte_csc", "Ultimatte CSC", &list, theCSCHelp,
                           "COP_UltimatteCSC", 2, 2, 1, 1, 0);
}

OP_Node *
COP_UltimatteCSC::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UltimatteCSC(name, parent, op);
}

void
COP_UltimatteCSC::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UltimatteCSC::create, &COP_UltimatteCSC::define, nullptr));
}
