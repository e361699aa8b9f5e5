// The pointer grab, the keyboard lock, the focus and the modal queue; the
// cursor requests; and closing a feel, which gives them up.

#include "UI_Feel.h"

#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Event.h"
#include "UI_FeelState.h"

// ---------------------------------------------------------------------------
// Grab, keyboard lock, focus and modal state

void
UI_Feel::setGrab(bool on)
{
    // Passing false clears whichever feel is recorded, so close() and leftRelease() first check
    // that the grab is their own.
    UI_FeelState &s = UI_FeelState::get();
    RE_Server *server = RE_Server::get();
    if (on)
    {
        // The shared state names this feel before grabStarted() runs, and on release grabEnded()
        // runs before the state is cleared, so both hooks see this feel as the holder.
        s.setGrab(this);
        if (server)
            server->grabPointer(getWindow());
        grabStarted();
    }
    else
    {
        grabEnded();
        s.setGrab(nullptr);
        if (server)
            server->grabPointer(nullptr);
    }
}

void
UI_Feel::setKeyboardLock(bool on)
{
    UI_FeelState &s = UI_FeelState::get();
    if (on)
    {
        // The old holder hears of its loss while the state still names it. A feel that locks twice
        // in a row hears a loss and then a gain.
        if (s.getLock())
            s.getLock()->keyboardLockLost();
        s.setLock(this);
        keyboardLockGained();
    }
    else
    {
        keyboardLockLost();
        s.setLock(nullptr);
    }
}

// Either value takes the focus from whoever holds it, not only from this feel. The state is
// cleared before focusOut(), so a handler that asks for the focus finds none.
void
UI_Feel::setFocus(bool on)
{
    UI_FeelState &s = UI_FeelState::get();
    if (UI_Feel *old = s.getFocus())
    {
        s.setFocus(nullptr);
        old->focusOut();
    }
    if (on)
    {
        s.setFocus(this);
        focusIn();
    }
}

// Delivers at once the messages that losing the focus queued, so an edited field's change is heard
// before the press acts. True means that handlers ran, and the caller must then check that it
// still exists.
bool
UI_Feel::dropFocusForPress()
{
    if (!UI_FeelState::get().getFocus())
        return false;
    MSG_Queue *queue = MSG_Queue::get();
    const MSG_Queue::Mark mark = queue ? queue->mark() : MSG_Queue::Mark();
    setFocus(false);
    return queue && queue->deliverSince(mark) > 0;
}

void
UI_Feel::setModal(bool on)
{
    UI_FeelState &s = UI_FeelState::get();
    if (on)
    {
        if (s.getModal() == this)
        {
            // Modal already; an end it asked for that has not come through
            // yet is withdrawn (a menu bar that closes one menu and opens
            // the next keeps the keyboard).
            if (s.isModalEndPending())
            {
                s.setModalEndPending(false);
                s.withdrawModalEnd(this);
                modalStarted();
            }
            return;
        }
        // The other feel only asks for its end here; it leaves the modal state when its notice
        // reaches onEndKeyboardLock().
        if (UI_Feel *current = getModalFeel())
            current->setModal(false);
        if (UI_Feel *focus = s.getFocus())
        {
            s.setFocus(nullptr);
            focus->focusOut();
        }
        s.pushModal(this);
        modalStarted();
        return;
    }
    modalEnded();
    // Input queued while the feel was modal still reaches it; a handler may
    // delete the feel meanwhile, so it goes on only while it exists.
    MSG_Address self = getAddress();
    if (RE_Server *server = RE_Server::get())
        server->processEvents();
    if (castFromAddress(self) != this)
        return;
    // One notice on its way is enough, so a second request to end posts nothing more.
    if (s.isModalEndPending())
        return;
    s.setModalEndPending(true);
    auto *notice = new UI_Event(this, this, nullptr, nullptr, UI_Event::END_KEYBOARD_LOCK,
                                UI_NO_REASON);
    getInterface().postMessage(notice, getAddress());
}

UI_Feel *
UI_Feel::getGrabFeel()
{
    return UI_FeelState::get().getGrab();
}

UI_Feel *
UI_Feel::getKeyboardLockFeel()
{
    return UI_FeelState::get().getLock();
}

UI_Feel *
UI_Feel::getFocusFeel()
{
    return UI_FeelState::get().getFocus();
}

// A feel whose end is still pending is returned as modal until its notice has been handled.
UI_Feel *
UI_Feel::getModalFeel()
{
    return UI_FeelState::get().getModal();
}

int
UI_Feel::getCurrentButton()
{
    return UI_FeelState::get().getButton();
}

void
UI_Feel::setCurrentButton(int type)
{
    UI_FeelState::get().setButton(type);
}

// ---------------------------------------------------------------------------
// Cursors

void
UI_Feel::setCursor(int cursor, const MSG_Address &owner)
{
    // The request climbs until a feel that overrides this takes it; a root that does not override
    // it only reports the missing member.
    if (myParent)
        myParent->setCursor(cursor, owner);
    else
        reportVirtual("setCursor", __LINE__);
}

void
UI_Feel::pushCursor(int cursor, const MSG_Address &owner)
{
    if (myParent)
        myParent->pushCursor(cursor, owner);
    else
        reportVirtual("pushCursor", __LINE__);
}

void
UI_Feel::popCursor()
{
    if (myParent)
        myParent->popCursor();
    else
        reportVirtual("popCursor", __LINE__);
}

// Call this before enter() sets the located flag, and popLocateCursor() before leave() clears it;
// otherwise the tests here turn the request away.
void
UI_Feel::pushLocateCursor(int cursor)
{
    if (!myWindow && isEnabled() && !isLocated())
        pushCursor(cursor, getAddress());
}

void
UI_Feel::popLocateCursor()
{
    if (!myWindow && isEnabled() && isLocated())
        popCursor();
}

// ---------------------------------------------------------------------------
// Closing

void
UI_Feel::close()
{
    UI_FeelState &s = UI_FeelState::get();
    // Done before the open test, so a feel that is already closed still gives up its help tag.
    if (s.getArmed() == this)
        disarmHelpTag();
    if (!isOpen())
        return;
    if (s.getGrab() == this)
        setGrab(false);
    if (getModalFeel() == this)
        setModal(false);
    if (s.getFocus() == this)
        setFocus(false);
    // Cleared before leave(), which would otherwise post a refresh for a feel that is closing.
    setFlag(Flag::OPEN, false);
    if (isLocated())
    {
        // A leave made by hand clears the located flag, the help tag and the help text just as a
        // real crossing does.
        RE_Event leaving(getAddress(), RE_Event::LEAVE, myWindow, 0, -1, -1, -1, -1);
        leave(leaving);
    }
    if (myWindow)
    {
        myWindow->clearDamage();
        myWindow->hide();
    }
}

// The base has no layout to write and reports success, leaving the string untouched.
bool
UI_Feel::writeLayout(int, UT_CharString &)
{
    return true;
}
