// OP_Parameters: change notification, blocs and value undo.

#include "OP_BlocType.h"
#include "OP_Parameters.h"

#include "FC_Curve.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionCreateSpare.h"
#include "OP_ActionImport.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionModifySpare.h"
#include "OP_ActionMoveItem.h"
#include "OP_ActionParm.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmRename.h"
#include "OP_ActionParmSample.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_ActionRename.h"
#include "OP_ActionRenameExtra.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionShapePoints.h"
#include "OP_ActionTarget.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmRenamed.h"
#include "OP_NotifyParmTwoIndices.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_ParmGroup.h"
#include "OP_Query.h"
#include "OP_QueryParm.h"
#include "OP_QueryParmAdd.h"
#include "OP_QueryParmSample.h"
#include "OP_Return.h"
#include "OP_ReturnCurve.h"
#include "OP_ReturnParm.h"
#include "OS_Printf.h"
#include "PRM_AnimCurve.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_ExtraParms.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "PRM_StaticList.h"
#include "PRM_Tree.h"
#include "PRM_VarList.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// A template flag: changes of the parameter do not make the node out of date.
static const unsigned theNoOutOfDateFlag = 4;
// A flag change with this bit counts as a change of the node's result.
static const int theCountedFlagChange = 8;

// ---------------------------------------------------------------- notification

bool
OP_Parameters::gatherChange(const UT_FrameRange &range)
{
    // Outside a PARM bloc nothing is gathered, and false tells the caller to count the change and
    // mark the node out of date itself.
    if (!isBlocOpen(OP_BlocType::PARM))
        return false;
    // A range of no length is what blocBegun sets, and stands for nothing gathered yet. It must be
    // replaced, not merged, or its start at -1000000 would stretch the result.
    if (std::fabs(myChangedRange.getLength()) < 0.00001f)
        myChangedRange = range;
    else
    {
        // The union is one span without gaps: 1 to 10 merged with 20 to 30 gives 1 to 30, so the
        // frames between are marked too.
        UT_Frame start = std::min(float(myChangedRange.getStart()), float(range.getStart()));
        UT_Frame last = std::max(float(myChangedRange.getLast()), float(range.getLast()));
        myChangedRange.setStartEnd(start, last);
    }
    // Read by blocEnded, which turns any number of gathered changes into a single count and a
    // single setOutOfDate.
    myPendingChange = true;
    return true;
}

void
OP_Parameters::deliverChange(MSG_Message *note, bool sendNow)
{
    // The node handles its own note before any listener gets it. The reply is of no use here and
    // is deleted, which is harmless if it is null.
    delete handleMessage(note);
    // The removal kinds ask for sending at once, the others are posted. A sent note is finished
    // with when the call returns and is deleted here; a posted one must not be touched afterwards.
    if (sendNow)
    {
        interface().sendToListeners(note);
        delete note;
    }
    else
        interface().postToListeners(note);
}

static bool
opMarksOutOfDate(const PRM_Base *parm)
{
    // True unless the template carries the flag, so a null parameter or one without a template
    // marks the node. Template flags 6 (4 + 2) include the bit and give false; flags 3 give true.
    return !(parm && parm->getDecl() && (parm->getDecl()->getFlags() & theNoOutOfDateFlag));
}

void
OP_Parameters::parmChanged(PRM_Base *parm, int kind, int flags, const UT_FrameRange &range)
{
    // Raised for every kind, also those that leave the node's result alone, such as a rename.
    // myChangeCount below moves only for counted changes.
    ++myParmEditCount;
    setChanged();
    PRM_Id id = parm ? parm->getId() : PRM_Id(0u);
    MSG_Message *note = nullptr;
    bool counted = false;
    bool sendNow = false;
    switch (kind)
    {
    case PRM_Base::VALUE_CHANGED:
    case PRM_Base::KEYS_CHANGED:
    case PRM_Base::KEY_VALUE_CHANGED:
    case PRM_Base::CURVE_CHANGED:
        note = new OP_NotifyParmFlag(getAddress(), OP_NOTIFY_CHANGED, id, flags);
        counted = true;
        break;
    case PRM_Base::FLAG_CHANGED:
        note = new OP_NotifyParmFlag(getAddress(), OP_NOTIFY_FLAG_CHANGED, id, flags);
        // Only the one bit matters: flags 12 (8 + 4) count as a change of the result, flags 4 only
        // send the note.
        counted = (flags & theCountedFlagChange) != 0;
        break;
    case PRM_ExtraParms::IMPORT_ADDED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_IMPORT_ADDED, id);
        break;
    case PRM_ExtraParms::IMPORT_REMOVED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_IMPORT_REMOVED, id);
        sendNow = true;
        break;
    case PRM_ExtraParms::SPARE_ADDED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_SPARE_ADDED, id);
        break;
    case PRM_ExtraParms::SPARE_CHANGED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_SPARE_MODIFIED, id);
        break;
    case PRM_ExtraParms::SPARE_REMOVED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_SPARE_REMOVED, id);
        sendNow = true;
        break;
    case PRM_ExtraParms::ENTRY_RENAMED:
        note = new OP_NotifyParm(getAddress(), OP_NOTIFY_EXTRA_RENAMED, id);
        break;
    default:
        OS_NOT_REACHED("Unknown parameter changed");
    }
    // In an open bloc the change is now gathered, and clearing counted skips both the count and
    // the out-of-date step below. blocEnded makes up for both, once for the whole bloc. The note
    // still goes out for each change.
    if (counted && gatherChange(range))
        counted = false;
    if (counted)
        ++myChangeCount;
    deliverChange(note, sendNow);
    if (counted && opMarksOutOfDate(parm))
    {
        // Between beginSet and endSet the range is only collected, so setting many parameters
        // marks the node out of date once. The change count has already gone up for each of them.
        if (mySetDepth > 0)
            gatherSetChange(range);
        else
            setOutOfDate(range, NEW_CHANGE_STAMP);
    }
}

void
OP_Parameters::gatherSetChange(const UT_FrameRange &range)
{
    // The first range of a set is taken as it is, since mySetRange may still hold that of an
    // earlier set. Once the range covers all frames it cannot grow, and is left as it is.
    if (!mySetPending)
        mySetRange = range;
    else if (!mySetRange.isAll())
    {
        UT_Frame start = std::min(float(mySetRange.getStart()), float(range.getStart()));
        UT_Frame last = std::max(float(mySetRange.getLast()), float(range.getLast()));
        mySetRange.setStartEnd(start, last);
    }
    mySetPending = true;
}

void
OP_Parameters::beginSet()
{
    // Sets may nest. Each beginSet needs its endSet, otherwise the depth stays above 0 and the
    // node is no longer marked out of date by value changes made outside a bloc.
    ++mySetDepth;
}

void
OP_Parameters::endSet()
{
    // Only the outermost end goes on: after two beginSet calls the depth falls from 2 to 1 and
    // returns, then from 1 to 0 and delivers. A set in which nothing was gathered ends without
    // effect.
    if (--mySetDepth > 0 || !mySetPending)
        return;
    // Cleared before the call, so that a set begun while the node is being marked starts with a
    // fresh range.
    mySetPending = false;
    setOutOfDate(mySetRange, NEW_CHANGE_STAMP);
}

void
OP_Parameters::listChanged(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b)
{
    ++myParmEditCount;
    setChanged();
    PRM_Id id = parm ? parm->getId() : PRM_Id(0u);
    MSG_Message *note = nullptr;
    // Unlike in parmChanged, list changes count unless a case says otherwise. Renaming an item and
    // moving an extra parameter clear it, so they send a note but do not put the node out of date.
    bool counted = true;
    bool sendNow = false;
    switch (kind)
    {
    case PRM_Base::LIST_ITEM_ADDED:
        note = new OP_NotifyParmOneItem(getAddress(), OP_NOTIFY_LIST_ITEM_ADDED, id,
                                        PRM_Id(entry));
        break;
    case PRM_Base::LIST_ITEM_REMOVED:
        note = new OP_NotifyParmOneItem(getAddress(), OP_NOTIFY_LIST_ITEM_REMOVED, id,
                                        PRM_Id(entry));
        sendNow = true;
        break;
    case PRM_Base::LIST_ITEM_MOVED:
        note = new OP_NotifyParmTwoIndices(getAddress(), OP_NOTIFY_LIST_ITEM_MOVED, id, a, b);
        break;
    case PRM_Base::LIST_ITEM_RENAMED:
        note = new OP_NotifyParmRenamed(getAddress(), OP_NOTIFY_LIST_ITEM_RENAMED, id,
                                        PRM_Id(entry));
        counted = false;
        break;
    case PRM_Base::TREE_ITEM_ADDED:
    case PRM_Base::TREE_ITEM_REMOVED:
        OSprintf("Need parmChanged for TREE_ITEM_ADDED/REMOVED\n");
        break;
    case PRM_ExtraParms::ENTRY_MOVED:
        note = new OP_NotifyParmTwoIndices(getAddress(), OP_NOTIFY_EXTRA_MOVED, PRM_Id(0u), a,
                                           b);
        counted = false;
        break;
    default:
        OS_NOT_REACHED("Unknown parameter changed");
    }
    // A list change has no frames of its own, so it is taken to touch all of them; in a bloc this
    // widens the gathered range to the full one.
    if (counted && gatherChange(UTfullFrameRange))
        counted = false;
    if (counted)
        ++myChangeCount;
    if (note)
        deliverChange(note, sendNow);
    if (counted && opMarksOutOfDate(parm))
        setOutOfDate(UTfullFrameRange, NEW_CHANGE_STAMP);
}

// ---------------------------------------------------------------- blocs

void
OP_Parameters::beginBloc(int type, const char *label)
{
    OP_Base::beginBloc(type, label);
    if (type != OP_BlocType::PARM && type != OP_BlocType::CONTINUOUS)
        return;
    // The sharers this bloc opens on are remembered: its end closes them
    // and no others, whoever joins or leaves the group meanwhile.
    std::vector<MSG_Address> opened;
    if (isParmGroupShared())
    {
        // A copy of the owner list, so that the loop stays valid if opening a bloc on a node makes
        // the group's owners change.
        std::vector<PRM_Owner *> owners = *myGroup->getOwners();
        for (PRM_Owner *owner : owners)
        {
            auto *own = dynamic_cast<OP_ParmOwner *>(owner);
            if (own && own != &myOwner && own->getNode())
            {
                // The qualified call skips this class's override. Calling that would make each
                // sharer open blocs on its own sharers, this node among them, without end.
                own->getNode()->OP_Base::beginBloc(type, label);
                // Kept as an address because the node may be deleted before the bloc ends; a
                // pointer would then dangle, while endBloc can look the address up.
                opened.push_back(own->getNode()->getAddress());
            }
        }
    }
    // Pushed even when empty, so that the lists pair up with nested blocs. If the outer bloc
    // opened on B and an inner one on B and C, the inner end closes B and C and the outer end
    // closes B.
    myBlocSharers[type].push_back(std::move(opened));
}

void
OP_Parameters::endBloc(int type)
{
    // The isBlocOpen test keeps a surplus end from taking a list that belongs to no open bloc.
    if ((type == OP_BlocType::PARM || type == OP_BlocType::CONTINUOUS) && isBlocOpen(type) &&
        !myBlocSharers[type].empty())
    {
        std::vector<MSG_Address> opened = std::move(myBlocSharers[type].back());
        myBlocSharers[type].pop_back();
        // An address that no longer leads to an OP_Parameters is passed over. The qualified
        // endBloc matches the qualified beginBloc: it closes that node alone.
        for (const MSG_Address &address : opened)
            if (auto *node = dynamic_cast<OP_Parameters *>(lookup(address)))
                node->OP_Base::endBloc(type);
    }
    // This node opened first and closes last, so the sharers' blocs are nested inside its own.
    OP_Base::endBloc(type);
}

void
OP_Parameters::blocBegun(int type)
{
    if (type != OP_BlocType::PARM)
        return;
    // Stays open until the undoEnd in blocEnded, so all changes made during the bloc fall into one
    // undo step.
    undoBegin("parameter change");
    // The two bloc records look swapped because undo plays backwards: this END_BLOC, recorded
    // first, is played last, and the BEGIN_BLOC added by blocEnded is played first. The restored
    // values thus arrive inside a bloc too.
    auto *record = new OP_ActionBloc(getAddress(), OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr);
    // Remembered only if it was really recorded, so blocEnded can try to take it back.
    myBlocRecord = undoAdd(getAddress(), record) ? record : nullptr;
    myChangedRange.set(UT_Frame(-1000000.0f), 0.0f);
}

void
OP_Parameters::blocEnded(int type)
{
    if (type != OP_BlocType::PARM)
        return;
    // A bloc that recorded nothing leaves no records: replaying the pair
    // would only open and close an empty bloc. A read of node text opens
    // one on every node it makes, so this keeps its undo step to the
    // records that undo something; a bloc that is a step of its own and
    // changed nothing leaves no step at all.
    const MSG_Message *record = myBlocRecord;
    myBlocRecord = nullptr;
    MSG_Undo *undo = MSG_Undo::get();
    // If the opening record can be dropped, its partner is not added either, so the two are
    // present or absent together.
    if (!record || !undo || !undo->dropLastUndo(record))
        undoAdd(getAddress(),
                new OP_ActionBloc(getAddress(), OP_ACTION_BEGIN_BLOC, OP_BlocType::PARM, "undo"));
    undoEnd();
    if (myPendingChange)
    {
        // Reset before the node is marked, so that a change caused by the calls below counts as a
        // new one and is not wiped out afterwards.
        myPendingChange = false;
        ++myChangeCount;
        setOutOfDate(myChangedRange, NEW_CHANGE_STAMP);
        // setOutOfDate leaves these updates out while a PARM bloc is open, so they are made here
        // explicitly. The flag has to be set stale first, since refreshParmFlags returns at once
        // otherwise.
        updateInputDependentParms();
        myParmFlagsStale = true;
        refreshParmFlags();
        myChangedRange = UTfullFrameRange;
    }
}

void
OP_Parameters::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    OP_Connections::setOutOfDate(range, stamp);
    // During a PARM bloc the range is passed on, but the parameter updates wait for blocEnded,
    // which makes them once.
    if (!isBlocOpen(OP_BlocType::PARM))
    {
        // Values that follow the inputs are kept up to date at once: cooks,
        // saves and expressions read them. The flags only show in a panel,
        // so a change from upstream leaves them stale, and a change of the
        // node itself refreshes them.
        updateInputDependentParms();
        myParmFlagsStale = true;
        if (!myNoticeFromUpstream)
            refreshParmFlags();
    }
}

void
OP_Parameters::refreshParmFlags()
{
    if (!myParmFlagsStale)
        return;
    // Upstream first, by a walk of its own: a chain may be thousands long.
    // Only stale nodes are entered, since fresh ones have fresh inputs; a
    // node counts as fresh once entered, so that it is entered once.
    myParmFlagsStale = false;
    // Each stack item holds a node and the index of its next input to look at. The stack is on the
    // heap, so a long chain does not use up the call stack.
    std::vector<std::pair<OP_Parameters *, unsigned>> stack{{this, 0u}};
    while (!stack.empty())
    {
        OP_Parameters *node = stack.back().first;
        // Node and index are copied out and the stored index moved on before anything is pushed,
        // because emplace_back may move the items and leave a reference into the stack invalid.
        const unsigned index = stack.back().second++;
        if (index < node->getNumInputs())
        {
            const OP_Connections *source = node->getInput(index);
            OP_Parameters *input = source ? source->asParameters() : nullptr;
            if (input && input->myParmFlagsStale)
            {
                // Cleared on entry rather than after the update, so an input reached along two
                // paths is pushed once, and a loop of connections cannot keep the walk going.
                input->myParmFlagsStale = false;
                stack.emplace_back(input, 0u);
            }
            continue;
        }
        // Reached only when all inputs have been looked at. For A feeding B feeding C, refreshing
        // C pushes B, then A, and updates A, B, C in that order, so each node finds its inputs'
        // flags up to date.
        stack.pop_back();
        node->updateParmFlags();
    }
}

// ---------------------------------------------------------------- undo

void
OP_Parameters::parmNameOf(const PRM_Base *parm, UT_CharString &out) const
{
    // out is left as it was, so callers that pass a fresh string record an empty name.
    if (!myGroup || !parm)
        return;
    // A parameter of the group's own tree names itself: looking its id up
    // from the top would cost a walk over every parameter, for each change
    // of a list of thousands.
    const PRM_Base *top = parm;
    while (top->getParent())
        top = top->getParent();
    // Parameters outside that tree, such as those whose top is another node's group, get their
    // path by id, as this group knows them; their own path would be that of the tree they live in.
    if (top == myGroup->getParms())
        parm->getPath(out, nullptr);
    else
        myGroup->getPathOfId(parm->getId(), out, nullptr);
}

void
OP_Parameters::saveFlagUndo(PRM_Base *parm, unsigned flag, bool state)
{
    // The record holds the parameter's path, not its pointer, so it can be found again even if the
    // object has been replaced by the time undo runs.
    UT_CharString name;
    parmNameOf(parm, name);
    undoBegin("parameter change");
    // state is written back as given when undo runs, so the caller passes the flag's value from
    // before the change.
    undoAdd(getAddress(), new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, name.buffer(),
                                                int(flag), state));
    undoEnd();
}

void
OP_Parameters::saveValueUndo(PRM_Base *parm, int kind, const UT_Frame &frame)
{
    UT_CharString name;
    parmNameOf(parm, name);
    // Recorded with the value, so undo also brings back whether the user had set the parameter.
    // Like the curve, it is read from the parameter as it is now, so this method must run before
    // the change.
    bool userSet = parm && parm->hasFlag(PRM_Base::FLAG_USER_SET);
    MSG_Message *inverse = nullptr;
    const char *label = "parameter change";
    switch (kind)
    {
    case PRM_Base::VALUE_CHANGED:
        // A null parameter or one of another class makes the cast fail and leaves inverse null,
        // which ends in the error below. The other cases work the same way.
        if (auto *value = dynamic_cast<PRM_Parm *>(parm))
            inverse = new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, name.buffer(),
                                            value->getCurve(), userSet);
        break;
    case PRM_Base::KEYS_CHANGED:
        label = "shape change";
        if (auto *shape = dynamic_cast<PRM_Shape *>(parm))
            inverse = new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE, name.buffer(),
                                            shape->getCurve(), userSet);
        break;
    case PRM_Base::KEY_VALUE_CHANGED:
        label = "shape change";
        if (auto *shape = dynamic_cast<PRM_Shape *>(parm))
        {
            PRM_Shape::List values;
            // The only kind that uses frame: it saves the values at that one frame instead of the
            // whole curve. If the shape gives none, nothing is recorded and no error is raised.
            if (!shape->getShape(values, frame))
                return;
            inverse = new OP_ActionKeyShape(getAddress(), OP_ACTION_ADD_KEY_SHAPE, name.buffer(),
                                            frame, values, 0, userSet);
        }
        break;
    case PRM_Base::CURVE_CHANGED:
        if (auto *curve = dynamic_cast<PRM_AnimCurve *>(parm))
            inverse = new OP_ActionSetAnimCurve(getAddress(), OP_ACTION_SET_PARM_ANIM_CURVE,
                                                name.buffer(), curve->getCurve(), userSet);
        break;
    default:
        // Kinds without a value to restore are ignored without an error; flag changes have
        // saveFlagUndo.
        return;
    }
    if (!inverse)
    {
        error(OP_Error::PARM_NOT_FOUND);
        return;
    }
    // Opened only once there is an inverse to record, so none of the early returns above leaves an
    // undo block open.
    undoBegin(label);
    undoAdd(getAddress(), inverse);
    undoEnd();
}

// The inverse of a move from i to j (j counts places before the move).
