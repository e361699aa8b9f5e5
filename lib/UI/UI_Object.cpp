/*
 * Gives toolkit objects an address and a list of listeners, and turns incoming events into member
 * calls. A message enters through handleMessage and the handler table: an event's callback runs on
 * this object, while a deletion notice without one goes to interestDeleted. The destructor sends
 * that notice to the listeners addInterest recorded. In the other direction, lookup turns an
 * address back into its object through the queue's router.
 */
#include "UI_Object.h"

#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "UI_Event.h"

UI_Object::UI_Object() : myInterface(this)
{
}

UI_Object::~UI_Object()
{
    if (myInterface.getNumListeners() > 0)
    {
        // Sent while myInterface still exists, so the address is valid. The derived parts are
        // already destroyed, so a virtual call on the source reaches the versions of this class.
        UI_Event *event = new UI_Event(getAddress(), this, nullptr, nullptr, nullptr,
                                       UI_Event::DELETED, UI_NO_REASON);
        if (event)
        {
            myInterface.sendToListeners(event);
            delete event;
        }
    }
}

// An event that carries a member runs it; a deletion without one drops the
// deleted object from the listeners.
const MSG_Handlers<UI_Object> UI_Object::theHandlers = {
    MSG_Handlers<UI_Object>::on<&UI_Object::onCallback>(UI_Event::getTable(), UI_Event::OPEN,
                                                        UI_Event::DISABLE),
    MSG_Handlers<UI_Object>::on<&UI_Object::onDeleted>(UI_Event::getTable(), UI_Event::DELETED),
    MSG_Handlers<UI_Object>::on<&UI_Object::onCallback>(UI_Event::getTable(),
                                                        UI_Event::VALUE_CHANGE,
                                                        UI_Event::END_KEYBOARD_LOCK),
};

MSG_Message *
UI_Object::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
UI_Object::onCallback(UI_Event *event)
{
    if (UI_EventMethod callback = event->getCallback())
        (this->*callback)(event);
}

void
UI_Object::onDeleted(UI_Event *event)
{
    // A callback replaces interestDeleted, so it must itself drop whatever the object still holds
    // of the source.
    if (UI_EventMethod callback = event->getCallback())
        (this->*callback)(event);
    else
        interestDeleted(event->getSource());
}

bool
UI_Object::getInterfaceName(UT_CharString &) const
{
    return false;
}

bool
UI_Object::findInterfaceChild(const MSG_WordList &, MSG_Address &)
{
    return false;
}

void
UI_Object::interestDeleted(UI_Object *deleted)
{
    if (deleted)
        myInterface.removeListener(deleted->getAddress());
}

void
UI_Object::addInterest(UI_Object *other)
{
    if (other)
        myInterface.addListener(other->getAddress());
}

void
UI_Object::removeInterest(UI_Object *other)
{
    if (other)
        myInterface.removeListener(other->getAddress());
}

UI_Object *
UI_Object::lookup(const MSG_Address &address)
{
    MSG_Queue *queue = MSG_Queue::get();
    MSG_Router *router = queue ? queue->getRouter() : nullptr;
    if (!router)
        return nullptr;
    // An address that resolves to nothing, or to another kind of interface, fails the cast and
    // gives null.
    auto *iface = dynamic_cast<MSG_NamedInterface<UI_Object> *>(router->findInterface(address));
    return iface ? iface->getOwner() : nullptr;
}
