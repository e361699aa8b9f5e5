/*
 * Keeps each buffer's display conversion in step with the viewer by turning notices and widget
 * changes into calls on myPages, which does the actual work. A handler first settles which buffer
 * is meant, then source, time and state changes go to applyAutomatic(), converter changes to
 * syncPage() and edits on a page to parametersChanged(). The converter names are one list for the
 * whole tool kind, so start() has to fill it before a tool is made.
 */
#include "IV_ToolConverter.h"

#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ToolCreator.h"
#include "PI_PluginMgr.h"
#include "PI_Table.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_CharString.h"

namespace {

const char *const theAutomaticKey = "conversion_automatic";
const char *const thePluginKey = "conversion_plugin";

IV_ToolCreator *theCreator = nullptr;

} // namespace

using IV_ToolConverterHandlers = MSG_Handlers<IV_ToolConverter>;

// A state change is the one message bound with onThenBase, so that IV_Tool handles it too after
// this tool has.
const IV_ToolConverterHandlers IV_ToolConverter::theHandlers = {
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onPageChange>(UI_Event::getTable(),
                                                                  UI_Event::VALUE_CHANGE),
    IV_ToolConverterHandlers::onThenBase<&IV_ToolConverter::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onSourceChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onConverterChanged>(
        IV_Notify::getTable(), IV_Notify::CONVERTER_CHANGED),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onNewSource>(IV_Notify::getTable(),
                                                                 IV_Notify::NEW_SOURCE),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onNewConverter>(IV_Notify::getTable(),
                                                                    IV_Notify::NEW_CONVERTER),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
    IV_ToolConverterHandlers::on<&IV_ToolConverter::onCurrentTime>(IV_Notify::getTable(),
                                                                   IV_Notify::CURRENT_TIME),
};

bool
IV_ToolConverter::start()
{
    if (!theCreator)
        theCreator = new IV_ToolCreator("Display Conversion", "conversion", &IV_ToolConverter::create,
                                        true, false);
    if (!theCreator)
        return false;
    // Emptied before it is filled, so that a second start() does not list each name twice. Without
    // a plug-in manager the list stays empty and start() still succeeds.
    IV_ConverterTypeMenu::clearConverterTypes();
    if (PI_PluginMgr *plugins = PI_PluginMgr::get())
    {
        PI_Table::EntryList luts;
        plugins->getLUTEntries(luts);
        for (const auto &entry : luts)
            IV_ConverterTypeMenu::addConverterType(entry.first.buffer());
    }
    return true;
}

void
IV_ToolConverter::stop()
{
    IV_ConverterTypeMenu::clearConverterTypes();
    delete theCreator;
    theCreator = nullptr;
}

IV_ToolCreator *
IV_ToolConverter::getCreator()
{
    return theCreator;
}

IV_Tool *
IV_ToolConverter::create(IV_ToolCreator *creator, IV_State *state)
{
    return new IV_ToolConverter(creator, state);
}

IV_ToolConverter::IV_ToolConverter(IV_ToolCreator *creator, IV_State *state)
    : IV_Tool(creator, state), myPages(state, this, -1)
{
    // Both values belong to myPages, so they exist before any widget does and can be listened to
    // ahead of buildContents().
    myPages.getChosen().addInterest(this,
                                    static_cast<UI_EventMethod>(&IV_ToolConverter::onMenuChange));
    myPages.getAutomatic().addInterest(
        this, static_cast<UI_EventMethod>(&IV_ToolConverter::onAutomaticChange));
    buildContents();
}

IV_ToolConverter::~IV_ToolConverter()
{
    // The interests go before the widgets, so that a value changing during the removal cannot call
    // back into a tool being destroyed.
    myPages.getChosen().removeInterest(this);
    myPages.getAutomatic().removeInterest(this);
    // The menu, the toggle and the pages are bound to the values, which go
    // with this tool; converters handed to the buffers stay with their
    // generators and reach the pages only through their addresses.
    removeAllChildren();
}

int
IV_ToolConverter::currentBuffer() const
{
    // Without a state, buffer 0 stands in as the current one.
    return getState() ? getState()->getCurrentBuffer() : 0;
}

void
IV_ToolConverter::buildContents()
{
    myPages.build(this);
}

MSG_Message *
IV_ToolConverter::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_Tool::handleMessage(msg); });
}

bool
IV_ToolConverter::onPageChange(const UI_Event &event)
{
    // Value changes can come from widgets other than the pages; false reports that the event was
    // not taken here.
    if (!myPages.isPageEvent(event))
        return false;
    // The buffer of the page that changed: a page of another buffer (its
    // plug-in setting values for that buffer's image) renews that buffer's
    // converter, not the current one's.
    const int buffer = myPages.findPageBuffer(event.getSender());
    // A negative result means that the sender belongs to no known buffer's page; the current
    // buffer is renewed then.
    myPages.parametersChanged(buffer >= 0 ? buffer : currentBuffer());
    return true;
}

void
IV_ToolConverter::onStateChanged(const SI_Notify &)
{
    // Only the current buffer is chosen again here; the other buffers follow through notices that
    // name them.
    myPages.applyAutomatic(currentBuffer());
}

void
IV_ToolConverter::onMenuChange(UI_Event *)
{
    myPages.menuChanged(currentBuffer());
}

void
IV_ToolConverter::onAutomaticChange(UI_Event *)
{
    myPages.automaticChanged(currentBuffer());
}

int
IV_ToolConverter::bufferOf(const IV_Notify &notice) const
{
    // A notice with value 2 is about buffer 2, one with -1 about the current buffer.
    return notice.getValue() < 0 ? currentBuffer() : notice.getValue();
}

void
IV_ToolConverter::onSourceChanged(const IV_Notify &notice)
{
    myPages.applyAutomatic(bufferOf(notice));
}

void
IV_ToolConverter::onConverterChanged(const IV_Notify &notice)
{
    // The converter is already chosen at this point, so only the page is brought in line;
    // applyAutomatic() would start another choice.
    myPages.syncPage(bufferOf(notice));
}

void
IV_ToolConverter::onNewSource(const IV_Notify &notice)
{
    myPages.applyAutomatic(bufferOf(notice));
}

void
IV_ToolConverter::onNewConverter(const IV_Notify &notice)
{
    myPages.syncPage(bufferOf(notice));
}

void
IV_ToolConverter::onCurrentBuffer(const IV_Notify &notice)
{
    const int buffer = bufferOf(notice);
    // Flags are optional, but the page is synced either way.
    if (myPages.hasFlags())
        myPages.showFlag(buffer);
    myPages.syncPage(buffer);
}

void
IV_ToolConverter::onCurrentTime(const IV_Notify &notice)
{
    myPages.applyAutomatic(bufferOf(notice));
}

bool
IV_ToolConverter::hasChanges()
{
    // Automatic mode is on by default, so 0 is the change there, while for the chosen plug-in 0 is
    // the default and anything else is the change.
    return IV_Tool::hasChanges() || myPages.getAutomatic().getInt() == 0 ||
           myPages.getChosen().getInt() != 0 || myPages.pagesHaveChanges();
}

bool
IV_ToolConverter::save(int indent, OS_Stream &os)
{
    if (!IV_Tool::save(indent, os))
        return false;
    // Before the widgets are built there is nothing to add to the base's lines, which counts as
    // success.
    if (!myPages.isBuilt())
        return true;
    if (!SI_State::saveBool(indent, os, theAutomaticKey, myPages.getAutomatic().getInt() != 0,
                            true))
        return false;
    // Saved by name, because the index depends on which plug-ins start() found. For the first
    // plug-in the line is left out.
    if (myPages.getChosen().getInt() != 0 &&
        !SI_State::saveString(indent, os, thePluginKey, myPages.getChosenName(), ""))
        return false;
    // Covers the pages of all buffers, not just the current one; without a state the loop does not
    // run. The first failure ends the save and leaves the lines already written.
    for (int buffer = 0; getState() && buffer < getState()->getNumBuffers(); ++buffer)
        if (!myPages.savePages(buffer, indent, os))
            return false;
    return true;
}

bool
IV_ToolConverter::toggleAutomatic(const UI_ActionToggleValue &action)
{
    // Starts from the present mode, so that a plain toggle has something to flip: with the value
    // at 1, it ends at 0.
    bool flag = myPages.getAutomatic().getInt() != 0;
    bool changed = false;
    SI_State::toggleBool(action, nullptr, flag, changed);
    if (changed)
    {
        myPages.getAutomatic().setInt(flag ? 1 : 0);
        // This notice leads to onAutomaticChange(), which applies the new mode to the current
        // buffer; setInt() is not relied on for that.
        myPages.getAutomatic().changed(nullptr, UI_VALUE_CHANGED);
    }
    // True even when nothing changed: the name was this tool's to handle.
    return true;
}

using Values = MSG_Handlers<IV_ToolConverter>;
const Values IV_ToolConverter::theValues = {
    Values::on<&IV_ToolConverter::onConversionPlugin>(UI_ValueName::getTable(),
                                                      UI_ValueName::CONVERSION_PLUGIN),
};

void
IV_ToolConverter::addValueHolders(UI_ValueHolders &holders)
{
    IV_Tool::addValueHolders(holders);
    holders.add(theValues, *this);
    // The function captures this tool by pointer, so the holders must not call it once the tool is
    // gone.
    holders.addName(this, theAutomaticKey, nullptr,
                    [this](const UI_ActionToggleValue &action) { return toggleAutomatic(action); },
                    true);
    // Other names are the converters' parameters, of every buffer's pages.
    myPages.addValueHolders(holders, this);
}

void
IV_ToolConverter::onConversionPlugin(const UI_ActionSetValue &action)
{
    // Filled with the present name first, so that setString() has a value to change; chooseName()
    // runs only when it reports a change.
    UT_CharString name(myPages.getChosenName());
    bool changed = false;
    SI_State::setString(action, nullptr, name, changed);
    if (changed)
        myPages.chooseName(name.buffer());
}
