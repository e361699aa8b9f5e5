/*
 * Builds the processing steps that stack several input images into one, and keeps the list of
 * layer parameters in step with the connected inputs. While cooking, the active layers are
 * converted to a common depth, layer 0 or a black image becomes the base, and each further usable
 * layer is transformed and passed to combineLayer, whose result is the stack for the next one. The
 * input callbacks add, name and set up list items. Nodes may share one parameter group, so input
 * edits go through getSharers to reach all of them.
 */
#include "COP_Mcomp.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Add.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_Atop.h"
#include "IM_BrightnessFilter.h"
#include "IM_ChannelMask.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "IM_Context.h"
#include "IM_Diff.h"
#include "IM_HardLight.h"
#include "IM_ImgDesc.h"
#include "IM_Inside.h"
#include "IM_MinMax.h"
#include "IM_Multiply.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_Overlay.h"
#include "IM_Premultiply.h"
#include "IM_Screen.h"
#include "IM_SoftLight.h"
#include "IM_Subtract.h"
#include "MSG_Handlers.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "OS_Stream.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <string>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"multicomp", "", ""},
    {"multicomp.inputlist", "", ""},
    {"multicomp.inputlist.layer", "", ""},
    {"multicomp.inputlist.layer.premultiply", "", ""},
    {"multicomp.inputlist.layer.opacity", "", ""},
    {"multicomp.inputlist.layer.composite_type", "", ""},
    {"multicomp.inputlist.layer.transform", "", ""},
    {"multicomp.inputlist.layer.transform.order", "", ""},
    {"multicomp.inputlist.layer.transform.rotate", "", ""},
    {"multicomp.inputlist.layer.transform.scale", "", ""},
    {"multicomp.inputlist.layer.transform.scale.width", "", ""},
    {"multicomp.inputlist.layer.transform.scale.height", "", ""},
    {"multicomp.inputlist.layer.transform.offset", "", ""},
    {"multicomp.inputlist.layer.transform.offset.x", "", ""},
    {"multicomp.inputlist.layer.transform.offset.y", "", ""},
    {"multicomp.inputlist.layer.transform.pivot", "", ""},
    {"multicomp.inputlist.layer.transform.pivot.x", "", ""},
    {"multicomp.inputlist.layer.transform.pivot.y", "", ""},
    {"multicomp.inputlist.layer.transform.filtops", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.filter", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.filttype", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.blurfact", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.mitb", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.mitc", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.windtype", "", ""},
    {"multicomp.inputlist.layer.transform.filtops.kaisa", "", ""},
    {nullptr, nullptr, nullptr},
};

// A look-up step multiplying the channels of the mask by the gain.
EXEC_ProcessNode *
addFade(COP_Node &node, EXEC_ProcessList &list, EXEC_ProcessNode *step, float gain, int mask)
{
    auto *filter = new IM_BrightnessFilter;
    filter->setChannelMask(mask);
    // The same gain goes into each table slot; the mask set above decides which channels are
    // affected. Callers pass 1 minus the transparency, so 0.25 gives a gain of 0.75.
    for (int slot = 0; slot < IM_LUT_SLOTS; ++slot)
        filter->setBrightness(slot, gain);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    return node.addStep(list, lut, {step, nullptr});
}

// Knows the same four codes as isCompositing. combineLayer uses the result without a null check
// after that test, so a compositing type added to one must be added to the other.
IM_Composite *
newComposite(int code)
{
    switch (code)
    {
    case COP_Mcomp::OVER:
        return new IM_Over;
    case COP_Mcomp::ATOP:
        return new IM_Atop;
    case COP_Mcomp::INSIDE:
        return new IM_Inside;
    case COP_Mcomp::OUTSIDE:
        return new IM_Outside;
    default:
        return nullptr;
    }
}

// Null for a code that is no blend; combineLayer passes this on as a failure, which makes the
// whole cook fail.
IM_BinaryOp *
newBlend(int code)
{
    switch (code)
    {
    case COP_Mcomp::ADD:
        return new IM_Add;
    case COP_Mcomp::SUBTRACT:
        return new IM_Subtract;
    case COP_Mcomp::DIFFERENCE:
        return new IM_Diff;
    case COP_Mcomp::MULTIPLY:
        return new IM_Multiply;
    case COP_Mcomp::SCREEN:
        return new IM_Screen;
    case COP_Mcomp::OVERLAY:
        return new IM_Overlay;
    case COP_Mcomp::SOFT_LIGHT:
        return new IM_SoftLight;
    case COP_Mcomp::HARD_LIGHT:
        return new IM_HardLight;
    case COP_Mcomp::DARKEN:
    case COP_Mcomp::LIGHTEN:
    {
        // Both types share one operation and differ only in the choice written to each entry of
        // the type vector: minimum for DARKEN, maximum for LIGHTEN.
        auto *minmax = new IM_MinMax;
        minmax->setTypes(std::vector<int>(
            99, code == COP_Mcomp::DARKEN ? IM_MinMax::MINIMUM : IM_MinMax::MAXIMUM));
        return minmax;
    }
    default:
        return nullptr;
    }
}

} // namespace

COP_Mcomp::COP_Mcomp(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MultiInputComp(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Mcomp::~COP_Mcomp() = default;

bool
COP_Mcomp::isCompositing(int code)
{
    return code == OVER || code == ATOP || code == INSIDE || code == OUTSIDE;
}

bool
COP_Mcomp::checkInputs(const IM_Context &context)
{
    IM_ImgDesc desc;
    bool got;
    {
        // An input 0 that is missing or cannot be read is no failure here: got stays false, its
        // channel test is skipped, and cook deals with it later.
        UT_QuietErrors quiet;
        got = getInputNode(0) && getInputInfo(desc, context, 0);
    }
    if (got && desc.getChannels() <= 2)
    {
        addError(COP_Error::CHANNELS_AT_LEAST, "1", 3);
        return false;
    }
    // The channel count a blend layer has to match; -1 means none is known yet, which lets the
    // first blend pass. It follows the layers rather than the base: after a 3-channel base and a
    // 4-channel OVER layer, a following blend needs 4 channels.
    int previous = got ? desc.getChannels() : -1;
    for (unsigned i = 1; i < getNumInputs() && getInputNode(i); ++i)
    {
        int code = 0;
        IM_ImgDesc layer;
        {
            // A layer that is inactive, out of range or unreadable is skipped and leaves previous
            // as it was. The guard's block closes before the channel tests, so their addError
            // calls are made outside it.
            UT_QuietErrors quiet;
            bool active = false;
            UT_FrameRange range;
            if (!isLayerActive(i, active) || !active ||
                !getLayerCompositeOp(i, code, context.getFrame()) ||
                !getInputSampleRange(range, i) || !range.contains(context.getFrame()) ||
                !getInputInfo(layer, context, i))
                continue;
        }
        // Messages count inputs from 1, so index 1 is reported as "2".
        const std::string number = std::to_string(i + 1);
        if (isCompositing(code))
        {
            if (layer.getChannels() < 4)
            {
                addError(COP_Error::CHANNELS_AT_LEAST, number.c_str(), 4);
                return false;
            }
        }
        else if (previous >= 0 && layer.getChannels() != previous)
        {
            addError(COP_Error::CHANNELS_EXACTLY, number.c_str(), previous);
            return false;
        }
        previous = layer.getChannels();
    }
    return true;
}

EXEC_ProcessNode *
COP_Mcomp::combineLayer(EXEC_ProcessList &list, EXEC_ProcessNode *layer,
                        EXEC_ProcessNode *stack, int code, int premultiply, float transparency,
                        int layerChannels, int &stackChannels)
{
    const bool compositing = isCompositing(code);
    // A gain left at 1 means that no fade step is added below.
    float gain = 1.0f;
    bool premultiplyLayer = false;
    IM_Op *op = nullptr;
    if (compositing)
    {
        IM_Composite *comp = newComposite(code);
        comp->setPremultiplyA(premultiply != 0);
        // Transparency is applied in one place only. For an unpremultiplied OVER or ATOP layer it
        // becomes a gain on the layer and the operation's own transparency is set to 0; for a
        // premultiplied one it is given to the operation and the gain stays 1.
        if (code == OVER || code == ATOP)
        {
            if (!premultiply && transparency > 0.0f)
            {
                gain = 1.0f - transparency;
                comp->setTransparency(0.0f);
            }
            else if (premultiply)
                comp->setTransparency(transparency);
        }
        else if (transparency > 0.0f)
        {
            // INSIDE and OUTSIDE take the gain whether or not the layer is to be premultiplied.
            gain = 1.0f - transparency;
            comp->setTransparency(0.0f);
        }
        op = comp;
    }
    else
    {
        op = newBlend(code);
        if (!op)
            return nullptr;
        if (transparency > 0.0f)
            gain = 1.0f - transparency;
        // Blends get a separate premultiply step, while the compositing operations were told
        // through setPremultiplyA. It needs more than 3 channels in the layer and, as tested
        // below, in the stack too.
        premultiplyLayer = premultiply && layerChannels > 3;
    }

    // The fade comes before the premultiply step and covers all channels: a transparency of 0.25
    // scales them by 0.75.
    if (gain < 1.0f)
        layer = addFade(*this, list, layer, gain, IM_ChannelMask::ALL);
    if (premultiplyLayer && stackChannels > 3)
        layer = addStep(list, new IM_Premultiply, {layer});
    if (compositing && stackChannels == 3)
    {
        // Compositing needs the stack's alpha: an opaque one is added.
        auto *combine = new IM_Combine;
        combine->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                              IM_Combine::CHANNEL_A | 2, IM_Combine::ONE},
                             0);
        stack = addStep(list, combine, {stack, nullptr});
        // Written back to the caller, so that the next compositing layer finds 4 channels and does
        // not add a second alpha.
        stackChannels = 4;
    }
    if (compositing)
        return addStep(list, op, {layer, stack, nullptr, nullptr});
    return addStep(list, op, {stack, layer});
}

EXEC_ProcessNode *
COP_Mcomp::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const UT_Frame &frame = context.getFrame();

    // Layer indices in rising order. With layers 0 and 2 active it holds {0, 2}, and steps[1] then
    // belongs to layer 2, so steps must be indexed by position here and not by layer number.
    std::vector<unsigned> active;
    bool baseActive = false;
    for (unsigned i = 0, n = getLayerCount(); i < n; ++i)
    {
        bool on = false;
        // A layer whose state cannot be read ends the scan: it and the layers after it are left
        // out, but the cook goes on.
        if (!isLayerActive(i, on))
            break;
        if (on)
            active.push_back(i);
        if (i == 0)
            baseActive = on;
    }

    // One entry per active layer, empty for an input that is missing or
    // has no image at the frame, all at the deepest of their depths.
    IM_ImgDesc merged;
    std::vector<EXEC_ProcessNode *> steps;
    // Both calls get the same layer list and flags, so that the merged description fits the steps
    // converted to it.
    if (!getInputsInfo(merged, active, context, false, true, true) ||
        !getConvertedInputOps(steps, active, merged, list, context, false, true, true))
        return nullptr;

    // Input 0 is needed even when its layer is inactive, because the black base takes its
    // description from it.
    if (!getInputNode(0))
    {
        error(OP_Error::NOT_CONNECTED, getInputLabel(0));
        return nullptr;
    }
    IM_ImgDesc baseDesc;
    if (!getInputInfo(baseDesc, context, 0))
        return nullptr;

    EXEC_ProcessNode *base = nullptr;
    // Position in active of the first layer to stack. It becomes 1 when layer 0 serves as the
    // base, since layer 0 is then active[0] and must not be combined with itself.
    size_t next = 0;
    if (baseActive)
    {
        base = steps.empty() ? nullptr : steps[0];
        next = 1;
        if (!base)
        {
            error(OP_Error::NOT_CONNECTED, getInputLabel(0));
            return nullptr;
        }
        float t0 = 0.0f;
        if (!getLayerTransparency(0, t0, frame))
            return nullptr;
        // A fully transparent base is faded to a gain of 0 and kept, unlike the layers above it,
        // which are skipped at a transparency of 1.
        if (t0 > 0.0f)
            base = addFade(*this, list, base, 1.0f - t0, 7);
    }
    else
    {
        // Black of input 0's size, at the stack's depth so that every layer
        // meets the same depth.
        IM_ImgDesc black = baseDesc;
        bool anyLayer = false;
        for (EXEC_ProcessNode *step : steps)
            anyLayer = anyLayer || step;
        // With no usable layer, or an unknown merged depth, the black image keeps the depth of
        // input 0.
        if (anyLayer && merged.getBitDepth() != IM_BitDepth::UNKNOWN)
            black.setBitDepth(merged.getBitDepth());
        auto *color = new IM_Color;
        color->setResultDesc(black);
        color->setValue(0.0f);
        base = addStep(list, color, {});
    }

    EXEC_ProcessNode *transformed = nullptr;
    int premultiply = 0;
    // Layer 0's transform and premultiply setting are applied to the black image as well. The
    // order for the base is fade, transform, premultiply.
    if (!addLayerTransform(0, context, list, base, transformed) ||
        !getLayerPremultiply(0, premultiply, frame))
        return nullptr;
    base = transformed;
    if (premultiply && baseDesc.getChannels() > 3)
        base = addStep(list, new IM_Premultiply, {base});

    EXEC_ProcessNode *result = base;
    // Running channel count of the stack. combineLayer takes it by reference and raises it from 3
    // to 4 when it adds an alpha.
    int channels = baseDesc.getChannels();
    bool combined = false;
    for (size_t k = next; k < active.size(); ++k)
    {
        const unsigned layer = active[k];
        EXEC_ProcessNode *step = steps[k];
        if (!step)
            continue;
        int layerPremultiply = 0, code = 0;
        float transparency = 0.0f;
        IM_ImgDesc desc;
        if (!getLayerPremultiply(layer, layerPremultiply, frame) ||
            !getLayerCompositeOp(layer, code, frame) ||
            !getLayerTransparency(layer, transparency, frame) ||
            !getInputInfo(desc, context, layer))
            return nullptr;
        // Skipped before the transform, so an invisible layer adds no steps. Its settings have
        // been read by now, so a failure in them still fails the cook.
        if (transparency >= 1.0f)
            continue;
        if (!addLayerTransform(layer, context, list, step, transformed))
            return nullptr;
        result = combineLayer(list, transformed, result, code, layerPremultiply, transparency,
                              desc.getChannels(), channels);
        if (!result)
            return nullptr;
        combined = true;
    }
    // With nothing stacked the base is returned without the cacheStep call made for a combined
    // result.
    if (!combined)
        return base;
    cacheStep(result, context, false);
    return result;
}

void
COP_Mcomp::updatePremultiplyFromInput(unsigned index)
{
    UT_QuietErrors quiet;
    // Each early return leaves the toggle as it was: no such list item, a value set by the user,
    // no source, or an input whose range or image cannot be read.
    PRM_Base *member = getListMember("inputlist", index, "premultiply");
    if (!member || member->hasFlag(PRM_Base::FLAG_USER_SET) || !getInputNode(index))
        return;
    UT_FrameRange range;
    if (!getInputSampleRange(range, index))
        return;
    // The image is examined at the first frame of the input's own range, not at the frame being
    // cooked.
    IM_Context context{range.getStart()};
    context.setQuality(IM_Context::HIGH);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, index))
        return;
    // An image that is already premultiplied gets 0, so that cooking does not multiply it by its
    // alpha twice; any other gets 1.
    setParmValue(member->getId(), UT_Value(desc.getPremultiplied() ? 0 : 1), UT_Frame(1.0f),
                 false);
}

void
COP_Mcomp::updateInputDependentParms()
{
    for (unsigned i = 0; i < getNumInputs(); ++i)
        if (getInputNode(i))
            updatePremultiplyFromInput(i);
}

void
COP_Mcomp::inputAdded(unsigned index)
{
    MSG_Undo *undo = MSG_Undo::get();
    if (undo && undo->isUndoingOrRedoing())
        return;
    PRM_Id list, item;
    if (!getParmAddress("inputlist", list))
        return;
    // Fills gaps as well: with one item in the list and index 2, two items are appended. The
    // return on a failed append also keeps the loop from running forever, since the list would not
    // grow.
    while (getListSize(list) <= index)
    {
        if (!addListItem(list, "layer", item))
            return;
        setParmFlag(item, PRM_Base::FLAG_VISIBLE, false);
    }
}

void
COP_Mcomp::inputChanged(unsigned index)
{
    OP_Node *source = getInputNode(index);
    // A disconnected input leaves its item with the name and toggle it had.
    if (!source)
        return;
    // Done before the name test, so an item named by the user still follows the image of its
    // source.
    updatePremultiplyFromInput(index);
    PRM_List *layers = getParmList("inputlist");
    PRM_Base *item = layers ? layers->getParm(index) : nullptr;
    // A list's own "user_set" flag is always on: an item the user named
    // carries "name_set".
    if (!item || item->hasFlag(PRM_Base::FLAG_NAME_SET))
        return;
    // A source called "blur" gives the item name "blur_1".
    const std::string name = std::string(source->getName().buffer()) + "_1";
    renameNamedListItem(layers->getId(), index, name.c_str(), false);
}

void
COP_Mcomp::inputRemoved(unsigned)
{
    // Inputs behind the removed one move down by one, so their items now face other sources. All
    // inputs are gone through again, which is why the index is not needed.
    for (unsigned i = 0; i < getNumInputs(); ++i)
        inputChanged(i);
}

using COP_McompHandlers = MSG_Handlers<COP_Mcomp>;

const COP_McompHandlers COP_Mcomp::theHandlers = {
    COP_McompHandlers::onThenBase<&COP_Mcomp::onNameChanged>(
        OP_Notify::getTable(), OP_NOTIFY_NAME_CHANGED),
};

MSG_Message *
COP_Mcomp::handleMessage(MSG_Message *msg)
{
    // The base call is qualified; an unqualified one would enter this override again without end.
    return theHandlers.handle(*this, msg, [&] { return COP_MultiInputComp::handleMessage(msg); });
}

void
COP_Mcomp::onNameChanged(const OP_NotifyTarget &note)
{
    // A change of this node's own name concerns none of its items.
    if (note.getTarget() == getAddress())
        return;
    // The loop goes on after a match because one source may feed several inputs.
    for (unsigned i = 0; i < getNumInputs(); ++i)
        if (OP_Node *source = getInputNode(i))
            if (source->getAddress() == note.getTarget())
                inputChanged(i);
}

void
COP_Mcomp::revertToDefaults()
{
    beginBloc(OP_BlocType::PARM, "revert to default");
    COP_MultiInputComp::revertToDefaults();
    // Asking for the last index refills the list for all inputs: 3 inputs give inputAdded(2).
    // Without the test, 0 inputs would wrap the unsigned index to its largest value.
    if (getNumInputs() > 0)
        inputAdded(getNumInputs() - 1);
    endBloc(OP_BlocType::PARM);
}

bool
COP_Mcomp::saveSelectedParms(int indent, OS_Stream &os)
{
    // The returned status is that of the base call alone; the connect lines do not change it.
    bool ok = COP_MultiInputComp::saveSelectedParms(indent, os);
    PRM_List *layers = getParmList("inputlist");
    for (unsigned i = 0, n = getLayerCount(); layers && i < n; ++i)
    {
        PRM_Base *item = layers->getParm(i);
        unsigned output = 0;
        OP_Node *source = getInputNode(i, output);
        if (!item || !item->hasFlag(PRM_Base::FLAG_SELECTED) || !source)
            continue;
        os << "connect input -1 " << source->getName() << " " << std::to_string(output).c_str()
           << ";\n";
    }
    return ok;
}

bool
COP_Mcomp::deleteSelectedParms()
{
    PRM_List *layers = getParmList("inputlist");
    // Collected before any input is removed, so that the edits below cannot disturb the scan.
    std::vector<unsigned> selected;
    for (unsigned i = 0, n = getLayerCount(); layers && i < n; ++i)
        if (PRM_Base *item = layers->getParm(i))
            if (item->hasFlag(PRM_Base::FLAG_SELECTED))
                selected.push_back(i);
    unsigned removed = 0;
    for (unsigned i : selected)
    {
        // Earlier removals have moved the later inputs down. With items 1 and 3 selected, input 1
        // goes first and the former input 3 is then found at 3 - 1 = 2.
        const unsigned input = i - removed;
        bool gone = false;
        for (COP_Mcomp *node : getSharers())
            if (input < node->getNumInputs() && node->removeInput(input))
                gone = true;
        // Counted once per item however many sharers lost the input, and not at all when none did,
        // as nothing has moved then.
        if (gone)
            ++removed;
    }
    // The items go last, since the code above finds the inputs through their indices and selection
    // flags.
    return COP_MultiInputComp::deleteSelectedParms();
}

std::vector<COP_Mcomp *>
COP_Mcomp::getSharers()
{
    std::vector<COP_Mcomp *> nodes;
    if (!isParmGroupShared())
    {
        nodes.push_back(this);
        return nodes;
    }
    // A copy: an edit may notify listeners that change the owners.
    std::vector<PRM_Owner *> owners = *getParmGroup()->getOwners();
    for (PRM_Owner *owner : owners)
    {
        // Owners that are no OP_ParmOwner, or whose node is of another type, are passed over.
        auto *own = dynamic_cast<OP_ParmOwner *>(owner);
        if (auto *sharer = own ? dynamic_cast<COP_Mcomp *>(own->getNode()) : nullptr)
            nodes.push_back(sharer);
    }
    return nodes;
}

bool
COP_Mcomp::addInput(OP_Connections *source, unsigned output)
{
    return insertInput(getNumInputs(), source, output);
}

bool
COP_Mcomp::insertInput(unsigned index, OP_Connections *source, unsigned output)
{
    if (!isParmGroupShared())
        return OP_Connections::insertInput(index, source, output);
    MSG_UndoScope undo("add input");
    bool ok = true;
    // The qualified call connects one node only; calling insertInput on the sharer would start
    // this loop again for each of them. The index is capped per node, so index 5 on a node with 3
    // inputs appends at 3. One failure does not stop the rest, but makes the result false.
    for (COP_Mcomp *node : getSharers())
        if (!node->OP_Connections::insertInput(std::min(index, node->getNumInputs()), source,
                                               output))
            ok = false;
    return ok;
}

OP_Operator *
COP_Mcomp::define()
{
    PRM_DeclList list;
    // The name "inputlist" is the key by which the methods above look up the list, so it has to
    // change in all of them together.
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("inputlist", "Input List"),
                         COP_MultiInputComp::addLayerParms(), PRM_UI_BY_TYPE));
    return new OP_Operator("multicomp", "Multi Comp", &list, theHelp, "COP_Mcomp", 0, -1, 1, 1,
                           OP_Operator::FLAG_MERGE | OP_Operator::FLAG_GROWABLE);
}

OP_Node *
COP_Mcomp::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Mcomp(name, parent, op);
}

void
COP_Mcomp::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Mcomp::create, &COP_Mcomp::define, nullptr));
}
