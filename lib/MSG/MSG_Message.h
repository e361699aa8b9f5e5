#ifndef MSG_Message_h
#define MSG_Message_h

#include "MSG_Address.h"
#include "MSG_WordList.h"
#include "UT_MemPool.h"

#include <cstddef>
#include <vector>

class MSG_SubTypeTable;
class UT_CharString;

// The base of every message of the system. A message names its receivers by
// address and can be written as text (type word, sub-type word, argument
// words) and built back from it through MSG_MessageFactory.
//
// Every message object, of every subclass, comes from the locked pool
// "msg_MemPool", so messages may be made on one thread and deleted on
// another.
class MSG_Message
{
public:
    MSG_Message() = default;
    explicit MSG_Message(const MSG_Address &sender) : mySender(sender) {}
    // Copies sender and the whole target list.
    MSG_Message(const MSG_Message &other);
    MSG_Message &operator=(const MSG_Message &other);
    virtual ~MSG_Message();

    // The registered type name of the class ("timernotify", "undo" ...).
    virtual const char *getTypeName() const = 0;
    // Requests ask a receiver to do or answer something; a handler that does
    // not handle one itself may pass it on.
    virtual bool isRequest() const;
    // Appends the text form without the type word: the sub type and the
    // arguments, separated by blanks. Classes that can be written override it.
    virtual void saveToString(UT_CharString &out) const;
    // Sets the fields from the words after the type word; false after an
    // error report. Classes that can be read override it.
    virtual bool loadFromString(const MSG_WordList &words);
    // Debug print: a rule, the sender and the text form.
    virtual void print(int level) const;

    UT_POOL_ALLOCATION(UTgetMsgPool())

    // The sub-type table of the message's family and the message's code in
    // it: how a handler table (MSG_Handlers) tells the family and the code.
    // Null and 0 for a class whose family has no table.
    const MSG_SubTypeTable *getSubTypeTable() const { return mySubTypeTable; }
    int getSubType() const { return mySubType; }

    const MSG_Address &getSender() const { return mySender; }
    void setSender(const MSG_Address &sender) { mySender = sender; }

    void addTarget(const MSG_Address &target);
    void addTargets(const std::vector<MSG_Address> &targets);
    void addTargetsExcept(const std::vector<MSG_Address> &targets,
                          const MSG_Address &excluded);
    // Removes the first equal target, keeping the order of the others.
    void removeTarget(const MSG_Address &target);
    void clearTargets() { myNumTargets = 0; }
    bool hasTarget(const MSG_Address &target) const;
    int getNumTargets() const { return int(myNumTargets); }
    const MSG_Address &getTarget(int i) const { return myTargets[i]; }
    // Appends the targets in delivery order.
    void getTargets(std::vector<MSG_Address> &out) const;

    // A notice that the messages posted after it may overtake, such as the
    // progress of a step: the main queue delivers it once nothing else is
    // pending, and two turns after the one it arrived in at the latest, so
    // that an answer waiting behind many such notices is heard, and what it
    // posts is drawn, first.
    void setYields(bool yields) { myYields = yields; }
    bool yields() const { return myYields; }

    // Adds an abort error of category "MSG" with the code and its printf
    // arguments to the calling thread's error manager.
    static void addError(int code, ...);

protected:
    // Set by the family's base class when the message is made, and by any
    // change of its code.
    void setSubType(const MSG_SubTypeTable &table, int code)
    {
        mySubTypeTable = &table;
        mySubType = code;
    }
    void setSubType(int code) { mySubType = code; }

private:
    // Most messages have one or two targets: those live inside the message,
    // so that posting one costs no allocation besides the message itself.
    static const uint32_t theInlineTargets = 2;
    void reserveTargets(uint32_t n);

    MSG_Address *myTargets = myInlineTargets;
    uint32_t myNumTargets = 0;
    uint32_t myTargetCapacity = theInlineTargets;
    MSG_Address myInlineTargets[theInlineTargets];
    MSG_Address mySender;
    const MSG_SubTypeTable *mySubTypeTable = nullptr;
    int mySubType = 0;
    bool myYields = false;
};

#endif
