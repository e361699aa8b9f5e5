// OP_Parameters: sharing, imports, spare and extra parameters.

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

// ---------------------------------------------------------------- sharing

bool
OP_Parameters::shareParms(OP_Parameters *other)
{
    // Another type, or the group this node holds already: nothing to do.
    if (!other || other->getOperator() != getOperator() || other->myGroup == myGroup)
        return false;
    // Built before anything changes but sent only at the end, once myGroup points to the new
    // group, so a listener that reads parameters on this note finds the new ones.
    OP_Notify note(getAddress(), OP_NOTIFY_GROUP_REPLACED);
    undoBegin("share parameters");
    // Undo restores the earlier membership: sharing with another member of
    // the group left, or, for a group of this node alone, a group of its
    // own with the values it had (undo plays the records backwards: the
    // unshare first, then the values).
    OP_Parameters *member = nullptr;
    // Looks for one other node in the group being left. Any fellow member will do as the undo
    // target, since all of them hold the same group object, so the loop stops at the first.
    if (myGroup)
        for (PRM_Owner *owner : *myGroup->getOwners())
        {
            auto *own = dynamic_cast<OP_ParmOwner *>(owner);
            if (own && own != &myOwner && own->getNode())
            {
                member = own->getNode();
                break;
            }
        }
    if (member)
        undoAdd(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_SHARE_PARMS,
                                                  member->getAddress()));
    else
    {
        if (myGroup)
        {
            // The group goes away with this node's membership: imports of
            // its parameters by other nodes go first.
            removeImportersOutside({this});
            myGroup->saveForUndo();
        }
        // Recorded after the saved values on purpose. With values V and unshare U recorded as V,
        // U, undo plays U first, which gives the node a group of its own, and then V writes into
        // that group instead of into the one shared with other.
        undoAdd(getAddress(), new OP_Action(getAddress(), OP_ACTION_UNSHARE_PARMS));
    }
    undoEnd();
    if (myGroup)
    {
        if (myGroup->hasOwners())
            myGroup->removeOwner(&myOwner);
        else
        {
            myGroup->removeOwner(&myOwner);
            delete myGroup;
        }
    }
    // Both nodes now hold the same group object, not a copy, so an edit made through one is seen
    // by the other. The pointer may be null when other has no parameters.
    myGroup = other->myGroup;
    ++myParmEditCount;
    if (myGroup)
        myGroup->addOwner(&myOwner);
    interface().sendToListeners(&note);
    // False does not always mean that nothing happened: if other has no group, this node has still
    // left its own and listeners have been told.
    return myGroup != nullptr;
}

bool
OP_Parameters::unshareParms()
{
    // Past this test there is a group with another member. The code below relies on both: it
    // dereferences myGroup unchecked, and goes on using the old group after this node has left it.
    if (!isParmGroupShared())
        return false;
    OP_Notify note(getAddress(), OP_NOTIFY_GROUP_REPLACED);
    undoBegin("unshare parameters");
    // Undo rejoins the group through one remaining member, so the first other node found is
    // recorded and the rest are skipped. The record holds an address, not a pointer.
    for (PRM_Owner *owner : *myGroup->getOwners())
    {
        auto *own = dynamic_cast<OP_ParmOwner *>(owner);
        if (own && own != &myOwner && own->getNode())
        {
            undoAdd(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_SHARE_PARMS,
                                                      own->getNode()->getAddress()));
            break;
        }
    }
    undoEnd();
    myGroup->removeOwner(&myOwner);
    // Cloned from the group just left, so the node keeps the values it had while shared. The old
    // group stays with its remaining owners and must not be deleted here.
    OP_ParmGroup *copy = OP_ParmGroup::clone(*myGroup);
    copy->addOwner(&myOwner);
    myGroup = copy;
    ++myParmEditCount;
    interface().sendToListeners(&note);
    return true;
}

bool
OP_Parameters::importParm(OP_Parameters *source, const PRM_Id &id, const char *name)
{
    // A null source gives a null parm, and the && chain below then stops before source is
    // dereferenced. The importing node needs a group too, as the new entry is stored there.
    PRM_Base *parm = source ? source->findParm(id) : nullptr;
    return myGroup && parm && myGroup->addImportedParm(&source->myOwner, parm, name);
}

bool
OP_Parameters::addSpareParm(const PRM_Decl &decl, const char *name)
{
    return myGroup && myGroup->addSpareParm(decl, name);
}

bool
OP_Parameters::modifySpareParm(const PRM_Id &id, const PRM_Decl &decl)
{
    return myGroup && myGroup->changeSpareParm(id, decl);
}

bool
OP_Parameters::removeExtraParm(const PRM_Id &id)
{
    // Acts on the group, so if it is shared the entry goes for every node that holds the group.
    // Without a group the answer is false.
    return myGroup && myGroup->removeExtraParm(id);
}

bool
OP_Parameters::renameExtraParm(const PRM_Id &id, const char *name)
{
    return myGroup && myGroup->renameExtraParm(id, name);
}

bool
OP_Parameters::moveExtraParm(unsigned from, unsigned to)
{
    return myGroup && myGroup->moveExtraParm(from, to);
}

void
OP_Parameters::removeImportersOutside(const std::vector<OP_Parameters *> &inside)
{
    // One import to remove: the node through which it is removed, and the id of the entry in that
    // node's group.
    struct Drop
    {
        OP_Parameters *importer;
        PRM_Id id;
    };
    // Removals are gathered first and made in the last loop, because removing an import while the
    // found lists are still being walked could change what they refer to.
    std::vector<Drop> drops;
    for (OP_Parameters *node : inside)
    {
        std::vector<std::pair<PRM_ExtraParms *, PRM_Id>> found;
        PRM_ExtraParms::collectImportsOf(node->getParmOwner(), found);
        for (const auto &item : found)
        {
            PRM_OwnerList *owners = item.first->getOwners();
            OP_Parameters *importer = nullptr;
            // Extra parameters belong to a group that may have several owners, so one owner
            // outside the list is enough. Example: with inside = {A, B}, an import held only by B
            // stays, while one held by C, or shared by B and C, is dropped once, through C.
            for (size_t i = 0; owners && !importer && i < owners->size(); ++i)
            {
                auto *own = dynamic_cast<OP_ParmOwner *>((*owners)[i]);
                OP_Parameters *by = own ? own->getNode() : nullptr;
                if (by && std::find(inside.begin(), inside.end(), by) == inside.end())
                    importer = by;
            }
            if (importer)
                drops.push_back({importer, item.second});
        }
    }
    for (const Drop &drop : drops)
        drop.importer->removeExtraParm(drop.id);
}

void
OP_Parameters::removeImportsFrom(const MSG_Address &node)
{
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    if (!extra)
        return;
    for (unsigned i = 0; i < extra->getNumEntries(); ++i)
    {
        PRM_ExtraParms::Entry *entry = extra->getEntry(i);
        auto *own = dynamic_cast<OP_ParmOwner *>(entry->getSource());
        // An entry whose source has no node behind it counts as coming from this node. Passing
        // this node's own address therefore matches those entries as well.
        const OP_Parameters *from = own && own->getNode() ? own->getNode() : this;
        if (from->getAddress() == node && entry->getParm())
        {
            removeExtraParm(entry->getParm()->getId());
            // The loop's ++i wraps this largest unsigned value round to 0. Starting over is needed
            // because a removal shifts the entries behind it, and going on from the old index
            // could skip one.
            i = unsigned(-1);   // from the first entry again
        }
    }
}
