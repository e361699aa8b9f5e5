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

// A template flag: changes of the parameter do not make the node out of date.
static const unsigned theNoOutOfDateFlag = 4;
// A flag change with this bit counts as a change of the node's result.
static const int theCountedFlagChange = 8;

OP_Parameters::OP_Parameters(const char *name, OP_Node *parent, OP_Operator *op,
                             XPR_EvalContext *context)
    : OP_Connections(name, parent, op), myOwner(this), myExprContext(context)
{
    myGroup = new OP_ParmGroup(op);
    myGroup->addOwner(&myOwner);
    // A new node's defaults are no change anyone could undo.
    {
        MSG_UndoDisabled off;
        myGroup->revertToDefault();
    }
    myPendingChange = false;
    myAutoKey = false;
}

OP_Parameters::~OP_Parameters()
{
    // Imports of this node's parameters by other nodes forget them: they
    // would point into a group that may go away with this node.
    PRM_ExtraParms::forgetSourceEverywhere(&myOwner);
    if (myGroup)
    {
        myGroup->removeOwner(&myOwner);
        if (!myGroup->hasOwner())
            delete myGroup;
        myGroup = nullptr;
    }
    delete myExprContext;
    myExprContext = nullptr;
}

// ---------------------------------------------------------------- slots

PRM_SampleRemap *
OP_Parameters::getSampleRemap()
{
    return nullptr;
}

bool
OP_Parameters::saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                         bool copy)
{
    return myGroup ? myGroup->saveParms(written, indent, os, force, false, copy) : true;
}

bool
OP_Parameters::saveSelectedParms(int indent, OS_Stream &os)
{
    return myGroup ? myGroup->saveSelected(indent, os, false) : false;
}

bool
OP_Parameters::deleteSelectedParms()
{
    return myGroup ? myGroup->removeSelected() : false;
}

PRM_ParmFinder *
OP_Parameters::createParmFinder()
{
    return nullptr;
}

bool
OP_Parameters::reloadFromText(const char *)
{
    return false;
}

XPR_EvalContext *
OP_Parameters::createExprContext()
{
    return nullptr;
}

void
OP_Parameters::updateInputDependentParms()
{
}

void
OP_Parameters::updateParmFlags()
{
}

void
OP_Parameters::revertToDefaults()
{
    if (!myGroup)
        return;
    undoBegin("revert to default");
    beginBloc(0, "revert to default");
    myGroup->revertToDefault();
    endBloc(0);
    undoEnd();
}

void
OP_Parameters::refreshMainParms()
{
    if (myGroup && myGroup->getParms())
        myGroup->getParms()->finishLoad();
}

bool
OP_Parameters::isParmGroupShared() const
{
    return myGroup && myGroup->hasOwners();
}

XPR_EvalContext *
OP_Parameters::getExprContext()
{
    if (!myExprContext)
        myExprContext = createExprContext();
    return myExprContext;
}

void
OP_Parameters::setAutoKey(bool on)
{
    if (on == myAutoKey)
        return;
    myAutoKey = on;
    interface().postToListeners(new OP_Notify(getAddress(), OP_NOTIFY_AUTOKEY_CHANGED));
}

// ---------------------------------------------------------------- lookup

PRM_Base *
OP_Parameters::findParm(const PRM_Id &id) const
{
    return myGroup ? myGroup->findById(id) : nullptr;
}

PRM_Base *
OP_Parameters::findParm(const char *name) const
{
    return myGroup && name ? myGroup->findParm(name) : nullptr;
}

PRM_Base *
OP_Parameters::resolveParm(const PRM_Id &id, const char *name) const
{
    return id.getValue() != 0 ? findParm(id) : findParm(name);
}

PRM_Parm *
OP_Parameters::getParm(const PRM_Id &id) const
{
    return dynamic_cast<PRM_Parm *>(findParm(id));
}

PRM_Parm *
OP_Parameters::getParm(const char *name) const
{
    return myGroup && name ? myGroup->findValueParm(name) : nullptr;
}

PRM_List *
OP_Parameters::getParmList(const PRM_Id &id) const
{
    return dynamic_cast<PRM_List *>(findParm(id));
}

PRM_List *
OP_Parameters::getParmList(const char *name) const
{
    return dynamic_cast<PRM_List *>(findParm(name));
}

PRM_Shape *
OP_Parameters::getParmShape(const PRM_Id &id) const
{
    return dynamic_cast<PRM_Shape *>(findParm(id));
}

PRM_Shape *
OP_Parameters::getParmShape(const char *name) const
{
    return dynamic_cast<PRM_Shape *>(findParm(name));
}

PRM_Tree *
OP_Parameters::getParmTree(const PRM_Id &id) const
{
    return dynamic_cast<PRM_Tree *>(findParm(id));
}

PRM_Tree *
OP_Parameters::getParmTree(const char *name) const
{
    return dynamic_cast<PRM_Tree *>(findParm(name));
}

PRM_AnimCurve *
OP_Parameters::getParmAnimCurve(const PRM_Id &id) const
{
    return dynamic_cast<PRM_AnimCurve *>(findParm(id));
}

PRM_AnimCurve *
OP_Parameters::getParmAnimCurve(const char *name) const
{
    return dynamic_cast<PRM_AnimCurve *>(findParm(name));
}

bool
OP_Parameters::getParmAddress(const char *name, PRM_Id &out) const
{
    PRM_Base *parm = findParm(name);
    if (!parm)
        return false;
    out = parm->getId();
    return true;
}

unsigned
OP_Parameters::getListSize(const char *name) const
{
    PRM_List *list = getParmList(name);
    return list ? list->getNumParms() : 0;
}

unsigned
OP_Parameters::getListSize(const PRM_Id &id) const
{
    PRM_List *list = getParmList(id);
    return list ? list->getNumParms() : 0;
}

static PRM_Base *
opListMember(PRM_List *list, unsigned index, const char *member)
{
    PRM_Base *entry = list ? list->getParm(index) : nullptr;
    PRM_Base *found = entry && member ? entry->findChild(member) : nullptr;
    if (dynamic_cast<PRM_Parm *>(found) || dynamic_cast<PRM_List *>(found) ||
        dynamic_cast<PRM_Shape *>(found))
        return found;
    return nullptr;
}

PRM_Base *
OP_Parameters::getListMember(const char *list, unsigned index, const char *member) const
{
    return opListMember(getParmList(list), index, member);
}

PRM_Base *
OP_Parameters::getListMember(const PRM_Id &list, unsigned index, const char *member) const
{
    return opListMember(getParmList(list), index, member);
}

// ---------------------------------------------------------------- evaluation

template <class T>
static bool
opEval(const PRM_Parm *parm, T &out, const UT_Frame &frame,
       bool (PRM_Parm::*get)(T &, const UT_Frame &) const)
{
    if (!parm)
        return false;
    T value = out;
    if (!(parm->*get)(value, frame))
        return false;
    out = value;
    return true;
}

static bool
opEvalValue(const PRM_Parm *parm, UT_Value &out, const UT_Frame &frame)
{
    if (!parm)
        return false;
    UT_Value value;
    if (!parm->getValue(value, frame))
        return false;
    out = value;
    return true;
}

static bool
opEvalList(const PRM_List *list, std::vector<UT_Value> &out, const UT_Frame &frame)
{
    if (!list)
        return false;
    std::vector<UT_Value> values;
    if (!list->getValueList(values, frame))
        return false;
    out.swap(values);
    return true;
}

static PRM_Parm *
opMember(PRM_List *list, const char *member)
{
    return list && member ? dynamic_cast<PRM_Parm *>(list->findChild(member)) : nullptr;
}

bool
OP_Parameters::evalInt(const char *name, int &out, const UT_Frame &frame) const
{
    return opEval<int>(getParm(name), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalInt(const PRM_Id &id, int &out, const UT_Frame &frame) const
{
    return opEval<int>(getParm(id), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalFloat(const char *name, float &out, const UT_Frame &frame) const
{
    const PRM_Parm *parm = getParm(name);
    float value;
    if (!parm || !parm->getFloat(value, frame))
        return false;
    out = value;
    return true;
}

bool
OP_Parameters::evalFloat(const PRM_Id &id, float &out, const UT_Frame &frame) const
{
    return opEval<float>(getParm(id), out, frame, &PRM_Parm::getFloat);
}

bool
OP_Parameters::evalString(const char *name, UT_CharString &out, const UT_Frame &frame) const
{
    return opEval<UT_CharString>(getParm(name), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalString(const PRM_Id &id, UT_CharString &out, const UT_Frame &frame) const
{
    return opEval<UT_CharString>(getParm(id), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalValue(const char *name, UT_Value &out, const UT_Frame &frame) const
{
    return opEvalValue(getParm(name), out, frame);
}

bool
OP_Parameters::evalValue(const PRM_Id &id, UT_Value &out, const UT_Frame &frame) const
{
    return opEvalValue(getParm(id), out, frame);
}

bool
OP_Parameters::evalList(const char *name, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    return opEvalList(getParmList(name), out, frame);
}

bool
OP_Parameters::evalList(const PRM_Id &id, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    return opEvalList(getParmList(id), out, frame);
}

bool
OP_Parameters::evalInt(PRM_List *list, const char *member, int &out,
                       const UT_Frame &frame) const
{
    return opEval<int>(opMember(list, member), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalFloat(PRM_List *list, const char *member, float &out,
                         const UT_Frame &frame) const
{
    return opEval<float>(opMember(list, member), out, frame, &PRM_Parm::getFloat);
}

bool
OP_Parameters::evalString(PRM_List *list, const char *member, UT_CharString &out,
                          const UT_Frame &frame) const
{
    return opEval<UT_CharString>(opMember(list, member), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalValue(PRM_List *list, const char *member, UT_Value &out,
                         const UT_Frame &frame) const
{
    return opEvalValue(opMember(list, member), out, frame);
}

bool
OP_Parameters::evalList(PRM_List *list, const char *member, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    PRM_List *inner =
        list && member ? dynamic_cast<PRM_List *>(list->findChild(member)) : nullptr;
    return opEvalList(inner, out, frame);
}

// ---------------------------------------------------------------- changes

bool
OP_Parameters::setParmValue(const PRM_Id &id, const UT_Value &value, const UT_Frame &frame,
                            bool userSet)
{
    PRM_Parm *parm = getParm(id);
    return parm && parm->setValue(value, frame, userSet, true);
}

static bool
opSetFlag(PRM_Base *parm, unsigned flag, bool on)
{
    if (!parm)
        return false;
    parm->setFlag(flag, on);
    return true;
}

bool
OP_Parameters::setParmFlag(const char *name, unsigned flag, bool on)
{
    return opSetFlag(findParm(name), flag, on);
}

bool
OP_Parameters::setParmFlag(const PRM_Id &id, unsigned flag, bool on)
{
    return opSetFlag(findParm(id), flag, on);
}

bool
OP_Parameters::setParmFlag(PRM_List *list, const char *member, unsigned flag, bool on)
{
    return opSetFlag(list && member ? list->findChild(member) : nullptr, flag, on);
}

static bool
opSetListFlags(PRM_Base *parm, unsigned flag, unsigned count, bool first, bool rest)
{
    auto *list = dynamic_cast<PRM_StaticList *>(parm);
    if (!list)
        return false;
    unsigned n = list->getNumParms();
    bool result = n != 0;
    for (unsigned i = 1; i < n; ++i)
    {
        list->getParm(i)->setFlag(flag, i <= count ? first : rest);
        result = true;
    }
    return result;
}

bool
OP_Parameters::setListFlags(const char *list, unsigned flag, unsigned count, bool first,
                            bool rest)
{
    return opSetListFlags(findParm(list), flag, count, first, rest);
}

bool
OP_Parameters::setListFlags(const PRM_Id &list, unsigned flag, unsigned count, bool first,
                            bool rest)
{
    return opSetListFlags(findParm(list), flag, count, first, rest);
}

bool
OP_Parameters::setListFlags(PRM_List *list, unsigned index, unsigned flag, unsigned count,
                            bool first, bool rest)
{
    return opSetListFlags(list ? list->getParm(index) : nullptr, flag, count, first, rest);
}

// ---------------------------------------------------------------- lists

// True when the variable list has a kind of entry of that name. Adding and
// removing entries are checked first, so that a refused one leaves no bloc
// in the undo history.
static bool
opHasKind(const PRM_VarList *vars, const char *name)
{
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
    beginBloc(0, "add parameter");
    bool ok = vars->addGroup(name, out);
    endBloc(0);
    return ok;
}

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
    if (!vars || vars->findGroup(entry) < 0)
        return false;
    beginBloc(0, "remove parameter");
    bool ok = vars->removeGroup(entry);
    endBloc(0);
    return ok;
}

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
    if (!named || index >= named->getNumGroups())
        return false;
    named->renameGroup(index, name, userSet, true);
    return true;
}

unsigned
OP_Parameters::getTreeSize(const PRM_Id &tree) const
{
    PRM_Tree *found = getParmTree(tree);
    return found ? found->getNumItems() : 0;
}

bool
OP_Parameters::removeTreeNode(const PRM_Id &node)
{
    PRM_Base *found = findParm(node);
    auto *tree = found ? dynamic_cast<PRM_Tree *>(found->getParent()) : nullptr;
    return tree && tree->removeItem(node);
}

// ---------------------------------------------------------------- queries

bool
OP_Parameters::isParmDefault(const char *name) const
{
    PRM_Base *parm = findParm(name);
    return parm && parm->isAtDefault();
}

bool
OP_Parameters::isParmDefault(const PRM_Id &id) const
{
    PRM_Base *parm = findParm(id);
    return parm && parm->isAtDefault();
}

bool
OP_Parameters::isParmDefault(PRM_List *list, const char *member) const
{
    PRM_Base *parm = list && member ? list->findChild(member) : nullptr;
    return parm && parm->isAtDefault();
}

bool
OP_Parameters::hasAnimatedParms() const
{
    return myGroup && myGroup->isAnimated();
}

UT_Frame
OP_Parameters::getPrevKeyFrame(const UT_Frame &frame) const
{
    return myGroup ? myGroup->getPrevKeyTime(frame) : frame;
}

UT_Frame
OP_Parameters::getNextKeyFrame(const UT_Frame &frame) const
{
    return myGroup ? myGroup->getNextKeyTime(frame) : frame;
}

void
OP_Parameters::collectFromParms(PRM_KeyTimeSet &times) const
{
    if (myGroup)
        myGroup->collectKeyTimes(times);
}

// ---------------------------------------------------------------- sharing

bool
OP_Parameters::shareParms(OP_Parameters *other)
{
    // Another type, or the group this node holds already: nothing to do.
    if (!other || other->getOperator() != getOperator() || other->myGroup == myGroup)
        return false;
    OP_Notify note(getAddress(), OP_NOTIFY_GROUP_REPLACED);
    undoBegin("share parameters");
    // Undo restores the earlier membership: sharing with another member of
    // the group left, or, for a group of this node alone, a group of its
    // own with the values it had (undo plays the records backwards: the
    // unshare first, then the values).
    OP_Parameters *member = nullptr;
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
    myGroup = other->myGroup;
    if (myGroup)
        myGroup->addOwner(&myOwner);
    interface().sendToListeners(&note);
    return myGroup != nullptr;
}

bool
OP_Parameters::unshareParms()
{
    if (!isParmGroupShared())
        return false;
    OP_Notify note(getAddress(), OP_NOTIFY_GROUP_REPLACED);
    undoBegin("unshare parameters");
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
    OP_ParmGroup *copy = OP_ParmGroup::clone(*myGroup);
    copy->addOwner(&myOwner);
    myGroup = copy;
    interface().sendToListeners(&note);
    return true;
}

bool
OP_Parameters::importParm(OP_Parameters *source, const PRM_Id &id, const char *name)
{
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
    struct Drop
    {
        OP_Parameters *importer;
        PRM_Id id;
    };
    std::vector<Drop> drops;
    for (OP_Parameters *node : inside)
    {
        std::vector<std::pair<PRM_ExtraParms *, PRM_Id>> found;
        PRM_ExtraParms::collectImportsOf(node->getParmOwner(), found);
        for (const auto &item : found)
        {
            PRM_OwnerList *owners = item.first->getOwners();
            OP_Parameters *importer = nullptr;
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
        const OP_Parameters *from = own && own->getNode() ? own->getNode() : this;
        if (from->getAddress() == node && entry->getParm())
        {
            removeExtraParm(entry->getParm()->getId());
            i = unsigned(-1);   // from the first entry again
        }
    }
}

// ---------------------------------------------------------------- notification

bool
OP_Parameters::gatherChange(const UT_FrameRange &range)
{
    if (!isBlocOpen(0))
        return false;
    if (std::fabs(myChangedRange.getLength()) < 0.00001f)
        myChangedRange = range;
    else
    {
        UT_Frame start = std::min(float(myChangedRange.getStart()), float(range.getStart()));
        UT_Frame last = std::max(float(myChangedRange.getLast()), float(range.getLast()));
        myChangedRange.setStartEnd(start, last);
    }
    myPendingChange = true;
    return true;
}

void
OP_Parameters::deliverChange(MSG_Message *note, bool sendNow)
{
    delete handleMessage(note);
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
    return !(parm && parm->getDecl() && (parm->getDecl()->getFlags() & theNoOutOfDateFlag));
}

void
OP_Parameters::parmChanged(PRM_Base *parm, int kind, int flags, const UT_FrameRange &range)
{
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
    if (counted && gatherChange(range))
        counted = false;
    if (counted)
        ++myChangeCount;
    deliverChange(note, sendNow);
    if (counted && opMarksOutOfDate(parm))
        setOutOfDate(range, NEW_CHANGE_STAMP);
}

void
OP_Parameters::listChanged(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b)
{
    setChanged();
    PRM_Id id = parm ? parm->getId() : PRM_Id(0u);
    MSG_Message *note = nullptr;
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
    if (type != 0 && type != 2)
        return;
    // The sharers this bloc opens on are remembered: its end closes them
    // and no others, whoever joins or leaves the group meanwhile.
    std::vector<MSG_Address> opened;
    if (isParmGroupShared())
    {
        std::vector<PRM_Owner *> owners = *myGroup->getOwners();
        for (PRM_Owner *owner : owners)
        {
            auto *own = dynamic_cast<OP_ParmOwner *>(owner);
            if (own && own != &myOwner && own->getNode())
            {
                own->getNode()->OP_Base::beginBloc(type, label);
                opened.push_back(own->getNode()->getAddress());
            }
        }
    }
    myBlocSharers[type].push_back(std::move(opened));
}

void
OP_Parameters::endBloc(int type)
{
    if ((type == 0 || type == 2) && isBlocOpen(type) && !myBlocSharers[type].empty())
    {
        std::vector<MSG_Address> opened = std::move(myBlocSharers[type].back());
        myBlocSharers[type].pop_back();
        for (const MSG_Address &address : opened)
            if (auto *node = dynamic_cast<OP_Parameters *>(lookup(address)))
                node->OP_Base::endBloc(type);
    }
    OP_Base::endBloc(type);
}

void
OP_Parameters::blocBegun(int type)
{
    if (type != 0)
        return;
    // The bloc's own undo block is already open (depth 1); a deeper one
    // means the bloc is part of a larger step, such as a read of node text.
    MSG_Undo *undo = MSG_Undo::get();
    const bool enclosed = undo && undo->getDepth() > 1;
    undoBegin("parameter change");
    auto *record = new OP_ActionBloc(getAddress(), OP_ACTION_END_BLOC, 0, nullptr);
    myBlocRecord = undoAdd(getAddress(), record) && enclosed ? record : nullptr;
    myChangedRange.set(UT_Frame(-1000000.0f), 0.0f);
}

void
OP_Parameters::blocEnded(int type)
{
    if (type != 0)
        return;
    // A bloc that recorded nothing inside a larger step leaves no records:
    // replaying the pair would only open and close an empty bloc. A read
    // of node text opens one on every node it makes, so this keeps its undo
    // step to the records that undo something.
    const MSG_Message *record = myBlocRecord;
    myBlocRecord = nullptr;
    MSG_Undo *undo = MSG_Undo::get();
    if (!record || !undo || !undo->dropLastUndo(record))
        undoAdd(getAddress(), new OP_ActionBloc(getAddress(), OP_ACTION_BEGIN_BLOC, 0, "undo"));
    undoEnd();
    if (myPendingChange)
    {
        myPendingChange = false;
        ++myChangeCount;
        setOutOfDate(myChangedRange, NEW_CHANGE_STAMP);
        updateInputDependentParms();
        updateParmFlags();
        myChangedRange = UTfullFrameRange;
    }
}

void
OP_Parameters::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    OP_Connections::setOutOfDate(range, stamp);
    if (!isBlocOpen(0))
    {
        updateInputDependentParms();
        updateParmFlags();
    }
}

// ---------------------------------------------------------------- undo

void
OP_Parameters::parmNameOf(const PRM_Base *parm, UT_CharString &out) const
{
    if (myGroup && parm)
        myGroup->getPathOfId(parm->getId(), out, nullptr);
}

void
OP_Parameters::saveFlagUndo(PRM_Base *parm, unsigned flag, bool state)
{
    UT_CharString name;
    parmNameOf(parm, name);
    undoBegin("parameter change");
    undoAdd(getAddress(), new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, name.buffer(),
                                                int(flag), state));
    undoEnd();
}

void
OP_Parameters::saveValueUndo(PRM_Base *parm, int kind, const UT_Frame &frame)
{
    UT_CharString name;
    parmNameOf(parm, name);
    bool userSet = parm && parm->hasFlag(PRM_Base::FLAG_USER_SET);
    MSG_Message *inverse = nullptr;
    const char *label = "parameter change";
    switch (kind)
    {
    case PRM_Base::VALUE_CHANGED:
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
        return;
    }
    if (!inverse)
    {
        error(OP_Error::PARM_NOT_FOUND);
        return;
    }
    undoBegin(label);
    undoAdd(getAddress(), inverse);
    undoEnd();
}

// The inverse of a move from i to j (j counts places before the move).
static void
opMoveBack(unsigned i, unsigned j, unsigned &from, unsigned &to)
{
    from = i < j ? j - 1 : j;
    to = i >= j ? i + 1 : i;
}

void
OP_Parameters::saveListUndo(PRM_Base *parm, int kind, unsigned entry, unsigned a, unsigned b)
{
    UT_CharString name;
    parmNameOf(parm, name);
    const MSG_Address self = getAddress();
    PRM_ExtraParms *extra = myGroup ? myGroup->getExtraParms() : nullptr;
    PRM_Id id = parm ? parm->getId() : PRM_Id(0u);
    switch (kind)
    {
    case PRM_Base::LIST_ITEM_ADDED:
        undoBegin("parameter add");
        undoAdd(self, new OP_ActionParmOneItem(self, OP_ACTION_DELETE_LIST_PARM, name.buffer(),
                                               PRM_Id(entry)));
        undoEnd();
        return;
    case PRM_Base::LIST_ITEM_REMOVED:
    {
        auto *list = dynamic_cast<PRM_List *>(parm);
        PRM_Base *item = list ? list->findById(PRM_Id(entry)) : nullptr;
        undoBegin("parameter remove");
        if (item)
            item->saveForUndo();
        const char *kindName =
            item && item->getDecl() ? item->getDecl()->getName().buffer() : nullptr;
        undoAdd(self, new OP_QueryParmAdd(self, OP_QUERY_ADD_LIST_PARM, name.buffer(),
                                          kindName, a));
        undoEnd();
        return;
    }
    case PRM_Base::LIST_ITEM_MOVED:
    {
        unsigned from, to;
        opMoveBack(a, b, from, to);
        undoBegin("parameter move");
        undoAdd(self, new OP_ActionParmTwoIndices(self, OP_ACTION_MOVE_LIST_PARM, name.buffer(),
                                                  from, to));
        undoEnd();
        return;
    }
    case PRM_Base::LIST_ITEM_RENAMED:
        if (auto *named = dynamic_cast<PRM_NamedVarList *>(parm))
        {
            undoBegin("parameter rename");
            undoAdd(self, new OP_ActionParmRename(self, OP_ACTION_RENAME_LIST_PARM, name.buffer(),
                                                  a, named->getGroupName(a),
                                                  named->isGroupNameSet(PRM_Id(entry))));
            undoEnd();
        }
        return;
    case PRM_Base::TREE_ITEM_ADDED:
    case PRM_Base::TREE_ITEM_REMOVED:
        OSprintf("Need saveUndo for TREE_ITEM_ADDED/REMOVED\n");
        return;
    case PRM_ExtraParms::IMPORT_ADDED:
        undoBegin("import parameter");
        undoAdd(self, new OP_ActionParm(self, OP_ACTION_UNIMPORT_PARM, id));
        undoEnd();
        return;
    case PRM_ExtraParms::IMPORT_REMOVED:
    case PRM_ExtraParms::SPARE_REMOVED:
    {
        PRM_ExtraParms::Entry *gone = extra ? extra->getEntry(a) : nullptr;
        if (!gone)
            return;
        bool spare = kind == PRM_ExtraParms::SPARE_REMOVED;
        undoBegin(spare ? "spare parameter removed" : "unimport parameter");
        // Undo plays the records backwards: the entry comes back at the end
        // first, then moves back to its place.
        unsigned last = extra->getNumEntries() - 1;
        if (a != last)
            undoAdd(self, new OP_ActionMoveItem(self, OP_ACTION_MOVE_EXTRA_PARM, int(last),
                                                int(a)));
        if (spare)
        {
            auto *sp = dynamic_cast<PRM_ExtraParms::SpareEntry *>(gone);
            if (sp)
                undoAdd(self, new OP_ActionCreateSpare(self, OP_ACTION_CREATE_SPARE_PARM,
                                                       sp->getDecl(), gone->getName().buffer()));
        }
        else
        {
            auto *own = dynamic_cast<OP_ParmOwner *>(gone->getSource());
            OP_Parameters *from = own && own->getNode() ? own->getNode() : this;
            // By name when the name finds it: a source that is deleted and
            // restored by undo comes back with new parameter ids.
            UT_CharString sourceName;
            from->parmNameOf(parm, sourceName);
            if (sourceName.length() > 0 && from->findParm(sourceName.buffer()) == parm)
                undoAdd(self, new OP_ActionImport(self, OP_ACTION_IMPORT_PARM,
                                                  sourceName.buffer(), from->getAddress(),
                                                  gone->getName().buffer()));
            else
                undoAdd(self, new OP_ActionImport(self, OP_ACTION_IMPORT_PARM, id,
                                                  from->getAddress(), gone->getName().buffer()));
        }
        undoEnd();
        return;
    }
    case PRM_ExtraParms::SPARE_ADDED:
        undoBegin("add spare parameter");
        undoAdd(self, new OP_ActionParm(self, OP_ACTION_DELETE_SPARE_PARM, id));
        undoEnd();
        return;
    case PRM_ExtraParms::SPARE_CHANGED:
        if (auto *sp = extra ? dynamic_cast<PRM_ExtraParms::SpareEntry *>(extra->getEntry(a))
                             : nullptr)
        {
            undoBegin("spare parameter modified");
            undoAdd(self, new OP_ActionModifySpare(self, OP_ACTION_MODIFY_SPARE_PARM, id,
                                                   sp->getDecl()));
            undoEnd();
        }
        return;
    case PRM_ExtraParms::ENTRY_RENAMED:
        if (PRM_ExtraParms::Entry *renamed = extra ? extra->getEntry(a) : nullptr)
        {
            undoBegin("extra parameter renamed");
            undoAdd(self, new OP_ActionRenameExtra(self, OP_ACTION_RENAME_EXTRA_PARM, id,
                                                   renamed->getName().buffer()));
            undoEnd();
        }
        return;
    case PRM_ExtraParms::ENTRY_MOVED:
    {
        unsigned from, to;
        opMoveBack(a, b, from, to);
        undoBegin("move extra parameter");
        undoAdd(self, new OP_ActionMoveItem(self, OP_ACTION_MOVE_EXTRA_PARM, int(from), int(to)));
        undoEnd();
        return;
    }
    default:
        OS_NOT_REACHED("Unknown parameter changed");
    }
}
