/*
 * Lets the user assign a hot key by pressing it. leftPress makes the button modal and grabs the
 * keyboard, handleKey then writes the modifiers and the key name into the values handed to the
 * constructor, and endGrab gives up both holds. Being the modal feel is itself the grab state, so
 * there is no separate flag to keep in step. Changes to the key name value from elsewhere reach
 * the label through the interest registered in the constructor.
 */
#include "PREFUI_HotKeyButton.h"

#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_Value.h"

#include <algorithm>

static const char *const theGrabLabel = "Grab Key";

PREFUI_HotKeyButton::PREFUI_HotKeyButton(UI_Value *keyName, UI_Value *shift, UI_Value *ctrl,
                                         UI_Value *alt, SI_Label *prompt)
    : SI_Button(theGrabLabel, UI_Button::PUSH, SI_Looks::BUTTON, 0, 0, 0, 4, 2),
      myKeyName(keyName), myShift(shift), myCtrl(ctrl), myAlt(alt), myPrompt(prompt)
{
    const char *name = myKeyName->getString();
    if (name && *name)
        setText(name);
    myKeyName->addInterest(this,
                           static_cast<UI_EventMethod>(&PREFUI_HotKeyButton::keyNameChanged));
}

PREFUI_HotKeyButton::~PREFUI_HotKeyButton()
{
    // Ends a grab still running, so that the modal state and the keyboard are given back before
    // the button goes.
    if (isGrabbing())
        endGrab();
    myKeyName->removeInterest(this);
}

bool
PREFUI_HotKeyButton::isGrabbing() const
{
    return UI_Feel::getModalFeel() == this;
}

void
PREFUI_HotKeyButton::getNaturalSize(int &width, int &height)
{
    SI_Button::getNaturalSize(width, height);
    width = std::max(width, 60);
}

void
PREFUI_HotKeyButton::enter(RE_Event &event)
{
    // During a grab the SI_Button handling of enter and leave is bypassed.
    if (isGrabbing())
        UI_Feel::enter(event);
    else
        SI_Button::enter(event);
}

void
PREFUI_HotKeyButton::leave(RE_Event &event)
{
    if (isGrabbing())
        UI_Feel::leave(event);
    else
        SI_Button::leave(event);
}

void
PREFUI_HotKeyButton::leftPress(RE_Event &event)
{
    SI_Button::leftPress(event);
    if (myPrompt)
    {
        myPrompt->setText("Press key to be assigned...");
        myPrompt->relayoutTop();
    }
    setModal(true);
    // The keys come to this window whatever has the focus.
    if (RE_Server *server = RE_Server::get())
        server->grabKeyboard(getWindow());
}

// The grab outlasts the click: the SI_Button release handling is held back until handleKey runs
// it, once a key has been taken.
void
PREFUI_HotKeyButton::leftRelease(RE_Event &)
{
}

void
PREFUI_HotKeyButton::endGrab()
{
    setModal(false);
    if (RE_Server *server = RE_Server::get())
        server->grabKeyboard(nullptr);
}

bool
PREFUI_HotKeyButton::handleKey(RE_Event *event)
{
    if (!isGrabbing() || !event)
        return false;
    int type = event->getType();
    if (type != RE_Event::KEY_PRESS && type != RE_Event::KEY_RELEASE)
        return true;
    int down = type == RE_Event::KEY_PRESS ? 1 : 0;
    UI_Value *modifier = nullptr;
    switch (event->getKey())
    {
    case RE_KEY_LALT:
    case RE_KEY_RALT: modifier = myAlt; break;
    case RE_KEY_LCTRL:
    case RE_KEY_RCTRL: modifier = myCtrl; break;
    case RE_KEY_RSHFT:
    case RE_KEY_LSHFT: modifier = myShift; break;
    default: break;
    }
    if (modifier)
    {
        // Press Ctrl, press K, release K leaves myCtrl at 1, because the grab ends before Ctrl
        // comes up; letting Ctrl go first sets it back to 0.
        modifier->setInt(down);
        modifier->changed(this, UI_VALUE_CHANGED);
        return true;
    }
    // A key is taken on its release, so the press is swallowed here. A key without a name leaves
    // the grab running.
    if (down)
        return true;
    const char *name = REgetKeyName(event->getKey());
    if (!name)
        return true;
    myKeyName->setString(name);
    myKeyName->changed(this, UI_VALUE_CHANGED);
    showKeyName();
    if (myPrompt)
    {
        myPrompt->setText("");
        myPrompt->relayoutTop();
    }
    SI_Button::leftRelease(*event);
    endGrab();
    refresh(UI_REFRESH_NOW);
    return true;
}

void
PREFUI_HotKeyButton::showKeyName()
{
    const char *name = myKeyName->getString();
    setText(name && *name ? name : theGrabLabel);
    refresh(UI_REFRESH_NOW);
}

void
PREFUI_HotKeyButton::keyNameChanged(UI_Event *event)
{
    if (event && event->getReason() == UI_VALUE_CHANGED)
        showKeyName();
}
