#ifndef RE_EventTranslator_h
#define RE_EventTranslator_h

#include "RE_XTypes.h"

class MSG_Address;
class RE_Event;
class RE_Window;

// Turns input X events into RE_Events. It keeps what spans several events:
// the Alt, Shift and Ctrl counters (presses minus releases of either key of
// the modifier) and the time of the last release recognised as the first
// half of an auto-repeat pair. It does not talk to the server: the caller
// looks the keysym and text up (XLookupString) and peeks at the next queued
// event, so that the translation is a plain function of what it is given.
class RE_EventTranslator
{
public:
    RE_EventTranslator() = default;

    // The RE_Event::State bits of an X state mask: Shift, Control, Mod1 and
    // buttons 1-3; Lock, Mod2-Mod5 and buttons 4 and 5 are dropped.
    static unsigned stateFromX(unsigned xstate);
    // The key code of a keysym, 0 for a keysym that has none.
    static int keysymToKey(RE_XID sym);

    // A key press or release; sym, text and count are XLookupString's
    // answer. For a release, next is the event queued after it (peeked,
    // not removed) or null when nothing is queued. Never null.
    RE_Event *translateKey(const XEvent &event, RE_XID sym, const char *text, int count,
                           const XEvent *next, const MSG_Address &sender, RE_Window *window);
    // A button press or release; null for the buttons that give nothing
    // (4 and 5 give wheel steps on release only, others nothing).
    static RE_Event *translateButton(const XEvent &event, const MSG_Address &sender,
                                     RE_Window *window);
    static RE_Event *translateMotion(const XEvent &event, const MSG_Address &sender,
                                     RE_Window *window);
    // Null for virtual crossings (NotifyVirtual, NotifyNonlinearVirtual).
    static RE_Event *translateCrossing(const XEvent &event, const MSG_Address &sender,
                                       RE_Window *window);

    int getAltCount() const { return myAlt; }
    int getShiftCount() const { return myShift; }
    int getCtrlCount() const { return myCtrl; }
    unsigned long getRepeatTime() const { return myRepeatTime; }

private:
    unsigned long myRepeatTime = 0;
    int myAlt = 0;
    int myShift = 0;
    int myCtrl = 0;
};

#endif
