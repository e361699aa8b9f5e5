#ifndef MSG_UndoBlock_h
#define MSG_UndoBlock_h

#include "MSG_Address.h"
#include "UT_CharString.h"

#include <utility>
#include <vector>

class MSG_Message;

// One named undo step: the messages that reverse its elementary changes, each
// with the address of the object that must receive it, in recording order.
// The block owns its messages. Copying copies only the name.
class MSG_UndoBlock
{
public:
    explicit MSG_UndoBlock(const char *name = nullptr) : myName(name) {}
    MSG_UndoBlock(const MSG_UndoBlock &other) : myName(other.myName) {}
    MSG_UndoBlock &operator=(const MSG_UndoBlock &other);
    // Deletes every recorded message, last first.
    ~MSG_UndoBlock();

    // Appends (msg, target) unless msg is null; the block owns msg.
    void add(MSG_Message *msg, const MSG_Address &target);
    // Deletes the last message when it is msg (compared by address only);
    // true when it was.
    bool dropLast(const MSG_Message *msg);
    // Appends the name.
    void getName(UT_CharString &out) const { out.append(myName); }
    const UT_CharString &name() const { return myName; }
    int getNumEntries() const { return int(myEntries.size()); }
    bool isEmpty() const { return myEntries.empty(); }

    // Delivers the messages at once through the main queue's router, last
    // first, deleting each (and any reply) afterwards. Empty afterwards.
    void replay();

    // Exchanges name and messages with the other block.
    void swap(MSG_UndoBlock &other)
    {
        std::swap(myName, other.myName);
        myEntries.swap(other.myEntries);
    }

private:
    struct Entry
    {
        MSG_Message *msg;
        MSG_Address target;
    };
    void deleteEntries();

    std::vector<Entry> myEntries;
    UT_CharString myName;
};

#endif
