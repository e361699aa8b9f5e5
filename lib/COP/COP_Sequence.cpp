/*
 * Plays several input clips one after another as a single sequence. Each entry of "inputlist"
 * holds the clip settings for the input at the same index, and much of the code keeps the two in
 * step as inputs are added, changed, moved or deleted. getLayout turns the active items into a run
 * of clip lengths, and getSource uses it to turn an output frame into an input and a frame of that
 * input, which cook and computeFullSize then ask for. When settings change, updateDisplays writes
 * the output frames of each clip back into the list.
 */
#include "COP_Sequence.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "MSG_Handlers.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "OS_Stream.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_FrameRange.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The clip settings are not declared as animated. Reading them at one fixed frame keeps the layout
// the same whichever frame is being cooked.
const UT_Frame theSettingsFrame(1.0f);

PRM_NameList *
menu(std::initializer_list<std::pair<const char *, const char *>> items)
{
    auto *list = new PRM_NameList;
    for (const auto &item : items)
        list->push_back(PRM_Name(item.first, item.second));
    return list;
}

// The deeper of two depths: float over 16 bits over 8 bits, a known depth
// over an unknown one.
int
deeper(int current, int depth)
{
    if (current == IM_BitDepth::UNKNOWN)
        return depth;
    if (depth == IM_BitDepth::UNKNOWN)
        return current;
    // The comparison relies on the IM_BitDepth values growing with depth. Unknown is handled
    // above, so its own value does not matter.
    return depth > current ? depth : current;
}

// Works on a copy, so the caller's context keeps its frame while the other settings, such as
// quality, carry over.
IM_Context
atFrame(const IM_Context &context, float frame)
{
    IM_Context aimed(context);
    aimed.setFrame(UT_Frame(frame));
    return aimed;
}

} // namespace

COP_Sequence::COP_Sequence(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Growable(name, parent, op)
{
}

COP_Sequence::~COP_Sequence() = default;

// The index is that of the list item and equally of the input it belongs to. Null means there is
// no list, no such item, or one that is not a PRM_List.
PRM_List *
COP_Sequence::getItem(unsigned i) const
{
    PRM_List *items = getParmList("inputlist");
    return items ? dynamic_cast<PRM_List *>(items->getParm(i)) : nullptr;
}

bool
COP_Sequence::isItemActive(unsigned i) const
{
    PRM_List *item = getItem(i);
    return item && item->hasFlag(PRM_Base::FLAG_ACTIVE);
}

// On false the clip may be partly filled, so callers must not use it.
bool
COP_Sequence::getClip(unsigned i, COP_FrameMaps::Clip &clip) const
{
    PRM_List *item = getItem(i);
    std::vector<UT_Value> range;
    int multiples = 0;
    if (!item || !evalList(item, "range", range, theSettingsFrame) || range.size() < 3 ||
        !evalInt(item, "multiples", multiples, theSettingsFrame) ||
        !evalInt(item, "first", clip.holdFirst, theSettingsFrame) ||
        !evalInt(item, "last", clip.holdLast, theSettingsFrame) ||
        !evalInt(item, "loop_type", clip.loopType, theSettingsFrame) ||
        !evalInt(item, "loops", clip.loops, theSettingsFrame))
        return false;
    clip.begin = range[0].getInt();
    clip.end = range[1].getInt();
    clip.increment = range[2].getInt();
    // The "multiples" menu counts from 0, while a clip needs the number of frames each image is
    // held: "Twos" is stored as 1 and gives 2. The check below therefore accepts 1 to 4.
    clip.multiple = multiples + 1;
    return clip.multiple >= 1 && clip.multiple <= 4 && clip.holdFirst >= 0 &&
           clip.holdLast >= 0 && clip.loopType >= 0 && clip.loopType <= 2;
}

// Appends to both vectors in parallel, so they have to come in empty. With items 0 and 2 active,
// items becomes {0, 2} and lengths[1] belongs to item 2. One active item with unusable settings
// fails the whole layout, because the position of the clips after it would be unknown.
bool
COP_Sequence::getLayout(std::vector<unsigned> &items, std::vector<int> &lengths,
                        int &start) const
{
    if (!evalInt("startframe", start, theSettingsFrame) || !getParmList("inputlist"))
        return false;
    for (unsigned i = 0, n = getListSize("inputlist"); i < n; ++i)
    {
        if (!isItemActive(i))
            continue;
        COP_FrameMaps::Clip clip;
        if (!getClip(i, clip))
            return false;
        items.push_back(i);
        lengths.push_back(clip.length());
    }
    return true;
}

// Turns an output frame into the index of the input that supplies it and the frame to ask of that
// input. On false an error has been added and the two results are not to be used.
bool
COP_Sequence::getSource(const UT_Frame &frame, unsigned &input, int &source)
{
    std::vector<unsigned> items;
    std::vector<int> lengths;
    int start = 1;
    UT_FrameRange range;
    if (!getLayout(items, lengths, start) || !getSampleRange(range, IM_Context::OUTPUT, 0))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    if (!range.contains(frame))
    {
        addError(COP_Error::FRAME_RANGE, COP_FrameMaps::wholeFrame(frame));
        return false;
    }
    // The range starts half a frame before the start frame, so this rounds to the nearest whole
    // frame and counts from 1. With a start of 1, frames 0.5 up to but not including 1.5 give 1.
    // With clip lengths 10 and 5, a local frame of 12 lies in the second clip.
    const int local = int(std::floor(float(frame) - float(range.getStart()) + 1.0f));
    size_t clip = 0;
    int inClip = 0;
    COP_FrameMaps::Clip settings;
    if (!COP_FrameMaps::findClip(lengths, local, clip, inClip) || !getClip(items[clip], settings))
    {
        addError(COP_Error::FRAME_RANGE, COP_FrameMaps::wholeFrame(frame));
        return false;
    }
    // findClip counts active clips only, so its result has to go through items to become an input
    // index.
    input = items[clip];
    source = settings.sourceFrame(inClip);
    return true;
}

bool
COP_Sequence::checkInputs(const IM_Context &context)
{
    if (!getInputNode(0))
    {
        error(OP_Error::NOT_CONNECTED, getInputLabel(0));
        return false;
    }
    int channels = 0;
    {
        UT_QuietErrors quiet;
        UT_FrameRange range;
        IM_ImgDesc desc;
        // Without a description of input 0 there is nothing to compare with, so the check passes.
        // cook makes the same queries without silencing errors and stops there.
        if (!getInputSampleRange(range, 0) ||
            !getInputInfo(desc, atFrame(context, float(range.getStart())), 0))
            return true;
        channels = desc.getChannels();
    }
    // The loop ends at the first unconnected input, so inputs after a gap are not compared. An
    // inactive item or an unreadable input is passed over without ending it.
    for (unsigned i = 1; i < getNumInputs() && getInputNode(i); ++i)
    {
        IM_ImgDesc desc;
        bool got;
        {
            UT_QuietErrors quiet;
            UT_FrameRange range;
            got = getInputSampleRange(range, i) && isItemActive(i) &&
                  getInputInfo(desc, atFrame(context, float(range.getStart())), i);
        }
        if (got && desc.getChannels() != channels)
        {
            addError(COP_Error::AB_CHANNELS);
            return false;
        }
    }
    return true;
}

EXEC_ProcessNode *
COP_Sequence::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    unsigned input = 0;
    int source = 0;
    if (!getSource(context.getFrame(), input, source))
        return nullptr;
    // The deepest depth of input 0 and the connected inputs of active
    // items, each at the first frame of its range.
    int depth = IM_BitDepth::UNKNOWN;
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        if (!getInputNode(i) || (i != 0 && !isItemActive(i)))
            continue;
        // The depth is taken over the whole sequence, not just the clip being played, so the
        // output does not change depth from one clip to the next.
        UT_FrameRange range;
        IM_ImgDesc desc;
        if (!getInputSampleRange(range, i) ||
            !getInputInfo(desc, atFrame(context, float(range.getStart())), i))
            return nullptr;
        depth = deeper(depth, desc.getBitDepth());
    }
    IM_ImgDesc target;
    target.setBitDepth(depth);
    const IM_Context at = atFrame(context, float(source));
    IM_ImgDesc desc;
    // An input already at the common depth is passed through as it is; the rest go through
    // getConvertedInputOp.
    if (getInputNode(input) && getInputInfo(desc, at, input) &&
        desc.getBitDepth() == depth)
        return getInputOp(input, at, list);
    return getConvertedInputOp(input, list, target, at, false);
}

bool
COP_Sequence::computeFullSize(int &width, int &height, const IM_Context &context)
{
    unsigned input = 0;
    int source = 0;
    // The frame is made whole before the lookup, so the size is asked for a whole output frame
    // even when the context lies between two.
    IM_Context rounded = atFrame(context, float(COP_FrameMaps::wholeFrame(context.getFrame())));
    if (!getSource(rounded.getFrame(), input, source))
        return false;
    // The size wanted is that of the source image at its own frame, so the reference is set to
    // output 0 before the input is asked.
    IM_Context output = atFrame(context, float(source));
    output.setReferenceKind(IM_Context::OUTPUT);
    output.setReferenceIndex(0);
    return getInputFullSize(width, height, output, input);
}

bool
COP_Sequence::computeSampleRange(UT_FrameRange &range, int, int)
{
    if (isDisabled())
        return getInputSampleRange(range, 0);
    std::vector<unsigned> items;
    std::vector<int> lengths;
    int start = 1;
    if (!getLayout(items, lengths, start))
        return false;
    int total = 0;
    for (int length : lengths)
        total += length;
    // Starting half a frame early lets getSource round to the nearest frame, including for the
    // first one. A start of 1 with lengths 10 and 5 gives a range that starts at 0.5 and has a
    // length of 15.
    range.set(UT_Frame(float(start) - 0.5f), float(total));
    return true;
}

void
COP_Sequence::updateDisplays()
{
    // Setting a "display" value can send a change message that leads back here, and the flag ends
    // such a nested call at once. It has to be cleared on each way out after it is set, which is
    // why the code below has no early return.
    if (myUpdating)
        return;
    myUpdating = true;
    std::vector<unsigned> items;
    std::vector<int> lengths;
    int start = 1;
    if (getLayout(items, lengths, start))
    {
        MSG_UndoDisabled off;
        int first = start;
        for (size_t k = 0; k < items.size(); ++k)
        {
            char text[64];
            std::snprintf(text, sizeof text, "%d - %d", first, first + lengths[k] - 1);
            // The count moves on before the item can be skipped, so an item without a "display"
            // member still takes up its frames. A start of 1 with lengths 10 and 5 gives "1 - 10"
            // and "11 - 15".
            first += lengths[k];
            PRM_Base *display = getListMember("inputlist", items[k], "display");
            UT_CharString current;
            // Text that is already right is not written again, which avoids needless change
            // messages.
            if (!display || (evalString(getItem(items[k]), "display", current, theSettingsFrame) &&
                             current.buffer() && std::string(current.buffer()) == text))
                continue;
            setParmValue(display->getId(), UT_Value(text), theSettingsFrame, false);
        }
    }
    myUpdating = false;
}

void
COP_Sequence::updateParmFlags()
{
    COP_Growable::updateParmFlags();
    for (unsigned i = 0, n = getListSize("inputlist"); i < n; ++i)
    {
        PRM_List *item = getItem(i);
        int loopType = 0;
        // The loop count is enabled just for the bounce and cycle types.
        if (item && item->findChild("loops") && evalInt(item, "loop_type", loopType, theSettingsFrame))
            setParmFlag(item, "loops", PRM_Base::FLAG_ENABLED,
                        loopType == COP_FrameMaps::Clip::BOUNCE ||
                            loopType == COP_FrameMaps::Clip::CYCLE);
    }
}

void
COP_Sequence::blocEnded(int type)
{
    COP_Growable::blocEnded(type);
    updateDisplays();
}

void
COP_Sequence::inputAdded(unsigned index)
{
    MSG_Undo *undo = MSG_Undo::get();
    // While an undo or redo is running, the list is left as it is.
    if (undo && undo->isUndoingOrRedoing())
        return;
    MSG_UndoDisabled off;
    PRM_Id list, item;
    if (!getParmAddress("inputlist", list))
        return;
    // Adds items until one exists at the input's index: index 2 with a single item adds two. The
    // break matters, since a failed add would leave the size unchanged and the loop endless.
    while (getListSize(list) <= index)
        if (!addListItem(list, "input", item))
            break;
}

// Takes the frame range and name of the connected source into the list item, except for what the
// user has set. If the source's range cannot be read, neither is touched.
void
COP_Sequence::inputChanged(unsigned index)
{
    OP_Node *source = getInputNode(index);
    PRM_List *item = getItem(index);
    if (!source || !item)
        return;
    UT_FrameRange range;
    {
        UT_QuietErrors quiet;
        if (!getInputSampleRange(range, index))
            return;
    }
    // A list item is always "user_set"; what marks a name the user gave is
    // the item's name flag.
    const bool userSet = item->hasFlag(PRM_Base::FLAG_NAME_SET);
    const int first = COP_FrameMaps::wholeFrame(range.getStart());
    const int last = COP_FrameMaps::wholeFrame(range.getLast());
    const char *members[2] = {"range.begin", "range.end"};
    const int values[2] = {first, last};
    // Begin and end are tested separately, so a user who has set one of them still gets the other
    // from the source.
    for (int m = 0; m < 2; ++m)
    {
        PRM_Base *member = getListMember("inputlist", index, members[m]);
        if (member && !member->hasFlag(PRM_Base::FLAG_USER_SET))
            setParmValue(member->getId(), UT_Value(values[m]), theSettingsFrame, false);
    }
    // An item fed by a node called "plate" is asked to be named "plate_1". The name flag is not
    // set by this code, and it is tested again on the next change of the source.
    if (!userSet)
    {
        PRM_Id list;
        const std::string name = std::string(source->getName().buffer()) + "_1";
        if (getParmAddress("inputlist", list))
            renameNamedListItem(list, index, name.c_str(), false);
    }
}

// The base class writes the parameters; this adds a connect line for each selected item that has a
// source, so the connection is saved with it. The output number is filled in by getInputNode.
bool
COP_Sequence::saveSelectedParms(int indent, OS_Stream &os)
{
    const bool ok = COP_Growable::saveSelectedParms(indent, os);
    PRM_List *items = getParmList("inputlist");
    for (unsigned i = 0; items && i < items->getNumParms(); ++i)
    {
        unsigned output = 0;
        OP_Node *source = items->getParm(i)->hasFlag(PRM_Base::FLAG_SELECTED)
                              ? getInputNode(i, output)
                              : nullptr;
        if (source)
            os << "connect input -1 " << source->getName() << " "
               << std::to_string(output).c_str() << ";\n";
    }
    return ok;
}

// Removes the inputs of the selected items first, then the items themselves. The selection is
// gathered up front, because it is needed again once the items are gone.
bool
COP_Sequence::deleteSelectedParms()
{
    std::vector<unsigned> selected;
    PRM_List *items = getParmList("inputlist");
    for (unsigned i = 0; items && i < items->getNumParms(); ++i)
        if (items->getParm(i)->hasFlag(PRM_Base::FLAG_SELECTED))
            selected.push_back(i);
    std::vector<COP_Sequence *> sharers;
    if (isParmGroupShared())
    {
        // The nodes of a shared group use one list but have their own inputs, so each COP_Sequence
        // among the owners has to drop the same ones.
        for (PRM_Owner *owner : *getParmGroup()->getOwners())
        {
            auto *own = dynamic_cast<OP_ParmOwner *>(owner);
            if (auto *sharer = own ? dynamic_cast<COP_Sequence *>(own->getNode()) : nullptr)
                sharers.push_back(sharer);
        }
    }
    else
        sharers.push_back(this);
    for (COP_Sequence *sharer : sharers)
    {
        // Until the base class has deleted the items, inputs and items do not line up. The flag
        // makes inputRemoved do nothing meanwhile, so no item takes the range or name of the wrong
        // source.
        sharer->myDeletingSelected = true;
        unsigned removed = 0;
        // Each removal moves later inputs down by one, which i - removed makes up for: with 1 and
        // 3 selected, input 1 goes first and the old input 3 is then found at 2. This needs the
        // selection in ascending order.
        for (unsigned i : selected)
            if (i - removed < sharer->getNumInputs() && sharer->removeInput(i - removed))
                ++removed;
        sharer->myDeletingSelected = false;
    }
    const bool ok = COP_Growable::deleteSelectedParms();
    // Items and inputs match again, so the refresh held back above is done once, from the first
    // removed position on.
    if (!selected.empty())
        for (COP_Sequence *sharer : sharers)
            sharer->inputRemoved(selected.front());
    return ok;
}

void
COP_Sequence::inputRemoved(unsigned index)
{
    if (myDeletingSelected)
        return;
    // Inputs from the removed one on now have a different index, so their items are updated again.
    // inputChanged returns early where a source or an item is absent.
    for (unsigned i = index; i < getNumInputs(); ++i)
        inputChanged(i);
}

using COP_SequenceHandlers = MSG_Handlers<COP_Sequence>;

// The two list actions are handled completely here, because the list and the inputs have to change
// together. The two notifications go on to the base class as well.
const COP_SequenceHandlers COP_Sequence::theHandlers = {
    COP_SequenceHandlers::on<&COP_Sequence::onMoveListPrm>(
        OP_Action::getTable(), OP_ACTION_MOVE_LIST_PARM),
    COP_SequenceHandlers::on<&COP_Sequence::onDelListParm>(
        OP_Action::getTable(), OP_ACTION_DELETE_LIST_PARM),
    COP_SequenceHandlers::onThenBase<&COP_Sequence::onNameChanged>(
        OP_Notify::getTable(), OP_NOTIFY_NAME_CHANGED),
    COP_SequenceHandlers::onThenBase<&COP_Sequence::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

MSG_Message *
COP_Sequence::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Growable::handleMessage(msg); });
}

void
COP_Sequence::onMoveListPrm(const OP_ActionParmTwoIndices &move)
{
    moveListItemAndInput(move);
}

void
COP_Sequence::onDelListParm(const OP_ActionParmOneItem &del)
{
    PRM_Id id = del.getParmId();
    // The action names its list by id or, when the id is 0, by parameter name.
    if (id.getValue() == 0 && !getParmAddress(del.getParmName().buffer(), id))
        return;
    PRM_List *items = getParmList(id);
    unsigned index = 0;
    // The position has to be found before the item is removed, since it also tells which input to
    // drop.
    while (items && index < items->getNumParms() && items->getParm(index)->getId() != del.getItem())
        ++index;
    MSG_UndoDisabled off;
    beginBloc(OP_BlocType::PARM, "Remove List Item");
    if (!items || index >= items->getNumParms() || !removeListItem(id, del.getItem()))
        error(OP_Error::PARM_REMOVE_ITEM);
    else if (index < getNumInputs())
        removeInput(index);
    else
        setInput(index, nullptr);
    endBloc(OP_BlocType::PARM);
}

void
COP_Sequence::onNameChanged(const OP_NotifyTarget &renamed)
{
    // One node may feed several inputs, so the search goes on after a match.
    for (unsigned i = 0; i < getNumInputs(); ++i)
        if (getInputNode(i) && getInputNode(i)->getAddress() == renamed.getTarget())
            inputChanged(i);
}

void
COP_Sequence::onChanged(const OP_NotifyParmFlag &note)
{
    if (note.getSender() != getAddress())
        return;
    PRM_Base *parm = findParm(note.getParmId());
    const PRM_Decl *decl = parm ? parm->getDecl() : nullptr;
    // "display" is written by updateDisplays itself, so a change to it calls for no new layout. A
    // parameter that cannot be found does lead to an update.
    if (!decl || std::string(decl->getName().buffer()) != "display")
        updateDisplays();
}

OP_Operator *
COP_Sequence::define()
{
    auto *members = new PRM_DeclList;
    // getClip reads the three values by position as begin, end and increment, while inputChanged
    // finds the first two by the names "range.begin" and "range.end". Both the order and the names
    // have to stay.
    members->addGroup(PRM_TYPE_INT, 0, 0, PRM_Name("range", "Range"),
                      {PRM_Name("begin", "Begin"), PRM_Name("end", "End"),
                       PRM_Name("increment", "Increment")},
                      std::vector<PRM_DeclDefault>{PRM_DeclDefault(1), PRM_DeclDefault(1),
                                                   PRM_DeclDefault(1)},
                      PRM_DeclRange(), PRM_UI_BY_TYPE, PRM_UI_BY_TYPE);
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("multiples", "Play on"),
                             PRM_DeclDefault(0),
                             menu({{"ones", "Ones"}, {"twos", "Twos"}, {"threes", "Threes"},
                                   {"fours", "Fours"}}),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("first", "Hold First"),
                             PRM_DeclDefault(0),
                             PRM_DeclRange(UT_Value(0), UT_Value(10), true, false),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("last", "Hold Last"),
                             PRM_DeclDefault(0),
                             PRM_DeclRange(UT_Value(0), UT_Value(10), true, false),
                             PRM_UI_BY_TYPE));
    // The menu position is used directly as the clip's loop type, and getClip accepts just 0 to 2,
    // so another entry needs a change there too.
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("loop_type", "Loop Type"),
                             PRM_DeclDefault(0),
                             menu({{"none", "None"}, {"bounce", "Bounce"}, {"cycle", "Cycle"}}),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("loops", "Loops"), PRM_DeclDefault(1),
                             PRM_DeclRange(UT_Value(1), UT_Value(10), true, false),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("display", "Output"),
                             PRM_DeclDefault(""), PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *item = new PRM_DeclList;
    // inputAdded creates its items by the name "input", so that name and the one here must agree.
    item->append(
        PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("input", "Input"), members, PRM_UI_BY_TYPE));

    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("startframe", "Start at"), PRM_DeclDefault(1),
                         PRM_DeclRange(UT_Value(1), UT_Value(100)), PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("inputlist", "Input Sequences"),
                         item, PRM_UI_BY_TYPE));
    return new OP_Operator("sequence", "Sequence", &list, nullptr, "COP_Sequence", 0, -1, 1, 1,
                           2);
}

OP_Node *
COP_Sequence::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Sequence(name, parent, op);
}

void
COP_Sequence::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Sequence::create, &COP_Sequence::define, nullptr));
}
