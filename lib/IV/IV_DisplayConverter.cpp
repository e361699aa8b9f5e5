#include "IV_DisplayConverter.h"

#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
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
    myPages.getChosen().addInterest(
        this, static_cast<UI_EventMethod>(&IV_DisplayConverter::onMenuChange));
    myPages.getAutomatic().addInterest(
        this, static_cast<UI_EventMethod>(&IV_DisplayConverter::onAutomaticChange));
    buildContents();
}

IV_DisplayConverter::~IV_DisplayConverter()
{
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
    return !isAutomatic() || myPages.getChosen().getInt() != 0 || myPages.pagesHaveChanges();
}

bool
IV_DisplayConverter::save(int indent, OS_Stream &os)
{
    if (!myPages.isBuilt())
        return true;
    return SI_State::saveBool(indent, os, automaticKey(), isAutomatic(), true) &&
           SI_State::saveString(indent, os, pluginKey(), myPages.getChosenName(), nullptr) &&
           myPages.savePages(myBuffer, indent, os);
}

bool
IV_DisplayConverter::handleToggle(const UI_ActionToggleValue &action)
{
    bool flag = myPages.getAutomatic().getInt() != 0;
    bool changed = false;
    if (SI_State::toggleBool(action, automaticKey(), flag, changed))
    {
        if (changed)
        {
            myPages.getAutomatic().setInt(flag ? 1 : 0);
            myPages.getAutomatic().changed(nullptr, UI_VALUE_CHANGED);
        }
        return true;
    }
    return myPages.loadToggle(myBuffer, action);
}

// Each buffer's converter takes the plug-in name of its own buffer.
using Values = MSG_Handlers<IV_DisplayConverter>;
const Values IV_DisplayConverter::theValues = {
    Values::on<&IV_DisplayConverter::onConversionPlugin>(UI_ValueName::getTable(),
                                                         UI_ValueName::CONVERSION_PLUGIN),
    Values::on<&IV_DisplayConverter::onReferenceConversionPlugin>(
        UI_ValueName::getTable(), UI_ValueName::REFERENCE_CONVERSION_PLUGIN),
};

bool
IV_DisplayConverter::handleSetValue(const UI_ActionSetValue &action)
{
    // Other names are the chosen converter's parameters.
    return UI_ValueName::handle(theValues, *this, action) ||
           myPages.loadSetValue(myBuffer, action);
}

bool
IV_DisplayConverter::onConversionPlugin(const UI_ActionSetValue &action)
{
    return myBuffer != 1 && choosePlugin(action);
}

bool
IV_DisplayConverter::onReferenceConversionPlugin(const UI_ActionSetValue &action)
{
    return myBuffer == 1 && choosePlugin(action);
}

bool
IV_DisplayConverter::choosePlugin(const UI_ActionSetValue &action)
{
    UT_CharString name(myPages.getChosenName());
    bool changed = false;
    SI_State::setString(action, nullptr, name, changed);
    if (changed)
        myPages.chooseName(name.buffer());
    return true;
}
