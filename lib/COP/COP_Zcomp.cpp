/*
 * Keeps a list of layer items in step with pairs of inputs, and turns the active pairs into one
 * depth-compositing step. Changes to the inputs reach the list through inputAdded, inputChanged
 * and inputRemoved; list messages go the other way, with moveLayer and deleteLayer changing an
 * item together with its two inputs. While myLoadDepth is zero or more, the adding and naming of
 * items is suspended, and myDeleting holds the naming back while a pair is half removed. cook
 * depends on this pairing when it reads item k for inputs 2k and 2k + 1.
 */
#include "COP_Zcomp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BrightnessFilter.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Pad.h"
#include "IM_Premultiply.h"
#include "IM_Zcomp.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParm.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_VarList.h"
#include "UT_QuietErrors.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Red, green, blue and alpha.
const int theColourMask = 15;

} // namespace

COP_Zcomp::COP_Zcomp(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Growable(name, parent, op)
{
    // The first item is made with undo off, so it leaves no undo step of its own. Its id is kept
    // only when the item was really added; an id of zero later means there is nothing to replace.
    MSG_UndoDisabled off;
    PRM_Id list, item;
    if (getParmAddress("input_list", list) && addListItem(list, "layer", item))
        myMadeItem = item;
}

void
COP_Zcomp::beginBloc(int type, const char *label)
{
    COP_Growable::beginBloc(type, label);
    if (type != OP_BlocType::PARM)
        return;
    // A load is already open, so nested blocs are counted for endBloc to recognise the outermost
    // end. With one nested bloc the depth runs 0, 1, then 0 at the inner end and -1 at the outer
    // one.
    if (myLoadDepth >= 0)
    {
        ++myLoadDepth;
        return;
    }
    PRM_Id list;
    // Only a PARM bloc labelled "loading" opens a load, and only while the item from the
    // constructor is still there. Its id is cleared below, so a later load into the same node
    // leaves the existing items alone.
    if (myMadeItem.getValue() == 0 || !label || std::strcmp(label, "loading") != 0 ||
        !getParmAddress("input_list", list))
        return;
    // The project brings the items of its inputs.
    myLoadDepth = 0;
    MSG_UndoDisabled off;
    removeListItem(list, myMadeItem);
    myMadeItem = PRM_Id();
}

void
COP_Zcomp::endBloc(int type)
{
    // The order of the tests matters: the depth drops only for PARM blocs inside a load, and the
    // list is measured only at the outermost end. By then the depth is -1, so inputAdded and
    // inputChanged work again in the loop below.
    if (type == OP_BlocType::PARM && myLoadDepth >= 0 && myLoadDepth-- == 0 &&
        getListSize("input_list") == 0)
    {
        // A text without items: one for each pair, as connecting gives.
        MSG_UndoDisabled off;
        // The lower bound of 1 gives a node without inputs one item as well. Five inputs give i =
        // 0, 2 and 4, so three items.
        for (unsigned i = 0; i < std::max(getNumInputs(), 1u); i += 2)
        {
            inputAdded(i);
            inputChanged(i);
        }
    }
    COP_Growable::endBloc(type);
}

COP_Zcomp::~COP_Zcomp() = default;

const char *
COP_Zcomp::getInputLabel(unsigned index) const
{
    return index % 2 ? "Z Buffer" : "RGBA";
}

bool
COP_Zcomp::checkInputs(const IM_Context &context)
{
    if (getNumInputs() % 2)
    {
        addError(COP_Error::EVEN_INPUTS);
        return false;
    }
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        // An empty slot passes here; cook reports it, and only if its layer is active.
        if (!getInputNode(i))
            continue;
        IM_ImgDesc desc;
        bool got;
        {
            // Errors met while describing the input are kept quiet, and an input that cannot be
            // described is not judged by its channels.
            UT_QuietErrors quiet;
            got = getInputInfo(desc, context, i);
        }
        const int needed = i % 2 ? 1 : 4;
        if (got && desc.getChannels() != needed)
        {
            // Inputs are numbered from 1 in the message: a three-channel image at index 1 is
            // reported as input 2, needing 1 channel.
            addError(COP_Error::CHANNELS_EXACTLY, std::to_string(i + 1).c_str(), needed);
            return false;
        }
    }
    return true;
}

EXEC_ProcessNode *
COP_Zcomp::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const UT_Frame &frame = context.getFrame();
    PRM_List *layers = getParmList("input_list");
    if (!layers)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // These three run in parallel and are indexed by active layer, not by pair. With layers 0 and
    // 2 of three active, colours is {0, 4} and depths is {1, 5}.
    std::vector<unsigned> colours, depths;
    std::vector<PRM_List *> items;
    for (unsigned i = 0; i < getNumInputs(); i += 2)
    {
        // Every pair needs its item, even one that turns out to be inactive, because the active
        // flag is stored on the item itself.
        auto *item = dynamic_cast<PRM_List *>(layers->getParm(i / 2));
        if (!item)
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        if (!item->hasFlag(PRM_Base::FLAG_ACTIVE))
            continue;
        colours.push_back(i);
        depths.push_back(i + 1);
        items.push_back(item);
    }
    // With every layer inactive there is nothing to composite, and the cook ends without adding an
    // error.
    if (colours.empty())
        return nullptr;
    // Every layer needs both of its images.
    for (size_t k = 0; k < colours.size(); ++k)
        for (unsigned i : {colours[k], depths[k]})
            if (!getInputNode(i))
            {
                error(OP_Error::NOT_CONNECTED, getInputLabel(i));
                return nullptr;
            }

    // Colour and depth brought to one window, the union of all; depth in
    // floats.
    IM_ImgDesc colourDesc, depthDesc;
    if (!getInputsInfo(colourDesc, colours, context, true, false, false) ||
        !getInputsInfo(depthDesc, depths, context, true, false, false))
        return nullptr;
    IM_Region window = colourDesc.getWindow();
    window.unionWith(depthDesc.getWindow());
    colourDesc.setWindow(window);
    depthDesc.setWindow(window);
    depthDesc.setBitDepth(IM_BitDepth::FLOAT32);

    std::vector<EXEC_ProcessNode *> colourSteps, depthSteps;
    if (!getConvertedInputOps(colourSteps, colours, colourDesc, list, context, false, true,
                              false) ||
        !getConvertedInputOps(depthSteps, depths, depthDesc, list, context, false, true, false))
        return nullptr;
    // The layers are read over the union window: an input of another window
    // is padded to it with its backing colour.
    for (size_t k = 0; k < colours.size(); ++k)
    {
        const unsigned index[2] = {colours[k], depths[k]};
        std::vector<EXEC_ProcessNode *> *steps[2] = {&colourSteps, &depthSteps};
        for (int d = 0; d < 2; ++d)
        {
            // The input's own window has to be asked for again, since colourDesc and depthDesc now
            // both carry the union.
            IM_ImgDesc own;
            if (k >= steps[d]->size() || !(*steps[d])[k] ||
                !getInputInfo(own, context, index[d]))
                return nullptr;
            // An input that already has the union window needs no padding step. Otherwise the
            // padded step takes the old one's place in its vector, so the loop that follows picks
            // it up unaware.
            if (own.getWindow() == window)
                continue;
            auto *pad = new IM_Pad;
            pad->setRegion(window);
            (*steps[d])[k] = addStep(list, pad, {(*steps[d])[k]});
        }
    }

    std::vector<EXEC_ProcessNode *> inputs;
    for (size_t k = 0; k < items.size(); ++k)
    {
        EXEC_ProcessNode *colour = k < colourSteps.size() ? colourSteps[k] : nullptr;
        EXEC_ProcessNode *depth = k < depthSteps.size() ? depthSteps[k] : nullptr;
        if (!colour || !depth)
            return nullptr;
        int premultiply = 0;
        float opacity = 1.0f;
        if (!evalInt(items[k], "premultiply", premultiply, frame) ||
            !evalFloat(items[k], "opacity", opacity, frame))
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        // An opacity of 1 or more adds no step, so 1.5 leaves the layer as it is and does not
        // brighten it.
        if (opacity < 1.0f)
        {
            auto *filter = new IM_BrightnessFilter;
            filter->setChannelMask(theColourMask);
            // All four slots get the same factor, so alpha fades along with the colours.
            for (int slot = 0; slot < 4; ++slot)
                filter->setBrightness(slot, opacity);
            auto *lut = new IM_ApplyLUT;
            lut->addFilter(filter);
            colour = addStep(list, lut, {colour, nullptr});
        }
        // Runs after the fade, so IM_Premultiply receives the already faded colour and alpha;
        // swapping the two steps would change what it works on.
        if (premultiply)
            colour = addStep(list, new IM_Premultiply, {colour});
        // Colour then depth for each layer, the same alternation as the node's own inputs.
        inputs.push_back(colour);
        inputs.push_back(depth);
    }

    int larger = 0;
    if (!evalInt("larger_is_closer", larger, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_Zcomp;
    op->setLargerIsCloser(larger);
    // One region for each input, not for each layer: two active layers give four copies of the
    // window.
    op->setInputRegions(std::vector<IM_Region>(inputs.size(), window));
    EXEC_ProcessNode *step = addStep(list, op, inputs);
    cacheStep(step, context, false);
    return step;
}

void
COP_Zcomp::inputAdded(unsigned index)
{
    if (myLoadDepth >= 0)
        return;
    // Appended until the pair has its item: the slots a loaded project
    // connects find the items it loaded, and are not given a second set.
    PRM_Id list, item;
    if (index % 2 || !getParmAddress("input_list", list))
        return;
    // Input 4 belongs to item 2, so a list of one item grows to three. A failed addition must
    // leave the loop, since the size would never reach the goal.
    while (getListSize(list) <= index / 2)
        if (!addListItem(list, "layer", item))
            return;
}

void
COP_Zcomp::inputChanged(unsigned index)
{
    if (index % 2 || myLoadDepth >= 0)
        return;
    PRM_List *layers = getParmList("input_list");
    PRM_Base *item = layers ? layers->getParm(index / 2) : nullptr;
    // A list's own "user_set" flag is always on: an item the user named
    // carries "name_set".
    if (!item || item->hasFlag(PRM_Base::FLAG_NAME_SET))
        return;
    OP_Node *source = getInputNode(index);
    // A slot with no source gets the fixed name "Layer1", whatever its index.
    renameNamedListItem(layers->getId(), index / 2, source ? source->getName().buffer() : "Layer1",
                        false);
}

void
COP_Zcomp::inputRemoved(unsigned)
{
    // During deleteLayer the renaming waits until both inputs are gone. With one item or none it
    // is skipped altogether.
    if (myDeleting || getListSize("input_list") <= 1)
        return;
    // Later inputs move down when one is removed, so every pair is named afresh; inputChanged
    // returns at once for the odd indices.
    for (unsigned i = 0; i < getNumInputs(); ++i)
        inputChanged(i);
}

bool
COP_Zcomp::moveLayer(const PRM_Id &list, unsigned from, unsigned to)
{
    // The item goes first, so a refused move leaves the inputs where they were.
    if (!moveListItem(list, from, to))
        return false;
    // Each input goes in front of the slot it is moved to: moving down, the
    // depth input takes the colour input's old place before its own move.
    const unsigned colour = 2 * from, depth = from < to ? 2 * from : 2 * from + 1;
    // Moving layer 0 in front of layer 2 turns A a B b C c into a B b A C c, then B b A a C c. The
    // qualified calls go straight to the OP_Connections version, past any override.
    return OP_Connections::moveInput(colour, 2 * to) &&
           OP_Connections::moveInput(depth, from < to ? 2 * to : 2 * to + 1);
}

void
COP_Zcomp::deleteLayer(const PRM_Id &list, const PRM_Id &item)
{
    auto *layers = dynamic_cast<PRM_VarList *>(getParmList(list));
    // The position must be found while the item still exists, because it also tells which two
    // inputs belong to the item.
    const int k = layers ? layers->findGroup(item) : -1;
    if (k < 0)
    {
        error(OP_Error::PARM_REMOVE_ITEM);
        return;
    }
    MSG_UndoDisabled off;
    // Half a pair removed would name the next item after a depth input:
    // the items are named once both inputs are gone.
    myDeleting = true;
    deletePair(list, item, unsigned(k));
    myDeleting = false;
    // Does the naming that was held back above. The argument carries nothing, as inputRemoved
    // ignores it.
    inputRemoved(0);
}

// Takes the depth input away before the colour input, because removing colour first would shift
// depth to another index. A slot is disconnected instead of removed when the count would fall
// below the operator's minimum. With a minimum of 1 and a single pair, depth is removed, then
// colour is only disconnected and the item stays.
void
COP_Zcomp::deletePair(const PRM_Id &list, const PRM_Id &item, unsigned k)
{
    const unsigned minimum = unsigned(std::max(getOperator()->getMinInputs(), 0));
    const unsigned depth = 2 * k + 1, colour = 2 * k;
    if (depth < getNumInputs())
    {
        if (getNumInputs() - 1 < minimum)
            setInput(depth, nullptr);
        else
            removeInput(depth);
    }
    if (colour >= getNumInputs())
        return;
    if (getNumInputs() - 1 < minimum)
    {
        setInput(colour, nullptr);
        return;
    }
    // This passes through the class's own beginBloc, but the label is not "loading", so it opens
    // no load.
    beginBloc(OP_BlocType::PARM, "Remove List Item");
    removeInput(colour);
    if (!removeListItem(list, item))
        error(OP_Error::PARM_REMOVE_ITEM);
    endBloc(OP_BlocType::PARM);
}

using COP_ZcompHandlers = MSG_Handlers<COP_Zcomp>;

const COP_ZcompHandlers COP_Zcomp::theHandlers = {
    COP_ZcompHandlers::on<&COP_Zcomp::onMoveListPrm>(
        OP_Action::getTable(), OP_ACTION_MOVE_LIST_PARM),
    COP_ZcompHandlers::on<&COP_Zcomp::onDelListParm>(
        OP_Action::getTable(), OP_ACTION_DELETE_LIST_PARM),
};

MSG_Message *
COP_Zcomp::handleMessage(MSG_Message *msg)
{
    // A handler returning false means the action concerns another list, which is then left to
    // COP_Growable.
    return theHandlers.handle(*this, msg, [&] { return COP_Growable::handleMessage(msg); });
}

bool
COP_Zcomp::namesInputList(const OP_ActionParm &action, PRM_Id &id)
{
    // An action may identify its list by id or just by name, so a zero id is looked up by name. id
    // is filled in for the caller even when the result is false.
    id = action.getParmId();
    if (id.getValue() == 0)
        getParmAddress(action.getParmName().buffer(), id);
    PRM_Id own;
    return getParmAddress("input_list", own) && id == own;
}

bool
COP_Zcomp::onMoveListPrm(const OP_ActionParmTwoIndices &move)
{
    PRM_Id id;
    if (!namesInputList(move, id))
        return false;
    if (!moveLayer(id, move.getIndexOne(), move.getIndexTwo()))
        error(OP_Error::PARM_MOVE_ITEM);
    // A failed move still counts as handled: the error has been reported, and the base class must
    // not try the same move again.
    return true;
}

bool
COP_Zcomp::onDelListParm(const OP_ActionParmOneItem &item)
{
    PRM_Id id;
    if (!namesInputList(item, id))
        return false;
    deleteLayer(id, item.getItem());
    return true;
}

OP_Operator *
COP_Zcomp::define()
{
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply", "Premulitply"),
                             *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("opacity", "Opacity"),
                             *COP_ParmStd::getFloatOneDefault(), PRM_DeclRange(),
                             PRM_UI_BY_TYPE));
    // The one declaration here is the template for the items of "input_list". Its name "layer" is
    // the string the constructor and inputAdded pass to addListItem, and its members are what cook
    // evaluates on each item.
    auto *layer = new PRM_DeclList;
    layer->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("layer", "Layer"), members,
                           PRM_UI_BY_TYPE));
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("input_list", "Input List"), layer,
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0,
                         PRM_Name("larger_is_closer", "Larger Z Values are Closer"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    return new OP_Operator("zcomp", "Z Comp", &list, nullptr, "COP_Zcomp", 1, -1, 1, 1,
                           OP_Operator::FLAG_GROWABLE);
}

OP_Node *
COP_Zcomp::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Zcomp(name, parent, op);
}

void
COP_Zcomp::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Zcomp::create, &COP_Zcomp::define, nullptr));
}
