/*
 * Adds transport and fit buttons to the row the base scooter builds, and swaps the icons of the
 * two play buttons as playback starts, turns or stops. The looks come from one shared icon set
 * that the static calls create, search and release; a button falls back to a look of its own when
 * the set has none. The buttons exist only after buildRow, so the getters give null until then.
 */
#include "IV_UserTimeScooter.h"
#include "IV_UserTimeSlider.h"
#include "SI_Looks.h"
#include "UI_Button.h"
#include "IV_State.h"
#include "IV_SharedIcons.h"
#include "UI_Vector.h"

namespace {

const char *const theVCRSets[] = {"VCR/Step Reverse", "VCR/Play Reverse", "VCR/Stop",
                                  "VCR/Play Forward", "VCR/Step Forward"};

IV_SharedIcons &
vcrIcons()
{
    // Made at the first call and shared by create, find and release. The 5 is the number of
    // entries in theVCRSets and has to change with it.
    static IV_SharedIcons theIcons(theVCRSets, 5, SI_Looks::INSET_BUTTON);
    return theIcons;
}

// The shared icon of the set, else (the strip's creator not made) one of
// its own.
LO_Look *
iconLook(const char *iconSet)
{
    if (LO_Look *shared = IV_UserTimeScooter::getVCRIcon(iconSet))
        return shared;
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createIconLook(SI_Looks::INSET_BUTTON, iconSet) : nullptr;
}

UI_Button *
iconButton(const char *iconSet, const char *helpTag, UI_Value *value)
{
    auto *button = new UI_Button(UI_Button::PUSH, iconLook(iconSet), 0, 0);
    button->setHelpTag(helpTag);
    button->setValue(value);
    button->setStretchVertical(true);
    return button;
}

} // namespace

IV_UserTimeScooter::IV_UserTimeScooter(IV_State *state, UI_Vector *transport, UI_Value *fit)
    : SI_UserTimeScooter(new IV_UserTimeSlider(state)),
      myTransport(transport),
      myFit(fit)
{
}

IV_UserTimeScooter::~IV_UserTimeScooter() = default;

bool
IV_UserTimeScooter::createVCRIcons()
{
    return vcrIcons().create();
}

void
IV_UserTimeScooter::deleteVCRIcons()
{
    vcrIcons().release();
}

LO_Look *
IV_UserTimeScooter::getVCRIcon(const char *iconSet)
{
    return vcrIcons().find(iconSet);
}

UI_Button *
IV_UserTimeScooter::getTransportButton(int index) const
{
    // An index outside 0 to 3 also gives null.
    return index >= 0 && index < 4 ? myButtons[index] : nullptr;
}

void
IV_UserTimeScooter::buildRow()
{
    // The base row has to exist first, because the positions below are counted around its
    // children.
    SI_UserTimeScooter::buildRow();
    static const char *const theIcons[] = {"VCR/Step Reverse", "VCR/Play Reverse",
                                           "VCR/Play Forward", "VCR/Step Forward"};
    static const char *const theTags[] = {"flipbook_step_backward", "flipbook_play_backward",
                                          "flipbook_play_foreward", "flipbook_step_foreward"};
    // Icon, help tag and transport element are matched by index, so the three must keep the same
    // order.
    for (int i = 0; i < 4; ++i)
        myButtons[i] = iconButton(theIcons[i], theTags[i],
                                  myTransport ? myTransport->getElement(i) : nullptr);
    insertChild(0, myButtons[0]);
    insertChild(1, myButtons[1]);
    addChild(myButtons[2]);
    addChild(myButtons[3]);
    myFitButton = iconButton("Fit Range", "flipbook_fit", myFit);
    // Put in last at position 1, the fit button lands between the two backward buttons: step
    // reverse, fit, play reverse, the base row, play forward, step forward.
    insertChild(1, myFitButton);
}

bool
IV_UserTimeScooter::showPlayMode(int mode)
{
    static const char *const thePlayIcons[] = {"VCR/Play Reverse", "VCR/Play Forward"};
    // Entry 0 belongs to button 1 and entry 1 to button 2. Going from stopped to PLAY_FORWARD
    // gives {false, true}: only entry 1 differs from myStop, so only button 2 changes, to
    // "VCR/Stop". A mode that is neither direction clears both.
    const bool stop[2] = {mode == IV_State::PLAY_BACKWARD, mode == IV_State::PLAY_FORWARD};
    bool changed = false;
    for (int i = 0; i < 2; ++i)
    {
        if (stop[i] == myStop[i])
            continue;
        myStop[i] = stop[i];
        changed = true;
        if (UI_Button *button = myButtons[i + 1])
            button->setLook(iconLook(stop[i] ? "VCR/Stop" : thePlayIcons[i]));
    }
    if (changed)
        refresh(UI_REFRESH_POSTED);
    return changed;
}
