/*
 * Keeps a list of source choices, one per output channel, in step with a channel count, and turns
 * that list into one combine step over up to two inputs. Notifications and the end of a parameter
 * bloc lead to updateChannels, which grows or shrinks "channel_list"; it opens a bloc of its own
 * so that the handlers stay quiet meanwhile. When cooking, checkInputs tests the inputs the
 * entries read, and cook maps each entry through sourceEntry and has the inputs in use converted
 * to the merged descriptor. The stored values are menu positions, so the enum, the menu order and
 * sourceEntry must change together.
 */
#include "COP_ChannelSwap.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Combine.h"
#include "IM_ImgDesc.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Rows are keyed by operator name and parameter path. The table is handed to OP_Operator without a
// length, so the row of nulls has to stay last.
const UT_PopupHelpEntry theHelp[] = {
    {"channelswap", "", ""},
    {"channelswap.channels_out", "", "Specify how many channels to output"},
    {"channelswap.luminance_type", "", "Controls what luminance model to use when calculating luminance"},
    {"channelswap.channel_list", "", ""},
    {"channelswap.channel_list.swap_channel", "", ""},
    {nullptr, nullptr, nullptr},
};

// Bounds the output channels and also the numbered channels the menu offers per input.
// INPUT1_LUMINANCE - INPUT1_FIRST in the enum equals this value, so changing it alone would shift
// the menu away from the enum.
const int theMaxChannels = 10;

// The entry templates of "channel_list", one per output channel.
const char *const theTemplates[theMaxChannels] = {
    "swap_channel_red", "swap_channel_green", "swap_channel_blue", "swap_channel_alpha",
    "swap_channel_5",   "swap_channel_6",     "swap_channel_7",    "swap_channel_8",
    "swap_channel_9",   "swap_channel_10"};
// Runs parallel to theTemplates: define() pairs name and label by index.
const char *const theLabels[theMaxChannels] = {"Red",       "Green",     "Blue",     "Alpha",
                                               "Channel 5", "Channel 6", "Channel 7",
                                               "Channel 8", "Channel 9", "Channel 10"};

// What a new entry takes: the matching colour channel of input 1 for the
// first three, white for the others.
int
defaultSource(unsigned index)
{
    // Index 0 gives 2 (red of input 1), index 2 gives 4 (blue), index 3 gives 1 (white).
    return index < 3 ? COP_ChannelSwap::INPUT1_FIRST + int(index) : COP_ChannelSwap::WHITE;
}

// Appends the eleven sources of one input in enum order: four colours, channels 5 to 10, then
// luminance. For input 1, which starts at position 2, "input1.red" lands on 2, "input1.5" on 6,
// "input1.10" on 11 and "input1.luminance" on 12.
void
addInputSources(PRM_NameList &items, int input)
{
    const std::string token = "input" + std::to_string(input);
    const std::string label = "Input " + std::to_string(input);
    const char *const colours[][2] = {
        {"red", "Red"}, {"green", "Green"}, {"blue", "Blue"}, {"alpha", "Alpha"}};
    for (const auto &c : colours)
        items.push_back(PRM_Name((token + "." + c[0]).c_str(), (label + " " + c[1]).c_str()));
    for (int i = 5; i <= theMaxChannels; ++i)
        items.push_back(PRM_Name((token + "." + std::to_string(i)).c_str(),
                                 (label + " Channel " + std::to_string(i)).c_str()));
    items.push_back(PRM_Name((token + ".luminance").c_str(), (label + " Luminance").c_str()));
}

// The highest channel of an input the sources read (a luminance reads
// channel 0), -1 when they read none of it.
void
highestChannels(const std::vector<UT_Value> &sources, int &a, int &b)
{
    // Sources 2, 3, 4 and 16 give a = 2 and b = 3: input 1 needs three channels and input 2 needs
    // four. Black and white match neither range and leave both results alone.
    a = b = -1;
    for (const UT_Value &v : sources)
    {
        const int s = v.getInt();
        if (s >= COP_ChannelSwap::INPUT1_FIRST && s <= COP_ChannelSwap::INPUT1_LUMINANCE)
            a = std::max(a, s == COP_ChannelSwap::INPUT1_LUMINANCE
                                ? 0
                                : s - COP_ChannelSwap::INPUT1_FIRST);
        else if (s >= COP_ChannelSwap::INPUT2_FIRST && s <= COP_ChannelSwap::INPUT2_LUMINANCE)
            b = std::max(b, s == COP_ChannelSwap::INPUT2_LUMINANCE
                                ? 0
                                : s - COP_ChannelSwap::INPUT2_FIRST);
    }
}

// Compares by name, as the parameter id is particular to a node. A parameter without a name counts
// as no match.
bool
isChannelsOut(const PRM_Base *parm)
{
    const char *name = parm->getDecl()->getName().buffer();
    return name && std::strcmp(name, "channels_out") == 0;
}

} // namespace

// Fills the list for the default channel count, so that a new node already has its entries before
// any notification arrives. Undo recording is off for the whole body.
COP_ChannelSwap::COP_ChannelSwap(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    MSG_UndoDisabled off;
    updateChannels();
}

COP_ChannelSwap::~COP_ChannelSwap() = default;

// Works on the difference between the wanted and the present number of entries, so calling it
// again when they agree adds and removes nothing. If the count or the list cannot be had, the list
// stays as it is.
void
COP_ChannelSwap::updateChannels()
{
    int count = 0;
    if (!evalInt("channels_out", count, UT_Frame(1.0f)))
        return;
    PRM_Id listId;
    if (!getParmAddress("channel_list", listId))
        return;
    MSG_UndoDisabled off;
    // Adding an entry can raise a list notification, and onListItemAdded returns early while this
    // bloc is open. Without it the handler could call back into this method halfway through the
    // loop. Both loops leave by break on failure, so endBloc is still reached.
    beginBloc(OP_BlocType::PARM, "channels added");
    // A negative count becomes 0 before the cast; as unsigned it would turn into a huge target.
    const unsigned target = count > 0 ? unsigned(count) : 0;
    const unsigned have = getListSize(listId);
    for (unsigned i = have; i < target; ++i)
    {
        // The template index stops at the last one: entry 9 uses "swap_channel_10", and so would
        // entry 11 if the count were 12. This keeps the array access in range; checkInputs is what
        // rejects such a count.
        PRM_Id item;
        if (!addListItem(listId, theTemplates[std::min(i, unsigned(theMaxChannels - 1))], item))
            break;
        setParmValue(item, UT_Value(defaultSource(i)), UT_Frame(1.0f), false);
    }
    // Removes from the end, so the earlier entries keep their place and value. The size is read
    // again on each turn, and a failed removal ends the loop, which would otherwise spin without
    // progress.
    PRM_List *list = getParmList(listId);
    while (list && list->getNumParms() > target)
    {
        PRM_Base *last = list->getParm(list->getNumParms() - 1);
        if (!last || !removeListItem(listId, last->getId()))
            break;
    }
    endBloc(OP_BlocType::PARM);
}

using COP_ChannelSwapHandlers = MSG_Handlers<COP_ChannelSwap>;

// Binds the notifications that can put the list out of step with the count to their handlers. A
// new handler of this kind needs its own entry here and the same check for an open bloc.
const COP_ChannelSwapHandlers COP_ChannelSwap::theHandlers = {
    COP_ChannelSwapHandlers::onThenBase<&COP_ChannelSwap::onInputAdded>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    COP_ChannelSwapHandlers::onThenBase<&COP_ChannelSwap::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    COP_ChannelSwapHandlers::onThenBase<&COP_ChannelSwap::onInputRemoved>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_REMOVED),
    COP_ChannelSwapHandlers::onThenBase<&COP_ChannelSwap::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    COP_ChannelSwapHandlers::onThenBase<&COP_ChannelSwap::onListItemAdded>(
        OP_Notify::getTable(), OP_NOTIFY_LIST_ITEM_ADDED),
};

MSG_Message *
COP_ChannelSwap::handleMessage(MSG_Message *msg)
{
    // The lambda is the route to the base class: the table is given it along with the message, so
    // COP_Node's handling stays within reach.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

// Skips the update inside an open bloc, where the parameters may be half changed; blocEnded
// catches up afterwards.
void
COP_ChannelSwap::updateChannelsOutsideBloc()
{
    if (!isBlocOpen(OP_BlocType::PARM))
        updateChannels();
}

// Reacts to "channels_out" alone. Changes of the entries themselves pass through here too and must
// not resize the list.
void
COP_ChannelSwap::onChanged(const OP_NotifyParm &note)
{
    if (isBlocOpen(OP_BlocType::PARM))
        return;
    // A parameter id means something just within the node that sent it, so the id is looked up
    // only when the sender is this node.
    const PRM_Base *changed = note.getSender() == getAddress() ? findParm(note.getParmId()) : nullptr;
    if (changed && changed->getDecl() && isChannelsOut(changed))
        updateChannels();
}

// Acts when the list has grown past the count: with "channels_out" at 4, a fifth entry leads to
// updateChannels, which takes it off again. Entries up to the count are left alone, as when a list
// is being filled. The size is cast to int so that the comparison is a signed one.
void
COP_ChannelSwap::onListItemAdded(const OP_Notify &)
{
    int count = 0;
    if (!isBlocOpen(OP_BlocType::PARM) && evalInt("channels_out", count, UT_Frame(1.0f)) &&
        count < int(getListSize("channel_list")))
        updateChannels();
}

// Makes up for the notifications the handlers skipped while the bloc was open. The base class goes
// first, and the update runs whatever the type of the bloc.
void
COP_ChannelSwap::blocEnded(int type)
{
    COP_Node::blocEnded(type);
    updateChannels();
}

// Tests in order the count, the list, then each input that is read, and stops at the first error.
// An unconnected input is fine as long as no entry refers to it.
bool
COP_ChannelSwap::checkInputs(const IM_Context &context)
{
    int count = 0;
    if (!evalInt("channels_out", count, UT_Frame(1.0f)))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    if (count > theMaxChannels)
    {
        addError(COP_Error::TOO_MANY_CHANNELS);
        return false;
    }
    std::vector<UT_Value> sources;
    if (!evalList("channel_list", sources, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    int highest[2];
    highestChannels(sources, highest[0], highest[1]);
    for (unsigned input = 0; input < 2; ++input)
    {
        // -1 means that no entry reads this input, so it may be missing or have any number of
        // channels.
        if (highest[input] < 0)
            continue;
        if (!getInputNode(input))
        {
            error(OP_Error::NOT_CONNECTED, getInputLabel(input));
            return false;
        }
        IM_ImgDesc desc;
        // The inner block limits the quiet scope to the query, so that the addError below is
        // outside it. When the descriptor is not known the channel test is skipped here; cook
        // still needs it and gives no step without it.
        bool known;
        {
            UT_QuietErrors quiet;
            known = getInputInfo(desc, context, input);
        }
        // The highest index must be below the channel count: reading index 3 from a three-channel
        // input fails, and the message asks for 3 + 1 = 4.
        if (known && highest[input] >= desc.getChannels())
        {
            addError(COP_Error::CHANNELS_AT_LEAST, input == 0 ? "1" : "2", highest[input] + 1);
            return false;
        }
    }
    return true;
}

// Starts from input 1 and widens it by input 2, so what is not merged here, such as the channel
// count, stays that of input 1. With input 2 alone its descriptor is taken whole; with neither,
// the caller's values remain and the result is still true.
bool
COP_ChannelSwap::computeOutputDesc(const IM_Context &context, IM_ImgDesc &desc)
{
    const bool first = getInputNode(0) != nullptr;
    if (first && !getInputInfo(desc, context, 0))
        return false;
    if (getInputNode(1))
    {
        IM_ImgDesc second;
        if (!getInputInfo(second, context, 1))
            return false;
        if (first)
        {
            IM_Region window = desc.getWindow();
            window.unionWith(second.getWindow());
            desc.setWindow(window);
            // Depth codes rise with precision; 3 is "not known".
            if (second.getBitDepth() < 3 && second.getBitDepth() > desc.getBitDepth())
                desc.setBitDepth(second.getBitDepth());
        }
        else
            desc = second;
    }
    // After a swap the colours need no longer belong to the alpha they end up beside, so the
    // inputs' premultiplied state cannot be carried over.
    desc.setPremultiplied(0);
    return true;
}

// Channel sources keep their offset: value 5 becomes CHANNEL_A + 3, the fourth channel of input 1,
// and 15 becomes CHANNEL_B + 2. The luminance positions close each range and are tested apart.
// Negative values fail as well, and on failure the entry is left unset.
bool
COP_ChannelSwap::sourceEntry(int value, int &entry)
{
    if (value == BLACK)
        entry = IM_Combine::ZERO;
    else if (value == WHITE)
        entry = IM_Combine::ONE;
    else if (value >= INPUT1_FIRST && value < INPUT1_LUMINANCE)
        entry = IM_Combine::CHANNEL_A + value - INPUT1_FIRST;
    else if (value == INPUT1_LUMINANCE)
        entry = IM_Combine::LUMINANCE_A;
    else if (value >= INPUT2_FIRST && value < INPUT2_LUMINANCE)
        entry = IM_Combine::CHANNEL_B + value - INPUT2_FIRST;
    else if (value == INPUT2_LUMINANCE)
        entry = IM_Combine::LUMINANCE_B;
    else
        return false;
    return true;
}

// Works in three stages: entries from the list, input steps converted to the merged descriptor,
// then the combine step itself. A null result at any stage ends the cook without a step.
EXEC_ProcessNode *
COP_ChannelSwap::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    int count = 0;
    UT_Value luminance;
    std::vector<UT_Value> sources;
    if (!evalInt("channels_out", count, context.getFrame()) ||
        !evalValue("luminance_type", luminance, context.getFrame()) ||
        !evalList("channel_list", sources, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    std::vector<int> entries;
    bool uses[2] = {false, false};
    for (const UT_Value &v : sources)
    {
        int entry = 0;
        if (!sourceEntry(v.getInt(), entry))
            return nullptr;
        // Masking drops the channel offset, so that CHANNEL_A + 3 still counts as a use of input
        // 1.
        const int kind = entry & IM_Combine::KIND_BITS;
        uses[0] = uses[0] || kind == IM_Combine::CHANNEL_A || kind == IM_Combine::LUMINANCE_A;
        uses[1] = uses[1] || kind == IM_Combine::CHANNEL_B || kind == IM_Combine::LUMINANCE_B;
        entries.push_back(entry);
    }
    IM_ImgDesc desc;
    EXEC_ProcessNode *steps[2] = {nullptr, nullptr};
    if (!computeOutputDesc(context, desc))
        return nullptr;
    // An input that no entry reads gets no step and stays null in the call to addOp. This way its
    // image is not requested for a swap that ignores it.
    for (unsigned input = 0; input < 2; ++input)
        if (uses[input] &&
            !(steps[input] = getConvertedInputOp(input, list, desc, context, true)))
            return nullptr;
    // One output channel per list entry; this is why the list has to match "channels_out" before a
    // cook. It is set after the conversions, which are asked for with the merged input descriptor
    // and not with the output's channel count.
    desc.setChannels(int(entries.size()));
    auto *op = new IM_Combine;
    op->setChannels(entries, COP_ParmStd::getLuminanceModel(luminance));
    op->setResultDesc(desc);
    EXEC_ProcessNode *step = list.addOp(op, steps[0], steps[1]);
    step->addNotifyAddress(getAddress());
    cacheStep(step, context, false);
    // Gives up the reference held since new, now that the step has the op. The op must not be used
    // through this pointer afterwards.
    IM_Op::decRef(op);
    return step;
}

// The position of an item is the value stored in the parameter: black 0, white 1, input 1 from 2
// to 12, input 2 from 13 to 23. Adding or moving an item changes the meaning of stored values
// unless the enum follows.
PRM_NameList *
COP_ChannelSwap::buildChannelMenu()
{
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("black", "Black"));
    items->push_back(PRM_Name("white", "White"));
    addInputSources(*items, 1);
    addInputSources(*items, 2);
    return items;
}

OP_Operator *
COP_ChannelSwap::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channels_out", "Channels Out"),
                         PRM_DeclDefault(4),
                         PRM_DeclRange(UT_Value(1), UT_Value(theMaxChannels), true, true),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("luminance_type", "Luminance"),
                         *COP_ParmStd::getLuminanceModelDefault(),
                         COP_ParmStd::buildLuminanceModelMenu(), PRM_UI_MENU));
    // The names here are the ones updateChannels passes to addListItem, so both must come from
    // theTemplates. The defaults use the same defaultSource as entries added later.
    auto *templates = new PRM_DeclList;
    for (int i = 0; i < theMaxChannels; ++i)
        templates->append(PRM_Decl(PRM_TYPE_INT, 0x2000, PRM_Name(theTemplates[i], theLabels[i]),
                                   PRM_DeclDefault(defaultSource(unsigned(i))),
                                   buildChannelMenu(), PRM_UI_CHANNEL_SWAP_MENU));
    list.append(PRM_Decl(PRM_TYPE_VAR_LIST, 0x208000, PRM_Name("channel_list", "Swap"),
                         templates, PRM_UI_BY_TYPE));
    return new OP_Operator("channelswap", "Channel Swap", &list, theHelp, "COP_ChannelSwap", 1,
                           2, 1, 1, OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_ChannelSwap::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ChannelSwap(name, parent, op);
}

void
COP_ChannelSwap::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ChannelSwap::create, &COP_ChannelSwap::define, nullptr));
}
