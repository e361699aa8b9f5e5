// OP_Parameters: lists and the undo records of their edits.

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

// ---------------------------------------------------------------- lists

// True when the variable list has a kind of entry of that name. Adding and
// removing entries are checked first, so that a refused one leaves no bloc
// in the undo history.
static bool
opHasKind(const PRM_VarList *vars, const char *name)
{
    // A list without a declaration leaves kinds null, and the loop condition then refuses every
    // name, as it does for a null or empty one. The comparison is against the names of the
    // declared kinds, not of the entries already in the list.
    const PRM_DeclList *kinds = vars->getDecl() ? vars->getDecl()->getMembers() : nullptr;
    for (int i = 0; name && *name && kinds && i < kinds->entries(); ++i)
        if ((*kinds)(i).getName().compare(name) == 0)
            return true;
    return false;
}

bool
OP_Parameters::addListItem(const PRM_Id &list, const char *name, PRM_Id &out)
{
    auto *vars = dynamic_cast<PRM_VarList *>(findParm(list));
    if (!vars || !opHasKind(vars, name))
        return false;
    // From here on there is one way out: the result is kept in ok so that the bloc is closed again
    // even when addGroup fails. A return between the two calls would leave the bloc open for the
    // edits that follow.
    beginBloc(OP_BlocType::PARM, "add parameter");
    bool ok = vars->addGroup(name, out);
    endBloc(OP_BlocType::PARM);
    return ok;
}

// Unlike addListItem this opens no bloc and does not check the kind first; an unknown name or an
// unknown entry in before is left for insertGroupBefore to answer.
bool
OP_Parameters::insertListItemBefore(const PRM_Id &list, const PRM_Id &before, const char *name,
                                    PRM_Id &out)
{
    auto *vars = dynamic_cast<PRM_VarList *>(findParm(list));
    return vars && vars->insertGroupBefore(name, before, out);
}

bool
OP_Parameters::insertListItemAt(const PRM_Id &list, unsigned index, const char *name,
                                PRM_Id &out)
{
    auto *vars = dynamic_cast<PRM_VarList *>(findParm(list));
    if (!vars)
        return false;
    // An index at or past the end appends instead of failing. With three members, index 1 inserts
    // before the member now at 1, while 3 or 7 goes to addGroup. Undoing the removal of the last
    // entry relies on this, because its old index then equals the number of members left.
    if (index < vars->getNumParms())
        return vars->insertGroupBefore(name, vars->getParm(index)->getId(), out);
    return vars->addGroup(name, out);
}

bool
OP_Parameters::moveListItem(const PRM_Id &list, unsigned from, unsigned to)
{
    auto *vars = dynamic_cast<PRM_VarList *>(findParm(list));
    return vars && vars->moveGroup(from, to);
}

bool
OP_Parameters::removeListItem(const PRM_Id &list, const PRM_Id &entry)
{
    auto *vars = dynamic_cast<PRM_VarList *>(findParm(list));
    // findGroup answers with a negative index for an entry that is not in this list, so the id of
    // a parameter elsewhere in the node is refused here, before the bloc is opened.
    if (!vars || vars->findGroup(entry) < 0)
        return false;
    beginBloc(OP_BlocType::PARM, "remove parameter");
    bool ok = vars->removeGroup(entry);
    endBloc(OP_BlocType::PARM);
    return ok;
}

// The result tells only that the list is a named one and holds the entry. Whether the name itself
// was accepted is not passed back, as nothing is read from renameGroupById.
bool
OP_Parameters::renameNamedListItem(const PRM_Id &list, const PRM_Id &entry, const char *name,
                                   bool userSet)
{
    auto *named = dynamic_cast<PRM_NamedVarList *>(findParm(list));
    if (!named || named->findGroup(entry) < 0)
        return false;
    named->renameGroupById(entry, name, userSet, true);
    return true;
}

bool
OP_Parameters::renameNamedListItem(const PRM_Id &list, unsigned index, const char *name,
                                   bool userSet)
{
    auto *named = dynamic_cast<PRM_NamedVarList *>(findParm(list));
    // Indexes count from 0, so the number of groups is itself already out of range. The check
    // comes first because renameGroup gives this method no answer to pass on.
    if (!named || index >= named->getNumGroups())
        return false;
    named->renameGroup(index, name, userSet, true);
    return true;
}

unsigned
OP_Parameters::getTreeSize(const PRM_Id &tree) const
{
    // An id that names no tree gives 0, the same answer as an empty tree; callers that need to
    // tell them apart have to look the tree up themselves.
    PRM_Tree *found = getParmTree(tree);
    return found ? found->getNumItems() : 0;
}

bool
OP_Parameters::removeTreeNode(const PRM_Id &node)
{
    PRM_Base *found = findParm(node);
    // The caller names just the node, and its tree is taken from the parent. A node whose direct
    // parent is not a PRM_Tree is refused.
    auto *tree = found ? dynamic_cast<PRM_Tree *>(found->getParent()) : nullptr;
    return tree && tree->removeItem(node);
}

// Works out the move that reverses a move of i to j, where j counts positions before the entry is
// taken out. Moving 1 to 4 in a b c d e gives a c d b e, so the way back is from 3 to 1. Moving 3
// to 1 gives a d b c e, and the way back is from 1 to 4, the place before e.
static void
opMoveBack(unsigned i, unsigned j, unsigned &from, unsigned &to)
{
    from = i < j ? j - 1 : j;
    to = i >= j ? i + 1 : i;
}

// Turns a change of a list into the record that reverses it. The meaning of a and b depends on
// kind: for moves they are the two positions, for the other kinds that use a it is the index of
// the entry. The records for removals, renames and changed spares read the entry as it stands, so
// the call has to come before the old state is lost.
void
OP_Parameters::saveListUndo(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b)
{
    switch (kind)
    {
    case PRM_Base::LIST_ITEM_ADDED:
        undoListItemAdded(parm, entry);
        return;
    case PRM_Base::LIST_ITEM_REMOVED:
        undoListItemRemoved(parm, entry, a);
        return;
    case PRM_Base::LIST_ITEM_MOVED:
        undoListItemMoved(parm, a, b);
        return;
    case PRM_Base::LIST_ITEM_RENAMED:
        undoListItemRenamed(parm, entry, a);
        return;
    case PRM_Base::TREE_ITEM_ADDED:
    case PRM_Base::TREE_ITEM_REMOVED:
        OSprintf("Need saveUndo for TREE_ITEM_ADDED/REMOVED\n");
        return;
    case PRM_ExtraParms::IMPORT_ADDED:
        undoImportAdded(parm);
        return;
    case PRM_ExtraParms::IMPORT_REMOVED:
        undoImportRemoved(parm, a);
        return;
    case PRM_ExtraParms::SPARE_REMOVED:
        undoSpareRemoved(a);
        return;
    case PRM_ExtraParms::SPARE_ADDED:
        undoSpareAdded(parm);
        return;
    case PRM_ExtraParms::SPARE_CHANGED:
        undoSpareChanged(parm, a);
        return;
    case PRM_ExtraParms::ENTRY_RENAMED:
        undoExtraRenamed(parm, a);
        return;
    case PRM_ExtraParms::ENTRY_MOVED:
        undoExtraMoved(a, b);
        return;
    default:
        OS_NOT_REACHED("Unknown parameter changed");
    }
}

// The reverse of adding is a delete action sent to this same node. It names the list by name and
// the new entry by id, and onDelListParm carries it out.
void
OP_Parameters::undoListItemAdded(PRM_Base *parm, unsigned entry)
{
    UT_CharString name;
    parmNameOf(parm, name);
    const MSG_Address self = getAddress();
    undoBegin("parameter add");
    undoAdd(self, new OP_ActionParmOneItem(self, OP_ACTION_DELETE_LIST_PARM, name.buffer(),
                                           PRM_Id(entry)));
    undoEnd();
}

void
OP_Parameters::undoListItemRemoved(PRM_Base *parm, unsigned entry, unsigned index)
{
    UT_CharString name;
    parmNameOf(parm, name);
    const MSG_Address self = getAddress();
    auto *list = dynamic_cast<PRM_List *>(parm);
    PRM_Base *item = list ? list->findById(PRM_Id(entry)) : nullptr;
    undoBegin("parameter remove");
    // Records are played backwards, so what the item saves has to go in before the add record. On
    // undo the entry is then created first, and its saved contents find something to be put back
    // into.
    if (item)
        item->saveForUndo();
    const char *kindName = item && item->getDecl() ? item->getDecl()->getName().buffer() : nullptr;
    // The index brings the entry back to its old place through insertListItemAt. If the last of
    // three entries, index 2, was removed, two are left, and index 2 appends it again.
    undoAdd(self, new OP_QueryParmAdd(self, OP_QUERY_ADD_LIST_PARM, name.buffer(), kindName,
                                      index));
    undoEnd();
}

void
OP_Parameters::undoListItemMoved(PRM_Base *parm, unsigned i, unsigned j)
{
    UT_CharString name;
    parmNameOf(parm, name);
    const MSG_Address self = getAddress();
    unsigned from, to;
    // i and j describe the move being made; the record needs its reverse, which differs by one
    // position depending on the direction.
    opMoveBack(i, j, from, to);
    undoBegin("parameter move");
    undoAdd(self, new OP_ActionParmTwoIndices(self, OP_ACTION_MOVE_LIST_PARM, name.buffer(),
                                              from, to));
    undoEnd();
}

void
OP_Parameters::undoListItemRenamed(PRM_Base *parm, unsigned entry, unsigned index)
{
    auto *named = dynamic_cast<PRM_NamedVarList *>(parm);
    // Only named lists have entry names to restore. Leaving before undoBegin keeps the begin and
    // end calls paired.
    if (!named)
        return;
    UT_CharString name;
    parmNameOf(parm, name);
    const MSG_Address self = getAddress();
    undoBegin("parameter rename");
    // The name and the mark that the user set it are read from the list now, so this must run
    // while the old name is still there. Called after the rename, the record would restore the new
    // name.
    undoAdd(self, new OP_ActionParmRename(self, OP_ACTION_RENAME_LIST_PARM, name.buffer(), index,
                                          named->getGroupName(index),
                                          named->isGroupNameSet(PRM_Id(entry))));
    undoEnd();
}

void
OP_Parameters::undoImportAdded(PRM_Base *parm)
{
    const MSG_Address self = getAddress();
    undoBegin("import parameter");
    // Id 0 stands for no parameter, which is what resolveId takes it to mean when the action is
    // played.
    undoAdd(self, new OP_ActionParm(self, OP_ACTION_UNIMPORT_PARM,
                                    parm ? parm->getId() : PRM_Id(0u)));
    undoEnd();
}

void
OP_Parameters::undoExtraMovedBack(unsigned index)
{
    // Undo plays the records backwards: the entry comes back at the end
    // first, then moves back to its place.
    PRM_ExtraParms *extra = myGroup->getExtraParms();
    // The count still includes the entry that is going, so last is also the index it gets when it
    // is appended again. With four entries, removing index 1 records a move from 3 to 1. An entry
    // that was last needs no move. Callers must have found the entry first, since with none the
    // subtraction would wrap around.
    unsigned last = extra->getNumEntries() - 1;
    if (index != last)
        undoAdd(getAddress(), new OP_ActionMoveItem(getAddress(), OP_ACTION_MOVE_EXTRA_PARM,
                                                    int(last), int(index)));
}

void
OP_Parameters::undoImportRemoved(PRM_Base *parm, unsigned index)
{
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    PRM_ExtraParms::Entry *gone = extra ? extra->getEntry(index) : nullptr;
    if (!gone)
        return;
    const MSG_Address self = getAddress();
    undoBegin("unimport parameter");
    undoExtraMovedBack(index);
    auto *own = dynamic_cast<OP_ParmOwner *>(gone->getSource());
    // The entry may come from another node, and the import has to be replayed against that one.
    // This node stands in when the source has no owner of that type or the owner has no node.
    OP_Parameters *from = own && own->getNode() ? own->getNode() : this;
    // By name when the name finds it: a source that is deleted and
    // restored by undo comes back with new parameter ids.
    UT_CharString sourceName;
    from->parmNameOf(parm, sourceName);
    // The name is used only if looking it up in the source node leads back to this very parameter.
    // If it is empty or finds another one, the record falls back to the id.
    if (sourceName.length() > 0 && from->findParm(sourceName.buffer()) == parm)
        undoAdd(self, new OP_ActionImport(self, OP_ACTION_IMPORT_PARM, sourceName.buffer(),
                                          from->getAddress(), gone->getName().buffer()));
    else
        undoAdd(self, new OP_ActionImport(self, OP_ACTION_IMPORT_PARM,
                                          parm ? parm->getId() : PRM_Id(0u), from->getAddress(),
                                          gone->getName().buffer()));
    undoEnd();
}

void
OP_Parameters::undoSpareRemoved(unsigned index)
{
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    PRM_ExtraParms::Entry *gone = extra ? extra->getEntry(index) : nullptr;
    if (!gone)
        return;
    const MSG_Address self = getAddress();
    undoBegin("spare parameter removed");
    // The move goes in ahead of the create record because it has to be played after it: the spare
    // is created at the end and then moved to index.
    undoExtraMovedBack(index);
    if (auto *sp = dynamic_cast<PRM_ExtraParms::SpareEntry *>(gone))
        undoAdd(self, new OP_ActionCreateSpare(self, OP_ACTION_CREATE_SPARE_PARM, sp->getDecl(),
                                               gone->getName().buffer()));
    undoEnd();
}

// Adding a spare is reversed by deleting it by id; a null parm is recorded as id 0.
void
OP_Parameters::undoSpareAdded(PRM_Base *parm)
{
    const MSG_Address self = getAddress();
    undoBegin("add spare parameter");
    undoAdd(self, new OP_ActionParm(self, OP_ACTION_DELETE_SPARE_PARM,
                                    parm ? parm->getId() : PRM_Id(0u)));
    undoEnd();
}

void
OP_Parameters::undoSpareChanged(PRM_Base *parm, unsigned index)
{
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    auto *sp = extra ? dynamic_cast<PRM_ExtraParms::SpareEntry *>(extra->getEntry(index)) : nullptr;
    // Entries that are not spares have no declaration to bring back, so they leave no record, and
    // neither does an index without an entry.
    if (!sp)
        return;
    const MSG_Address self = getAddress();
    undoBegin("spare parameter modified");
    // The record takes the declaration the entry has at this moment. It has to be made before the
    // new declaration is put in, or undo would bring back the changed one.
    undoAdd(self, new OP_ActionModifySpare(self, OP_ACTION_MODIFY_SPARE_PARM,
                                           parm ? parm->getId() : PRM_Id(0u), sp->getDecl()));
    undoEnd();
}

void
OP_Parameters::undoExtraRenamed(PRM_Base *parm, unsigned index)
{
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    PRM_ExtraParms::Entry *renamed = extra ? extra->getEntry(index) : nullptr;
    // The old name is read from the entry itself, so the call has to precede the rename. Without a
    // group or an entry at index there is nothing to restore, and no undo bloc is opened.
    if (!renamed)
        return;
    const MSG_Address self = getAddress();
    undoBegin("extra parameter renamed");
    undoAdd(self, new OP_ActionRenameExtra(self, OP_ACTION_RENAME_EXTRA_PARM,
                                           parm ? parm->getId() : PRM_Id(0u),
                                           renamed->getName().buffer()));
    undoEnd();
}

void
OP_Parameters::undoExtraMoved(unsigned i, unsigned j)
{
    const MSG_Address self = getAddress();
    unsigned from, to;
    // Extra parameters use the same counting as list moves: a move from 0 to 2 is recorded as one
    // from 1 to 0. The casts are there because the action holds signed indexes.
    opMoveBack(i, j, from, to);
    undoBegin("move extra parameter");
    undoAdd(self, new OP_ActionMoveItem(self, OP_ACTION_MOVE_EXTRA_PARM, int(from), int(to)));
    undoEnd();
}
