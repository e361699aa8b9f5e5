// OP_Parameters: the handler table and its handlers.

#include "OP_Parameters.h"

#include "FC_Curve.h"
#include "MSG_Handlers.h"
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
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Query.h"
#include "OP_QueryParm.h"
#include "OP_QueryParmAdd.h"
#include "OP_QueryParmSample.h"
#include "OP_ReturnCurve.h"
#include "OP_ReturnParm.h"
#include "OS_Printf.h"
#include "PRM_AnimCurve.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "UT_Value.h"

#include <vector>

using OP_ParmHandlers = MSG_Handlers<OP_Parameters>;

namespace {

// Called while the static theHandlers is being built, so the table has to be available by then and
// cannot wait for later set-up.
const MSG_SubTypeTable &
actions()
{
    return OP_Action::getTable();
}

const MSG_SubTypeTable &
notes()
{
    return OP_Notify::getTable();
}

} // namespace

// Ties each message subtype to the method that handles it. The methods come in three shapes:
// actions return nothing, queries return the reply or null, and notification handlers either
// return nothing or a bool that tells whether the message ends here. A new subtype needs its entry
// in this table, or its method is not called from here.
const OP_ParmHandlers OP_Parameters::theHandlers = {
    OP_ParmHandlers::on<&OP_Parameters::onBeginBloc>(actions(), OP_ACTION_BEGIN_BLOC),
    OP_ParmHandlers::on<&OP_Parameters::onEndBloc>(actions(), OP_ACTION_END_BLOC),
    OP_ParmHandlers::on<&OP_Parameters::onRename>(actions(), OP_ACTION_RENAME),
    OP_ParmHandlers::on<&OP_Parameters::onNodeShareParms>(actions(), OP_ACTION_SHARE_PARMS),
    OP_ParmHandlers::on<&OP_Parameters::onNodeUnshareParms>(actions(), OP_ACTION_UNSHARE_PARMS),
    OP_ParmHandlers::on<&OP_Parameters::onNodeImportParm>(actions(), OP_ACTION_IMPORT_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeUnimportParm>(actions(),
                                                            OP_ACTION_UNIMPORT_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeCreateSpareParm>(actions(),
                                                               OP_ACTION_CREATE_SPARE_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeModifySpareParm>(actions(),
                                                               OP_ACTION_MODIFY_SPARE_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeDeleteSpareParm>(actions(),
                                                               OP_ACTION_DELETE_SPARE_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeRenameExtraParm>(actions(),
                                                               OP_ACTION_RENAME_EXTRA_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onNodeMoveExtraParm>(actions(),
                                                             OP_ACTION_MOVE_EXTRA_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onRevertToDefaults>(actions(),
                                                            OP_ACTION_REVERT_TO_DEFAULTS),
    OP_ParmHandlers::on<&OP_Parameters::onAutoKeyOn>(actions(), OP_ACTION_AUTOKEY_ON),
    OP_ParmHandlers::on<&OP_Parameters::onAutoKeyOff>(actions(), OP_ACTION_AUTOKEY_OFF),
    OP_ParmHandlers::on<&OP_Parameters::onSetParm>(actions(), OP_ACTION_SET_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onAddKeyParm>(actions(), OP_ACTION_ADD_KEY_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onSetShape>(actions(), OP_ACTION_SET_SHAPE),
    OP_ParmHandlers::on<&OP_Parameters::onShapePoints>(actions(), OP_ACTION_SHAPE_POINTS),
    OP_ParmHandlers::on<&OP_Parameters::onAddKeyShape>(actions(), OP_ACTION_ADD_KEY_SHAPE),
    OP_ParmHandlers::on<&OP_Parameters::onDeleteKey>(actions(), OP_ACTION_DELETE_KEY),
    OP_ParmHandlers::on<&OP_Parameters::onDeleteAllKeys>(actions(), OP_ACTION_DELETE_ALL_KEYS),
    OP_ParmHandlers::on<&OP_Parameters::onMoveListPrm>(actions(), OP_ACTION_MOVE_LIST_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onDelListParm>(actions(), OP_ACTION_DELETE_LIST_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onRenameListParm>(actions(),
                                                          OP_ACTION_RENAME_LIST_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onSetParmCurve>(actions(), OP_ACTION_SET_PARM_CURVE),
    OP_ParmHandlers::on<&OP_Parameters::onSetParmAnimCurve>(actions(),
                                                            OP_ACTION_SET_PARM_ANIM_CURVE),
    OP_ParmHandlers::on<&OP_Parameters::onSetFlag>(actions(), OP_ACTION_SET_FLAG),
    OP_ParmHandlers::on<&OP_Parameters::onFactoryDefault>(actions(), OP_ACTION_FACTORY_DEFAULT),
    OP_ParmHandlers::on<&OP_Parameters::onListClear>(actions(), OP_ACTION_LIST_CLEAR),

    OP_ParmHandlers::on<&OP_Parameters::onAddListPrm>(OP_Query::getTable(),
                                                      OP_QUERY_ADD_LIST_PARM),
    OP_ParmHandlers::on<&OP_Parameters::onGetParmId>(OP_Query::getTable(), OP_QUERY_GET_PARM_ID),
    OP_ParmHandlers::on<&OP_Parameters::onGetParmVal>(OP_Query::getTable(),
                                                      OP_QUERY_GET_PARM_VALUE),
    OP_ParmHandlers::on<&OP_Parameters::onGetParmCurve>(OP_Query::getTable(),
                                                        OP_QUERY_GET_PARM_CURVE),

    // A notification the node sent itself ends here; of the others only
    // the blocs and "outofdate" do.
    OP_ParmHandlers::endsHere(notes(), OP_NOTIFY_BLOC_BEGIN),
    OP_ParmHandlers::endsHere(notes(), OP_NOTIFY_BLOC_END),
    OP_ParmHandlers::on<&OP_Parameters::onDeleted>(notes(), OP_NOTIFY_DELETED),
    OP_ParmHandlers::on<&OP_Parameters::onRemoved>(notes(), OP_NOTIFY_REMOVED),
    OP_ParmHandlers::on<&OP_Parameters::onOutOfDate>(notes(), OP_NOTIFY_OUT_OF_DATE),
    OP_ParmHandlers::endsHere<&OP_Parameters::onOwnNotify>(notes()),
};

MSG_Message *
OP_Parameters::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the base class. It is handed over rather than called, so
    // OP_Connections sees a message only when the table lets it through.
    return theHandlers.handle(*this, msg, [&] { return OP_Connections::handleMessage(msg); });
}

// ---------------------------------------------------------------- actions

void
OP_Parameters::onBeginBloc(const OP_ActionBloc &bloc)
{
    // The begin and the end of a bloc arrive as two separate messages. Nothing here pairs them, so
    // the sender has to send an end of the same type for every begin.
    beginBloc(bloc.getBlocType(), bloc.getLabel().buffer());
}

void
OP_Parameters::onEndBloc(const OP_ActionBloc &bloc)
{
    endBloc(bloc.getBlocType());
}

void
OP_Parameters::onRename(const OP_ActionRename &rename)
{
    setName(rename.getNewName().buffer());
}

void
OP_Parameters::onNodeShareParms(const OP_ActionTarget &target)
{
    // lookup and the cast fail alike: an address without a node and one whose node is not an
    // OP_Parameters both end in the same missing node error.
    auto *other = dynamic_cast<OP_Parameters *>(lookup(target.getNode()));
    if (other)
        shareParms(other);
    else
        reportMissingNode(target.getNode());
}

void
OP_Parameters::onNodeUnshareParms(const OP_Action &)
{
    unshareParms();
}

// The imports, spare and extra parameters below need the node's parameter
// group: without one these actions do nothing.

void
OP_Parameters::onNodeImportParm(const OP_ActionImport &import)
{
    if (!myGroup)
        return;
    auto *source = dynamic_cast<OP_Parameters *>(lookup(import.getSource()));
    if (!source)
    {
        reportMissingNode(import.getSource());
        return;
    }
    // An import named only by its parameter's name is found in the source
    // node.
    PRM_Id id = import.getParmId();
    if (id.getValue() == 0)
    {
        // The name belongs to the source node, so it is looked up there; resolveId would search
        // this node and could find another parameter of that name. An unknown name ends the action
        // without an error, unlike an unknown node.
        PRM_Base *parm = source->findParm(import.getParmName().buffer());
        if (!parm)
            return;
        id = parm->getId();
    }
    importParm(source, id, import.getEntryName().buffer());
}

// Serves both the unimport and the delete spare action, as both kinds of entry go through
// removeExtraParm. A parameter that cannot be resolved is passed over without an error.
void
OP_Parameters::removeNamedExtraParm(const OP_ActionParm &action)
{
    if (!myGroup)
        return;
    PRM_Id id = resolveId(action);
    if (id.getValue() != 0)
        removeExtraParm(id);
}

void
OP_Parameters::onNodeUnimportParm(const OP_ActionParm &action)
{
    removeNamedExtraParm(action);
}

void
OP_Parameters::onNodeDeleteSpareParm(const OP_ActionParm &action)
{
    removeNamedExtraParm(action);
}

void
OP_Parameters::onNodeCreateSpareParm(const OP_ActionCreateSpare &spare)
{
    if (myGroup)
        addSpareParm(spare.getDecl(), spare.getEntryName().buffer());
}

void
OP_Parameters::onNodeModifySpareParm(const OP_ActionModifySpare &spare)
{
    if (!myGroup)
        return;
    // The spare may be given by id or by name. When neither leads to a parameter the id is 0 and
    // the action is dropped silently, as for the rename below.
    PRM_Id id = resolveId(spare);
    if (id.getValue() != 0)
        modifySpareParm(id, spare.getDecl());
}

void
OP_Parameters::onNodeRenameExtraParm(const OP_ActionRenameExtra &rename)
{
    if (!myGroup)
        return;
    PRM_Id id = resolveId(rename);
    if (id.getValue() != 0)
        renameExtraParm(id, rename.getNewName().buffer());
}

void
OP_Parameters::onNodeMoveExtraParm(const OP_ActionMoveItem &move)
{
    // The signs are checked before the casts, since -1 would turn into the largest unsigned value.
    // The upper bound is not checked here but left to moveExtraParm.
    if (myGroup && move.getFrom() >= 0 && move.getTo() >= 0)
        moveExtraParm(unsigned(move.getFrom()), unsigned(move.getTo()));
}

void
OP_Parameters::onRevertToDefaults(const OP_Action &)
{
    revertToDefaults();
}

void
OP_Parameters::onAutoKeyOn(const OP_Action &)
{
    setAutoKey(true);
}

void
OP_Parameters::onAutoKeyOff(const OP_Action &)
{
    setAutoKey(false);
}

// Common path of setting a value and setting a key; key picks which of the two is done. Both
// failures are reported, but differently: a parameter that is absent or is not a PRM_Parm, such as
// a list, gives PARM_NOT_FOUND, and a refused value gives PARM_SET_VALUE with the name and the
// value as text.
void
OP_Parameters::applyParmSet(const OP_ActionParmSet &set, bool key)
{
    auto *parm = dynamic_cast<PRM_Parm *>(resolveParm(set.getParmId(), set.getParmName().buffer()));
    if (!parm)
    {
        error(OP_Error::PARM_NOT_FOUND);
        return;
    }
    // The change is made between beginSet and endSet. The result is kept in ok and looked at
    // afterwards, so that endSet also runs for a refused value and the error is raised outside the
    // pair.
    beginSet();
    bool ok = key ? parm->setKey(set.getValue(), set.getSample(), set.getSetFlag())
                  : parm->setValue(set.getValue(), set.getSample(), set.getSetFlag(), true);
    endSet();
    if (!ok)
    {
        UT_CharString name, value;
        parmNameOf(parm, name);
        set.getValue().toString(value, false);
        error(OP_Error::PARM_SET_VALUE, name.buffer() ? name.buffer() : "",
              value.buffer() ? value.buffer() : "");
    }
}

void
OP_Parameters::onSetParm(const OP_ActionParmSet &set)
{
    applyParmSet(set, false);
}

void
OP_Parameters::onAddKeyParm(const OP_ActionParmSet &set)
{
    applyParmSet(set, true);
}

// Chooses the action for an edit of a value at a time. Take an animatable parameter with keys at 1
// and 10: an edit at 10 sets the value, and an edit at 5 adds a key with autoKey on and is refused
// with it off. Without animation the value is set, unless autoKey asks for a first key.
int
OP_Parameters::valueEditAction(const PRM_Parm &parm, bool autoKey, const UT_Frame &time)
{
    if (!parm.isAnimatable())
        return OP_ACTION_SET_PARM;
    // A key already at the time is set; a new key is added only where
    // there is none.
    if (parm.isKeyAt(time))
        return OP_ACTION_SET_PARM;
    if (autoKey)
        return OP_ACTION_ADD_KEY_PARM;
    // EDIT_REFUSED is not an action to be sent: callers have to test for it before they build a
    // message from the result. It is reached only for an animated parameter with autoKey off and
    // no key at the time.
    return parm.isAnimated() ? int(EDIT_REFUSED) : int(OP_ACTION_SET_PARM);
}

void
OP_Parameters::onSetShape(const OP_ActionSetShape &set)
{
    auto *shape =
        dynamic_cast<PRM_Shape *>(resolveParm(set.getParmId(), set.getParmName().buffer()));
    // A message that carries no shape is not an error; the parameter then stays as it is.
    if (!shape)
        error(OP_Error::PARM_NOT_FOUND);
    else if (set.getShape())
        shape->setShape(*set.getShape(), set.getShapeFlag());
}

void
OP_Parameters::onShapePoints(const OP_ActionShapePoints &points)
{
    auto *shape = dynamic_cast<PRM_Shape *>(
        resolveParm(points.getParmId(), points.getParmName().buffer()));
    if (!shape)
    {
        error(OP_Error::PARM_NOT_FOUND);
        return;
    }
    // The named values go from every key of the shape; the shape empties
    // the list it is given, so it gets its own copy. A negative index names
    // no value.
    std::vector<unsigned> indexes;
    // Points 4, -1 and 0 become the indexes 4 and 0. Their order is kept and duplicates are passed
    // on, so removeElements has to cope with both. The sign test also keeps a negative number from
    // becoming a huge index in the cast.
    for (int point : points.getPoints())
        if (point >= 0)
            indexes.push_back(unsigned(point));
    shape->removeElements(indexes);
}

void
OP_Parameters::onAddKeyShape(const OP_ActionKeyShape &key)
{
    auto *shape =
        dynamic_cast<PRM_Shape *>(resolveParm(key.getParmId(), key.getParmName().buffer()));
    // Two failures are told apart: no shape parameter under that id or name, and a shape that
    // refuses the key. The second error names the parameter.
    if (!shape)
        error(OP_Error::PARM_NOT_FOUND);
    else if (!shape->setKey(key.getValues(), key.getSample(), true, key.getSplitStyle()))
    {
        UT_CharString name;
        parmNameOf(shape, name);
        error(OP_Error::PARM_ADD_KEY_SHAPE, name.buffer() ? name.buffer() : "");
    }
}

// Works for the three kinds of parameter handled here, values, shapes and animation curves, whose
// methods for removing a key are named differently. With all set, makeConstantAt is called in
// place of removing the one key. A parameter that is missing or of another kind is ignored without
// an error.
void
OP_Parameters::deleteKeys(const OP_ActionParmSample &sample, bool all)
{
    PRM_Base *parm = resolveParm(sample.getParmId(), sample.getParmName().buffer());
    const UT_Frame &at = sample.getSample();
    if (auto *value = dynamic_cast<PRM_Parm *>(parm))
        all ? value->makeConstantAt(at) : value->removeKey(at);
    else if (auto *shape = dynamic_cast<PRM_Shape *>(parm))
        all ? shape->makeConstantAt(at) : shape->removeKeyAt(at);
    else if (auto *curve = dynamic_cast<PRM_AnimCurve *>(parm))
        all ? curve->makeConstantAt(at) : curve->removeKey(at);
}

void
OP_Parameters::onDeleteKey(const OP_ActionParmSample &sample)
{
    deleteKeys(sample, false);
}

void
OP_Parameters::onDeleteAllKeys(const OP_ActionParmSample &sample)
{
    deleteKeys(sample, true);
}

void
OP_Parameters::onMoveListPrm(const OP_ActionParmTwoIndices &move)
{
    PRM_Id id = resolveId(move);
    // An id of 0 means that the list could not be resolved. A list that is found but is not a
    // variable list, or that refuses the positions, gives PARM_MOVE_ITEM instead.
    if (id.getValue() == 0)
        reportMissingParm(move);
    else if (!moveListItem(id, move.getIndexOne(), move.getIndexTwo()))
        error(OP_Error::PARM_MOVE_ITEM);
}

void
OP_Parameters::onDelListParm(const OP_ActionParmOneItem &item)
{
    // The list by its id, or by its name when the id is 0.
    PRM_Id id = resolveId(item);
    if (id.getValue() == 0)
        reportMissingParm(item);
    else if (item.getItem().getValue() != 0 && !removeListItem(id, item.getItem()))
        error(OP_Error::PARM_REMOVE_ITEM);
}

void
OP_Parameters::onRenameListParm(const OP_ActionParmRename &rename)
{
    PRM_Id id = resolveId(rename);
    if (id.getValue() == 0)
    {
        reportMissingParm(rename);
        return;
    }
    // The entry's id wins over its index when the message has both. An id stays with its entry
    // when others are added or moved, while an index only holds for the present order.
    bool ok = rename.getSubId().getValue() != 0
                  ? renameNamedListItem(id, rename.getSubId(), rename.getNewName().buffer(),
                                        rename.getUserSet())
                  : renameNamedListItem(id, rename.getListIndex(), rename.getNewName().buffer(),
                                        rename.getUserSet());
    if (!ok)
        error(OP_Error::PARM_RENAME_ITEM);
}

void
OP_Parameters::onSetParmCurve(const OP_ActionSetCurve &set)
{
    auto *parm = dynamic_cast<PRM_Parm *>(resolveParm(set.getParmId(), set.getParmName().buffer()));
    // The checks run in order: no parameter, wrong value type, then the set itself. A message
    // without a curve passes the first two and ends without a change or an error.
    if (!parm)
        error(OP_Error::PARM_NOT_FOUND);
    else if (set.getCurve() && set.getCurve()->getValueType() != parm->getValueType())
    {
        // A curve of another value type would stop the program in the
        // parameter: refused with an error instead.
        UT_CharString name;
        parmNameOf(parm, name);
        error(OP_Error::PARM_SET, name.buffer() ? name.buffer() : "");
    }
    else if (set.getCurve())
        parm->setCurve(*set.getCurve(), set.getCurveFlag(), true);
}

void
OP_Parameters::onSetParmAnimCurve(const OP_ActionSetAnimCurve &set)
{
    auto *curve =
        dynamic_cast<PRM_AnimCurve *>(resolveParm(set.getParmId(), set.getParmName().buffer()));
    // The cast also rejects parameters that exist but are not animation curves, so the same error
    // covers both cases. A message without a curve changes nothing.
    if (!curve)
    {
        OSprintf("Anim curve not found\n");
        error(OP_Error::PARM_NOT_FOUND);
    }
    else if (set.getCurve())
        curve->setCurve(*set.getCurve(), set.getCurveFlag(), true);
}

void
OP_Parameters::onSetFlag(const OP_ActionParmFlag &flag)
{
    PRM_Id id = resolveId(flag);
    // An unresolved parameter is skipped without an error, and the bool that setParmFlag returns
    // is not looked at.
    if (id.getValue() != 0)
        setParmFlag(id, unsigned(flag.getFlag()), flag.getOn());
}

void
OP_Parameters::onFactoryDefault(const OP_ActionParm &action)
{
    // No cast is needed, since revertToDefault is called through PRM_Base and so serves any kind
    // of parameter.
    if (PRM_Base *parm = resolveParm(action.getParmId(), action.getParmName().buffer()))
        parm->revertToDefault();
}

void
OP_Parameters::onListClear(const OP_ActionParm &action)
{
    auto *list =
        dynamic_cast<PRM_List *>(resolveParm(action.getParmId(), action.getParmName().buffer()));
    // Takes the first member away until none is left: a b c becomes b c, then c, then empty.
    // Counting an index upwards would skip members, because the rest move down after each removal.
    // Every removal goes through removeListItem and so has its own undo bloc.
    while (list && list->getNumParms() > 0)
    {
        PRM_Id listId = list->getId();
        // A refused removal has to end the loop, since the same member would otherwise be tried
        // forever. removeListItem works on PRM_VarList only, so a list of another kind stops here
        // on the first try with its members in place.
        if (!removeListItem(listId, list->getParm(0)->getId()))
            break;
        // The list is looked up again by its id instead of keeping the pointer over the removal.
        // If it cannot be found any more, the null pointer ends the loop.
        list = getParmList(listId);
    }
}

// ---------------------------------------------------------------- queries

MSG_Message *
OP_Parameters::onAddListPrm(const OP_QueryParmAdd &add)
{
    PRM_Base *list = resolveParm(add.getParmId(), add.getParmName().buffer());
    PRM_Id made;
    // With an index the entry goes to that place, which is how undo brings back a removed one;
    // without an index it is appended. The two differ in more than place: addListItem checks the
    // kind and opens a bloc, insertListItemAt does neither.
    bool ok = list && (add.hasIndex() ? insertListItemAt(list->getId(), add.getIndex(),
                                                         add.getItemName().buffer(), made)
                                      : addListItem(list->getId(), add.getItemName().buffer(),
                                                    made));
    if (!ok)
    {
        error(OP_Error::PARM_ADD_SUB, add.getItemName().buffer() ? add.getItemName().buffer() : "");
        return nullptr;
    }
    // The reply carries the id of the new entry, which the sender needs to address it. On failure
    // the sender gets null, and the reason is in the reported error.
    return new OP_ReturnParm(getAddress(), OP_RETURN_PARM_ID, made);
}

MSG_Message *
OP_Parameters::onGetParmId(const OP_QueryParm &q)
{
    // Only the name is used, as the id is what the query asks for. An unknown name is reported and
    // answered with null, not with an id of 0.
    PRM_Base *parm = findParm(q.getParmName().buffer());
    if (!parm)
    {
        error(OP_Error::PARM_NAME_NOT_FOUND,
              q.getParmName().buffer() ? q.getParmName().buffer() : "");
        return nullptr;
    }
    return new OP_ReturnParm(getAddress(), OP_RETURN_PARM_ID, parm->getId());
}

MSG_Message *
OP_Parameters::onGetParmVal(const OP_QueryParmSample &q)
{
    // The text form carries only the name: it is looked up when the id is
    // 0, as for every other parameter message.
    auto *parm = dynamic_cast<PRM_Parm *>(resolveParm(q.getParmId(), q.getParmName().buffer()));
    if (!parm)
    {
        error(OP_Error::PARM_NOT_FOUND);
        return nullptr;
    }
    UT_Value value;
    // A parameter can exist and still have no value at the sample. That gives PARM_NAME_NO_VALUE
    // with the parameter's name, so it can be told from a failed lookup.
    if (!parm->getValue(value, q.getSample()))
    {
        UT_CharString name;
        parmNameOf(parm, name);
        error(OP_Error::PARM_NAME_NO_VALUE, name.buffer() ? name.buffer() : "");
        return nullptr;
    }
    return new OP_ReturnParm(getAddress(), OP_RETURN_PARM_VALUE, parm->getId(), value);
}

MSG_Message *
OP_Parameters::onGetParmCurve(const OP_QueryParm &q)
{
    // Unlike the value query, this one answers null without reporting an error when there is no
    // such PRM_Parm.
    auto *parm = dynamic_cast<PRM_Parm *>(resolveParm(q.getParmId(), q.getParmName().buffer()));
    if (!parm)
        return nullptr;
    UT_CharString text;
    parm->getCurveText(text);
    return new OP_ReturnCurve(getAddress(), OP_RETURN_PARM_CURVE, parm->getId(), text.buffer());
}

// ---------------------------------------------------------------- notifications

bool
OP_Parameters::onOwnNotify(const OP_Notify &note)
{
    // True ends the message at this node. Notifications from other senders give false and go on to
    // the handling in OP_Connections.
    return note.getSender() == getAddress();
}

// Another node's deletion first drops the imports taken from the deleted target, then returns
// false so that the message still goes on. A notification this node sent itself ends at once and
// leaves the imports alone.
bool
OP_Parameters::onDeleted(const OP_NotifyTarget &note)
{
    if (note.getSender() == getAddress())
        return true;
    removeImportsFrom(note.getTarget());
    return false;
}

// The reverse of onDeleted: here it is the node's own notification that counts. The target it
// names is gone from this node's point of view, so its imports are dropped and the message ends.
// Those of other senders go on untouched.
bool
OP_Parameters::onRemoved(const OP_NotifyTarget &note)
{
    if (note.getSender() != getAddress())
        return false;
    removeImportsFrom(note.getTarget());
    return true;
}

bool
OP_Parameters::isUnreadSinceOutOfDate(const UT_FrameRange &) const
{
    // False means that something may have read the range. With this answer onOutOfDate does not
    // hold back its notice, whatever the state of myParmFlagsStale, so consumers may be told once
    // too often but not too seldom.
    return false;
}

void
OP_Parameters::onOutOfDate(const OP_NotifySampleRange &range)
{
    // A change that reaches the node along several paths is passed on once.
    if (range.getSender() != getAddress() && range.getChangeStamp() > getLastChangeStamp())
    {
        // The stamp is stored before the change is passed on. Say the last stamp is 6 and a change
        // with 7 arrives: it is taken, and when 7 comes in again by a second path, even during the
        // call below, it is no longer greater and stops here.
        setLastChangeStamp(range.getChangeStamp());
        // A node already out of date for the range, which nothing has read
        // since, need not tell its consumers again: they heard the first
        // time and cannot have read anything newer through it. Its flags
        // being stale, theirs are too. The node itself still drops what it
        // kept and tells its listeners.
        holdNextNotice(myParmFlagsStale && isUnreadSinceOutOfDate(range.getRange()));
        // The old value is kept and put back rather than set to false, so that a call made while
        // another notice is still being handled does not clear the mark for the outer one.
        const bool was = myNoticeFromUpstream;
        myNoticeFromUpstream = true;
        setOutOfDate(range.getRange(), range.getChangeStamp());
        myNoticeFromUpstream = was;
        // Withdraws the hold, which is meant for this one notice. If setOutOfDate did not use it
        // up, it would otherwise silence the next, unrelated change.
        holdNextNotice(false);
    }
}

// ---------------------------------------------------------------- reports

PRM_Id
OP_Parameters::resolveId(const OP_ParmMessage<OP_Action> &action) const
{
    // An id wins over the name and is returned as it is, without a check that the parameter still
    // exists. A stale id therefore shows up later, when the edit made with it fails. Only a
    // message with id 0 is looked up by name, and 0 comes back when that finds nothing.
    if (action.getParmId().getValue() != 0)
        return action.getParmId();
    PRM_Base *parm = findParm(action.getParmName().buffer());
    return parm ? parm->getId() : PRM_Id(0u);
}

void
OP_Parameters::reportMissingParm(const OP_ParmMessage<OP_Action> &action) const
{
    // The error follows the way the message named its parameter: with a name there is text to
    // show, with an id there is none.
    if (action.getParmId().getValue() != 0)
        error(OP_Error::PARM_NOT_FOUND);
    else
        error(OP_Error::PARM_NAME_NOT_FOUND,
              action.getParmName().buffer() ? action.getParmName().buffer() : "");
}

void
OP_Parameters::reportMissingNode(const MSG_Address &address) const
{
    // The address is turned into text for the error. As elsewhere here, a null buffer is replaced
    // by an empty string before it is passed on as a message argument.
    UT_CharString name;
    address.getName(name);
    error(OP_Error::NODE_NOT_FOUND, name.buffer() ? name.buffer() : "");
}
