// The start and stop of the window manager: the toolkit's pop-up help, its
// message types, the commands of the generic interface requests and of the
// windows, the help-text value and the "UI" error table.

#include "UI_WindowManager.h"

#include "CMD_Manager.h"
#include "LO_IconNotify.h"
#include "MSG_Name.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_HelpWindow.h"
#include "UI_Value.h"
#include "UI_WindowAction.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_PopupHelpMgr.h"

#include <cstddef>

namespace {

// The table is passed on without a count, so the row of nulls has to stay last to mark its end.
const UT_PopupHelpEntry theHelp[] = {
    {"slider", "", "<Left> change value\n<Left><Shift> fine tune value"},
    {nullptr, nullptr, nullptr},
};

// One row for registerCommands and unregisterCommands. The text is the request in words: its first
// word names the message type and the rest are its arguments.
struct Command
{
    const char *name;
    const char *group;  // null: no group
    const char *text;
    bool hidden;
};

// stop() removes commands by the group and name given here, so both uses share this one table. In
// the pan and nudge rows the last word picks the step: false is the small amount and true the
// larger one.
const Command theCommands[] = {
    {"New", nullptr, "ui_action new", false},
    {"Open", nullptr, "ui_action open", false},
    {"Import", nullptr, "ui_action import", false},
    {"Close", nullptr, "ui_action close", false},
    {"Save", nullptr, "ui_action save", false},
    {"Save As", nullptr, "ui_action save_as", false},
    {"Revert", nullptr, "ui_action revert", false},
    {"Quit", nullptr, "ui_action quit", false},
    {"Cut", nullptr, "ui_action cut", false},
    {"Copy", nullptr, "ui_action copy", false},
    {"Paste", nullptr, "ui_action paste", false},
    {"Delete", nullptr, "ui_action delete", false},
    {"Toggle", nullptr, "ui_action toggle", true},
    {"Select", nullptr, "ui_action select", true},
    {"Select Toggle", nullptr, "ui_action select_toggle", true},
    {"Select All", nullptr, "ui_action select_all", false},
    {"Confirm Yes", nullptr, "ui_action confirm_yes", false},
    {"Confirm No", nullptr, "ui_action confirm_no", false},
    {"Confirm Cancel", nullptr, "ui_action confirm_cancel", false},
    {"Confirm Apply", nullptr, "ui_action confirm_apply", false},
    {"Move Item", nullptr, "ui_action move_item", false},
    {"Lower", nullptr, "ui_action lower", true},
    {"Raise", nullptr, "ui_action raise", true},
    {"Go Home", "Movement", "ui_action go_home", false},
    {"Go Center", "Movement", "ui_action go_center", false},
    {"Go Centroid", "Movement", "ui_action go_centroid", true},
    {"Fit", "Movement", "ui_action fit", true},
    {"Group", nullptr, "ui_action group", false},
    {"Ungroup", nullptr, "ui_action ungroup", false},
    {"Help", nullptr, "ui_action help", false},
    {"Toggle Expand", nullptr, "ui_action toggle_expand", false},
    {"Toggle Expand All", nullptr, "ui_action toggle_expand_all", false},
    {"Move Right a Small Amount", "Movement", "ui_action pan right false", false},
    {"Move Right a Larger Amount", "Movement", "ui_action pan right true", false},
    {"Move Left a Small Amount", "Movement", "ui_action pan left false", false},
    {"Move Left a Larger Amount", "Movement", "ui_action pan left true", false},
    {"Move Up a Small Amount", "Movement", "ui_action pan up false", false},
    {"Move Up a Larger Amount", "Movement", "ui_action pan up true", false},
    {"Move Down a Small Amount", "Movement", "ui_action pan down false", false},
    {"Move Down a Larger Amount", "Movement", "ui_action pan down true", false},
    {"Nudge Right a Small Amount", "Movement", "ui_action nudge right false", false},
    {"Nudge Right a Larger Amount", "Movement", "ui_action nudge right true", false},
    {"Nudge Left a Small Amount", "Movement", "ui_action nudge left false", false},
    {"Nudge Left a Larger Amount", "Movement", "ui_action nudge left true", false},
    {"Nudge Up a Small Amount", "Movement", "ui_action nudge up false", false},
    {"Nudge Up a Larger Amount", "Movement", "ui_action nudge up true", false},
    {"Nudge Down a Small Amount", "Movement", "ui_action nudge down false", false},
    {"Nudge Down a Larger Amount", "Movement", "ui_action nudge down true", false},
    {"Reset Zoom Factor", "Movement", "ui_action set_value zoom_factor 1", false},
    {"Zoom In", "Movement", "ui_action increment_value zoom_factor 1", false},
    {"Zoom Out", "Movement", "ui_action decrement_value zoom_factor 1", false},
    {"Reset Handle Size", "Display", "ui_action set_value handle_size 8", false},
    {"Increment Handle Size", "Display", "ui_action increment_value handle_size 1", false},
    {"Decrement Handle Size", "Display", "ui_action decrement_value handle_size 1", false},
};

// Kept apart from the table above because start() registers these after UI_WindowAction, the type
// their texts name.
const Command theWindowCommands[] = {
    {"Close Window", "Window", "ui_window_action window_close", false},
    {"Minimize Window", "Window", "ui_window_action window_minimize", true},
    {"Maximize Window", "Window", "ui_window_action window_maximize", false},
    {"Restore Window", "Window", "ui_window_action window_restore", true},
    {"Restore Default Layout", "Window", "ui_window_action window_restore_default_layout", false},
};

// The length comes from the array type, so these tables need no closing row. Stops at the first
// command refused; the rows before it stay registered until stop() removes them.
template <size_t N>
bool
registerCommands(const Command (&table)[N])
{
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    for (const Command &c : table)
        if (!commands->registerCommand(c.name, c.group, 0, c.text, c.hidden))
            return false;
    return true;
}

// A null group is passed as an empty string here, while registerCommand takes the null itself.
// Without a command manager there is nothing to remove and nothing is reported.
template <size_t N>
void
unregisterCommands(const Command (&table)[N])
{
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const Command &c : table)
            commands->unregisterCommand(c.group ? c.group : "", c.name);
}

} // namespace

// Message types are registered before the commands whose texts use them. A false result undoes
// nothing: what the earlier steps set up remains until stop() is called. The pop-up help is
// optional, and a missing help manager does not fail the start.
bool
UI_WindowManager::start()
{
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    if (!UI_Event::registerType() || !UI_Action::registerType())
        return false;
    if (!registerCommands(theCommands))
        return false;
    if (!LO_IconNotify::registerType())
        return false;
    // The help tags of the feels show in a help window from now on.
    UI_Feel::setHelpWindowMaker(UI_HelpWindow::make);
    // Made only when none is set, so another call to start() neither replaces nor leaks the value.
    // The same holds for the instance below.
    if (!UI_Feel::getHelpTextValue())
        UI_Feel::setHelpTextValue(new UI_Value(""));
    if (!get())
    {
        auto *manager = new UI_WindowManager;
        theInstance = manager;
        // The name leads to this instance's address, so it can be added only once the instance
        // exists.
        MSG_Name::addName("windowmanager", manager->getAddress());
    }
    // The tests run in order and stop at the first failure, so a type after the failing one is not
    // registered.
    if (!UI_WindowAction::registerType() || !UI_WindowQuery::registerType()
        || !UI_WindowReturn::registerType())
        return false;
    if (!registerCommands(theWindowCommands))
        return false;
    // The error table comes last, and its result is the result of the whole start.
    return UI_Error::registerTable();
}

void
UI_WindowManager::stop()
{
    if (theInstance)
    {
        // The name goes first, while the instance it leads to still exists. The destructor then
        // clears theInstance, so a second stop() skips this block.
        MSG_Name::removeName("windowmanager");
        delete theInstance;
    }
    // Commands go before the message types that their texts name, the reverse of the order in
    // start().
    unregisterCommands(theCommands);
    unregisterCommands(theWindowCommands);
    UI_Feel::setHelpWindowMaker(nullptr);
    UI_Value *help = UI_Feel::getHelpTextValue();
    // Detached from the feels before it is deleted, so that they do not keep a pointer to a
    // deleted value. With no value set, deleting the null pointer does nothing.
    UI_Feel::setHelpTextValue(nullptr);
    delete help;
    // The types are unregistered in the reverse of the order in which start() registers them.
    UI_WindowReturn::unregisterType();
    UI_WindowQuery::unregisterType();
    UI_WindowAction::unregisterType();
    LO_IconNotify::unregisterType();
    UI_Action::unregisterType();
    UI_Event::unregisterType();
}
