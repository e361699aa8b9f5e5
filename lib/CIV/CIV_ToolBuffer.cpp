/*
 * Gives a buffer tool its folding conversion panel and keeps the display converter inside it up to
 * date. A derived tool calls addConversionPanel() while building its contents; until then the
 * panel and converter are null, which the other methods allow for. Viewer notices arrive through
 * handleMessage() and make the converter choose again, while saving and value commands cover the
 * base tool first, then the panel key, then the converter.
 */
#include "CIV_ToolBuffer.h"

#include "IV_DisplayConverter.h"
#include "IV_Notify.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_ActionToggleValue.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"

CIV_ToolBuffer::CIV_ToolBuffer(IV_ToolCreator *creator, IV_State *state, int buffer,
                               const char *panelKey)
    : IV_Tool(creator, state), myBuffer(buffer), myPanelKey(panelKey),
      myPanelValue(new UI_Value(0))
{
}

CIV_ToolBuffer::~CIV_ToolBuffer()
{
    // The panel still points at the value, so it is detached before the value is deleted.
    if (myPanel)
        myPanel->setValue(nullptr);
    delete myPanelValue;
}

void
CIV_ToolBuffer::addConversionPanel()
{
    myConverter = new IV_DisplayConverter(getState(), myBuffer);
    myPanel = new SI_Expandable;
    myPanel->setValue(myPanelValue);
    myPanel->addChild(new SI_Label("Display Conversion", 17));
    myPanel->addChild(myConverter);
    // The panel starts closed, which matches the false default used when its state is saved.
    myPanel->setExpanded(false);
    auto *level = new SI_Hierarchy(0, 0);
    level->addChild(myPanel);
    addChild(level);
}

bool
CIV_ToolBuffer::isPanelExpanded() const
{
    return myPanel && myPanel->isExpanded();
}

void
CIV_ToolBuffer::setPanelExpanded(bool on)
{
    // Setting the state the panel already has is skipped, as is a call before the panel exists.
    if (myPanel && on != myPanel->isExpanded())
        myPanel->setExpanded(on);
}

using CIV_ToolBufferHandlers = MSG_Handlers<CIV_ToolBuffer>;

// The state's notices reach the display converter too, then the tool; the
// viewer's changes of source, converter and time have it choose again.
const CIV_ToolBufferHandlers CIV_ToolBuffer::theHandlers = {
    CIV_ToolBufferHandlers::onThenBase<&CIV_ToolBuffer::onStateNotice>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    CIV_ToolBufferHandlers::onThenBase<&CIV_ToolBuffer::onStateNotice>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
    CIV_ToolBufferHandlers::on<&CIV_ToolBuffer::onSourceChanged>(IV_Notify::getTable(),
                                                                 IV_Notify::SOURCE_CHANGED),
    CIV_ToolBufferHandlers::on<&CIV_ToolBuffer::onConverterChanged>(
        IV_Notify::getTable(), IV_Notify::CONVERTER_CHANGED),
    CIV_ToolBufferHandlers::on<&CIV_ToolBuffer::onNewSource>(IV_Notify::getTable(),
                                                             IV_Notify::NEW_SOURCE),
    CIV_ToolBufferHandlers::on<&CIV_ToolBuffer::onNewConverter>(IV_Notify::getTable(),
                                                                IV_Notify::NEW_CONVERTER),
    CIV_ToolBufferHandlers::on<&CIV_ToolBuffer::onCurrentTime>(IV_Notify::getTable(),
                                                               IV_Notify::CURRENT_TIME),
};

MSG_Message *
CIV_ToolBuffer::handleMessage(MSG_Message *msg)
{
    // Messages without a row in the table go to the base tool through the lambda.
    return theHandlers.handle(*this, msg, [&] { return IV_Tool::handleMessage(msg); });
}

void
CIV_ToolBuffer::onStateNotice(SI_Notify *notice)
{
    // Whatever message the converter returns is deleted here, since nobody else receives it;
    // deleting null does no harm.
    if (myConverter)
        delete myConverter->handleMessage(notice);
}

bool
CIV_ToolBuffer::hasChanges()
{
    // An open panel counts as a change because save() treats closed as the default. This test has
    // to cover the same things save() writes, or a tool could be passed over with settings still
    // to store.
    return IV_Tool::hasChanges() || isPanelExpanded() ||
           (myConverter && myConverter->hasChanges());
}

bool
CIV_ToolBuffer::save(int indent, OS_Stream &os)
{
    if (!IV_Tool::save(indent, os))
        return false;
    if (!SI_State::saveBool(indent, os, myPanelKey.c_str(), isPanelExpanded(), false))
        return false;
    return !myConverter || myConverter->save(indent, os);
}

void
CIV_ToolBuffer::addValueHolders(UI_ValueHolders &holders)
{
    IV_Tool::addValueHolders(holders);
    // The holder keeps a lambda that captures this tool, so it must not be called after the tool
    // is destroyed. No handler is given for set_value, only one for toggling.
    holders.addName(this, myPanelKey, nullptr,
                    [this](const UI_ActionToggleValue &action) { return togglePanel(action); },
                    true);
    if (myConverter)
        myConverter->addValueHolders(holders, this);
}

bool
CIV_ToolBuffer::togglePanel(const UI_ActionToggleValue &action)
{
    // The name counts as taken even when the action changes nothing, hence the constant true.
    bool expanded = isPanelExpanded(), changed = false;
    SI_State::toggleBool(action, nullptr, expanded, changed);
    if (changed)
        setPanelExpanded(expanded);
    return true;
}

void
CIV_ToolBuffer::chooseConverterAgain()
{
    if (myConverter)
        myConverter->chooseAgain();
}

void
CIV_ToolBuffer::onSourceChanged(const IV_Notify &)
{
    chooseConverterAgain();
}

void
CIV_ToolBuffer::onConverterChanged(const IV_Notify &)
{
    chooseConverterAgain();
}

void
CIV_ToolBuffer::onNewSource(const IV_Notify &)
{
    chooseConverterAgain();
}

void
CIV_ToolBuffer::onNewConverter(const IV_Notify &)
{
    chooseConverterAgain();
}

void
CIV_ToolBuffer::onCurrentTime(const IV_Notify &)
{
    chooseConverterAgain();
}
