#ifndef MSG_Undo_h
#define MSG_Undo_h

#include "MSG_OwnedInterface.h"
#include "MSG_UndoBlock.h"

#include <deque>
#include <unordered_set>

class MSG_Message;
class UT_CharString;

// The process-wide undo manager. A change is recorded as a named block of
// messages that reverse it; undo replays the last block's messages in reverse
// order, and the receivers record the messages that reverse the reversal,
// which become a redo block of the same name. Listeners get an UNDO_Notify
// "changed" whenever a block closes.
//
// Created by MSG_Queue::start (limit 25) and deleted by MSG_Queue::stop.
// Main thread only.
class MSG_Undo : public MSG_OwnedInterface<MSG_Undo>
{
public:
    // Creates the manager; an existing one is kept. True when there is one.
    static bool start(int limit);
    // Deletes the manager: redo list first, then undo list.
    static void stop();
    static MSG_Undo *get();

    // The manager handles no messages.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Opens a block; a nested begin only counts depth and its name is
    // ignored. Nothing while disabled.
    void beginUndo(const char *name);
    // Records msg for target in the open block; takes msg in every case and
    // deletes it when nothing is open or undo is disabled. True when msg was
    // recorded (and so is still alive).
    bool addUndo(const MSG_Address &target, MSG_Message *msg);
    // Takes back the last message recorded in the open block when it is msg,
    // a message this caller recorded and nothing has followed: a change that
    // turned out to be empty leaves no records. True when it was taken back
    // (and deleted).
    bool dropLastUndo(const MSG_Message *msg);
    // Marks the object at an address as made in the open step (its record
    // removes it again); forgotten when the outermost block closes. Nothing
    // while recording is off.
    void noteMade(const MSG_Address &address);
    bool isMadeInStep(const MSG_Address &address) const;
    // Closes one level and posts "changed" to the listeners. A user block
    // (not one of undo or redo) that closes empty is taken off the list, and
    // the redo history it would have cleared is kept.
    void endUndo();

    // Replay the last undo (redo) block. Refused while a block is open: the
    // replay must not record into, or remove, a block that is being built.
    void undo();
    void redo();
    // Undoes the last block and forgets it: a change the user called off
    // leaves nothing to redo. Refused while a block is open.
    void undoAndForget();

    void disable() { ++myDisableCount; }
    void enable()
    {
        if (myDisableCount > 0)
            --myDisableCount;
    }
    bool isDisabled() const { return myDisableCount > 0; }
    bool isUndoingOrRedoing() const { return myUndoing || myRedoing; }
    bool isUndoing() const { return myUndoing; }
    int getDepth() const { return myDepth; }

    // Append the name of the last block; false when the list is empty.
    bool getUndoName(UT_CharString &out) const;
    bool getRedoName(UT_CharString &out) const;
    int getNumUndoBlocks() const { return int(myUndoList.size()); }
    int getNumRedoBlocks() const { return int(myRedoList.size()); }
    // The last block of each list, or null.
    const MSG_UndoBlock *getLastUndoBlock() const;
    const MSG_UndoBlock *getLastRedoBlock() const;

private:
    explicit MSG_Undo(int limit);
    ~MSG_Undo() override;

    static void trim(std::deque<MSG_UndoBlock> &list, int limit);
    void forgetHeldBack();
    void closeBlock();
    void dropIfEmpty();
    void replayLast(std::deque<MSG_UndoBlock> &from);

    bool myUndoing = false;
    bool myRedoing = false;
    int myDepth = 0;
    int myDisableCount = 0;
    int myLimit;
    std::deque<MSG_UndoBlock> myUndoList;
    std::deque<MSG_UndoBlock> myRedoList;
    // The redo history while a user block is open.
    std::deque<MSG_UndoBlock> mySetAsideRedo;
    // The oldest block, which the last block begun pushed out of a full
    // list: it comes back when that block is undone and forgotten, so that
    // a change called off costs no earlier step.
    MSG_UndoBlock myHeldBack;
    bool myHasHeldBack = false;
    std::unordered_set<uint32_t> myMade;
};

#endif
