/*
 * Holds the file names and transparent colour of an icon set, loads pictures from them and decides
 * which state's picture stands in when one is absent. setIcons stores the values and posts a
 * notice; a listener then calls loadIcons to fill its own array, and passes that array to the
 * static chooseIcon. No picture is kept here, so listeners see new ones only after loading again.
 */
#include "LO_IconDescription.h"

#include "LO_IconNotify.h"
#include "MSG_Interface.h"
#include "RE_Icon.h"

namespace {

const char *const theStateNames[LO_IconDescription::NUM_STATES] = {
    "Normal", "Located", "Disabled", "Selected", "SelectedLocated", "SelectedDisabled",
};

// getName returns a reference, so an out-of-range state needs a lasting empty string to refer to.
const UT_CharString theEmpty;

} // namespace

const MSG_Handlers<LO_IconDescription> LO_IconDescription::theHandlers({});

LO_IconDescription::LO_IconDescription() : myInterface(this) {}

LO_IconDescription::~LO_IconDescription() = default;

void
LO_IconDescription::setIcons(const char *normal, const char *located, const char *disabled,
                             const char *selected, const char *selectedLocated,
                             const char *selectedDisabled, const UT_Color &transparent)
{
    // The order must match the State enum, since the index is the state.
    const char *names[NUM_STATES] = {normal,   located,         disabled,
                                     selected, selectedLocated, selectedDisabled};
    for (int i = 0; i < NUM_STATES; ++i)
        myNames[i] = names[i];
    myTransparent = transparent;

    LO_IconNotify *notify = new LO_IconNotify(getAddress(), LO_IconNotify::ICONS_SET);
    // Without a queue nothing could deliver (or free) the notice.
    if (!MSG_Interface::postHook)
        delete notify;
    else
        myInterface.postToListeners(notify);
}

const UT_CharString &
LO_IconDescription::getName(int state) const
{
    return state >= 0 && state < NUM_STATES ? myNames[state] : theEmpty;
}

const char *
LO_IconDescription::getStateName(int state)
{
    return state >= 0 && state < NUM_STATES ? theStateNames[state] : nullptr;
}

int
LO_IconDescription::chooseState(const bool present[NUM_STATES], bool enabled, bool selected,
                                bool located)
{
    // A selected, disabled look with pictures for Normal and Disabled only tries 5, then 3, finds
    // neither and drops out to the unselected choice, which gives 2.
    if (selected)
    {
        // Located is tested first, so it wins over disabled when both are given.
        int state = located ? SELECTED_LOCATED : !enabled ? SELECTED_DISABLED : -1;
        if (state < 0 || !present[state])
            state = SELECTED;
        if (present[state])
            return state;
    }
    int state = located ? LOCATED : !enabled ? DISABLED : -1;
    if (state < 0 || !present[state])
        state = NORMAL;
    return present[state] ? state : -1;
}

void
LO_IconDescription::loadIcons(RE_Icon *icons[NUM_STATES]) const
{
    for (int i = 0; i < NUM_STATES; ++i)
        icons[i] = RE_Icon::getIcon(myNames[i].buffer(), myTransparent);
}

RE_Icon *
LO_IconDescription::chooseIcon(RE_Icon *const icons[NUM_STATES], bool enabled, bool selected,
                               bool located)
{
    bool present[NUM_STATES];
    for (int i = 0; i < NUM_STATES; ++i)
        present[i] = icons[i] != nullptr;
    int state = chooseState(present, enabled, selected, located);
    return state < 0 ? nullptr : icons[state];
}

MSG_Message *
LO_IconDescription::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}
