#include "COP_Ultimatte.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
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

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"ultimatte", "", ""},
    {"ultimatte.reference", "", "Key color to remove"},
    {"ultimatte.reference.red", "", ""},
    {"ultimatte.reference.green", "", ""},
    {"ultimatte.reference.blue", "", ""},
    {"ultimatte.reference.eyedropper_action", "", ""},
    {"ultimatte.output", "", ""},
    {"ultimatte.inv_matte", "", ""},
    {"ultimatte.matte", "", ""},
    {"ultimatte.matte.matte_density", "", ""},
    {"ultimatte.matte.black_gloss", "", ""},
    {"ultimatte.matte.black_gloss_2", "", ""},
    {"ultimatte.matte.density_list", "", ""},
    {"ultimatte.matte.density_list.density", "", ""},
    {"ultimatte.matte.density_list.red", "", ""},
    {"ultimatte.matte.density_list.green", "", ""},
    {"ultimatte.matte.density_list.blue", "", ""},
    {"ultimatte.matte.cleanup", "", ""},
    {"ultimatte.matte.cleanup_balance", "", ""},
    {"ultimatte.matte.level_balance", "", ""},
    {"ultimatte.matte.shadow_noise", "", ""},
    {"ultimatte.matte.veil_list", "", ""},
    {"ultimatte.matte.veil_list.veil", "", ""},
    {"ultimatte.matte.veil_list.red", "", ""},
    {"ultimatte.matte.veil_list.green", "", ""},
    {"ultimatte.matte.veil_list.blue", "", ""},
    {"ultimatte.flare", "", ""},
    {"ultimatte.flare.white_balance", "", ""},
    {"ultimatte.flare.gray_balance", "", ""},
    {"ultimatte.flare.black_balance", "", ""},
    {"ultimatte.flare.gate13", "", ""},
    {"ultimatte.flare.gate2", "", ""},
    {"ultimatte.g_matte_channel", "", ""},
    {"ultimatte.h_mask_channel", "", ""},
    {nullptr, nullptr, nullptr},
};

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

// A float of 0 to 100, both ends enforced.
PRM_Decl
percent(const char *name, const char *label, float value)
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name, label),
                    PRM_DeclDefault(value),
                    PRM_DeclRange(UT_Value(0.0f), UT_Value(100.0f), true, true), PRM_UI_BY_TYPE);
}

PRM_Decl
toggle(const char *name, const char *label, bool on)
{
    return PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label),
                    on ? *COP_ParmStd::getOnDefault() : *COP_ParmStd::getOffDefault(),
                    PRM_DeclRange(), PRM_UI_TOGGLE);
}

// Red, green and blue with the eye-dropper menu, 0 to 1.
void
addColour(PRM_DeclList &list, const char *name, const char *label, float value, bool clamped)
{
    list.addColorGroup(PRM_FLAG_ANIMATE, 3, PRM_Name(name, label), PRM_DeclDefault(value),
                       clamped ? PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true)
                               : PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)),
                       PRM_UI_COLOR_EDITOR);
}

// A master with red, green and blue offsets, 0 to 100.
void
addChannels(PRM_DeclList &list, const char *name, const char *label, float value)
{
    list.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3, PRM_Name(name, label),
                      PRM_DeclDefault(value),
                      PRM_DeclRange(UT_Value(0.0f), UT_Value(100.0f), true, true),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
}

PRM_Decl
group(const char *name, const char *label, PRM_DeclList *members)
{
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name(name, label), members, PRM_UI_BY_TYPE);
}

// Floats read by path; false at the first that cannot be evaluated.
bool
evalFloats(COP_Node &node, const std::vector<std::string> &paths, std::vector<float> &out,
           const UT_Frame &frame)
{
    out.clear();
    for (const std::string &path : paths)
    {
        float v = 0.0f;
        if (!node.evalFloat(path.c_str(), v, frame))
            return false;
        out.push_back(v);
    }
    return true;
}

std::vector<std::string>
rgb(const std::string &prefix)
{
    return {prefix + ".red", prefix + ".green", prefix + ".blue"};
}

// Whether the red, green and blue members of the colour are at their
// defaults.
bool
colourAtDefault(const COP_Node &node, const char *colour)
{
    for (const char *member : {"red", "green", "blue"})
    {
        const PRM_Base *parm = node.findParm((std::string(colour) + "." + member).c_str());
        if (parm && !parm->isAtDefault())
            return false;
    }
    return true;
}

void
addOutput(PRM_DeclList &list)
{
    auto *outputs = new PRM_NameList;
    outputs->push_back(PRM_Name("allchannels", "RGBA"));
    outputs->push_back(PRM_Name("matteonly", "Matte channel"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Channels"), PRM_DeclDefault(0),
                         outputs, PRM_UI_MENU));
}

} // namespace

// ---------------------------------------------------------------- ultimatte

COP_Ultimatte::COP_Ultimatte(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Ultimatte::~COP_Ultimatte() = default;

const char *
COP_Ultimatte::getInputLabel(unsigned index) const
{
    switch (index)
    {
    case 0: return "Input Image";
    case 1: return "Garbage Matte  (optional)";
    case 2: return "Holdout Matte  (optional)";
    default: return COP_Node::getInputLabel(index);
    }
}

using COP_UltimatteHandlers = MSG_Handlers<COP_Ultimatte>;

const COP_UltimatteHandlers COP_Ultimatte::theHandlers = {
    COP_UltimatteHandlers::onThenBase<&COP_Ultimatte::onFlagChanged>(
        OP_Notify::getTable(), OP_NOTIFY_FLAG_CHANGED),
};

MSG_Message *
COP_Ultimatte::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_Ultimatte::onFlagChanged(const OP_NotifyParmFlag &note)
{
    PRM_Base *parm = findParm(note.getParmId());
    if (!(parm && (parm == findParm("reference.red") || parm == findParm("reference.green") ||
                   (parm == findParm("reference.blue") && note.isUserSet()))))
        return;
    interface().postToListeners(
        new OP_ActionViewerOutput(getAddress(), OP_ACTION_VIEWER_OUTPUT, IM_Context::OUTPUT, 0));
    PRM_Parm *gate = getParm("flare.gate2");
    std::vector<float> screen;
    if (gate && !(gate->getFlags() & PRM_Base::FLAG_USER_SET) &&
        evalFloats(*this, rgb("reference"), screen, UT_Frame(1.0f)))
    {
        // A green screen takes gate 2 at 50, any other 0.
        const bool green = screen[1] >= screen[0] && screen[1] >= screen[2];
        gate->setFloat(green ? 50.0f : 0.0f, UT_Frame(1.0f), false, true);
    }
}

void
COP_Ultimatte::updateParmFlags()
{
    COP_Node::updateParmFlags();
    fitChannelParm("g_matte_channel", 1, true);
    fitChannelParm("h_mask_channel", 2, true);
}

void
COP_Ultimatte::getViewerDefault(int &index, int &kind) const
{
    COP_Node::getViewerDefault(index, kind);
    if (colourAtDefault(*this, "reference"))
    {
        index = 0;
        kind = IM_Context::INPUT;
    }
}

EXEC_ProcessNode *
COP_Ultimatte::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasGarbage = getInputNode(1) != nullptr;
    const bool hasHoldout = getInputNode(2) != nullptr;
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *garbage = hasGarbage ? getInputOp(1, context, list) : nullptr;
    EXEC_ProcessNode *holdout = hasHoldout ? getInputOp(2, context, list) : nullptr;
    if (!image || (hasGarbage && !garbage) || (hasHoldout && !holdout))
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    std::vector<float> reference, matte, flare;
    int output = 0, invert = 0;
    UT_Value garbageChannel, holdoutChannel;
    const std::string m = "matte.";
    const std::string f = "flare.";
    if (!evalFloats(*this, rgb("reference"), reference, frame) ||
        !evalFloats(*this,
                    {m + "matte_density", m + "black_gloss", m + "black_gloss_2",
                     m + "density_list.red", m + "density_list.green", m + "density_list.blue",
                     m + "cleanup", m + "cleanup_balance", m + "level_balance",
                     m + "shadow_noise", m + "veil_list.red", m + "veil_list.green",
                     m + "veil_list.blue"},
                    matte, frame) ||
        !evalFloats(*this,
                    {f + "white_balance", f + "gray_balance", f + "black_balance", f + "gate13",
                     f + "gate2"},
                    flare, frame) ||
        !evalInt("output", output, frame) || !evalInt("inv_matte", invert, frame) ||
        !evalValue("g_matte_channel", garbageChannel, frame) ||
        !evalValue("h_mask_channel", holdoutChannel, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_Ultimatte;
    op->setMatteOnly(output == 1);
    op->setInvertMatte(invert != 0);
    op->setGarbageMatteChannel(COP_ParmStd::getChannelIndex(garbageChannel));
    op->setHoldOutChannel(COP_ParmStd::getChannelIndex(holdoutChannel));
    op->setBackingColor(reference[0], reference[1], reference[2]);
    op->setMatteDensity(matte[0]);
    op->setBlackGloss(matte[1]);
    op->setBlackGloss2(matte[2]);
    op->setDensity(matte[3], matte[4], matte[5]);
    op->setCleanUp(matte[6]);
    op->setCleanUpBalance(matte[7]);
    op->setLevelBalance(matte[8]);
    op->setShadowNoise(matte[9]);
    op->setVeil(matte[10], matte[11], matte[12]);
    op->setWhiteBalance(flare[0]);
    op->setGrayBalance(flare[1]);
    op->setBlackBalance(flare[2]);
    op->setGate13(flare[3]);
    op->setGate2(flare[4]);
    EXEC_ProcessNode *step = addStep(list, op, {image, garbage, holdout});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Ultimatte::define()
{
    PRM_DeclList list;
    addColour(list, "reference", "Reference Color", 0.0f, true);
    addOutput(list);
    list.append(toggle("inv_matte", "Invert Matte", false));
    auto *matte = new PRM_DeclList;
    matte->append(percent("matte_density", "Matte Density", 50.0f));
    matte->append(percent("black_gloss", "Black Gloss", 0.0f));
    matte->append(percent("black_gloss_2", "Black Gloss 2", 0.0f));
    addChannels(*matte, "density", "RGB Density", 100.0f);
    matte->append(percent("cleanup", "Clean Up", 0.0f));
    matte->append(percent("cleanup_balance", "Clean Up Balance", 50.0f));
    matte->append(percent("level_balance", "Level Balance", 50.0f));
    matte->append(percent("shadow_noise", "Shadow Noise", 50.0f));
    addChannels(*matte, "veil", "RGB Veil", 50.0f);
    list.append(group("matte", "Matte Controls", matte));
    auto *flare = new PRM_DeclList;
    flare->append(percent("white_balance", "White Balance", 50.0f));
    flare->append(percent("gray_balance", "Gray Balance", 50.0f));
    flare->append(percent("black_balance", "Black Balance", 50.0f));
    flare->append(percent("gate13", "Gate 1 & 3", 100.0f));
    flare->append(percent("gate2", "Gate 2", 0.0f));
    list.append(group("flare", "Flare Controls", flare));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("g_matte_channel", "G. Matte Channel"),
                         PRM_DeclDefault(0), COP_ParmStd::buildMaskChannelMenu(),
                         PRM_UI_CHANNEL_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("h_mask_channel", "H. Mask Channel"),
                         PRM_DeclDefault(0), COP_ParmStd::buildMaskChannelMenu(),
                         PRM_UI_CHANNEL_MENU2));
    return new OP_Operator("ultimatte", "Ultimatte", &list, theHelp, "COP_Ultimatte", 1, 3, 1, 1,
                           0);
}

OP_Node *
COP_Ultimatte::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Ultimatte(name, parent, op);
}

void
COP_Ultimatte::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Ultimatte::create, &COP_Ultimatte::define, nullptr));
}

// ------------------------------------------------------------- ultimatte_ae

namespace {

// The channel items of input 2 of the node at the address.
void
buildAEMatteChoices(PRM_NameList &items, const MSG_Address *address, const char *)
{
    int channels = 0;
    if (auto *node = address ? dynamic_cast<COP_UltimatteAE *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getInputChannels(2, false);
    COP_ParmStd::addChannelItems(&items, channels);
}

} // namespace

COP_UltimatteAE::COP_UltimatteAE(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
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
    fitChannelParm("g_matte_channel", 2, true);
}

EXEC_ProcessNode *
COP_UltimatteAE::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasGarbage = getInputNode(2) != nullptr;
    std::vector<EXEC_ProcessNode *> steps;
    if (!getMatchedInputOps(steps, {0, 1}, list, context, false, false, false) ||
        steps.size() < 2 || !steps[0] || !steps[1])
        return nullptr;
    EXEC_ProcessNode *garbage = hasGarbage ? getInputOp(2, context, list) : nullptr;
    if (hasGarbage && !garbage)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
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
    IM_Region window;
    if (!getInputsWindow(context, window, 2))
        return nullptr;
    auto *op = new IM_UltimatteAE;
    op->setReferenceRegion(window);
    op->setPosition(position);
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
    const PRM_DeclRange oddWidths(UT_Value(3), UT_Value(9), true, true);
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("width", "Width"),
                         PRM_DeclDefault(5), oddWidths, PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("correction", "Correction"),
                         PRM_DeclDefault(5), oddWidths, PRM_UI_BY_TYPE));
    list.append(toggle("interlace", "Interlace", false));
    addColour(list, "overlay_color", "Overlay Color", 0.0f, false);
    list.append(percent("transparency", "Transparency", 0.0f));
    list.append(toggle("invert", "Invert", false));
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

// ------------------------------------------------------------- ultimatte_cc

COP_UltimatteCC::COP_UltimatteCC(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_UltimatteCC::~COP_UltimatteCC() = default;

bool
COP_UltimatteCC::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    IM_ImgDesc desc;
    bool known;
    {
        UT_QuietErrors quiet;
        known = getInputInfo(desc, context, 0);
    }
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
    if (!evalFloats(*this, rgb("controls.level_list"), level, frame) ||
        !evalFloats(*this, rgb("controls.gamma_list"), gamma, frame) ||
        !evalFloats(*this, rgb("controls.black_list"), black, frame) ||
        !evalFloats(*this, rgb("controls.saturation_list"), saturation, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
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
    auto *controls = new PRM_DeclList;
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

// ------------------------------------------------------------ ultimatte_csc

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
        known = getInputInfo(a, context, 0) && getInputInfo(b, context, 1) &&
                getInputFullSize(aw, ah, context, 0) && getInputFullSize(bw, bh, context, 1);
    }
    if (!known)
        return true;
    bool ok = true;
    if (a.getBitDepth() != b.getBitDepth())
    {
        addError(COP_Error::AB_DEPTH);
        ok = false;
    }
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
    if (!image || !plate)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    std::vector<float> sample;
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
    EXEC_ProcessNode *step = addStep(list, op, {image, plate});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_UltimatteCSC::define()
{
    PRM_DeclList list;
    addColour(list, "sample_color", "Sample Color", 0.0f, false);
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

// ------------------------------------------------------------- ultimatte_gk

COP_UltimatteGK::COP_UltimatteGK(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_UltimatteGK::~COP_UltimatteGK() = default;

int
COP_UltimatteGK::getNumViewerOutputs() const
{
    return 1;
}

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
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    auto *op = new IM_UltimatteGK;
    op->setSampleColor(sample[0], sample[1], sample[2]);
    op->setFilterOrphans(orphans == 1);
    op->setMatteDensity(density);
    op->setBlackGloss(gloss);
    op->setScreenFilter(filter[0] * 100.0f, filter[1] * 100.0f, filter[2] * 100.0f);
    op->setShowFilterArea(context.getReferenceKind() == IM_Context::USER_DEFINED &&
                          context.getReferenceIndex() == 0);
    op->setRegion(desc.getWindow());
    // Every pass runs the same operation on the previous pass's result.
    for (int pass = 0; pass < passes; ++pass)
    {
        IM_Op::incRef(op);
        step = addStep(list, op, {step});
    }
    IM_Op::decRef(op);
    cacheStep(step, context, false);
    return step;
}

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
