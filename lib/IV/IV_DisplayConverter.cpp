/*
 * Runs the display conversion of one buffer as a panel and leaves the choosing to myPages. Menu
 * and toggle changes arrive through interests in the two values, parameter changes as value-change
 * messages, and named actions through value holders. A named action for the menu or the toggle
 * sets the same value as the widget does, so both take the same path from there. myBuffer selects
 * the keys for saving and for named actions, and goes along with the calls that act on the buffer.
 */
#include "IV_DisplayConverter.h"

#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_CharString.h"

const MSG_Handlers<IV_DisplayConverter> IV_DisplayConverter::theHandlers = {
    MSG_Handlers<IV_DisplayConverter>::on<&IV_DisplayConverter::onPageChange>(
        UI_Event::getTable(), UI_Event::VALUE_CHANGE),
    MSG_Handlers<IV_DisplayConverter>::onThenBase<&IV_DisplayConverter::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

IV_DisplayConverter::IV_DisplayConverter(IV_State *state, int buffer)
    : SI_Container(true, 0, new UI_LayoutVertical(UI_Layout::LEFT, 0, 4, 0, false)),
      myState(state), myBuffer(buffer), myPages(state, this, buffer)
{
    // Both interests are in place before the contents are built. They point at this panel, so the
    // destructor has to take them back.
    myPages.getChosen().addInterest(
        this, static_cast<UI_EventMethod>(&IV_DisplayConverter::onMenuChange));
    myPages.getAutomatic().addInterest(
        this, static_cast<UI_EventMethod>(&IV_DisplayConverter::onAutomaticChange));
    // A virtual call in a constructor runs this class's version, even when a derived class
    // overrides buildContents.
    buildContents();
}

IV_DisplayConverter::~IV_DisplayConverter()
{
    // The interests go first, so that a value changed while the children are removed no longer
    // calls into this panel.
    myPages.getChosen().removeInterest(this);
    myPages.getAutomatic().removeInterest(this);
    // The menu, the toggle and the pages are bound to the values, which go
    // with this panel.
    removeAllChildren();
}

const char *
IV_DisplayConverter::automaticKey() const
{
    return myBuffer == 1 ? "reference_conversion_automatic" : "conversion_automatic";
}

const char *
IV_DisplayConverter::pluginKey() const
{
    return myBuffer == 1 ? "reference_conversion_plugin" : "conversion_plugin";
}

void
IV_DisplayConverter::buildContents()
{
    myPages.build(this);
}

MSG_Message *
IV_DisplayConverter::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

bool
IV_DisplayConverter::onPageChange(const UI_Event &event)
{
    // Changes of the menu and the toggle are turned away here, because onMenuChange and
    // onAutomaticChange handle them.
    if (!myPages.isPageEvent(event))
        return false;
    myPages.parametersChanged(myBuffer);
    return true;
}

void
IV_DisplayConverter::onStateChanged(const SI_Notify &)
{
    myPages.applyAutomatic(myBuffer);
}

void
IV_DisplayConverter::onMenuChange(UI_Event *)
{
    myPages.menuChanged(myBuffer);
}

void
IV_DisplayConverter::onAutomaticChange(UI_Event *)
{
    myPages.automaticChanged(myBuffer);
}

void
IV_DisplayConverter::chooseAgain()
{
    myPages.applyAutomatic(myBuffer);
}

bool
IV_DisplayConverter::hasChanges()
{
    // Manual mode, a menu entry other than the first, or a changed page each count as a change.
    // The menu also follows the converter that automatic mode picks, so such a pick counts too.
    return !isAutomatic() || myPages.getChosen().getInt() != 0 || myPages.pagesHaveChanges();
}

bool
IV_DisplayConverter::save(int indent, OS_Stream &os)
{
    // Before the pages are built there is nothing to write, and that is no failure. Afterwards the
    // first line that fails ends the saving.
    if (!myPages.isBuilt())
        return true;
    return SI_State::saveBool(indent, os, automaticKey(), isAutomatic(), true) &&
           SI_State::saveString(indent, os, pluginKey(), myPages.getChosenName(), nullptr) &&
           myPages.savePages(myBuffer, indent, os);
}

bool
IV_DisplayConverter::toggleAutomatic(const UI_ActionToggleValue &action)
{
    bool flag = myPages.getAutomatic().getInt() != 0;
    bool changed = false;
    // Works on a copy of the toggle's value. Only a real change is written back and announced,
    // which leads to onAutomaticChange; the action counts as taken either way.
    SI_State::toggleBool(action, nullptr, flag, changed);
    if (changed)
    {
        myPages.getAutomatic().setInt(flag ? 1 : 0);
        myPages.getAutomatic().changed(nullptr, UI_VALUE_CHANGED);
    }
    return true;
}

// Each buffer's converter takes the plug-in name of its own buffer: the
// table of its buffer is the one it registers.
using Values = MSG_Handlers<IV_DisplayConverter>;
const Values IV_DisplayConverter::theFrontValues = {
    Values::on<&IV_DisplayConverter::onChoosePlugin>(UI_ValueName::getTable(),
                                                     UI_ValueName::CONVERSION_PLUGIN),
};
const Values IV_DisplayConverter::theReferenceValues = {
    Values::on<&IV_DisplayConverter::onChoosePlugin>(UI_ValueName::getTable(),
                                                     UI_ValueName::REFERENCE_CONVERSION_PLUGIN),
};

void
IV_DisplayConverter::addValueHolders(UI_ValueHolders &holders, const void *owner)
{
    // The function registered here holds this panel's pointer, so the owner's entries must leave
    // the holders before the panel is deleted.
    holders.addName(owner, automaticKey(), nullptr,
                    [this](const UI_ActionToggleValue &action) { return toggleAutomatic(action); },
                    true);
    // The rows' owner is this panel; the owner given stands for it when
    // the holders are removed.
    holders.addAs(myBuffer == 1 ? theReferenceValues : theFrontValues, *this, owner);
    // Other names are the chosen converter's parameters.
    myPages.addValueHolders(holders, owner);
}

bool
IV_DisplayConverter::handleToggle(const UI_ActionToggleValue &action)
{
    // The holders live for this call only: they are filled, asked once and dropped, so nothing
    // stays registered.
    UI_ValueHolders holders;
    addValueHolders(holders, this);
    return holders.toggle(action);
}

bool
IV_DisplayConverter::handleSetValue(const UI_ActionSetValue &action)
{
    UI_ValueHolders holders;
    addValueHolders(holders, this);
    return holders.set(action);
}

void
IV_DisplayConverter::onChoosePlugin(const UI_ActionSetValue &action)
{
    // Starts from the name now chosen, and goes on only if setString reports a change. A name that
    // is not in the menu leaves the choice as it was, because chooseName refuses it.
    UT_CharString name(myPages.getChosenName());
    bool changed = false;
    SI_State::setString(action, nullptr, name, changed);
    if (changed)
        myPages.chooseName(name.buffer());
}
