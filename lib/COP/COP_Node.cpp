/*
 * Brings the inputs of an image node to a common form so that a cook can combine them, and looks
 * after the node's tile, its channel menus and its info text. For a cook, getInputsInfo first
 * merges the input descriptors into one, then getConvertedInputOps adds the steps that take each
 * input to that merge; getMatchedInputOps runs the two in this order. The conversion steps go
 * through addStep, which ties them to the node and hands the operation over to the list. Slot and
 * display notifications arrive through a handler table and end in updateTileSize. The start and
 * stop functions set up and take down the tables the image layer relies on.
 */
#include "COP_Node.h"

#include "COP_Reader.h"
#include "FRD_Reader.h"
#include "UT_StrStream.h"

#include "COP_Action.h"
#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Query.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_Pad.h"
#include "IM_Region.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Parm.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The linear white of the standard log conversion, computed in floats from
// the usual film constants: black 685, white 1023, density 0.002 per code
// value, film gamma 0.6.
float
standardLinearWhite()
{
    // The exponent is 338 * 0.002 / 0.6, about 1.127, which makes g about 13.39.
    const float exponent = (1023.0f - 685.0f) * 0.002f / 0.6f;
    const float g = float(std::pow(10.0f, exponent));
    const float b = float(std::pow(10.0f, -685.0f * 0.0033333334f));
    // With b about 0.0052 the quotient is about 12.45, so the result is close to 0.0743. Both log
    // conversions below use this same value, which keeps them inverse to each other.
    return 1.0f / ((g - 1.0f) / (1.0f - b) + 1.0f);
}

void
appendf(UT_CharString &text, const char *format, ...) OS_PRINTF_FORMAT(2, 3);

void
appendf(UT_CharString &text, const char *format, ...)
{
    // A formatted piece longer than 1023 characters is cut off there; vsnprintf still ends it with
    // a zero, so the append stays within the buffer.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text.append(line);
}

// The combined depth code of a running result and one more input.
int
combineDepth(int current, int input)
{
    // The order is UINT8, UINT16, FLOAT32, and the higher one wins: UINT8 with UINT16 gives
    // UINT16, UINT16 with UINT8 stays UINT16, and FLOAT32 stays whatever follows. UNKNOWN serves
    // as the start value that takes on the first input's depth.
    if (current == IM_BitDepth::UINT8 || current == IM_BitDepth::UNKNOWN)
        return input;
    if (current == IM_BitDepth::UINT16 && input == IM_BitDepth::FLOAT32)
        return IM_BitDepth::FLOAT32;
    return current;
}

} // namespace

COP_Node::COP_Node(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Node(name, parent, op)
{
}

COP_Node::~COP_Node() = default;

using COP_NodeHandlers = MSG_Handlers<COP_Node>;

// Ties each notification code to the member that answers it. A new notification needs both an
// entry here and a member in the class.
const COP_NodeHandlers COP_Node::theHandlers = {
    COP_NodeHandlers::onThenBase<&COP_Node::onInputAdded>(OP_Notify::getTable(),
                                                          OP_NOTIFY_INPUT_ADDED),
    COP_NodeHandlers::onThenBase<&COP_Node::onInputRemoved>(OP_Notify::getTable(),
                                                            OP_NOTIFY_INPUT_REMOVED),
    COP_NodeHandlers::onThenBase<&COP_Node::onOutputAdded>(OP_Notify::getTable(),
                                                           OP_NOTIFY_OUTPUT_ADDED),
    COP_NodeHandlers::onThenBase<&COP_Node::onOutputRemoved>(OP_Notify::getTable(),
                                                             OP_NOTIFY_OUTPUT_REMOVED),
    COP_NodeHandlers::onThenBase<&COP_Node::onDisplayChanged>(OP_Notify::getTable(),
                                                              OP_NOTIFY_DISPLAY_CHANGED),
};

MSG_Message *
COP_Node::handleMessage(MSG_Message *msg)
{
    // The lambda gives the table its way into OP_Node's own handling of the message.
    return theHandlers.handle(*this, msg, [&] { return OP_Node::handleMessage(msg); });
}

bool
COP_Node::checkInputs(const IM_Context &context)
{
    // A node without an operator has no required inputs, so only the base class check applies.
    // That check is reached only when no required slot is empty.
    int required = getOperator() ? getOperator()->getMinInputs() : 0;
    for (int i = 0; i < required; ++i)
        if (!getInputNode(unsigned(i)))
        {
            error(OP_Error::NOT_CONNECTED, getInputLabel(unsigned(i)));
            return false;
        }
    return OP_Node::checkInputs(context);
}

bool
COP_Node::reloadFromText(const char *text)
{
    // A null text is read as an empty one.
    UT_StrStream stream;
    if (!stream.setString(text ? text : ""))
        return false;
    bool ok;
    {
        COP_Reader reader(this);
        ok = FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    }
    return ok;
}

void
COP_Node::getInfoText(UT_CharString &text, const UT_Frame &frame, int output)
{
    text.clear();
    IM_Context context(frame);
    context.setQuality(IM_Context::HIGH);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(output);
    IM_ImgDesc desc;
    getInfo(desc, context);
    appendf(text, "Full name:\t   %s\n\n", getFullPath().buffer());
    appendf(text, "\nResolution at current frame:  %d x %d\n", desc.getWindow().getWidth(),
            desc.getWindow().getHeight());
    appendf(text, "Pixel type:  %s\n", IM_BitDepth::getName(desc.getBitDepth()));
    appendf(text, "Channels:  %d\n", desc.getChannels());
}

// ---------------------------------------------------------------- navigation

COP_Node *
COP_Node::getParentCOP()
{
    // Null also when the parent exists but is not an image node.
    return dynamic_cast<COP_Node *>(getParent());
}

const COP_Node *
COP_Node::getParentCOP() const
{
    return dynamic_cast<const COP_Node *>(getParent());
}

UT_CharString
COP_Node::getInputPath(unsigned index) const
{
    OP_Node *input = getInputNode(index);
    return input ? input->getFullPath() : UT_CharString("");
}

std::vector<unsigned>
COP_Node::allInputs() const
{
    // Lists the slots 0 to n - 1, connected or not; three slots give {0, 1, 2}. Gaps are left to
    // the callers' handling of unconnected inputs.
    std::vector<unsigned> inputs(getNumInputs());
    for (unsigned i = 0; i < inputs.size(); ++i)
        inputs[i] = i;
    return inputs;
}

// ---------------------------------------------------------------- inputs

bool
COP_Node::getInputsBitDepth(const IM_Context &context, int &depth, unsigned count)
{
    // Starting from UNKNOWN makes the first connected input's depth the running result. Slots with
    // UINT8, nothing, UINT16 and FLOAT32 end at FLOAT32. The caller's depth is written only on
    // success, so a failing input leaves it as it was.
    int combined = IM_BitDepth::UNKNOWN;
    for (unsigned i = 0; i < count; ++i)
    {
        if (!getInputNode(i))
            continue;
        IM_ImgDesc desc;
        if (!getInputInfo(desc, context, i))
            return false;
        combined = combineDepth(combined, desc.getBitDepth());
    }
    depth = combined;
    return true;
}

bool
COP_Node::getInputsBitDepth(const IM_Context &context, int &depth)
{
    return getInputsBitDepth(context, depth, getNumInputs());
}

int
COP_Node::getInputChannels(unsigned index, bool clamped)
{
    if (!getInputNode(index))
        return 0;
    // A descriptor that cannot be had is an ordinary answer here and becomes 0, so its errors are
    // kept quiet.
    UT_QuietErrors quiet;
    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    IM_ImgDesc desc;
    const bool ok = clamped ? getInputInfoClamped(desc, context, index)
                            : getInputInfo(desc, context, index);
    return ok && desc.getChannels() > 0 ? desc.getChannels() : 0;
}

bool
COP_Node::checkSameChannels(const IM_Context &context)
{
    // With one of the two inputs missing there is nothing to compare, so the check passes. A
    // failing descriptor passes as well; only two known counts that differ count as a mismatch.
    if (!getInputNode(0) || !getInputNode(1))
        return true;
    IM_ImgDesc a, b;
    bool got;
    {
        // The quiet block must close before addError below, or the mismatch error would be raised
        // while errors are still being silenced.
        UT_QuietErrors quiet;
        got = getInputInfo(a, context, 0) && getInputInfo(b, context, 1);
    }
    if (got && a.getChannels() != b.getChannels())
    {
        addError(COP_Error::AB_CHANNELS);
        return false;
    }
    return true;
}

bool
COP_Node::getInputsWindow(const IM_Context &context, IM_Region &window, unsigned count)
{
    // The union is built in a local region, so the caller's window is untouched when an input
    // fails. With no input connected, the window becomes a default region.
    IM_Region all;
    for (unsigned i = 0; i < count; ++i)
    {
        if (!getInputNode(i))
            continue;
        IM_ImgDesc desc;
        if (!getInputInfo(desc, context, i))
            return false;
        all.unionWith(desc.getWindow());
    }
    window = all;
    return true;
}

bool
COP_Node::getInputsWindow(const IM_Context &context, IM_Region &window)
{
    return getInputsWindow(context, window, getNumInputs());
}

bool
COP_Node::getInputsInfo(IM_ImgDesc &result, const std::vector<unsigned> &inputs,
                        const IM_Context &context, bool unionWindows, bool allowUnconnected,
                        bool onlyInRange)
{
    // When no listed input contributes, because all are unconnected or out of range, the method
    // returns true and leaves result as the caller passed it. After a failure part of the way
    // through, result may already hold the merge of the earlier inputs.
    bool first = true;
    for (unsigned i : inputs)
    {
        if (!getInputNode(i))
        {
            if (!allowUnconnected)
                return false;
            continue;
        }
        // An input whose range does not contain the frame is skipped, while one whose range cannot
        // be found fails the whole merge.
        if (onlyInRange)
        {
            UT_FrameRange range;
            if (!getInputSampleRange(range, i))
                return false;
            if (!range.contains(context.getFrame()))
                continue;
        }
        IM_ImgDesc desc;
        if (!getInputInfo(desc, context, i))
            return false;
        if (first)
        {
            // The first contributing input is copied whole, window included. Without unionWindows
            // that window is the final one, so the order of the list matters.
            result = desc;
            first = false;
            continue;
        }
        // Log data survives only if every contributing input is log; one that is not changes the
        // merged kind to its own.
        if (result.getDataKind() == IM_ImgDesc::LOG && desc.getDataKind() != IM_ImgDesc::LOG)
            result.setDataKind(desc.getDataKind());
        // The film values move as a set, so black, white and film gamma always belong to the
        // linear white in use. Display gamma and soft clip are passed back from result and so
        // remain those of the first input.
        if (desc.getLinearWhite() > result.getLinearWhite())
            result.setLogValues(desc.getReferenceBlack(), desc.getReferenceWhite(),
                                desc.getLinearWhite(), result.getDisplayGamma(),
                                desc.getFilmGamma(), result.getSoftClip());
        result.setBitsPerChannel(std::max(result.getBitsPerChannel(), desc.getBitsPerChannel()));
        // If the first input's depth is unknown, the merged depth stays unknown, and later inputs
        // do not replace it.
        if (result.getBitDepth() != IM_BitDepth::UNKNOWN)
            result.setBitDepth(combineDepth(result.getBitDepth(), desc.getBitDepth()));
        result.setPixelAspect(std::max(result.getPixelAspect(), desc.getPixelAspect()));
        if (unionWindows)
        {
            IM_Region window = result.getWindow();
            window.unionWith(desc.getWindow());
            result.setWindow(window);
        }
    }
    return true;
}

bool
COP_Node::getInputsInfo(IM_ImgDesc &desc, const IM_Context &context, bool unionWindows,
                        bool allowUnconnected, bool onlyInRange)
{
    return getInputsInfo(desc, allInputs(), context, unionWindows, allowUnconnected,
                         onlyInRange);
}

// The caller must not use the operation after this call. The reference is dropped only after
// addOp, as dropping it earlier could destroy the operation before the list holds it.
EXEC_ProcessNode *
COP_Node::addStep(EXEC_ProcessList &list, IM_Op *op, const std::vector<EXEC_ProcessNode *> &inputs)
{
    EXEC_ProcessNode *step = list.addOp(op, inputs);
    step->addNotifyAddress(getAddress());
    IM_Op::decRef(op);
    return step;
}

EXEC_ProcessNode *
COP_Node::getConvertedInputOp(unsigned index, EXEC_ProcessList &list, const IM_ImgDesc &target,
                              const IM_Context &context, bool pad)
{
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, index))
        return nullptr;
    EXEC_ProcessNode *step = getInputOp(index, context, list);
    if (!step)
        return nullptr;
    // Depth comes first and padding second, so the pad works on data already at the target's
    // depth. A UINT8 input with a FLOAT32 target and pad set gets two extra steps; one already at
    // the target's depth gets the pad alone.
    if (target.getBitDepth() != desc.getBitDepth())
    {
        auto *lut = new IM_ApplyLUT;
        lut->addFilter(new IM_BitDepthRemapFilter);
        lut->setBitDepth(target.getBitDepth());
        step = addStep(list, lut, {step, nullptr});
    }
    // The pad step is added whenever it is asked for, without comparing the input's window with
    // the target's.
    if (pad)
    {
        auto *padding = new IM_Pad;
        padding->setRegion(target.getWindow());
        step = addStep(list, padding, {step});
    }
    return step;
}

bool
COP_Node::getConvertedInputOps(std::vector<EXEC_ProcessNode *> &steps,
                               const std::vector<unsigned> &inputs, const IM_ImgDesc &target,
                               EXEC_ProcessList &list, const IM_Context &context, bool pad,
                               bool keepUnconnected, bool onlyInRange)
{
    // Steps are appended, so whatever the caller's vector held stays in front. When a conversion
    // fails, the steps gathered before it remain in the vector, and the caller must go by the
    // return value.
    for (unsigned i : inputs)
    {
        if (!getInputNode(i))
        {
            // The null keeps positions in line with the list of inputs. For inputs 0, 1 and 2 with
            // slot 1 empty, the steps are s0, null, s2 when kept and s0, s2 when not.
            if (keepUnconnected)
                steps.push_back(nullptr);
            continue;
        }
        if (onlyInRange)
        {
            UT_FrameRange range;
            if (!getInputSampleRange(range, i))
            {
                steps.push_back(nullptr);
                return false;
            }
            // An input outside its range leaves a null whether or not keepUnconnected is set, so
            // callers that ask for onlyInRange must expect nulls.
            if (!range.contains(context.getFrame()))
            {
                steps.push_back(nullptr);
                continue;
            }
        }
        EXEC_ProcessNode *step = getConvertedInputOp(i, list, target, context, pad);
        if (!step)
            return false;
        steps.push_back(step);
    }
    return true;
}

bool
COP_Node::getMatchedInputOps(std::vector<EXEC_ProcessNode *> &steps,
                             const std::vector<unsigned> &inputs, EXEC_ProcessList &list,
                             const IM_Context &context, bool unionAndPad, bool allowUnconnected,
                             bool onlyInRange)
{
    IM_ImgDesc merged;
    // The merge has to succeed before any conversion, since it supplies the target. The
    // allowUnconnected flag serves both halves: when false, an empty slot ends the merge and no
    // step is added; when true, the slot yields a null step. If every input is out of range, the
    // merged descriptor is never used, because each step is null.
    return getInputsInfo(merged, inputs, context, unionAndPad, allowUnconnected, onlyInRange) &&
           getConvertedInputOps(steps, inputs, merged, list, context, unionAndPad,
                                allowUnconnected, onlyInRange);
}

bool
COP_Node::getMatchedInputOps(std::vector<EXEC_ProcessNode *> &steps, EXEC_ProcessList &list,
                             const IM_Context &context, bool unionAndPad, bool allowUnconnected,
                             bool onlyInRange)
{
    return getMatchedInputOps(steps, allInputs(), list, context, unionAndPad, allowUnconnected,
                              onlyInRange);
}

EXEC_ProcessNode *
COP_Node::convertLogToLinear(EXEC_ProcessNode *step, const IM_ImgDesc &desc,
                             EXEC_ProcessList &list)
{
    // A null step passes straight through, so a failed input needs no check before this call.
    if (!step || desc.getDataKind() != IM_ImgDesc::LOG)
        return step;
    const float white = standardLinearWhite();
    auto *filter = new IM_LogToLinFilter;
    // Only channels 0 to 2 get the curve; a fourth channel is given no setting here.
    for (int c = 0; c < 3; ++c)
        filter->setChannel(c, 0.0f, 0.01045243f, white, 1.7f, 0.6f, 0.0f);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    // Linear values need finer steps in the darks than log codes do, so a UINT8 log image comes
    // out as UINT16. FLOAT32 input stays FLOAT32.
    lut->setBitDepth(desc.getBitDepth() == IM_BitDepth::FLOAT32 ? IM_BitDepth::FLOAT32
                                                               : IM_BitDepth::UINT16);
    return addStep(list, lut, {step, nullptr});
}

EXEC_ProcessNode *
COP_Node::getLinearInputOp(unsigned index, const IM_ImgDesc &desc, EXEC_ProcessList &list,
                           const IM_Context &context)
{
    // The descriptor must be the one of this same input, as its data kind alone decides whether a
    // conversion is added. A null step from getInputOp is returned as null.
    return convertLogToLinear(getInputOp(index, context, list), desc, list);
}

EXEC_ProcessNode *
COP_Node::convertLinearToLog(EXEC_ProcessNode *step, EXEC_ProcessList &list,
                             const IM_ImgDesc &desc)
{
    // Here desc describes the wanted result rather than the incoming step: the step holds linear
    // data, and it is converted only if the result is to be log.
    if (!step || desc.getDataKind() != IM_ImgDesc::LOG)
        return step;
    const float white = standardLinearWhite();
    auto *filter = new IM_LinToLogFilter;
    // The numbers match those in convertLogToLinear. Change them in both places, or a round trip
    // through the two steps no longer returns the original values.
    for (int c = 0; c < 3; ++c)
        filter->setChannel(c, 0.0f, 0.01045243f, white, 1.7f, 0.6f);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    // The result takes the descriptor's own depth, so data widened to UINT16 for linear work can
    // return to UINT8 here.
    lut->setBitDepth(desc.getBitDepth());
    return addStep(list, lut, {step, nullptr});
}

// ---------------------------------------------------------------- worksheet

void
COP_Node::fitChannelParm(const char *name, unsigned input, bool clamped)
{
    // A name the node has no parameter for is ignored, so this can be called without checking
    // first.
    PRM_Parm *parm = getParm(name);
    if (!parm)
        return;
    const int channels = getInputChannels(input, clamped);
    // The flag is set on each call, so the menu is enabled again once the input has channels. With
    // none, the value is left alone and survives a temporary disconnection.
    setParmFlag(name, PRM_Base::FLAG_ENABLED, channels > 0);
    if (channels <= 0)
        return;
    UT_QuietErrors quiet;
    UT_Value value;
    if (!evalValue(name, value, UT_Frame(1.0f)))
        return;
    const int channel = COP_ParmStd::getChannelIndex(value);
    // With three channels the valid indices are 0 to 2: a value of 3 is brought to 2, and a
    // negative index also goes to 2.
    if (channel < 0 || channel >= channels)
    {
        // This adjustment follows from a change of the input, so it must not become an undo step
        // of its own.
        MSG_UndoDisabled off;
        parm->setInt(channels - 1, UT_Frame(1.0f), false, true);
    }
}

void
COP_Node::updateTileSize()
{
    const uint64_t m = (isThumbnail() || isIcon()) ? 3 : 1;
    const OP_Operator *op = getOperator();
    uint64_t n;
    // A node without an operator, or a network, is sized by its present inputs. Growable nodes
    // count one more, which leaves room for the next connection; all others use their fixed
    // maximum, so their tile does not change as inputs are connected.
    if (!op || op->isNetwork())
        n = getNumInputs();
    else if (op->isGrowable() || op->getMaxInputs() < 0)
        // An unlimited count grows like a growable list.
        n = uint64_t(getNumInputs()) + 1;
    else
        n = uint64_t(op->getMaxInputs());
    // Two input slots share one unit of height while an output takes a whole one, which is why
    // outputs count double. The + 1 rounds up: five inputs and one output give k = 5 and h = 3,
    // whereas two inputs and one output give h = 1, raised to 3 for a thumbnail.
    const uint64_t k = std::max<uint64_t>(n, 2 * uint64_t(getNumOutputs()));
    const uint64_t h = (k + 1) / 2;
    setSize(1.0f, float(std::max(m, h)));
}

EXEC_ProcessNode *
COP_Node::addAlphaChannel(EXEC_ProcessNode *step, EXEC_ProcessList &list, int channels)
{
    // Combining CHANNEL_A with a number selects that channel of the first input, and ONE and ZERO
    // are constant fills. Three channels keep their colour, two get a zero third channel, and any
    // other count repeats channel 0 as grey. The last entry is ONE in each case, which makes the
    // alpha opaque.
    const int a = IM_Combine::CHANNEL_A;
    std::vector<int> entries;
    if (channels == 3)
        entries = {a | 0, a | 1, a | 2, IM_Combine::ONE};
    else if (channels == 2)
        entries = {a | 0, a | 1, IM_Combine::ZERO, IM_Combine::ONE};
    else
        entries = {a | 0, a | 0, a | 0, IM_Combine::ONE};
    auto *combine = new IM_Combine;
    combine->setChannels(entries, 0);
    return addStep(list, combine, {step, nullptr});
}

// ---------------------------------------------------------------- pre-comp

bool
COP_Node::showsPreComp(unsigned reference) const
{
    // A disabled node offers no pre-comp even while its reference is connected.
    return !isDisabled() && getInputNode(reference) != nullptr;
}

void
COP_Node::postPreCompSwitch(const OP_NotifyInputOutput &input, unsigned reference)
{
    // Both the target and the index must match, so changes at other nodes or slots post nothing.
    // The slot is read as it is now, so this must be called once the connection has changed: a
    // node found there selects the pre-comp, an empty slot the normal output.
    if (input.getTarget() == getAddress() && input.getIndex() == reference)
        interface().postToListeners(new OP_ActionViewerOutput(
            getAddress(), OP_ACTION_VIEWER_OUTPUT,
            getInputNode(reference) ? IM_Context::USER_DEFINED : IM_Context::OUTPUT, 0));
}

bool
COP_Node::getPreCompLabel(int index, UT_CharString &out) const
{
    // Viewer outputs count from 0, so with two of them only index 1 gets the label. For other
    // indices out is left unchanged and the caller supplies the text.
    if (index != getNumViewerOutputs() - 1)
        return false;
    out = "Temp Pre-comp";
    return true;
}

// ---------------------------------------------------------------- layer

bool
COP_Node::start()
{
    // The setup stops at the first part that fails and returns false. The error table comes last
    // and has no failure result to check.
    if (!COP_Action::registerType())
        return false;
    if (!COP_Query::registerType())
        return false;
    if (!COP_Table::create())
        return false;
    UT_ErrorMgr::registerErrorTable(COP_Error::getTypeName(), COP_Error::getFormats(),
                                    COP_Error::NUM_ERRORS);
    return true;
}

void
COP_Node::stop()
{
    // Taken down in the reverse order of start, so the node-type table is gone before the message
    // types are unregistered.
    COP_Table::destroy();
    COP_Query::unregisterType();
    COP_Action::unregisterType();
}
