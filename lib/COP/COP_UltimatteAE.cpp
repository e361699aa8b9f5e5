/*
 * Keys a foreground against a background by building one IM_UltimatteAE step from two matched
 * images and an optional garbage matte. cook() gathers the inputs first, then the parameters, then
 * the inputs' window, and makes the step last. While the node is enabled its size comes from input
 * 1, as does the frame range of its outputs. The garbage channel menu is filled by a callback that
 * looks the node up and asks for the channels of input 2.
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

// ------------------------------------------------------------- ultimatte_ae

namespace {

// define() passes this table without a length, so the null row must stay last.
const UT_PopupHelpEntry theAEHelp[] = {
    {"ultimatte_ae", "", ""},
    {"ultimatte_ae.horizontal", "", ""},
    {"ultimatte_ae.vertical", "", ""},
    {"ultimatte_ae.position", "", ""},
    {"ultimatte_ae.smoothing", "", ""},
    {"ultimatte_ae.width", "", ""},
    {"ultimatte_ae.correction", "", ""},
    {"ultimatte_ae.interlace", "", ""},
    {"ultimatte_ae.overlay_color", "", ""},
    {"ultimatte_ae.overlay_color.red", "", ""},
    {"ultimatte_ae.overlay_color.green", "", ""},
    {"ultimatte_ae.overlay_color.blue", "", ""},
    {"ultimatte_ae.overlay_color.eyedropper_action", "", ""},
    {"ultimatte_ae.transparency", "", ""},
    {"ultimatte_ae.invert", "", ""},
    {"ultimatte_ae.g_matte_channel", "", ""},
    {nullptr, nullptr, nullptr},
};

// The channel items of input 2 of the node at the address.
void
buildAEMatteChoices(PRM_NameList &items, const MSG_Address *address, const char *)
{
    // The count stays 0 when there is no address, when the lookup gives null or when it gives a
    // node of another type, since dynamic_cast yields null for the last two. The menu items are
    // still added, from a count of 0.
    int channels = 0;
    if (auto *node = address ? dynamic_cast<COP_UltimatteAE *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getInputChannels(2, false);
    COP_ParmStd::addChannelItems(&items, channels);
}

} // namespace

COP_UltimatteAE::COP_UltimatteAE(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    // Needs a name: an unnamed temporary would be gone before updateParmFlags() runs.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_UltimatteAE::~COP_UltimatteAE() = default;

const char *
COP_UltimatteAE::getInputLabel(unsigned index) const
{
    switch (index)
    {
    case 0: return "A/FG Image";
    case 1: return "B/BG Image";
    case 2: return "Garbage Matte  (optional)";
    default: return COP_Node::getInputLabel(index);
    }
}

void
COP_UltimatteAE::updateParmFlags()
{
    COP_Node::updateParmFlags();
    // The garbage matte is input 2 here, as input 1 is the background; in COP_Ultimatte it is
    // input 1.
    fitChannelParm("g_matte_channel", 2, true);
}

EXEC_ProcessNode *
COP_UltimatteAE::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasGarbage = getInputNode(2) != nullptr;
    std::vector<EXEC_ProcessNode *> steps;
    // The size is tested before the elements, so a short result is turned away without reading
    // past its end.
    if (!getMatchedInputOps(steps, {0, 1}, list, context, false, false, false) ||
        steps.size() < 2 || !steps[0] || !steps[1])
        return nullptr;
    // The matte is fetched on its own, outside the matching of inputs 0 and 1. Null goes on to the
    // step only when nothing is connected.
    EXEC_ProcessNode *garbage = hasGarbage ? getInputOp(2, context, list) : nullptr;
    if (hasGarbage && !garbage)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    // These starting values are no fallback: a failed evaluation leaves the function with an
    // error.
    int horizontal = 1, vertical = 1, width = 5, correction = 5, interlace = 0, invert = 0;
    float position = 0, smoothing = 0, transparency = 0;
    std::vector<float> overlay;
    UT_Value channel;
    if (!evalInt("horizontal", horizontal, frame) || !evalInt("vertical", vertical, frame) ||
        !evalFloat("position", position, frame) || !evalFloat("smoothing", smoothing, frame) ||
        !evalInt("width", width, frame) || !evalInt("correction", correction, frame) ||
        !evalInt("interlace", interlace, frame) ||
        !evalFloats(*this, rgb("overlay_color"), overlay, frame) ||
        !evalFloat("transparency", transparency, frame) || !evalInt("invert", invert, frame) ||
        !evalValue("g_matte_channel", channel, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Fetched before the operation is allocated, so a failure here leaves nothing to free.
    IM_Region window;
    if (!getInputsWindow(context, window, 2))
        return nullptr;
    auto *op = new IM_UltimatteAE;
    op->setReferenceRegion(window);
    op->setPosition(position);
    // One parameter feeds both directions; the smoothing switches below choose which are on.
    op->setSmoothH(smoothing);
    op->setSmoothV(smoothing);
    op->setWidth(width);
    op->setCorrection(correction);
    op->setTransparency(transparency);
    op->setOverlayColor(overlay[0], overlay[1], overlay[2]);
    op->setGarbageMatteChannel(COP_ParmStd::getChannelIndex(channel));
    // The ten switches: overlay off, correction on, the horizontal and
    // vertical corrections, smoothing on, its horizontal and vertical
    // parts, interlace and invert.
    op->setOverlayOn(false);
    op->setCorrectOn(true);
    // Each toggle governs both correction and smoothing in its direction. With horizontal 1 and
    // vertical 0, the horizontal correction, fine and smoothing switches are on, and the vertical
    // correction and smoothing switches are off.
    op->setHCorrectOn(horizontal == 1);
    op->setHFineOn(horizontal == 1);
    op->setVCorrectOn(vertical == 1);
    op->setSmoothOn(true);
    op->setHSmoothOn(horizontal == 1);
    op->setVSmoothOn(vertical == 1);
    op->setInterlace(interlace == 1);
    op->setInvert(invert != 0);
    EXEC_ProcessNode *step = addStep(list, op, {steps[0], steps[1], garbage});
    cacheStep(step, context, false);
    return step;
}

bool
COP_UltimatteAE::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (isDisabled())
        return COP_Node::computeFullSize(width, height, context);
    return getInputFullSize(width, height, context, 1);
}

bool
COP_UltimatteAE::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    // The choice rests on the kind alone; the index matters only for the kinds passed to the base
    // class.
    if (kind == IM_Context::OUTPUT || kind == IM_Context::USER_DEFINED)
        return getInputSampleRange(range, 1);
    return COP_Node::computeSampleRange(range, kind, index);
}

OP_Operator *
COP_UltimatteAE::define()
{
    PRM_DeclList list;
    list.append(toggle("horizontal", "Horizontal", true));
    list.append(toggle("vertical", "Vertical", true));
    list.append(percent("position", "Position", 0.0f));
    list.append(percent("smoothing", "Smoothing", 0.0f));
    // Shared by width and correction, so a change of the ends 3 and 9 affects both; the default of
    // 5 must stay between them.
    const PRM_DeclRange oddWidths(UT_Value(3), UT_Value(9), true, true);
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("width", "Width"),
                         PRM_DeclDefault(5), oddWidths, PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("correction", "Correction"),
                         PRM_DeclDefault(5), oddWidths, PRM_UI_BY_TYPE));
    list.append(toggle("interlace", "Interlace", false));
    addColour(list, "overlay_color", "Overlay Color", 0.0f, false);
    list.append(percent("transparency", "Transparency", 0.0f));
    list.append(toggle("invert", "Invert", false));
    // The choices come from a function, not a list built once as in COP_Ultimatte, because they
    // depend on what is connected to input 2.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("g_matte_channel", "G. Matte Channel"),
                         *COP_ParmStd::getMaskChannelDefault(), &buildAEMatteChoices, false,
                         PRM_UI_MENU));
    return new OP_Operator("ultimatte_ae", "Ultimatte AE", &list, theAEHelp, "COP_UltimatteAE",
                           2, 3, 1, 1, 0);
}

OP_Node *
COP_UltimatteAE::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UltimatteAE(name, parent, op);
}

void
COP_UltimatteAE::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UltimatteAE::create, &COP_UltimatteAE::define, nullptr));
}
