/*
 * Keys a screen colour out of an image by turning the node's parameters into a single IM_Ultimatte
 * step. define() declares the parameters and cook() reads them back by path, so the names in the
 * two must agree. Between cooks, a changed reference colour arrives through handleMessage(), which
 * asks the viewer to show the output and may preset the second flare gate. registerType() hands
 * create() and define() to the node table.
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

namespace {

// Rows are keyed by operator name plus parameter path, as in "ultimatte.matte.veil_list.red". The
// table is passed on without a length, so the row of null pointers marks its end and must stay
// last.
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

void
addOutput(PRM_DeclList &list)
{
    // The position in this list is the value the parameter holds: 0 for "allchannels", 1 for
    // "matteonly". cook() tests for 1, so the order must not change.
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
    // Lives until the constructor ends and so covers the flag changes below. The virtual call runs
    // this class's version here, even when a derived object is being built.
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
    // The lambda is the one path from this class to COP_Node::handleMessage(), so the handler
    // table decides when the base class sees a message.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_Ultimatte::onFlagChanged(const OP_NotifyParmFlag &note)
{
    PRM_Base *parm = findParm(note.getParmId());
    // The null test is needed because a failed findParm() on the right could also give null, and
    // two nulls would compare equal. Red and green pass on any flag notice, blue only on one
    // marked as user set.
    if (!(parm && (parm == findParm("reference.red") || parm == findParm("reference.green") ||
                   (parm == findParm("reference.blue") && note.isUserSet()))))
        return;
    // Posted before the gate is looked at, so the viewer is asked to switch even when the gate
    // keeps a value set by hand.
    interface().postToListeners(
        new OP_ActionViewerOutput(getAddress(), OP_ACTION_VIEWER_OUTPUT, IM_Context::OUTPUT, 0));
    // The reference is read and the gate written at frame 1, whatever frame is being viewed. The
    // && chain ensures that screen is filled before its elements are compared.
    PRM_Parm *gate = getParm("flare.gate2");
    std::vector<float> screen;
    if (gate && !(gate->getFlags() & PRM_Base::FLAG_USER_SET) &&
        evalFloats(*this, rgb("reference"), screen, UT_Frame(1.0f)))
    {
        // A green screen takes gate 2 at 50, any other 0.
        const bool green = screen[1] >= screen[0] && screen[1] >= screen[2];
        // Ties count as green: (0.1, 0.6, 0.2) and a grey (0.5, 0.5, 0.5) both give 50, while
        // (0.1, 0.2, 0.7) gives 0 because green is below blue.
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
    // The base class's choice stands once the reference has left its default; until then it is
    // replaced by input 0.
    if (colourAtDefault(*this, "reference"))
    {
        index = 0;
        kind = IM_Context::INPUT;
    }
}

EXEC_ProcessNode *
COP_Ultimatte::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // Connection is noted separately because a null step has two meanings: a matte that is not
    // connected, which is fine, or a connected one that failed, which must stop the cook.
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
    // The order of the names fixes the indices used below: matte[3] to matte[5] are the red, green
    // and blue densities, matte[10] to matte[12] the veil. A name added in the middle shifts all
    // those after it. The chain stops at the first value that fails.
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
    // Created only once the inputs and parameters are in hand, so the early returns above have no
    // operation to free.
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
    // Position in the braces tells the inputs apart. An unconnected matte keeps its place as null,
    // so a holdout without a garbage matte still comes third.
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
    // The group name becomes the first part of the path: "cleanup" declared here is read as
    // "matte.cleanup" in cook().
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
    // The default equals what onFlagChanged() sets for a screen that is not green.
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
    // Without a table the type is left unregistered and no error is raised.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Ultimatte::create, &COP_Ultimatte::define, nullptr));
}
