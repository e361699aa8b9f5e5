/*
 * Cooks an image and an optional mask into one step around an operation supplied by the derived
 * node type. The cook obtains the image step, then the mask step with its inversion, and asks
 * getImOp for the operation last; makeMaskedLUT helps derived types build that operation with the
 * mask settings already applied. The getters read the mask parameters and report failure through
 * their return value. Apart from the cook, the flag refresh and the input update keep the mask
 * channel on the mask's last channel until the user sets it. A small key of channel count and edit
 * count lets derived types skip refreshes that would change nothing.
 */
#include "COP_MaskSimple.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_InverseFilter.h"
#include "IM_Op.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Operator.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cstdlib>
#include <string>
#include <cxxabi.h>
#include <typeinfo>

namespace {


// Flags and menus have no cook context of their own, so they describe the mask at frame 1 in high
// quality.
IM_Context
defaultContext()
{
    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    context.setReferenceIndex(0);
    context.setReferenceKind(IM_Context::OUTPUT);
    return context;
}

} // namespace

COP_MaskSimple::COP_MaskSimple(const char *name, OP_Node *parent, OP_Operator *op,
                               bool hasMaskInvert)
    : COP_Node(name, parent, op), myHasMaskInvert(hasMaskInvert)
{
    MSG_UndoDisabled off;
    // During construction this calls the version in this class, even for a derived object. A
    // derived type that extends the refresh has to call its own version from its own constructor.
    updateParmFlags();
}

COP_MaskSimple::~COP_MaskSimple() = default;

const char *
COP_MaskSimple::getInputLabel(unsigned index) const
{
    // A type that takes its mask from input 0 has no separate image input, so the two labels would
    // not fit and the base class names the inputs.
    if (getMaskInput() == 0)
        return COP_Node::getInputLabel(index);
    return index == 0 ? "Input Image" : "Mask Image    (optional)";
}

bool
COP_MaskSimple::isMaskNode() const
{
    return true;
}

// Reached when a derived type does not override it: prints the type's name and returns null, which
// makes the cook stop without a step.
IM_Op *
COP_MaskSimple::getImOp(const IM_Context &)
{
    int status = 0;
    // The demangled name is allocated by the runtime and must be released with free; if demangling
    // fails, the raw type name is printed instead.
    char *demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    OSprintf("Virtual member: %s::%s must be defined in file %s,line %d\n",
             status == 0 && demangled ? demangled : typeid(*this).name(), "getImOp",
             OSreportPath(__FILE__), __LINE__);
    std::free(demangled);
    return nullptr;
}

bool
COP_MaskSimple::getMaskInvert(bool &invert, const UT_Frame &frame)
{
    // Nodes built without mask invert have no such parameter to evaluate, so the answer is a
    // successful false.
    if (!myHasMaskInvert)
    {
        invert = false;
        return true;
    }
    UT_Value value;
    if (!evalValue("mask_invert", value, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    invert = COP_ParmStd::isOn(value);
    return true;
}

bool
COP_MaskSimple::getMaskAction(int &action, const UT_Frame &frame)
{
    UT_Value value;
    if (!evalValue("mask_action", value, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The parameter is evaluated even without a mask, so a bad value is still reported; the result
    // is then 2, no mask, whatever the menu says.
    action = isMaskConnected() ? COP_ParmStd::getMaskMode(value) : 2;
    return true;
}

bool
COP_MaskSimple::getMaskChannel(int &channel, const UT_Frame &frame)
{
    UT_Value value;
    if (!evalValue("mask_channel", value, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    channel = COP_ParmStd::getChannelIndex(value);
    return true;
}

bool
COP_MaskSimple::setMaskChannel(int channel)
{
    PRM_Parm *parm = getParm("mask_channel");
    if (!parm)
        return false;
    // The channel is set by the node when it follows its mask, so the change is kept out of the
    // undo history.
    MSG_UndoDisabled off;
    return parm->setInt(channel, UT_Frame(1.0f), false, true);
}

int
COP_MaskSimple::getMaskInfo(const IM_Context &context)
{
    // This also covers a negative mask input, which must not reach the unsigned conversion below.
    if (!isMaskConnected())
        return 0;
    IM_ImgDesc desc;
    if (!getInputInfoClamped(desc, context, unsigned(getMaskInput())))
        return 0;
    return desc.getChannels();
}

int
COP_MaskSimple::getMaskInput() const
{
    return 1;
}

bool
COP_MaskSimple::getChannelSelect(int &mask, const UT_Frame &frame)
{
    UT_Value value;
    if (!evalValue("channel_select", value, frame))
        return false;
    mask = COP_ParmStd::getChannelMask(value);
    return true;
}

bool
COP_MaskSimple::getMaskSettings(int &action, int &channel, int &select, const UT_Frame &frame)
{
    // 31 has the five lowest bits set (1 + 2 + 4 + 8 + 16), so the selection starts as everything
    // before it is read.
    select = 31;
    return getMaskAction(action, frame) && getMaskChannel(channel, frame) &&
           getChannelSelect(select, frame);
}

// Takes over the filter on both paths: it is deleted on failure, otherwise handed to the look-up.
// The caller must not use or delete it afterwards. The result can be returned directly from
// getImOp.
IM_Op *
COP_MaskSimple::makeMaskedLUT(IM_ApplyLUTFilter *filter, const IM_Context &context)
{
    int action = 0, channel = 0, select = 31;
    if (!getMaskSettings(action, channel, select, context.getFrame()))
    {
        delete filter;
        return nullptr;
    }
    filter->setChannelMask(select);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    lut->setMaskMode(action);
    lut->setMaskChannel(channel);
    return lut;
}

int
COP_MaskSimple::getInputChannelsForFlags(bool clamped)
{
    return getInputChannels(0, clamped);
}

bool
COP_MaskSimple::checkInputChannels(const IM_Context &context, int count)
{
    if (!getInputNode(0))
        return true;
    IM_ImgDesc desc;
    bool known;
    {
        UT_QuietErrors quiet;
        known = getInputInfo(desc, context, 0);
    }
    // An input that cannot be described passes, so that the message about too few channels appears
    // only when the count is known. Asking for 3 with a one-channel input fails; with four
    // channels it passes.
    if (!known || desc.getChannels() >= count)
        return true;
    addError(COP_Error::CHANNELS_AT_LEAST, "A", count);
    return false;
}

bool
COP_MaskSimple::isMaskRequired() const
{
    // Input indices start at 0, so a mask on input 1 is required when the operator needs at least
    // two inputs (1 < 2) and optional when it needs one.
    return getOperator() && getMaskInput() < getOperator()->getMinInputs();
}

bool
COP_MaskSimple::isMaskConnected() const
{
    return getMaskInput() >= 0 && getInputNode(unsigned(getMaskInput())) != nullptr;
}

EXEC_ProcessNode *
COP_MaskSimple::getMaskOp(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *step = getInputOp(unsigned(getMaskInput()), context, list);
    bool invert = false;
    int channel = 0;
    // The tests run in order: a null step comes back as null, and the mask channel is read only
    // when inversion is on.
    if (!step || !getMaskInvert(invert, context.getFrame()) || !invert ||
        !getMaskChannel(channel, context.getFrame()))
        return step;
    auto *filter = new IM_InverseFilter;
    // Channels 0 to 3 each have their own bit, so channel 2 gives 4; any other channel uses the
    // shared bit 16.
    filter->setChannelMask(channel >= 0 && channel <= 3 ? 1 << channel : 16);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    EXEC_ProcessNode *inverted = list.addOp(lut, step, nullptr);
    // The look-up was created here, so the reference held here is dropped once the list has been
    // given the operation.
    IM_Op::decRef(lut);
    return inverted;
}

EXEC_ProcessNode *
COP_MaskSimple::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // A required mask is asked for even when unconnected, so its absence ends the cook; an
    // optional one counts only when connected.
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    if (!image || (useMask && !mask))
        return nullptr;
    // The operation is requested after both inputs have succeeded, so the return above holds no
    // reference that would need releasing.
    IM_Op *op = getImOp(context);
    if (!op)
        return nullptr;
    EXEC_ProcessNode *step = list.addOp(op, image, mask);
    step->addNotifyAddress(getAddress());
    cacheStep(step, context, false);
    // Gives up the reference received from getImOp; the operation must not be touched after this.
    IM_Op::decRef(op);
    return step;
}

void
COP_MaskSimple::updateParmFlags()
{
    COP_Node::updateParmFlags();
    followMaskChannels();
    // Each name looked up once: setParmFlag passes over a missing one. A
    // cook of a chain refreshes every node whose flags went stale.
    const bool connected = isMaskConnected();
    if (myHasMaskInvert)
        setParmFlag("mask_invert", PRM_Base::FLAG_ENABLED, connected);
    setParmFlag("mask_action", PRM_Base::FLAG_ENABLED, connected);
    setParmFlag("mask_channel", PRM_Base::FLAG_ENABLED, connected);
}

bool
COP_MaskSimple::flagsStillFor(int channels) const
{
    // With a mask connected the answer is false, because its channel count can change without any
    // edit to this node.
    return myFlagsKeyValid && channels == myFlagsKeyChannels &&
           getParmEditCount() == myFlagsKeyEdits && !isMaskConnected();
}

// To be called after the flags are set: the edit count is taken here, so a parameter change made
// later makes flagsStillFor return false.
void
COP_MaskSimple::keepFlagsFor(int channels)
{
    // A connected mask's channels move the mask channel's value: such a
    // refresh is never skipped.
    myFlagsKeyValid = !isMaskConnected();
    myFlagsKeyChannels = channels;
    myFlagsKeyEdits = getParmEditCount();
}

void
COP_MaskSimple::updateInputDependentParms()
{
    COP_Node::updateInputDependentParms();
    followMaskChannels();
}

// Shared by the flag refresh and the input update. It runs quietly, since a mask that cannot be
// described yet is no error at this point.
void
COP_MaskSimple::followMaskChannels()
{
    if (!isMaskConnected())
        return;
    UT_QuietErrors quiet;
    int channels = getMaskInfo(defaultContext());
    int channel = 0;
    PRM_Parm *parm = getParm("mask_channel");
    // The value read here is not used; the read only proves that the parameter can be evaluated. A
    // mask with four channels then selects channel 3, the last one counted from 0, unless the user
    // has set a channel.
    if (channels > 0 && getMaskChannel(channel, UT_Frame(1.0f)) && parm &&
        !(parm->getFlags() & PRM_Base::FLAG_USER_SET))
        setMaskChannel(channels - 1);
}

// Parameters appear in the order they are appended. The flag for mask invert should match the one
// given to the constructor, which decides whether the node reads "mask_invert" at all.
void
COP_MaskSimple::addParms(PRM_DeclList *list, bool withMaskInvert, bool withChannelSelect,
                         int channelSelectDefault)
{
    if (!list)
        return;
    if (withChannelSelect)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel Select"),
                              PRM_DeclDefault(channelSelectDefault), PRM_DeclRange(),
                              PRM_UI_RGBA_SELECT));
    if (withMaskInvert)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mask_invert", "Mask Invert"),
                              *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mask_action", "Mask Action"),
                          *COP_ParmStd::getMaskActionDefault(),
                          COP_ParmStd::buildMaskActionMenu(), PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mask_channel", "Mask Channel"),
                          *COP_ParmStd::getMaskChannelDefault(),
                          &COP_MaskSimple::buildMaskChannelChoices, false, PRM_UI_MENU));
}

void
COP_MaskSimple::buildMaskChannelChoices(PRM_NameList &items, const MSG_Address *address,
                                        const char *)
{
    int channels = 0;
    int stored = -1;
    if (auto *node = address ? dynamic_cast<COP_MaskSimple *>(OP_Node::lookup(*address))
                             : nullptr)
    {
        UT_QuietErrors quiet;
        channels = node->getMaskInfo(defaultContext());
        PRM_Parm *parm = node->getParm("mask_channel");
        // Only a value set by the user counts; in the other cases, including a failed read, -1
        // keeps the loop below from adding items.
        if (!parm || !parm->isUserSet() || !parm->getInt(stored))
            stored = -1;
    }
    COP_ParmStd::addChannelItems(&items, channels);
    // A channel the user chose past the mask's channels stays in the menu,
    // so that the menu shows it. The default follows the mask once one is
    // connected: until then the menu offers the channels alone.
    for (int n = int(items.size()) + 1; stored >= 0 && stored < 64 && n <= stored + 1; ++n)
        items.emplace_back(("channel" + std::to_string(n)).c_str(),
                           ("Channel " + std::to_string(n)).c_str());
}
