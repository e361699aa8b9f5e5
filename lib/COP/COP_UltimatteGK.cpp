/*
 * Runs an IM_UltimatteGK operation over one input image, as many times in a row as the
 * filter_passes parameter asks. Besides its normal output the node offers the viewer one extra
 * output, the filter area, which cook recognises from the reference kind and index in the context.
 * The label, the output count and the test in cook all depend on that output being index 0.
 * computeFullSize replaces that reference with the plain output, so the size does not depend on
 * which view is asked for.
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

// ------------------------------------------------------------- ultimatte_gk

namespace {

// Parameters inside the advanced group carry its name in their path, as in define and cook. The
// null row has to stay last.
const UT_PopupHelpEntry theGKHelp[] = {
    {"ultimatte_gk", "", ""},
    {"ultimatte_gk.sample_color", "", ""},
    {"ultimatte_gk.sample_color.red", "", ""},
    {"ultimatte_gk.sample_color.green", "", ""},
    {"ultimatte_gk.sample_color.blue", "", ""},
    {"ultimatte_gk.sample_color.eyedropper_action", "", ""},
    {"ultimatte_gk.filter_orphans", "", ""},
    {"ultimatte_gk.advanced", "", ""},
    {"ultimatte_gk.advanced.filter_passes", "", ""},
    {"ultimatte_gk.advanced.matte_density", "", ""},
    {"ultimatte_gk.advanced.black_gloss", "", ""},
    {"ultimatte_gk.advanced.screen_filter", "", ""},
    {"ultimatte_gk.advanced.screen_filter.red", "", ""},
    {"ultimatte_gk.advanced.screen_filter.green", "", ""},
    {"ultimatte_gk.advanced.screen_filter.blue", "", ""},
    {"ultimatte_gk.advanced.screen_filter.eyedropper_action", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_UltimatteGK::COP_UltimatteGK(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_UltimatteGK::~COP_UltimatteGK() = default;

// The single extra output is index 0, the one getViewerOutputLabel names and cook tests for.
// Adding another means extending all three.
int
COP_UltimatteGK::getNumViewerOutputs() const
{
    return 1;
}

// The base class chooses first. Only while red, green and blue of the sample colour are all at
// their defaults is that choice replaced by input 0; changing one of them restores the base
// choice.
void
COP_UltimatteGK::getViewerDefault(int &index, int &kind) const
{
    COP_Node::getViewerDefault(index, kind);
    if (colourAtDefault(*this, "sample_color"))
    {
        index = 0;
        kind = IM_Context::INPUT;
    }
}

void
COP_UltimatteGK::getViewerOutputLabel(int index, UT_CharString &out) const
{
    if (index == 0)
    {
        out = "Filter Area";
        return;
    }
    COP_Node::getViewerOutputLabel(index, out);
}

EXEC_ProcessNode *
COP_UltimatteGK::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *step = getInputOp(0, context, list);
    if (!step)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    std::vector<float> sample, filter;
    int orphans = 1, passes = 1;
    float density = 50, gloss = 0;
    // The group names are part of the paths: screen_filter sits under advanced, while sample_color
    // is at the top level. Both vectors hold three values once this succeeds.
    if (!evalFloats(*this, rgb("sample_color"), sample, frame) ||
        !evalFloats(*this, rgb("advanced.screen_filter"), filter, frame) ||
        !evalInt("filter_orphans", orphans, frame) ||
        !evalInt("advanced.filter_passes", passes, frame) ||
        !evalFloat("advanced.matte_density", density, frame) ||
        !evalFloat("advanced.black_gloss", gloss, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    // The description supplies the window for setRegion below. It is fetched before the operation
    // is allocated, so this return has nothing to release.
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    auto *op = new IM_UltimatteGK;
    op->setSampleColor(sample[0], sample[1], sample[2]);
    op->setFilterOrphans(orphans == 1);
    op->setMatteDensity(density);
    op->setBlackGloss(gloss);
    // The parameter is a 0 to 1 colour but the operation is given a 0 to 100 scale: the default
    // 1.0 becomes 100 and 0.25 becomes 25.
    op->setScreenFilter(filter[0] * 100.0f, filter[1] * 100.0f, filter[2] * 100.0f);
    // True only when the context asks for user-defined output 0. A normal cook has another
    // reference kind and gets the keyed result.
    op->setShowFilterArea(context.getReferenceKind() == IM_Context::USER_DEFINED &&
                          context.getReferenceIndex() == 0);
    op->setRegion(desc.getWindow());
    // Every pass runs the same operation on the previous pass's result.
    for (int pass = 0; pass < passes; ++pass)
    {
        // Each step needs its own reference to the shared operation. With three passes the count
        // goes from 1 to 4, and the decRef after the loop drops the creating reference, leaving 3
        // for three steps.
        IM_Op::incRef(op);
        step = addStep(list, op, {step});
    }
    IM_Op::decRef(op);
    // Only the last pass's step is cached, not the ones between.
    cacheStep(step, context, false);
    return step;
}

// Works on a copy of the context, so the caller's reference kind and index stay as they were.
bool
COP_UltimatteGK::computeFullSize(int &width, int &height, const IM_Context &context)
{
    IM_Context output(context);
    output.setReferenceKind(IM_Context::OUTPUT);
    output.setReferenceIndex(0);
    return COP_Node::computeFullSize(width, height, output);
}

OP_Operator *
COP_UltimatteGK::define()
{
    PRM_DeclList list;
    addColour(list, "sample_color", "Sample Color", 0.0f, false);
    list.append(toggle("filter_orphans", "Filter Orphans", true));
    auto *advanced = new PRM_DeclList;
    // The lower end is enforced and the upper is not, so 10 is a guide and larger values can be
    // entered. Each extra pass adds a whole step to the process list.
    advanced->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE,
                              PRM_Name("filter_passes", "Filter Passes"), PRM_DeclDefault(1),
                              PRM_DeclRange(UT_Value(1), UT_Value(10), true, false),
                              PRM_UI_BY_TYPE));
    advanced->append(percent("matte_density", "Matte Density", 50.0f));
    advanced->append(percent("black_gloss", "Black Gloss", 0.0f));
    addColour(*advanced, "screen_filter", "Screen Filter", 1.0f, false);
    list.append(group("advanced", "Advanced", advanced));
    return new OP_Operator("ultimatte_gk", "Ultimatte GK", &list, theGKHelp, "COP_UltimatteGK", 1,
                           1, 1, 1, 0);
}

OP_Node *
COP_UltimatteGK::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UltimatteGK(name, parent, op);
}

void
COP_UltimatteGK::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UltimatteGK::create, &COP_UltimatteGK::define, nullptr));
}
