/*
 * Keeps two deques of blocks, newest at the back, and picks the one to record into by whether an
 * undo is running. A step runs from beginUndo through addUndo to closeBlock, and replays take the
 * same path, so what receivers record fills the opposite list. The set-aside redo history and the
 * held-back block keep what a new step displaced, so that an empty or called-off step can give it
 * back.
 */
#include "MSG_Undo.h"

#include "UNDO_Notify.h"
#include "UT_CharString.h"

#include <algorithm>

static MSG_Undo *theUndo = nullptr;

bool
MSG_Undo::start(int limit)
{
    if (!theUndo)
        theUndo = new MSG_Undo(limit);
    return theUndo != nullptr;
}

void
MSG_Undo::stop()
{
    delete theUndo;
    theUndo = nullptr;
}

MSG_Undo *
MSG_Undo::get()
{
    return theUndo;
}

MSG_Undo::MSG_Undo(int limit)
    : MSG_OwnedInterface<MSG_Undo>(this), myLimit(limit)
{
}

MSG_Undo::~MSG_Undo()
{
    mySetAsideRedo.clear();
    myRedoList.clear();
    myUndoList.clear();
}

MSG_Message *
MSG_Undo::handleMessage(MSG_Message *)
{
    return nullptr;
}

// With a limit of 25 and 25 blocks, one is dropped and the new block makes 25 again. A limit below
// 1 counts as 1, so the list can hold the block about to be added.
void
MSG_Undo::trim(std::deque<MSG_UndoBlock> &list, int limit)
{
    // Called before a block is added: room is left for it.
    while (!list.empty() && int(list.size()) >= std::max(limit, 1))
        list.pop_front();
}

void
MSG_Undo::forgetHeldBack()
{
    // The temporary takes the held messages and deletes them at the end of the statement.
    // Assigning an empty block would not do, because assignment copies just the name.
    MSG_UndoBlock().swap(myHeldBack);
    myHasHeldBack = false;
}

void
MSG_Undo::beginUndo(const char *name)
{
    // A begin while disabled does not raise the depth, and endUndo while disabled does not lower
    // it. Each end must therefore see the same disabled state as its begin, or the depth no longer
    // matches.
    if (isDisabled())
        return;
    if (myDepth > 0)
    {
        ++myDepth;
        return;
    }
    myMade.clear();
    if (myUndoing)
    {
        trim(myRedoList, myLimit);
        myRedoList.emplace_back(name);
    }
    else
    {
        forgetHeldBack();
        // A full list gives up its oldest block here, before trim could delete it: 25 blocks
        // become 24, and trim finds nothing left to do.
        if (!myRedoing && !myUndoList.empty() && int(myUndoList.size()) >= std::max(myLimit, 1))
        {
            // Blocks are moved by swap because copying one leaves its messages behind.
            myHeldBack.swap(myUndoList.front());
            myUndoList.pop_front();
            myHasHeldBack = true;
        }
        trim(myUndoList, myLimit);
        myUndoList.emplace_back(name);
        // A new user action makes the redo history invalid; it is set aside
        // until the block closes, in case the action changed nothing.
        if (!myRedoing)
        {
            mySetAsideRedo.clear();
            mySetAsideRedo.swap(myRedoList);
        }
    }
    ++myDepth;
}

bool
MSG_Undo::addUndo(const MSG_Address &target, MSG_Message *msg)
{
    if (isDisabled() || myDepth == 0)
    {
        delete msg;
        return false;
    }
    // While undoing, records go to the redo list; user steps and redo both record into the undo
    // list.
    std::deque<MSG_UndoBlock> &list = myUndoing ? myRedoList : myUndoList;
    if (list.empty() || !msg)
    {
        delete msg;
        return false;
    }
    list.back().add(msg, target);
    return true;
}

bool
MSG_Undo::dropLastUndo(const MSG_Message *msg)
{
    if (isDisabled() || myDepth == 0)
        return false;
    std::deque<MSG_UndoBlock> &list = myUndoing ? myRedoList : myUndoList;
    return !list.empty() && list.back().dropLast(msg);
}

void
MSG_Undo::endUndo()
{
    if (isDisabled() || myDepth == 0)
        return;
    closeBlock();
}

void
MSG_Undo::noteMade(const MSG_Address &address)
{
    if (!isDisabled() && myDepth > 0)
        myMade.insert(address.getValue());
}

bool
MSG_Undo::isMadeInStep(const MSG_Address &address) const
{
    return !myMade.empty() && myDepth > 0 && myMade.count(address.getValue()) != 0;
}

void
MSG_Undo::closeBlock()
{
    if (--myDepth == 0)
    {
        myMade.clear();
        // An undo or redo block that closes empty stays listed; just user steps are dropped.
        if (!myUndoing && !myRedoing)
            dropIfEmpty();
    }
    // Posted after the lists are settled, so a listener that asks for names or counts sees the
    // result. Closing a nested level posts too.
    postToListeners(new UNDO_Notify(getAddress(), UNDO_Notify::CHANGED));
}

void
MSG_Undo::dropIfEmpty()
{
    // A user action that recorded nothing is no step: Ctrl+Z would change
    // nothing. The list and the redo history are as they were before it.
    if (!myUndoList.empty() && myUndoList.back().isEmpty())
    {
        myUndoList.pop_back();
        // Dropping the empty block left one place free, so the oldest block returns to the front
        // without exceeding the limit.
        if (myHasHeldBack)
        {
            myUndoList.emplace_front();
            myUndoList.front().swap(myHeldBack);
            myHasHeldBack = false;
        }
        myRedoList.swap(mySetAsideRedo);
    }
    // For a step that did record something, this is where the old redo history is finally deleted.
    mySetAsideRedo.clear();
}

void
MSG_Undo::replayLast(std::deque<MSG_UndoBlock> &from)
{
    // The new block goes to the other list (redo while undoing, undo while
    // redoing), so the block being replayed stays where it is.
    UT_CharString name(from.back().name());
    // The begin makes receivers' own begin and end calls nest inside one block. While recording is
    // disabled it opens nothing: the block is still replayed and removed, but no counterpart is
    // made.
    beginUndo(name.buffer());
    MSG_UndoBlock *block = &from.back();
    block->replay();
    // Receivers run arbitrary code during the replay, so the block is removed only if it is still
    // the last one.
    if (!from.empty() && &from.back() == block)
        from.pop_back();
    if (!isDisabled() && myDepth > 0)
        closeBlock();
}

void
MSG_Undo::undo()
{
    // At depth 0 the begin in replayLast is sure to open a block of its own instead of nesting in
    // another.
    if (myUndoList.empty() || myDepth > 0)
        return;
    forgetHeldBack();
    myUndoing = true;
    replayLast(myUndoList);
    myUndoing = false;
}

void
MSG_Undo::redo()
{
    if (myRedoList.empty() || myDepth > 0)
        return;
    forgetHeldBack();
    myRedoing = true;
    replayLast(myRedoList);
    myRedoing = false;
}

void
MSG_Undo::undoAndForget()
{
    if (myUndoList.empty() || myDepth > 0)
        return;
    MSG_UndoBlock held;
    const bool restore = myHasHeldBack;
    // Taken out before undo, whose forgetHeldBack would otherwise delete it.
    held.swap(myHeldBack);
    myHasHeldBack = false;
    const size_t redo = myRedoList.size();
    undo();
    if (myRedoList.size() > redo)
        myRedoList.pop_back();
    // With a limit of 25, undoing the last of 25 blocks leaves 24, so the held block fits again as
    // the oldest.
    if (restore && int(myUndoList.size()) < std::max(myLimit, 1))
    {
        myUndoList.emplace_front();
        myUndoList.front().swap(held);
    }
    // The "changed" sent during undo went out before the redo block was removed, so listeners need
    // another.
    postToListeners(new UNDO_Notify(getAddress(), UNDO_Notify::CHANGED));
}

bool
MSG_Undo::getUndoName(UT_CharString &out) const
{
    if (myUndoList.empty())
        return false;
    myUndoList.back().getName(out);
    return true;
}

bool
MSG_Undo::getRedoName(UT_CharString &out) const
{
    if (myRedoList.empty())
        return false;
    myRedoList.back().getName(out);
    return true;
}

// The pointer refers into the list itself and must not be kept across later changes to the
// history.
const MSG_UndoBlock *
MSG_Undo::getLastUndoBlock() const
{
    return myUndoList.empty() ? nullptr : &myUndoList.back();
}

const MSG_UndoBlock *
MSG_Undo::getLastRedoBlock() const
{
    return myRedoList.empty() ? nullptr : &myRedoList.back();
}
