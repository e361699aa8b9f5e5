#ifndef OP_Base_h
#define OP_Base_h

// How the node layer is written. Every node class follows these rules; only
// an exception carries a comment of its own.
//
// - Main thread only: nodes, groups, their messages and their undo records
//   are made, changed and deleted there. Cooks reach other threads only as
//   the steps a node builds.
// - Pointers. Raw pointers are kept only for the edges the graph itself
//   maintains: inputs, consumers, exported ports and children. Everything
//   else (editors, selections, undo records, listeners) keeps an
//   MSG_Address and looks the node up when it uses it.
// - Messages. handleMessage is the class's handler table (MSG_Handlers) and
//   the base call, nothing else. A message goes down the chain: the node
//   type, COP_Node, OP_Node, OP_Exec, OP_Parameters, OP_Connections,
//   OP_Base; a request no layer handles then goes to the parent network.
//   Every handled family and keyword, and who handles it, is listed in
//   tests/OP/data/handlers.txt.
// - A reply belongs to the caller, who deletes it.
// - Changes. Every change is made inside one undo block (MSG_UndoScope or
//   undoBegin/undoEnd) that records its inverse, and posts its notification
//   after the change is made, never before.
// - Continuous edits (a drag, a scrub) open a bloc (beginBloc/endBloc):
//   one undo step and one notification for the whole edit.
// - Errors. Functions answer bool or null and add the error to the calling
//   thread's error list; nothing throws.
// - A class past 700 lines is implemented in <Class><Seam>.cpp files beside
//   <Class>.cpp, each opening with one line that names its seam.

#include "MSG_OwnedInterface.h"
#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"

#include <cstdint>
#include <unordered_set>

class MSG_Message;
class OP_Base;
class OP_Operator;
class OS_Stream;
class UT_FrameRange;

// The nodes already written by a save, so that shared nodes go out once.
typedef std::unordered_set<const OP_Base *> OP_SavedNodes;

// The root layer of every node: its name and type, its message address, its
// own error list, the changed flag with its lock, the bloc counters that
// group a series of changes into one undo step, and the out-of-date
// notification. Main thread only.
class OP_Base
{
public:
    // Change stamp meaning "hand out a new one".
    static constexpr uint64_t NEW_CHANGE_STAMP = UINT64_MAX;

    OP_Base(const char *name, OP_Operator *op);
    virtual ~OP_Base();

    OP_Base(const OP_Base &) = delete;
    OP_Base &operator=(const OP_Base &) = delete;

    // Blocs of one type nest; the outermost opens and closes the undo block
    // (types "parm" and "continuous"), calls the hooks and notifies. Types
    // above 2 are ignored, and so is an end without a begin.
    virtual void beginBloc(int type, const char *label);
    virtual void endBloc(int type);
    // No reply in this layer.
    virtual MSG_Message *handleMessage(MSG_Message *msg);
    // False for a null or empty text; true otherwise. A different name is
    // made valid and set through renameNode.
    virtual bool setName(const char *text);
    virtual bool saveTree(OP_SavedNodes &saved, int indent, OS_Stream &os, bool flag);
    virtual bool saveEnd(int indent, OS_Stream &os);
    virtual void clearChanged();
    // Sets the changed flag unless the change lock is on.
    virtual void setChanged();
    virtual void setChangeLock(bool lock);
    // Called when the first bloc of a type opens and the last one closes.
    virtual void blocBegun(int type);
    virtual void blocEnded(int type);
    // Posts "outofdate" with the range to the listeners; NEW_CHANGE_STAMP
    // is replaced by a new stamp.
    virtual void setOutOfDate(const UT_FrameRange &range, uint64_t stamp);
    // Replaces every byte that is not an ASCII letter or digit, a blank, '-'
    // or '_' by '_'; the length stays.
    virtual void makeValidName(UT_CharString &text) const;

    const UT_CharString &getName() const { return myName; }
    OP_Operator *getOperator() const { return myOperator; }
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    void addListener(const MSG_Address &a) { myInterface.addListener(a); }
    // A listener that hears of the node going out of date after the others
    // (MSG_Interface::addLateListener).
    void addLateListener(const MSG_Address &a) { myInterface.addLateListener(a); }
    void removeListener(const MSG_Address &a) { myInterface.removeListener(a); }
    bool hasListener(const MSG_Address &a) const { return myInterface.hasListener(a); }

    bool isChanged() const { return myChanged; }
    bool isChangeLocked() const { return myChangeLock; }
    bool isBlocOpen(int type) const;
    bool isInBloc() const;
    int getBlocCount(int type) const;

    // Errors of type "OP" into the error list the calling thread has pushed.
    void error(int code, ...) const;
    void fatal(int code, ...) const;
    void message(int code, ...) const;
    void warning(int code, ...) const;

    void clearErrors() { myErrors.clear(); }
    int getErrorSeverity() const { return myErrors.getSeverity(); }
    void getErrorMessages(UT_CharString &out) const { myErrors.getMessages(out); }
    const UT_ErrorList &getErrors() const { return myErrors; }
    // Bracket an evaluation whose errors the node keeps: what is reported in
    // between lands in the node's list, and a change between "no errors"
    // and "errors" is posted ("erroroccurred", "errorcleared").
    void beginErrors();
    void endErrors();

    // The undoable rename: records the old name, posts "namechanged".
    void renameNode(const char *text);

    // The stamp of the newest out-of-date notification passed on.
    uint64_t getLastChangeStamp() const { return myLastChangeStamp; }
    void setLastChangeStamp(uint64_t stamp) { myLastChangeStamp = stamp; }

    // A new process-wide change stamp; the first is 2.
    static uint64_t nextChangeStamp();
    // How many renames of nodes there have been in the process: a list of
    // nodes sorted by name stays sorted while this does not change.
    static uint64_t getRenameCount();
    // The node behind an address; null when nothing or no node has it.
    static OP_Base *lookup(const MSG_Address &address);

protected:
    // Delivers a notification at once to this node and then to its
    // listeners, and deletes it.
    void notifySelfAndListeners(MSG_Message *msg);
    // Undo helpers that do nothing when there is no undo manager; addUndo
    // always takes the message and answers whether it was recorded.
    static void undoBegin(const char *name);
    static void undoEnd();
    static bool undoAdd(const MSG_Address &target, MSG_Message *msg);

    MSG_OwnedInterface<OP_Base> &interface() { return myInterface; }
    void prefetchListeners() const { myInterface.prefetchListeners(); }

private:
    MSG_OwnedInterface<OP_Base> myInterface;
    uint64_t myLastChangeStamp = 0;
    UT_CharString myName;
    UT_ErrorList myErrors;
    bool myErrorsWerePresent = false;
    bool myChanged = false;
    bool myChangeLock = false;
    OP_Operator *myOperator;
    int myBlocCounts[3] = {0, 0, 0};
};

#endif
