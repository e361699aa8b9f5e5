/*
 * Builds the processing steps of a node that composites image A with image B. With only the main
 * input connected, cook passes its step through, premultiplied if asked; with both, it matches
 * them, applies the toggles and adds the operation that newCompositeOp supplies. The toggles are
 * kept up by messages: a change on an input leads to updatePremultiplyFromInput, which reads the
 * image's description and writes the parameter until the user flag is set. Output size and frame
 * range are taken from the main input.
 */
#include "COP_BinaryComp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Color.h"
#include "IM_BitDepth.h"
#include "IM_Composite.h"
#include "IM_Context.h"
#include "IM_Img.h"
#include "IM_Over.h"
#include "IM_UtilPixel.h"
#include "IM_ImgDesc.h"
#include "IM_Premultiply.h"
#include "MSG_Handlers.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// When a step is a colour (alone or premultiplied) of four channels: its
// window and the values its pixels hold, found by running its operations
// on one pixel, so that they are the very values a full run would write.
bool
constantPixel(const EXEC_ProcessNode *step, IM_Region &window, std::vector<float> &values)
{
    if (!step)
        return false;
    // A premultiply step is looked through to its one input, where the colour must be; with
    // another number of inputs the step becomes null and the search ends.
    auto *premultiply = dynamic_cast<IM_Premultiply *>(step->getOp());
    if (premultiply)
        step = step->getInputs().size() == 1 ? step->getInputs()[0] : nullptr;
    auto *color = dynamic_cast<IM_Color *>(step ? step->getOp() : nullptr);
    if (!color)
        return false;
    IM_ImgDesc desc = color->getResultDesc();
    window = desc.getWindow();
    const int depth = desc.getBitDepth();
    // The loop at the end reads four components of one of these three depths, so other images are
    // turned away here.
    if (window.isEmpty() || desc.getChannels() != 4 ||
        (depth != IM_BitDepth::UINT8 && depth != IM_BitDepth::UINT16 &&
         depth != IM_BitDepth::FLOAT32))
        return false;
    // Only the description shrinks to one pixel, at the window's own origin; the caller still
    // receives the full window. Keeping the origin is why the line is later asked for at
    // window.getY().
    desc.setWindow(IM_Region(1, 1, window.getX(), window.getY()));
    std::unique_ptr<IM_Img> pixel(IM_Img::create(desc, "constant pixel"));
    if (!pixel || !color->execute(pixel.get(), {}))
        return false;
    if (premultiply)
    {
        // The result goes into a second image, since the first is the operation's source and has
        // to live until execute returns.
        std::unique_ptr<IM_Img> multiplied(IM_Img::create(desc, "constant pixel"));
        if (!multiplied || !premultiply->execute(multiplied.get(), {pixel.get()}))
            return false;
        pixel = std::move(multiplied);
    }
    const void *p = pixel->getLineAddr(window.getY());
    if (!p)
        return false;
    values.resize(4);
    // Integer components are converted with IMtoFloat; float ones are taken as they are.
    for (size_t c = 0; c < 4; ++c)
        values[c] = depth == IM_BitDepth::UINT8    ? IMtoFloat(static_cast<const uint8_t *>(p)[c])
                    : depth == IM_BitDepth::UINT16 ? IMtoFloat(static_cast<const uint16_t *>(p)[c])
                                                   : static_cast<const float *>(p)[c];
    return true;
}

} // namespace

COP_BinaryComp::COP_BinaryComp(const char *name, OP_Node *parent, OP_Operator *op,
                               bool hasPremultA, bool hasPremultB, bool aNeedsAlpha,
                               bool bNeedsAlpha, int mainInput)
    : COP_Node(name, parent, op),
      myHasPremultA(hasPremultA),
      myHasPremultB(hasPremultB),
      myANeedsAlpha(aNeedsAlpha),
      myBNeedsAlpha(bNeedsAlpha),
      myMainInput(mainInput)
{
}

COP_BinaryComp::~COP_BinaryComp() = default;

const char *
COP_BinaryComp::getInputLabel(unsigned index) const
{
    return index == 0 ? "A Image" : "B Image";
}

// An input that needs alpha must have 4 channels, another one 3. The counts are minimums:
// checkInputs accepts more.
int
COP_BinaryComp::requiredChannels(unsigned index) const
{
    return (index == 0 ? myANeedsAlpha : myBNeedsAlpha) ? 4 : 3;
}

using COP_BinaryCompHandlers = MSG_Handlers<COP_BinaryComp>;

const COP_BinaryCompHandlers COP_BinaryComp::theHandlers = {
    COP_BinaryCompHandlers::onThenBase<&COP_BinaryComp::onInputAdded>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    COP_BinaryCompHandlers::onThenBase<&COP_BinaryComp::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
};

MSG_Message *
COP_BinaryComp::handleMessage(MSG_Message *msg)
{
    // The lambda lets the table reach the base class's handling of the message.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_BinaryComp::premultiplyFromInput(const OP_NotifyInputOutput &note)
{
    // Notes whose target is another node are ignored.
    if (note.getTarget() == getAddress())
        updatePremultiplyFromInput(note.getIndex());
}

void
COP_BinaryComp::updateInputDependentParms()
{
    // Inputs without a node are passed over, so their toggles keep the value they have.
    for (unsigned i = 0; i < getNumInputs(); ++i)
        if (getInputNode(i))
            updatePremultiplyFromInput(i);
}

void
COP_BinaryComp::updatePremultiplyFromInput(unsigned index)
{
    UT_QuietErrors quiet;
    const char *name = index != 0 ? "premultiply_b" : "premultiply_a";
    PRM_Parm *parm = getParm(name);
    // The parameter is absent on node types without this toggle, and one set by the user or named
    // in a loaded project must keep its value.
    if (!parm || (parm->getFlags() & PRM_Base::FLAG_USER_SET))
        return;
    UT_FrameRange range;
    if (!getInputSampleRange(range, index))
        return;
    // The image is judged at the first frame of the input's range, so the toggle doesn't depend on
    // which frame is being looked at.
    IM_Context context{range.getStart()};
    context.setQuality(IM_Context::HIGH);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, index))
        return;
    PRM_Id id;
    if (!getParmAddress(name, id))
        return;
    // A premultiplied image gives 0, a straight one 1, so that the multiplication isn't done
    // twice.
    setParmValue(id, UT_Value(desc.getPremultiplied() ? 0 : 1), UT_Frame(1.0f), false);
}

bool
COP_BinaryComp::checkInputs(const IM_Context &context)
{
    const bool hasA = getInputNode(0) != nullptr;
    const bool hasB = getInputNode(1) != nullptr;
    if (hasA && hasB)
    {
        IM_ImgDesc a, b;
        bool gotA, gotB;
        {
            // Quiet covers only the queries and ends with this block, before the channel errors
            // below are added.
            UT_QuietErrors quiet;
            gotA = getInputInfo(a, context, 0);
            gotB = getInputInfo(b, context, 1);
        }
        // Without both descriptions the counts can't be compared, so the check passes.
        if (!gotA || !gotB)
            return true;
        // Both inputs are examined before returning, so that two shortages are reported together.
        bool ok = true;
        if (a.getChannels() < requiredChannels(0))
        {
            addError(COP_Error::CHANNELS_AT_LEAST, "A", requiredChannels(0));
            ok = false;
        }
        if (b.getChannels() < requiredChannels(1))
        {
            addError(COP_Error::CHANNELS_AT_LEAST, "B", requiredChannels(1));
            ok = false;
        }
        return ok;
    }
    // At least one input is missing here, and only the main one may stand alone. With main input 1
    // and just A connected, the error names "B Image".
    const unsigned main = unsigned(myMainInput);
    if (!getInputNode(main))
    {
        error(OP_Error::NOT_CONNECTED, getInputLabel(main));
        return false;
    }
    IM_ImgDesc desc;
    bool got;
    {
        UT_QuietErrors quiet;
        got = getInputInfo(desc, context, main);
    }
    if (got && desc.getChannels() < requiredChannels(main))
    {
        addError(COP_Error::CHANNELS_AT_LEAST, main == 0 ? "A" : "B", requiredChannels(main));
        return false;
    }
    return true;
}

EXEC_ProcessNode *
COP_BinaryComp::premultiplied(EXEC_ProcessNode *step, EXEC_ProcessList &list)
{
    auto *op = new IM_Premultiply;
    // A constant colour with full alpha premultiplies to itself.
    const auto *color = dynamic_cast<const IM_Color *>(step ? step->getOp() : nullptr);
    op->setOpaqueSource(color && color->hasFullAlpha());
    return addStep(list, op, {step});
}

bool
COP_BinaryComp::hasAlpha(unsigned index, const IM_Context &context)
{
    IM_ImgDesc desc;
    // False also when the description can't be had; cook then treats the image as having nothing
    // to premultiply.
    return getInputInfo(desc, context, index) && desc.getChannels() >= 4;
}

EXEC_ProcessNode *
COP_BinaryComp::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const unsigned main = unsigned(myMainInput);
    // True when the input that is not the main one is missing: input 0 for main 1, input 1 for
    // main 0.
    if ((!getInputNode(0) && main == 1) || (!getInputNode(1) && main == 0))
    {
        EXEC_ProcessNode *step = getInputOp(main, context, list);
        if (!step || !(main == 1 ? myHasPremultB : myHasPremultA))
            return step;
        UT_Value value;
        if (!evalValue(main == 1 ? "premultiply_b" : "premultiply_a", value, context.getFrame()))
        {
            addError(COP_Error::PARM_VALUE);
            return step;
        }
        // An image with 3 channels passes through unchanged even with the toggle on.
        return COP_ParmStd::isOn(value) && hasAlpha(main, context) ? premultiplied(step, list)
                                                                   : step;
    }

    std::vector<EXEC_ProcessNode *> steps;
    if (!getMatchedInputOps(steps, list, context, false, false, false) || steps.size() < 2)
        return nullptr;
    // The zeros stand for toggles the node type doesn't have, which thus count as off.
    UT_Value a(0), b(0);
    if (myHasPremultA && !evalValue("premultiply_a", a, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    if (myHasPremultB && !evalValue("premultiply_b", b, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // A main input without alpha (it may have 3 channels) is opaque: it has
    // nothing to premultiply, and the premultiply operation would refuse it.
    if (!hasAlpha(main, context))
        (main == 1 ? b : a) = UT_Value(0);
    IM_Composite *op = newCompositeOp();
    if (!op)
        return nullptr;
    // The operation is told of both toggles, but only the main input gets a premultiply step. With
    // main input 1 and both on, steps[1] is premultiplied, while A's toggle reaches the operation
    // as a setting alone.
    op->setPremultiplyA(COP_ParmStd::isOn(a));
    op->setPremultiplyB(COP_ParmStd::isOn(b));
    if (COP_ParmStd::isOn(a) && main == 0)
        steps[0] = premultiplied(steps[0], list);
    if (COP_ParmStd::isOn(b) && main == 1)
        steps[1] = premultiplied(steps[1], list);
    // A constant colour under the over operation is composited from its
    // colour: its full frame is never filled.
    IM_Region window;
    std::vector<float> values;
    // This has to follow the premultiply step above, so that the values include it: a float colour
    // of 1, 0.5, 0 with alpha 0.5 is handed over as 0.5, 0.25, 0, 0.5.
    if (dynamic_cast<IM_Over *>(op) && constantPixel(steps[1], window, values))
        op->setConstantB(window, values);
    EXEC_ProcessNode *step = addStep(list, op, {steps[0], steps[1], nullptr, nullptr});
    cacheStep(step, context, false);
    return step;
}

bool
COP_BinaryComp::computeFullSize(int &width, int &height, const IM_Context &context)
{
    // Only requests for the output follow the main input; other reference kinds go to the base
    // class.
    if (context.getReferenceKind() == IM_Context::OUTPUT)
        return getInputFullSize(width, height, context, unsigned(myMainInput));
    return COP_Node::computeFullSize(width, height, context);
}

bool
COP_BinaryComp::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    if (kind == IM_Context::OUTPUT)
        return getInputSampleRange(range, unsigned(myMainInput));
    return COP_Node::computeSampleRange(range, kind, index);
}

void
COP_BinaryComp::addPremultiplyParms(PRM_DeclList *list, bool addA, const char *labelA,
                                    bool addB, const char *labelB)
{
    if (!list)
        return;
    // These names must stay the ones that cook evaluates and updatePremultiplyFromInput writes.
    if (addA)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply_a", labelA),
                              *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    if (addB)
        list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply_b", labelB),
                              *COP_ParmStd::getOnDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
}
