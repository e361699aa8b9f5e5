/*
 * Creates and releases a node's parameter group and answers questions about it: lookup, evaluation
 * at a frame, defaults and keys. Lookups go through myGroup and give null when the node has none,
 * which the callers turn into false, zero or the unchanged frame. The eval overloads differ only
 * in how they find the parameter; they end in evalChecked, evalCheckedValue or evalCheckedList,
 * which hand out a value only once it was read and found finite. A refused value is counted, its
 * path kept, and an error added.
 */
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
#include "OP_BlocType.h"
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
#include "UT_ErrorMgr.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"

#include <algorithm>
#include <cmath>
#include <string>

// The owner joins the group before the revert, so the group already has its owner when the
// defaults are set. Virtual calls made meanwhile end in this class or its bases, since no derived
// part exists yet.
OP_Parameters::OP_Parameters(const char *name, OP_Node *parent, OP_Operator *op,
                             XPR_EvalContext *context)
    : OP_Connections(name, parent, op), myOwner(this), myExprContext(context)
{
    setAsParameters(this);
    myGroup = new OP_ParmGroup(op);
    myGroup->addOwner(&myOwner);
    // A new node's defaults are no change anyone could undo.
    {
        MSG_UndoDisabled off;
        myGroup->revertToDefault();
    }
    // Whatever the revert marked is dropped: a new node starts with no change pending.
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
        // This owner leaves first, so that hasOwner speaks of the others alone. With two sharers,
        // the first to be destroyed leaves the group in place and the second deletes it.
        myGroup->removeOwner(&myOwner);
        if (!myGroup->hasOwner())
            delete myGroup;
        myGroup = nullptr;
    }
    // Owned by the node whether it was passed to the constructor or made later by getExprContext.
    delete myExprContext;
    myExprContext = nullptr;
    setAsParameters(nullptr);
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
    // A change upstream may have left the flags stale, so they are brought up to date before
    // anything is written.
    refreshParmFlags();
    // Without a group there is nothing to write, which counts as success here; saveSelectedParms
    // answers false in the same case.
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
    // The bloc opens inside the undo block and closes before it, so the changes it gathers at its
    // end still fall into the same undo step.
    beginBloc(OP_BlocType::PARM, "revert to default");
    myGroup->revertToDefault();
    endBloc(OP_BlocType::PARM);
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
    // Made on first use. As long as createExprContext answers null, as it does in this class,
    // nothing is kept and each call asks again.
    if (!myExprContext)
        myExprContext = createExprContext();
    return myExprContext;
}

void
OP_Parameters::setAutoKey(bool on)
{
    // Setting the present state again is no change and sends no notice. Otherwise the new state is
    // stored first, so a listener that asks getAutoKey on the notice sees it.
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
    // An id of 0 stands for no id. A nonzero id that is not found gives null and is not tried
    // again by name.
    return id.getValue() != 0 ? findParm(id) : findParm(name);
}

PRM_Parm *
OP_Parameters::getParm(const PRM_Id &id) const
{
    // The cast gives null for a missing parameter and for one of another kind alike, so callers
    // need a single test. The other lookups by id work the same way.
    return dynamic_cast<PRM_Parm *>(findParm(id));
}

PRM_Parm *
OP_Parameters::getParm(const char *name) const
{
    // Here the group is asked for a value parameter directly, where the form by id casts whatever
    // it finds.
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
    return myGroup && name ? myGroup->findListParm(name) : nullptr;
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
    // On failure out keeps the id it had.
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
    // A missing list and an empty one both give 0; a caller that must tell them apart asks
    // getParmList.
    return list ? list->getNumParms() : 0;
}

unsigned
OP_Parameters::getListSize(const PRM_Id &id) const
{
    PRM_List *list = getParmList(id);
    return list ? list->getNumParms() : 0;
}

// Shared by both forms of getListMember. A child that is neither a value, a list nor a shape is
// treated as not found.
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

// Every float a cook reads passes here once: a value that is not a finite
// number fails the read (reported by the node) instead of reaching a size,
// a loop or a kernel.
namespace {

inline bool
opFinite(float value)
{
    // Refuses NaN and both infinities.
    return std::isfinite(value);
}

inline bool
opFinite(const UT_Value &value)
{
    // Only a value of type FLOAT can fail; getFloat is not asked of the other types.
    return value.getType() != UT_Value::FLOAT || std::isfinite(value.getFloat());
}

inline bool
opFinite(const std::vector<UT_Value> &values)
{
    // An empty list passes.
    for (const UT_Value &value : values)
        if (!opFinite(value))
            return false;
    return true;
}

// Integers and strings have no such state. These overloads exist so that evalChecked can make the
// same call for every type it is used with.
inline bool
opFinite(int)
{
    return true;
}

inline bool
opFinite(const UT_CharString &)
{
    return true;
}

// The member of the list whose value is not finite (the list itself when
// none is found): only asked once a value of the list was refused.
const PRM_Base *
opNotFiniteMember(const PRM_List *list, const UT_Frame &frame)
{
    // Evaluates the members again at the same frame, one by one, to put a name to the culprit. A
    // member that cannot be read is passed over.
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        const PRM_Base *member = list->getParm(i);
        if (const auto *inner = dynamic_cast<const PRM_List *>(member))
        {
            const PRM_Base *found = opNotFiniteMember(inner, frame);
            // An inner list that answers with itself found nothing, so the search goes on. With a
            // = 1 and an inner list holding b = NaN, the inner call returns b, which is not the
            // list, and b is the answer.
            if (found != inner)
                return found;
        }
        else if (const auto *parm = dynamic_cast<const PRM_Parm *>(member))
        {
            std::vector<UT_Value> values;
            if (parm->getValueList(values, frame) && !opFinite(values))
                return parm;
        }
    }
    return list;
}

// Null for a null list or name, for a missing child and for a child that is not a value parameter.
// The checked reads take that null and answer false.
PRM_Parm *
opMember(PRM_List *list, const char *member)
{
    return list && member ? dynamic_cast<PRM_Parm *>(list->findChild(member)) : nullptr;
}

} // namespace

// The getter is passed as a member pointer, so one body serves int, float and string. A missing
// parameter or a failing getter gives false without an error from here; only a value that is not
// finite is reported.
template <class T>
bool
OP_Parameters::evalChecked(const PRM_Parm *parm, T &out, const UT_Frame &frame,
                           bool (PRM_Parm::*get)(T &, const UT_Frame &) const) const
{
    if (!parm)
        return false;
    // The getter works on a copy, so a failed read cannot spoil the caller's value. With out at
    // 2.5 and a parameter that evaluates to infinity, the call returns false and out is still 2.5.
    T value = out;
    if (!(parm->*get)(value, frame))
        return false;
    if (!opFinite(value))
    {
        reportNotFinite(parm);
        return false;
    }
    out = value;
    return true;
}

bool
OP_Parameters::evalCheckedValue(const PRM_Parm *parm, UT_Value &out, const UT_Frame &frame) const
{
    if (!parm)
        return false;
    // Starts from a fresh value rather than a copy of out, which is assigned only after both
    // tests.
    UT_Value value;
    if (!parm->getValue(value, frame))
        return false;
    if (!opFinite(value))
    {
        reportNotFinite(parm);
        return false;
    }
    out = value;
    return true;
}

bool
OP_Parameters::evalCheckedList(const PRM_List *list, std::vector<UT_Value> &out,
                               const UT_Frame &frame) const
{
    if (!list)
        return false;
    // An empty out is filled in place (a cook reads its lists into fresh or
    // cleared vectors, whose storage is then the only one used); any other
    // is replaced only once every value was read.
    std::vector<UT_Value> values;
    // With an empty out, read is out itself. With an out of three values it is the local vector,
    // and the three stay until the swap below.
    std::vector<UT_Value> &read = out.empty() ? out : values;
    if (!list->getValueList(read, frame))
    {
        // A failed read may have left some values behind. Clearing makes an out that came in empty
        // go back empty.
        read.clear();
        return false;
    }
    if (!opFinite(read))
    {
        read.clear();
        // The search evaluates the list a second time, a cost paid only when a value was refused.
        reportNotFinite(opNotFiniteMember(list, frame));
        return false;
    }
    // Needed only when the local vector was used; otherwise the values are in out already.
    if (&read != &out)
        out.swap(values);
    return true;
}

void
OP_Parameters::reportNotFinite(const PRM_Base *parm) const
{
    // Counted once per refused read, not per bad value in a list. The count and the path are
    // mutable because evaluation is const.
    ++myNotFiniteReads;
    myNotFiniteParm.clear();
    parmNameOf(parm, myNotFiniteParm);
    reportParmValue(myNotFiniteParm.buffer(), "is not a finite number");
}

void
OP_Parameters::reportOutOfMemory() const
{
    const char *node = getName().buffer();
    // A null buffer is replaced by an empty text, since adding a null pointer to a std::string is
    // undefined.
    const std::string text = std::string("Out of memory in node '") + (node ? node : "") + "'";
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
}

void
OP_Parameters::reportParmValue(const PRM_Base *parm, const char *problem) const
{
    UT_CharString path;
    parmNameOf(parm, path);
    reportParmValue(path.buffer(), problem);
}

// The form that builds the text; the other one turns a parameter into its path and comes here.
// With "size", a node "box1" and "is not a finite number" it reads: Parameter 'size' of node
// 'box1' is not a finite number. Without an error manager the text is dropped.
void
OP_Parameters::reportParmValue(const char *parm, const char *problem) const
{
    const char *node = getName().buffer();
    std::string text = std::string("Parameter '") + (parm ? parm : "") + "' of node '" +
                       (node ? node : "") + "' " + (problem ? problem : "");
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
}

bool
OP_Parameters::evalInt(const char *name, int &out, const UT_Frame &frame) const
{
    // Naming the type settles which getter signature is meant. A name that finds nothing, or no
    // value parameter, arrives as null and fails the read.
    return evalChecked<int>(getParm(name), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalInt(const PRM_Id &id, int &out, const UT_Frame &frame) const
{
    return evalChecked<int>(getParm(id), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalFloat(const char *name, float &out, const UT_Frame &frame) const
{
    return evalChecked<float>(getParm(name), out, frame, &PRM_Parm::getFloat);
}

bool
OP_Parameters::evalFloat(const PRM_Id &id, float &out, const UT_Frame &frame) const
{
    return evalChecked<float>(getParm(id), out, frame, &PRM_Parm::getFloat);
}

bool
OP_Parameters::evalString(const char *name, UT_CharString &out, const UT_Frame &frame) const
{
    return evalChecked<UT_CharString>(getParm(name), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalString(const PRM_Id &id, UT_CharString &out, const UT_Frame &frame) const
{
    return evalChecked<UT_CharString>(getParm(id), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalValue(const char *name, UT_Value &out, const UT_Frame &frame) const
{
    // Keeps the value in the type the parameter gives it, where evalInt, evalFloat and evalString
    // ask for a fixed one.
    return evalCheckedValue(getParm(name), out, frame);
}

bool
OP_Parameters::evalValue(const PRM_Id &id, UT_Value &out, const UT_Frame &frame) const
{
    return evalCheckedValue(getParm(id), out, frame);
}

bool
OP_Parameters::evalList(const char *name, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    // A parameter that exists but is no list counts as missing here.
    return evalCheckedList(getParmList(name), out, frame);
}

bool
OP_Parameters::evalList(const PRM_Id &id, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    return evalCheckedList(getParmList(id), out, frame);
}

bool
OP_Parameters::evalInt(PRM_List *list, const char *member, int &out,
                       const UT_Frame &frame) const
{
    return evalChecked<int>(opMember(list, member), out, frame, &PRM_Parm::getInt);
}

bool
OP_Parameters::evalFloat(PRM_List *list, const char *member, float &out,
                         const UT_Frame &frame) const
{
    return evalChecked<float>(opMember(list, member), out, frame, &PRM_Parm::getFloat);
}

bool
OP_Parameters::evalString(PRM_List *list, const char *member, UT_CharString &out,
                          const UT_Frame &frame) const
{
    return evalChecked<UT_CharString>(opMember(list, member), out, frame, &PRM_Parm::getString);
}

bool
OP_Parameters::evalValue(PRM_List *list, const char *member, UT_Value &out,
                         const UT_Frame &frame) const
{
    return evalCheckedValue(opMember(list, member), out, frame);
}

bool
OP_Parameters::evalList(PRM_List *list, const char *member, std::vector<UT_Value> &out,
                        const UT_Frame &frame) const
{
    // The child must itself be a list; a single value under that name gives null and so false.
    PRM_List *inner =
        list && member ? dynamic_cast<PRM_List *>(list->findChild(member)) : nullptr;
    return evalCheckedList(inner, out, frame);
}

// ---------------------------------------------------------------- changes

bool
OP_Parameters::setParmValue(const PRM_Id &id, const UT_Value &value, const UT_Frame &frame,
                            bool userSet)
{
    PRM_Parm *parm = getParm(id);
    // False means either that the id names no value parameter or that the parameter did not take
    // the value. The finite test belongs to the reads and is not made here.
    return parm && parm->setValue(value, frame, userSet, true);
}

// ---------------------------------------------------------------- queries

bool
OP_Parameters::isParmDefault(const char *name) const
{
    PRM_Base *parm = findParm(name);
    // A parameter that is not found also answers false, so false alone does not prove that a value
    // was changed.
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

// A key at an end of the frame line (where the keys of an expression over
// every frame sit) is no frame to step to: the step stays where it is.
static UT_Frame
keyFrameOrStay(const UT_Frame &key, const UT_Frame &frame)
{
    // Both ends are included in the test. From frame 12, a key at 40 gives 40, while a key at
    // MAX_FRAME gives 12 again, which a caller can take as no key in that direction.
    return float(key) <= UT_Frame::MIN_FRAME || float(key) >= UT_Frame::MAX_FRAME ? frame : key;
}

UT_Frame
OP_Parameters::getPrevKeyFrame(const UT_Frame &frame) const
{
    return myGroup ? keyFrameOrStay(myGroup->getPrevKeyTime(frame), frame) : frame;
}

UT_Frame
OP_Parameters::getNextKeyFrame(const UT_Frame &frame) const
{
    return myGroup ? keyFrameOrStay(myGroup->getNextKeyTime(frame), frame) : frame;
}

void
OP_Parameters::collectFromParms(PRM_KeyTimeSet &times) const
{
    // Without a group the set is left as it came.
    if (myGroup)
        myGroup->collectKeyTimes(times);
}
