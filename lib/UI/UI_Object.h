#ifndef UI_Object_h
#define UI_Object_h

#include "MSG_Handlers.h"
#include "MSG_NamedInterface.h"
#include "UT_MemPool.h"

class MSG_Message;
class UI_Event;
class UT_CharString;

// The base of every addressable toolkit object (values, feels, windows,
// managers): a message receiver with an address and a list of listeners.
// An object tells its listeners at once when it is deleted, with a
// "deleted" UI_Event whose source is the object; a plain object that gets
// such a notice drops the deleted object from its own listeners.
//
// Objects of every derived class come from "UI_MemPool" (blocks above its
// limit from the heap; the sized release puts each back where it came
// from). Other modules keep addresses of toolkit objects, never pointers,
// and resolve them with lookup when they use them.
class UI_Object
{
public:
    UT_POOL_ALLOCATION(UTgetUIPool())

    UI_Object();
    // Delivers the "deleted" notice to every listener, then gives up the
    // address.
    virtual ~UI_Object();

    UI_Object(const UI_Object &) = delete;
    UI_Object &operator=(const UI_Object &) = delete;

    // Every message delivered to the object's address. An event with a
    // callback calls that member with the event; a "deleted" event without
    // one calls interestDeleted with its source; anything else is ignored.
    // Never a reply.
    virtual MSG_Message *handleMessage(MSG_Message *msg);
    // The object's name in the name service; a plain object has none.
    virtual bool getInterfaceName(UT_CharString &out) const;
    // Resolves a path below the object; a plain object has nothing below.
    virtual bool findInterfaceChild(const MSG_WordList &path, MSG_Address &out);
    // Drops the deleted object's address from the listeners.
    virtual void interestDeleted(UI_Object *deleted);

    // Adds or removes the other object's address among the listeners (no
    // test for duplicates; removal takes the first).
    void addInterest(UI_Object *other);
    void removeInterest(UI_Object *other);

    // The object behind an address; null when the address holds nothing or
    // no toolkit object.
    static UI_Object *lookup(const MSG_Address &address);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    MSG_Interface &getInterface() { return myInterface; }
    const MSG_Interface &getInterface() const { return myInterface; }

private:
    // Every event: its callback, else a deletion notice's interestDeleted.
    void onCallback(UI_Event *event);
    void onDeleted(UI_Event *event);
    static const MSG_Handlers<UI_Object> theHandlers;

    // What the interface asks of its owner.
    friend class MSG_NamedInterface<UI_Object>;
    bool getName(UT_CharString &out) const { return getInterfaceName(out); }
    bool findChild(const MSG_WordList &path, MSG_Address &out)
    {
        return findInterfaceChild(path, out);
    }

    MSG_NamedInterface<UI_Object> myInterface;
};

#endif
