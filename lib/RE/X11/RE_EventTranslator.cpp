/*
 * Translates X key, button, motion and crossing events into newly allocated RE_Events. Each
 * translate method reads its own member of the XEvent union, converts the modifier mask with
 * stateFromX() and corrects it where the event itself changes a modifier or button. Only key
 * translation carries state between calls, in the modifier counters and the repeat time, so key
 * events must be passed in the order they arrived and through the same object. The other
 * translations depend on their arguments alone.
 */
#include "RE_EventTranslator.h"

#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_XLib.h"

#include <X11/keysym.h>

unsigned
RE_EventTranslator::stateFromX(unsigned xstate)
{
    unsigned state = 0;
    if (xstate & ShiftMask)
        state |= RE_Event::SHIFT_KEY;
    if (xstate & ControlMask)
        state |= RE_Event::CTRL_KEY;
    if (xstate & Mod1Mask)
        state |= RE_Event::ALT_KEY;
    if (xstate & Button1Mask)
        state |= RE_Event::LEFT_BUTTON;
    if (xstate & Button2Mask)
        state |= RE_Event::MIDDLE_BUTTON;
    if (xstate & Button3Mask)
        state |= RE_Event::RIGHT_BUTTON;
    return state;
}

int
RE_EventTranslator::keysymToKey(KeySym sym)
{
    // Keysyms 32 to 126 equal the ASCII codes, so the value can serve directly as a character. The
    // number sign is the exception and gives no key code; its character still reaches the event
    // through the looked-up text.
    if (sym >= 32 && sym <= 126)
        return sym == XK_numbersign ? 0 : REgetKeyByChar(int(sym));
    // X numbers the keypad digits consecutively, so the offset picks the key: XK_KP_7 gives
    // RE_KEY_PAD0 + 7. The RE_KEY_PAD codes have to stay consecutive too, and likewise the twelve
    // function key codes below.
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return RE_KEY_PAD0 + int(sym - XK_KP_0);
    if (sym >= XK_F1 && sym <= XK_F12)
        return RE_KEY_F1 + int(sym - XK_F1);
    switch (sym)
    {
    case XK_Tab:
    case XK_KP_Tab:
    // X commonly reports Shift+Tab as this keysym; without the case, back-tabbing would arrive
    // with key code 0.
    case XK_ISO_Left_Tab: return RE_KEY_TAB;
    case XK_Return:
    case XK_KP_Enter: return RE_KEY_ENTER;
    case XK_Linefeed: return RE_KEY_LINEFEED;
    case XK_BackSpace: return RE_KEY_BACKSPACE;
    case XK_Escape: return RE_KEY_ESC;
    case XK_Delete: return RE_KEY_DELETE;
    case XK_Pause: return RE_KEY_PAUSE;
    case XK_Break: return RE_KEY_BRK;
    case XK_Insert: return RE_KEY_INS;
    case XK_Home: return RE_KEY_HOME;
    case XK_End: return RE_KEY_END;
    case XK_Prior: return RE_KEY_PAGEUP;
    case XK_Next: return RE_KEY_PAGEDOWN;
    case XK_Left: return RE_KEY_LEFTARROW;
    case XK_Down: return RE_KEY_DOWNARROW;
    case XK_Right: return RE_KEY_RIGHTARROW;
    case XK_Up: return RE_KEY_UPARROW;
    case XK_Num_Lock: return RE_KEY_NUMLOCK;
    case XK_Caps_Lock: return RE_KEY_CAP;
    case XK_KP_Decimal: return RE_KEY_PADPER;
    case XK_KP_Subtract: return RE_KEY_PADMINUS;
    case XK_KP_Divide: return RE_KEY_PADSLASH;
    case XK_KP_Multiply: return RE_KEY_PADASTER;
    case XK_KP_Add: return RE_KEY_PADPLUS;
    case XK_Shift_L: return RE_KEY_LSHFT;
    case XK_Shift_R: return RE_KEY_RSHFT;
    case XK_Control_L: return RE_KEY_LCTRL;
    case XK_Control_R: return RE_KEY_RCTRL;
    case XK_Alt_L:
    case XK_Meta_L: return RE_KEY_LALT;
    case XK_Alt_R:
    case XK_Meta_R: return RE_KEY_RALT;
    // Zero does not suppress the event: translateKey() still builds one, and its character may be
    // set.
    default: return 0;
    }
}

RE_Event *
RE_EventTranslator::translateKey(const XEvent &xevent, KeySym sym, const char *text,
                                 int count, const XEvent *next, const MSG_Address &sender,
                                 RE_Window *window)
{
    const XKeyEvent &event = xevent.xkey;
    bool press = event.type == KeyPress;
    unsigned state = stateFromX(event.state);
    int key = keysymToKey(sym);
    int character = 0;

    // Left and right keys of one modifier share a counter, and counter stays null for ordinary
    // keys, which selects the branch below. With both Shift keys down myShift is 2; releasing one
    // leaves 1 and SHIFT_KEY stays set, releasing the other gives 0 and clears it.
    int *counter = nullptr;
    unsigned bit = 0;
    switch (key)
    {
    case RE_KEY_LALT:
    case RE_KEY_RALT: counter = &myAlt; bit = RE_Event::ALT_KEY; break;
    case RE_KEY_LCTRL:
    case RE_KEY_RCTRL: counter = &myCtrl; bit = RE_Event::CTRL_KEY; break;
    case RE_KEY_LSHFT:
    case RE_KEY_RSHFT: counter = &myShift; bit = RE_Event::SHIFT_KEY; break;
    default: break;
    }

    if (counter)
    {
        // The X state shows a modifier as it was before the event: a press
        // adds its bit, the release of the last key held takes it away.
        if (press)
        {
            state |= bit;
            ++*counter;
        }
        else if (--*counter <= 0)
        {
            *counter = 0;
            state &= ~bit;
        }
    }
    else
    {
        // XLookupString gives control characters for these three keys, so they are left out and
        // reach the receiver by key code alone. For other keys only the first byte of the text is
        // used.
        if (count != 0 && text && key != RE_KEY_ESC && key != RE_KEY_BACKSPACE &&
            key != RE_KEY_DELETE)
            character = text[0];
        if (press)
        {
            // Time 0 means that no repeat pair is open.
            if (myRepeatTime != 0 && myRepeatTime == event.time)
                state |= RE_Event::KEY_REPEAT;
        }
        else if (next)
        {
            // X delivers an auto-repeated key as a release and a press with
            // one time stamp.
            if (next->type == KeyPress && next->xkey.keycode == event.keycode &&
                next->xkey.time == event.time)
            {
                // Both halves of a pair get the flag. A release at time 5000 followed by a queued
                // press of the same keycode at 5000 is marked here, and the press is marked when
                // its own time matches the stored 5000. A release with nothing queued leaves the
                // stored time alone.
                state |= RE_Event::KEY_REPEAT;
                myRepeatTime = event.time;
            }
            else
                myRepeatTime = 0;
        }
    }
    return new RE_Event(sender, press ? RE_Event::KEY_PRESS : RE_Event::KEY_RELEASE, window,
                        state, RE_Event::KeyForm(), key, character, event.x, event.y, 0);
}

RE_Event *
RE_EventTranslator::translateButton(const XEvent &xevent, const MSG_Address &sender,
                                    RE_Window *window)
{
    const XButtonEvent &event = xevent.xbutton;
    unsigned state = stateFromX(event.state);
    bool press = event.type == ButtonPress;
    int type;
    switch (event.button)
    {
    case Button1:
    case Button2:
    case Button3:
    {
        // As with modifiers, the X mask shows the buttons before this event, so the changed one is
        // added or removed by hand. Button3 gives bit 4 and index 2. This relies on the three
        // button bits being the lowest ones in this order, and on the press and release types
        // being consecutive.
        unsigned bit = 1u << (event.button - Button1);
        int index = int(event.button - Button1);
        if (press)
        {
            state |= bit;
            type = RE_Event::LEFT_PRESS + index;
        }
        else
        {
            state &= ~bit;
            type = RE_Event::LEFT_RELEASE + index;
        }
        break;
    }
    // X reports one wheel notch as a press and a release of button 4 or 5. Answering both would
    // double the scrolling.
    case Button4:
        if (press)
            return nullptr;
        type = RE_Event::WHEEL_UP;
        break;
    case Button5:
        if (press)
            return nullptr;
        type = RE_Event::WHEEL_DOWN;
        break;
    default:
        return nullptr;
    }
    // The server's time of the click (milliseconds, kept to 31 bits so that
    // differences of two never overflow): text feels tell a double click
    // from two single ones by it.
    return new RE_Event(sender, type, window, state, event.x, event.y, 0, 0,
                        int(event.time & 0x7fffffffUL));
}

RE_Event *
RE_EventTranslator::translateMotion(const XEvent &xevent, const MSG_Address &sender,
                                    RE_Window *window)
{
    const XMotionEvent &event = xevent.xmotion;
    // Moving the pointer changes no button or modifier, so the converted mask needs no correction.
    return new RE_Event(sender, RE_Event::MOTION, window, stateFromX(event.state), event.x,
                        event.y, -1, -1);
}

RE_Event *
RE_EventTranslator::translateCrossing(const XEvent &xevent, const MSG_Address &sender,
                                      RE_Window *window)
{
    const XCrossingEvent &event = xevent.xcrossing;
    // X sends these details to windows that lie between the one left and the one entered; the
    // pointer is not directly in them, so they yield no event.
    if (event.detail == NotifyVirtual || event.detail == NotifyNonlinearVirtual)
        return nullptr;
    int type = event.type == EnterNotify ? RE_Event::ENTER : RE_Event::LEAVE;
    return new RE_Event(sender, type, window, stateFromX(event.state), event.x, event.y, -1,
                        -1);
}
