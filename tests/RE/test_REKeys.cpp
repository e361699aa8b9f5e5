// Key names, keysym translation and the translation of synthetic X input
// events: no X server needed.

#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "RE_Event.h"
#include "RE_EventTranslator.h"
#include "RE_Keys.h"
#include "RE_XLib.h"
#include "UT_CharString.h"

#include <X11/keysym.h>

#include <memory>
#include <unistd.h>
#include <string>

// The sample pairs are looked up in both directions. The loop after them does the round trip for
// each code from 1 to RE_NUM_KEYS, so a missing name or one shared by two codes fails there.
TEST(REKeys, NamesAndCodes)
{
    struct Case
    {
        int code;
        const char *name;
    } cases[] = {{1, "a"},         {26, "z"},        {27, "0"},          {36, "9"},
                 {37, "`"},        {41, "#"},        {57, "\\"},         {58, "|"},
                 {62, "\""},       {68, "?"},        {69, "BRK"},        {77, "LSHFT"},
                 {81, " "},        {83, "backspace"}, {87, "uparrow"},   {88, "F1"},
                 {99, "F12"},      {100, "PRNTSCRN"}, {109, "NUMLOCK"},  {110, "PAD0"},
                 {119, "PAD9"},    {124, "PASPLUS"}};
    for (const Case &c : cases)
    {
        ASSERT_NE(REgetKeyName(c.code), nullptr) << c.code;
        EXPECT_STREQ(REgetKeyName(c.code), c.name) << c.code;
        EXPECT_EQ(REgetKeyByName(c.name), c.code) << c.name;
    }
    // Every code has a name and the names are unique.
    for (int code = 1; code <= RE_NUM_KEYS; ++code)
        EXPECT_EQ(REgetKeyByName(REgetKeyName(code)), code) << code;
    // Code 0 stands for no key in both directions: it has no name, and a failed lookup returns it.
    // Code 125 is just past the last sample, 124.
    EXPECT_EQ(REgetKeyName(0), nullptr);
    EXPECT_EQ(REgetKeyName(125), nullptr);
    EXPECT_EQ(REgetKeyByName("passplus"), 0);
    // The lookup is case-sensitive: "PASPLUS" is code 124, its lower-case spelling is no key at
    // all.
    EXPECT_EQ(REgetKeyByName("pasplus"), 0);
    EXPECT_EQ(REgetKeyByName(nullptr), 0);
    EXPECT_EQ(REgetKeyByName(""), 0);
}

// Several keysyms may share one code: XK_a and XK_A both give 1, and the three Tab keysyms all
// give 79. A result of 0 means that the keysym has no code, even where the name table has a
// similar entry, as with XK_numbersign and "#" (41).
TEST(REKeys, KeysymTable)
{
    struct Case
    {
        KeySym sym;
        int code;
    } cases[] = {
        {XK_a, 1},           {XK_A, 1},          {XK_Z, 26},         {XK_0, 27},
        {XK_9, 36},          {XK_grave, 37},     {XK_asciitilde, 38}, {XK_numbersign, 0},
        {XK_backslash, 57},  {XK_bar, 58},       {XK_quotedbl, 62},  {XK_question, 68},
        {XK_space, 81},      {XK_Tab, 79},       {XK_KP_Tab, 79},    {XK_ISO_Left_Tab, 79},
        {XK_Return, 80},     {XK_KP_Enter, 80},  {XK_Linefeed, 82},  {XK_BackSpace, 83},
        {XK_Escape, 78},     {XK_Delete, 106},   {XK_Pause, 102},    {XK_Break, 69},
        {XK_Insert, 103},    {XK_Home, 104},     {XK_End, 107},      {XK_Prior, 105},
        {XK_Next, 108},      {XK_Left, 84},      {XK_Down, 85},      {XK_Right, 86},
        {XK_Up, 87},         {XK_Num_Lock, 109}, {XK_Caps_Lock, 71}, {XK_KP_0, 110},
        {XK_KP_9, 119},      {XK_KP_Decimal, 120}, {XK_KP_Subtract, 121},
        {XK_KP_Divide, 122}, {XK_KP_Multiply, 123}, {XK_KP_Add, 124}, {XK_F1, 88},
        {XK_F12, 99},        {XK_F13, 0},        {XK_Shift_L, 77},   {XK_Shift_R, 76},
        {XK_Control_L, 74},  {XK_Control_R, 75}, {XK_Alt_L, 72},     {XK_Meta_L, 72},
        {XK_Alt_R, 73},      {XK_Meta_R, 73},    {XK_KP_Home, 0},    {XK_Print, 0},
        {XK_Scroll_Lock, 0}, {XK_eacute, 0},     {NoSymbol, 0}};
    // A failure prints the keysym in hex, the way the X11 keysym header lists them.
    for (const Case &c : cases)
        EXPECT_EQ(RE_EventTranslator::keysymToKey(c.sym), c.code) << std::hex << c.sym;
}

namespace {
// Builds a key event by hand. Fields not set here stay zero, and the position (5, 6) is what key()
// expects back. The keysym is not part of the event; callers pass it to key() separately, so no
// keyboard map is needed.
XEvent
keyEvent(int type, unsigned keycode, Time time, unsigned state = 0)
{
    XEvent e{};
    e.xkey.type = type;
    e.xkey.keycode = keycode;
    e.xkey.time = time;
    e.xkey.state = state;
    e.xkey.x = 5;
    e.xkey.y = 6;
    return e;
}

// The values that differ from one key test to the next, copied out because the event itself is
// destroyed when key() returns.
struct Result
{
    int type;
    unsigned state;
    int key;
    int character;
};

// Translates one key event and checks what all key events here have in common, then returns the
// rest for the caller to compare. The next argument is the event queued behind this one, or null
// if there is none. The translator keeps state between calls, so the order of calls within a test
// matters.
Result
key(RE_EventTranslator &t, const XEvent &e, KeySym sym, const char *text,
    const XEvent *next = nullptr)
{
    // The unique_ptr takes over the returned event. A null text is passed with length 0, which is
    // how keys without characters are simulated.
    std::unique_ptr<RE_Event> ev(t.translateKey(e, sym, text, text ? int(strlen(text)) : 0,
                                                next, MSG_Address(7), nullptr));
    EXPECT_EQ(ev->getX(), 5);
    EXPECT_EQ(ev->getY(), 6);
    EXPECT_EQ(ev->getWidth(), 0);
    // Key events report time 0 although the X event has a time; button events do pass theirs on.
    EXPECT_EQ(ev->getTime(), 0);
    EXPECT_EQ(ev->getSender(), MSG_Address(7));
    return {ev->getType(), ev->getState(), ev->getKey(), ev->getChar()};
}
} // namespace

// A repeat is a release and a press of the same key with the same time. The release is recognised
// by looking at the next event, the press by the time remembered from that release: press2 gets
// the bit with no next event given, because release1 at 200 opened the pair.
TEST(RETranslate, AutoRepeatPairsCarryTheRepeatBit)
{
    RE_EventTranslator t;
    XEvent press1 = keyEvent(KeyPress, 38, 100);
    XEvent release1 = keyEvent(KeyRelease, 38, 200);
    XEvent press2 = keyEvent(KeyPress, 38, 200);
    XEvent release2 = keyEvent(KeyRelease, 38, 230);
    XEvent press3 = keyEvent(KeyPress, 38, 230);
    XEvent finalRelease = keyEvent(KeyRelease, 38, 400);
    // Same time as the final release but keycode 39 instead of 38, so equal times alone must not
    // make a pair.
    XEvent other = keyEvent(KeyPress, 39, 400);

    Result r = key(t, press1, XK_a, "a");
    EXPECT_EQ(r.type, RE_Event::KEY_PRESS);
    EXPECT_EQ(r.key, 1);
    EXPECT_EQ(r.character, 'a');
    EXPECT_EQ(r.state, 0u);
    EXPECT_EQ(key(t, release1, XK_a, "a", &press2).state, unsigned(RE_Event::KEY_REPEAT));
    EXPECT_EQ(key(t, press2, XK_a, "a").state, unsigned(RE_Event::KEY_REPEAT));
    EXPECT_EQ(key(t, release2, XK_a, "a", &press3).state, unsigned(RE_Event::KEY_REPEAT));
    EXPECT_EQ(key(t, press3, XK_a, "a").state, unsigned(RE_Event::KEY_REPEAT));
    // The final release: the next event is another key at the same time.
    r = key(t, finalRelease, XK_a, "a", &other);
    EXPECT_EQ(r.type, RE_Event::KEY_RELEASE);
    EXPECT_EQ(r.state, 0u);
    // Both pairs have been completed, so no repeat time is left over.
    EXPECT_EQ(t.getRepeatTime(), 0u);
    // Nothing queued after a release changes nothing.
    EXPECT_EQ(key(t, release1, XK_a, "a", &press2).state, unsigned(RE_Event::KEY_REPEAT));
    EXPECT_EQ(key(t, finalRelease, XK_a, "a", nullptr).state, 0u);
    // This is the time of release1, translated again just above. Its press has not followed, so
    // the pair is still open, and the release at 400 with nothing behind it leaves that as it is.
    EXPECT_EQ(t.getRepeatTime(), 200u);
    // A press at time 0 never counts as a repeat while no pair is open.
    RE_EventTranslator fresh;
    // 0 is also the repeat time while no pair is open, so comparing times alone would take this
    // press for a repeat. A new translator is needed because t still holds 200.
    EXPECT_EQ(key(fresh, keyEvent(KeyPress, 38, 0), XK_a, "a").state, 0u);
}

// The modifier bits in the result follow counters of held keys. The Shift counter goes 1, 2, 1, 0
// through the two presses and two releases, and the bit stays until it reaches 0.
TEST(RETranslate, ModifierCountersWithBothKeys)
{
    RE_EventTranslator t;
    // The X state shows a modifier as it was before the event.
    Result r = key(t, keyEvent(KeyPress, 50, 1), XK_Shift_L, nullptr);
    EXPECT_EQ(r.key, RE_KEY_LSHFT);
    // The X state passed in is 0, yet Shift is reported: the press is counted before the state is
    // put together.
    EXPECT_EQ(r.state, unsigned(RE_Event::SHIFT_KEY));
    EXPECT_EQ(r.character, 0);
    key(t, keyEvent(KeyPress, 62, 2, ShiftMask), XK_Shift_R, nullptr);
    EXPECT_EQ(t.getShiftCount(), 2);
    // Shift with A: the same code as without, the upper-case character.
    r = key(t, keyEvent(KeyPress, 38, 3, ShiftMask), XK_A, "A");
    EXPECT_EQ(r.key, 1);
    EXPECT_EQ(r.character, 'A');
    EXPECT_EQ(r.state, unsigned(RE_Event::SHIFT_KEY));
    // Releasing one of the two keeps Shift, the second takes it away.
    EXPECT_EQ(key(t, keyEvent(KeyRelease, 62, 4, ShiftMask), XK_Shift_R, nullptr).state,
              unsigned(RE_Event::SHIFT_KEY));
    // ShiftMask is still set in the X state here, so the result has to come from the counter and
    // not from the mask.
    EXPECT_EQ(key(t, keyEvent(KeyRelease, 50, 5, ShiftMask), XK_Shift_L, nullptr).state, 0u);
    EXPECT_EQ(t.getShiftCount(), 0);
    // A release without a press does not go below 0.
    key(t, keyEvent(KeyRelease, 50, 6, ShiftMask), XK_Shift_L, nullptr);
    // A counter at -1 would make the next press of Shift bring it only to 0, and Shift would seem
    // to be up while held.
    EXPECT_EQ(t.getShiftCount(), 0);

    // Ctrl and Alt count the same way, and never carry the repeat bit.
    r = key(t, keyEvent(KeyPress, 37, 7), XK_Control_L, nullptr);
    EXPECT_EQ(r.state, unsigned(RE_Event::CTRL_KEY));
    // The lock masks must leave no trace in the state. The time equals that of the Control press
    // before it, which does not make it a repeat either.
    r = key(t, keyEvent(KeyPress, 64, 7, ControlMask | Mod2Mask | LockMask), XK_Alt_L, nullptr);
    EXPECT_EQ(r.state, unsigned(RE_Event::CTRL_KEY | RE_Event::ALT_KEY));
    EXPECT_EQ(t.getAltCount(), 1);
    EXPECT_EQ(t.getCtrlCount(), 1);
}

// Key code and character are independent: '#' has a character but no code, while Escape, BackSpace
// and Delete have codes but their control characters are dropped to 0. Return keeps its '\r'.
TEST(RETranslate, CharactersOfSpecialKeys)
{
    RE_EventTranslator t;
    Result r = key(t, keyEvent(KeyPress, 12, 1, ShiftMask), XK_numbersign, "#");
    EXPECT_EQ(r.key, 0);
    EXPECT_EQ(r.character, '#');
    EXPECT_EQ(key(t, keyEvent(KeyPress, 9, 2), XK_Escape, "\x1b").character, 0);
    EXPECT_EQ(key(t, keyEvent(KeyPress, 22, 3), XK_BackSpace, "\b").character, 0);
    EXPECT_EQ(key(t, keyEvent(KeyPress, 119, 4), XK_Delete, "\x7f").character, 0);
    EXPECT_EQ(key(t, keyEvent(KeyPress, 36, 5), XK_Return, "\r").character, '\r');
    EXPECT_EQ(key(t, keyEvent(KeyPress, 67, 6), XK_F1, nullptr).character, 0);
}

// These translations are static and keep no counters, so buttons and modifiers both come from the
// X state of the event itself.
TEST(RETranslate, ButtonsWheelMotionAndCrossings)
{
    auto button = [](int type, unsigned b, unsigned state) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.button = b;
        e.xbutton.state = state;
        e.xbutton.x = 3;
        e.xbutton.y = 4;
        // The top bit of 32 is set on purpose: 0x80001234 cut to 31 bits is 0x1234, which stays
        // positive in an int.
        e.xbutton.time = 0x80001234UL;
        return std::unique_ptr<RE_Event>(
            RE_EventTranslator::translateButton(e, MSG_Address(), nullptr));
    };
    // X gives the state before the event, so a press adds its own button and a release takes it
    // away: middle pressed with left held is 1 | 2 = 3, right released with middle held leaves 2.
    // A wheel step is a press and a release of button 4 or 5; only the release is reported, so one
    // step gives one event. Buttons 6 and 7 give nothing.
    struct Case
    {
        int xtype;
        unsigned button, xstate;
        int type;       // -1: nothing
        unsigned state;
    } cases[] = {
        {ButtonPress, 1, 0, RE_Event::LEFT_PRESS, 1},
        {ButtonPress, 2, Button1Mask, RE_Event::MIDDLE_PRESS, 3},
        {ButtonPress, 3, ShiftMask, RE_Event::RIGHT_PRESS, 4 | 32},
        {ButtonRelease, 1, Button1Mask | ControlMask, RE_Event::LEFT_RELEASE, 64},
        {ButtonRelease, 3, Button3Mask | Button2Mask, RE_Event::RIGHT_RELEASE, 2},
        {ButtonPress, 4, 0, -1, 0},
        {ButtonPress, 5, 0, -1, 0},
        {ButtonRelease, 4, Button4Mask | Mod1Mask, RE_Event::WHEEL_UP, 16},
        {ButtonRelease, 5, Button5Mask, RE_Event::WHEEL_DOWN, 0},
        {ButtonPress, 6, 0, -1, 0},
        {ButtonRelease, 7, 0, -1, 0},
    };
    for (const Case &c : cases)
    {
        auto ev = button(c.xtype, c.button, c.xstate);
        if (c.type < 0)
        {
            EXPECT_EQ(ev, nullptr) << c.button;
            continue;
        }
        ASSERT_NE(ev, nullptr) << c.button;
        EXPECT_EQ(ev->getType(), c.type) << c.button;
        EXPECT_EQ(ev->getState(), c.state) << c.button;
        EXPECT_EQ(ev->getX(), 3);
        EXPECT_EQ(ev->getWidth(), 0);
        // The server's time, to 31 bits: text feels tell double clicks by it.
        EXPECT_EQ(ev->getTime(), 0x1234) << c.button;
    }

    XEvent m{};
    m.xmotion.type = MotionNotify;
    m.xmotion.x = 9;
    m.xmotion.y = 11;
    m.xmotion.state = Button2Mask;
    std::unique_ptr<RE_Event> motion(
        RE_EventTranslator::translateMotion(m, MSG_Address(), nullptr));
    EXPECT_EQ(motion->getType(), RE_Event::MOTION);
    EXPECT_EQ(motion->getState(), 2u);
    // A motion has no size, shown by -1, whereas button and key events have width 0.
    EXPECT_EQ(motion->getWidth(), -1);

    // Virtual crossings are sent to windows that the pointer only passes in the hierarchy, between
    // the one it left and the one it entered. They give no event; the other details do.
    for (int detail : {NotifyAncestor, NotifyInferior, NotifyNonlinear, NotifyVirtual,
                       NotifyNonlinearVirtual})
    {
        XEvent c{};
        c.xcrossing.type = LeaveNotify;
        c.xcrossing.detail = detail;
        c.xcrossing.x = 1;
        std::unique_ptr<RE_Event> ev(
            RE_EventTranslator::translateCrossing(c, MSG_Address(), nullptr));
        bool virtualCrossing = detail == NotifyVirtual || detail == NotifyNonlinearVirtual;
        EXPECT_EQ(ev == nullptr, virtualCrossing) << detail;
        if (ev)
        {
            EXPECT_EQ(ev->getType(), RE_Event::LEAVE);
            EXPECT_EQ(ev->getHeight(), -1);
        }
    }
}

TEST(REEvent, FormsAndCopies)
{
    RE_Event empty((MSG_Address(3)));
    EXPECT_EQ(empty.getType(), RE_Event::NONE);
    EXPECT_EQ(empty.getX(), -1);
    EXPECT_EQ(empty.getHeight(), -1);
    EXPECT_STREQ(empty.getTypeName(), "re_event");

    // State 32 | 256 is Shift with the repeat bit, read back below through isShiftDown and
    // isRepeat. KeyForm selects the constructor that takes a key and a character in place of a
    // size.
    RE_Event keyEv(MSG_Address(3), RE_Event::KEY_PRESS, nullptr, 32 | 256, RE_Event::KeyForm(),
                   5, 'E', 10, 20, 0);
    // Added before the copy is made, so that the copy has to bring the target along.
    keyEv.addTarget(MSG_Address(9));
    RE_Event keyCopy(keyEv);
    EXPECT_EQ(keyCopy.getKey(), 5);
    EXPECT_EQ(keyCopy.getChar(), 'E');
    EXPECT_EQ(keyCopy.getWidth(), 0);
    EXPECT_TRUE(keyCopy.isShiftDown());
    EXPECT_TRUE(keyCopy.isRepeat());
    EXPECT_FALSE(keyCopy.isButtonDown());
    EXPECT_TRUE(keyCopy.hasTarget(MSG_Address(9)));

    RE_Event rect(MSG_Address(3), RE_Event::CONFIGURE, nullptr, 1, 1, 2, 30, 40);
    rect.setKey(7, 'x');    // not copied for other types
    RE_Event rectCopy(rect);
    EXPECT_EQ(rectCopy.getWidth(), 30);
    EXPECT_EQ(rectCopy.getHeight(), 40);
    // The key 7 set above is left behind because the type is CONFIGURE; the copy of the KEY_PRESS
    // event kept its key.
    EXPECT_EQ(rectCopy.getKey(), 0);
    EXPECT_TRUE(rectCopy.isLeftDown());

    UT_CharString text;
    rect.saveToString(text);
    // The saved word is that of a message, not the "re_event" that getTypeName gives.
    EXPECT_STREQ(text.buffer(), "re_message");
    // The death test matches only stderr, so stdout is sent there first; this happens in the child
    // process and leaves the output of the test program alone. The expected text contains a line
    // number, so moving that code within RE_Event means changing it here.
    EXPECT_DEATH((dup2(2, 1), rect.loadFromString(MSG_WordList())),
                 "lib/RE/RE_Event, line 193 should not have been reached");
}
