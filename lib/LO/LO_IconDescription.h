#ifndef LO_IconDescription_h
#define LO_IconDescription_h

#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"
#include "UT_Color.h"

class RE_Icon;

// The pictures of one icon set: a file name per state, relative to "Icons/"
// on the theme search path (empty: no picture for that state), and the
// transparent colour of them all. Setting them tells the listeners with an
// "lo_icon" notice, posted, so that they reload on a later turn of the
// queue. The description ignores the messages it receives.
class LO_IconDescription
{
public:
    // The states, in the order every picture list keeps.
    enum State
    {
        NORMAL = 0,
        LOCATED,
        DISABLED,
        SELECTED,
        SELECTED_LOCATED,
        SELECTED_DISABLED,
        NUM_STATES
    };

    LO_IconDescription();
    ~LO_IconDescription();

    LO_IconDescription(const LO_IconDescription &) = delete;
    LO_IconDescription &operator=(const LO_IconDescription &) = delete;

    // Null names are empty. Announces every time, changed or not.
    void setIcons(const char *normal, const char *located, const char *disabled,
                  const char *selected, const char *selectedLocated,
                  const char *selectedDisabled, const UT_Color &transparent);

    // The file name of a state; empty outside the states.
    const UT_CharString &getName(int state) const;
    const UT_Color &getTransparentColor() const { return myTransparent; }

    // The state name of the icon-set preferences ("Normal" ... 
    // "SelectedDisabled"); null outside the states.
    static const char *getStateName(int state);

    // The state whose picture to draw, given which states have one: when
    // selected, SelectedLocated if located, else SelectedDisabled if not
    // enabled, and Selected where that has none or neither applies; then,
    // still without one, Located if located, else Disabled if not enabled,
    // and Normal where that has none or neither applies. -1 when nothing
    // is left.
    static int chooseState(const bool present[NUM_STATES], bool enabled, bool selected,
                           bool located);

    // The X layer's shared pictures of the six names with the transparent
    // colour, in state order; null where a name has no picture.
    void loadIcons(RE_Icon *icons[NUM_STATES]) const;
    // The picture of the state chooseState gives among the pictures there
    // are; null when none is left.
    static RE_Icon *chooseIcon(RE_Icon *const icons[NUM_STATES], bool enabled, bool selected,
                               bool located);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }
    int getNumListeners() const { return myInterface.getNumListeners(); }

    MSG_Message *handleMessage(MSG_Message *msg);

private:
    static const MSG_Handlers<LO_IconDescription> theHandlers;

    UT_CharString myNames[NUM_STATES];
    UT_Color myTransparent;
    MSG_OwnedInterface<LO_IconDescription> myInterface;
};

#endif
