/*
 * Gives a node its identity and its change bookkeeping. A change records its inverse through the
 * undo helpers, is made, and is then posted to the listeners through the node's message interface;
 * renameNode shows the whole path. Blocs count nested edits, so that the outermost pair alone
 * opens and closes the undo block and notifies. Errors go to the calling thread's list, which
 * beginErrors and endErrors make the node's own for a while. The change stamp and the rename count
 * are shared by all nodes and not locked, which relies on the main thread rule.
 */
#include "OP_Base.h"

#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionRename.h"
#include "OP_BlocType.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifyError.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Parameters.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

#include <cstdarg>
#include <cstring>

static uint64_t theChangeStamp = 1;
static uint64_t theRenameCount = 0;

// Must equal the size of myBlocCounts: the range checks below are what keeps a type from indexing
// past that array.
static const int theNumBlocTypes = 3;

OP_Base::OP_Base(const char *name, OP_Operator *op)
    : myInterface(this), myName(name), myOperator(op)
{
}

OP_Base::~OP_Base()
{
    // The interface is a member and outlives this body, so its link to the node is cut before the
    // members are destroyed.
    myInterface.clearOwner();
}

uint64_t
OP_Base::nextChangeStamp()
{
    return ++theChangeStamp;
}

uint64_t
OP_Base::getRenameCount()
{
    return theRenameCount;
}

OP_Base *
OP_Base::lookup(const MSG_Address &address)
{
    MSG_Queue *queue = MSG_Queue::get();
    if (address.isNull() || !queue || !queue->getRouter())
        return nullptr;
    // An address may belong to something that is not a node; the cast then gives null, and so does
    // the lookup.
    auto *iface =
        dynamic_cast<MSG_OwnedInterface<OP_Base> *>(queue->getRouter()->findInterface(address));
    return iface ? iface->getOwner() : nullptr;
}

void
OP_Base::undoBegin(const char *name)
{
    if (MSG_Undo *undo = MSG_Undo::get())
        undo->beginUndo(name);
}

void
OP_Base::undoEnd()
{
    if (MSG_Undo *undo = MSG_Undo::get())
        undo->endUndo();
}

namespace {

// Whether msg only sets a parameter's value or flag of the node at target
// back, and that node was made in the open undo step and keeps its
// parameters to itself: undoing the step removes the node anyway, and
// removing it in the state the step left is what lets redo bring that
// state back.
bool
opRestoresOnlyAMadeNode(const MSG_Undo &undo, const MSG_Address &target, const MSG_Message *msg)
{
    if (!undo.isMadeInStep(target))
        return false;
    const auto *action = dynamic_cast<const OP_Action *>(msg);
    if (!action)
        return false;
    switch (action->getType())
    {
    case OP_ACTION_SET_FLAG:
    case OP_ACTION_SET_PARM_CURVE:
    case OP_ACTION_SET_PARM_ANIM_CURVE:
    case OP_ACTION_SET_SHAPE:
    case OP_ACTION_ADD_KEY_SHAPE:
        break;
    default:
        // An action of another type is recorded even for a node made in this step.
        return false;
    }
    const auto *node = dynamic_cast<const OP_Parameters *>(OP_Base::lookup(target));
    // A shared parameter group can outlive the new node, so its old values still need their undo
    // record.
    return node && !node->isParmGroupShared();
}

} // namespace

bool
OP_Base::undoAdd(const MSG_Address &target, MSG_Message *msg)
{
    MSG_Undo *undo = MSG_Undo::get();
    if (!undo || opRestoresOnlyAMadeNode(*undo, target, msg))
    {
        // The caller has given msg away in either case and must not use it after the call,
        // whatever the answer.
        delete msg;
        return false;
    }
    return undo->addUndo(target, msg);
}

void
OP_Base::notifySelfAndListeners(MSG_Message *msg)
{
    // The reply belongs to this caller and nobody reads it. msg itself is used again for the
    // listeners and deleted last, so it must come from new.
    delete handleMessage(msg);
    myInterface.sendToListeners(msg);
    delete msg;
}

bool
OP_Base::isBlocOpen(int type) const
{
    return type >= 0 && type < theNumBlocTypes && myBlocCounts[type] != 0;
}

bool
OP_Base::isInBloc() const
{
    for (int count : myBlocCounts)
        if (count != 0)
            return true;
    return false;
}

int
OP_Base::getBlocCount(int type) const
{
    return type >= 0 && type < theNumBlocTypes ? myBlocCounts[type] : 0;
}

void
OP_Base::beginBloc(int type, const char *label)
{
    if (type < 0 || type >= theNumBlocTypes)
        return;
    if (myBlocCounts[type] == 0)
    {
        // A location bloc groups notifications only and opens no undo block; endBloc makes the
        // same exception, which keeps undoBegin and undoEnd paired.
        if (type != OP_BlocType::LOCATION)
            undoBegin(label);
        blocBegun(type);
        // Sent at once, so a local object will do; the end notice in endBloc is posted and has to
        // come from new.
        OP_NotifyBloc note(getAddress(), OP_NOTIFY_BLOC_BEGIN, getAddress(), type, label);
        myInterface.sendToListeners(&note);
    }
    // Raised last: during blocBegun and the begin notice isBlocOpen still answers false for an
    // outermost bloc.
    ++myBlocCounts[type];
}

void
OP_Base::endBloc(int type)
{
    // An end without a begin is ignored: counting below zero would leave
    // the node's blocs switched off for good.
    if (type < 0 || type >= theNumBlocTypes || myBlocCounts[type] == 0)
        return;
    if (myBlocCounts[type] == 1)
    {
        // Runs before undoEnd and with the count still 1, so changes made by the hook join the
        // same undo step and see the bloc as open.
        blocEnded(type);
        if (type != OP_BlocType::LOCATION)
            undoEnd();
        myBlocCounts[type] = 0;
        myInterface.postToListeners(
            new OP_NotifyBloc(getAddress(), OP_NOTIFY_BLOC_END, getAddress(), type, nullptr));
        return;
    }
    // An inner end only counts down: after two begins, the first end goes from 2 to 1 and the
    // second one closes.
    --myBlocCounts[type];
}

MSG_Message *
OP_Base::handleMessage(MSG_Message *)
{
    return nullptr;
}

bool
OP_Base::setName(const char *text)
{
    if (!text || !*text)
        return false;
    if (myName.compare(text) == 0)
        return true;
    UT_CharString valid(text);
    makeValidName(valid);
    // The valid form can equal the present name: on a node "a_b" the text "a/b" becomes "a_b",
    // renameNode returns early, and the answer is still true.
    renameNode(valid.buffer());
    return true;
}

bool
OP_Base::saveTree(OP_SavedNodes &, int, OS_Stream &, bool)
{
    return true;
}

bool
OP_Base::saveEnd(int, OS_Stream &)
{
    return true;
}

void
OP_Base::clearChanged()
{
    myChanged = false;
}

void
OP_Base::setChanged()
{
    if (!myChangeLock)
        myChanged = true;
}

void
OP_Base::setChangeLock(bool lock)
{
    // Turning the lock on keeps a flag that is already set, and clearChanged works despite the
    // lock.
    myChangeLock = lock;
}

void
OP_Base::blocBegun(int)
{
}

void
OP_Base::blocEnded(int)
{
}

void
OP_Base::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    // Taken before the listener check, so the process-wide stamp advances even when nobody is
    // told.
    if (stamp == NEW_CHANGE_STAMP)
        stamp = nextChangeStamp();
    // Without listeners the message would be deleted unread.
    if (myInterface.getNumListeners() == 0)
        return;
    auto *note =
        new OP_NotifySampleRange(getAddress(), OP_NOTIFY_OUT_OF_DATE, getAddress(), range, stamp);
    if (!myInterface.hasLateListeners() || myInterface.hasOnlyLateListeners())
    {
        // A node heard by its tile alone (most of a long chain) posts one
        // notice, late.
        if (myInterface.hasLateListeners())
            note->setYields(true);
        myInterface.postToListeners(note);
        return;
    }
    // With both kinds of listener present, two messages of equal content are posted; each post
    // takes over its own.
    myInterface.postToListeners(note, new OP_NotifySampleRange(getAddress(), OP_NOTIFY_OUT_OF_DATE,
                                                               getAddress(), range, stamp));
}

static bool
opIsNameByte(unsigned char c)
{
    // The "C" locale's alphanumeric class, whatever locale is set.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == ' ' || c == '-' || c == '_';
}

void
OP_Base::makeValidName(UT_CharString &text) const
{
    int n = text.length();
    for (int i = 0; i < n; ++i)
        if (!opIsNameByte((unsigned char)text[i]))
            text[i] = '_';
}

void
OP_Base::renameNode(const char *text)
{
    if (myName.compare(text) == 0)
        return;
    undoBegin("node rename");
    // Recorded while myName still holds the old name, which is what undo has to restore. The text
    // is not checked here; setName cleans it first.
    undoAdd(getAddress(),
            new OP_ActionRename(getAddress(), OP_ACTION_RENAME, getAddress(), myName.buffer()));
    undoEnd();
    myName = text;
    // OP_ChildTable compares this count to learn that its name order and name index are out of
    // date; a name changed without it would leave both stale.
    ++theRenameCount;
    myInterface.postToListeners(
        new OP_NotifyTarget(getAddress(), OP_NOTIFY_NAME_CHANGED, getAddress()));
    setChanged();
}

void
OP_Base::error(int code, ...) const
{
    va_list args;
    va_start(args, code);
    // Added as an abort, one level of the manager's four used here; between beginErrors and
    // endErrors it lands in myErrors.
    UT_ErrorMgr::get()->addAbortV(OP_Error::getTypeName(), code, args);
    va_end(args);
}

void
OP_Base::fatal(int code, ...) const
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addFatalV(OP_Error::getTypeName(), code, args);
    va_end(args);
}

void
OP_Base::message(int code, ...) const
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addMessageV(OP_Error::getTypeName(), code, args);
    va_end(args);
}

void
OP_Base::warning(int code, ...) const
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addWarningV(OP_Error::getTypeName(), code, args);
    va_end(args);
}

void
OP_Base::beginErrors()
{
    // Remembered before the clear, since endErrors compares the old state with the new one. Each
    // call needs its endErrors, or the node's list stays pushed.
    myErrorsWerePresent = myErrors.getSeverity() > 0;
    myErrors.clear();
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
OP_Base::endErrors()
{
    UT_ErrorMgr::get()->popErrorList();
    // Only a change of state is posted: errors in two evaluations running give one notice, and the
    // first evaluation without them gives the cleared one.
    if (myErrors.getSeverity() > 0 && !myErrorsWerePresent)
    {
        myInterface.postToListeners(
            new OP_NotifyError(getAddress(), OP_NOTIFY_ERROR_OCCURRED, myErrors));
    }
    else if (myErrors.getSeverity() == 0 && myErrorsWerePresent)
    {
        myInterface.postToListeners(new OP_Notify(getAddress(), OP_NOTIFY_ERROR_CLEARED));
        myErrorsWerePresent = false;
    }
}
