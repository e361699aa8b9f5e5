/*
 * Blurs an image along a direction, taken either from one angle for the whole image or from a
 * second input read as vectors. The mask_action menu decides what input 1 means: its standard
 * entries treat it as a mask, and the extra Direction entry treats it as vectors. cook picks
 * IM_VectorBlur or IM_VectorBlurUD accordingly, and updateParmFlags applies the same rule to
 * enable or disable the angle and mask channel parameters. The two must stay in step, or the panel
 * would offer parameters that cook ignores.
 */
#include "COP_VectorBlur.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_VectorBlur.h"
#include "IM_VectorBlurUD.h"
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
    {"vectorblur", "", ""},
    {"vectorblur.magnitude", "", "Amount of blur, in pixels"},
    {"vectorblur.angle", "", "Direction of blur, as an angle"},
    {"vectorblur.extents", "", ""},
    {"vectorblur.extents.low", "", ""},
    {"vectorblur.extents.high", "", ""},
    {"vectorblur.filtops", "", ""},
    {"vectorblur.filtops.filttype", "", ""},
    {"vectorblur.filtops.mitb", "", ""},
    {"vectorblur.filtops.mitc", "", ""},
    {"vectorblur.filtops.windtype", "", ""},
    {"vectorblur.filtops.kaisa", "", ""},
    {"vectorblur.channel_select", "", "Controls what channels in the image are modified"},
    {"vectorblur.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"vectorblur.mask_channel", "",
     "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

const double thePi = 3.14159265358979323846;

} // namespace

COP_VectorBlur::COP_VectorBlur(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BlurOp(name, parent, op, false)
{
    // Undo stays disabled until the constructor ends, so that setting the initial flags leaves no
    // undo entry.
    MSG_UndoDisabled off;
    // During construction this call reaches this class's version, not an override in a derived
    // class.
    updateParmFlags();
}

COP_VectorBlur::~COP_VectorBlur() = default;

const char *
COP_VectorBlur::getInputLabel(unsigned index) const
{
    if (index == 0)
        return "Input Image";
    if (index == 1)
        return "Vector/Mask  Image (optional)";
    return COP_Node::getInputLabel(index);
}

EXEC_ProcessNode *
COP_VectorBlur::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // Input 1 is fetched when the base class requires it or when it is connected. Otherwise second
    // stays null, which is valid; a null result after asking for it ends the cook.
    const bool useSecond = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    EXEC_ProcessNode *second = useSecond ? getInputOp(1, context, list) : nullptr;
    if (useSecond && !second)
        return nullptr;

    const UT_Frame frame = context.getFrame();
    float magnitude = 0.0f;
    int rawAction = 0;
    std::vector<UT_Value> extents;
    // The size test protects the two element reads below, as the list could evaluate and still
    // hold fewer than two values.
    if (!evalFloat("magnitude", magnitude, frame) || !evalInt("mask_action", rawAction, frame) ||
        !evalList("extents", extents, frame) || extents.size() < 2)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    const float low = COP_ParmStd::getFloatValue(extents[0]);
    const float high = COP_ParmStd::getFloatValue(extents[1]);
    int action = 0, channel = 0, select = 31;
    int kernel = 0, window = 0;
    float mitchellB = 0.0f, mitchellC = 0.0f, kaiserAlpha = 0.0f;
    // This reads the settings used by both kinds of blur; action and channel matter only to the
    // mask branch below. Nothing has been allocated yet, so returning is enough.
    if (!getMaskSettings(action, channel, select, frame) ||
        !getFilterOptions(*this, kernel, window, mitchellB, mitchellC, kaiserAlpha, frame))
        return nullptr;

    IM_Op *op = nullptr;
    // Uses rawAction, the menu value as stored, to spot the Direction entry. Without a second
    // input that entry has no vectors to read, so the angle branch runs instead.
    if (second && rawAction == DIRECTION)
    {
        auto *blur = new IM_VectorBlur;
        // The magnitude scales the vectors equally in x and y. No mask mode or channel is set,
        // since input 1 is already in use as vectors.
        blur->setScale(magnitude, magnitude);
        // Area sampling is switched on only for high-quality contexts.
        blur->setAreaSample(context.isHighQuality());
        blur->setExtents(low, high);
        blur->setFilter(kernel, window, mitchellB, mitchellC, kaiserAlpha);
        blur->setChannelMask(select);
        op = blur;
    }
    else
    {
        float angle = 0.0f;
        // The angle is evaluated only in this branch, so an angle that cannot be evaluated does
        // not stop a blur driven by vectors.
        if (!evalFloat("angle", angle, frame))
            return nullptr;
        auto *blur = new IM_VectorBlurUD;
        blur->setFilter(kernel, window, mitchellB, mitchellC, kaiserAlpha);
        // The parameter is in degrees and the operation takes radians: 90 becomes about 1.5708.
        // The arithmetic is done in double and narrowed at the end.
        blur->setAngle(float(double(angle) * thePi / 180.0));
        blur->setLength(magnitude, magnitude);
        blur->setExtents(low, high);
        blur->setBorderMode(2);
        blur->setMaskMode(action);
        blur->setMaskChannel(channel);
        blur->setChannelMask(select);
        op = blur;
    }
    // second is passed even when it is null, so the operation's input 1 keeps its place whether or
    // not a mask is connected.
    EXEC_ProcessNode *step = addStep(list, op, {input, second});
    cacheStep(step, context, false);
    return step;
}

// With input 1 unconnected, angle is enabled and mask_channel disabled. With a mask connected both
// are enabled, and with Direction chosen on a connected input both are disabled.
void
COP_VectorBlur::updateParmFlags()
{
    // The base class sets its flags first, so the values set below for mask_channel are the ones
    // that remain.
    COP_MaskSimple::updateParmFlags();
    updateFilterOptionFlags(*this);
    UT_QuietErrors quiet;
    const bool connected = isMaskConnected();
    int action = 0;
    // There is no context here to supply a frame, so frame 1 is used. The menu is declared without
    // PRM_FLAG_ANIMATE.
    if (connected)
        evalInt("mask_action", action, UT_Frame(1.0f));
    const bool direction = connected && action == DIRECTION;
    // The flag is set only if the parameter is found on the node.
    if (findParm("angle"))
        setParmFlag("angle", PRM_Base::FLAG_ENABLED, !direction);
    if (findParm("mask_channel"))
        setParmFlag("mask_channel", PRM_Base::FLAG_ENABLED, connected && !direction);
}

OP_Operator *
COP_VectorBlur::define()
{
    PRM_DeclList list;
    // The minimum of 1 is enforced but 50 is not, so longer blurs can be entered.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("magnitude", "Magnitude"),
                         PRM_DeclDefault(10.0f),
                         PRM_DeclRange(UT_Value(1.0f), UT_Value(50.0f), true, false),
                         PRM_UI_BY_TYPE));
    // Neither end is enforced, so angles below 0 or above 360 are allowed.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("angle", "Angle"),
                         PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f), false, false),
                         PRM_UI_BY_TYPE));
    list.addLowHigh(PRM_Name("extents", "Extents"));
    // Adds the filter parameters that getFilterOptions reads in cook and updateFilterOptionFlags
    // enables or disables.
    addFilterOptions(&list);
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel Select"),
                         PRM_DeclDefault(31), PRM_DeclRange(), PRM_UI_RGBA_SELECT));
    // The standard mask actions and a third that reads input 1 as vectors.
    PRM_NameList *actions = COP_ParmStd::buildMaskActionMenu();
    // The entry's position in the menu is the value cook compares with DIRECTION, so it must be
    // appended after the standard actions, and inserting another before it would break that match.
    actions->push_back(PRM_Name("direction", "Direction"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mask_action", "Mask Action"),
                         *COP_ParmStd::getMaskActionDefault(), actions, PRM_UI_MENU));
    // The choices come from a function instead of a fixed list, so the menu can be built when it
    // is needed.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mask_channel", "Mask Channel"),
                         *COP_ParmStd::getMaskChannelDefault(),
                         &COP_MaskSimple::buildMaskChannelChoices, false, PRM_UI_MENU));
    return new OP_Operator("vectorblur", "Vector Blur", &list, theHelp, "COP_VectorBlur", 1, 2,
                           1, 1, 0);
}

OP_Node *
COP_VectorBlur::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_VectorBlur(name, parent, op);
}

void
COP_VectorBlur::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_VectorBlur::create, &COP_VectorBlur::define, nullptr));
}
