/*
 * Offers the worksheet's commands to the command manager from one table of names and message
 * texts. Registering and unregistering walk the same table, so adding a command takes just a new
 * row.
 */
#include "WS_Commands.h"

#include "CMD_Manager.h"

namespace {

const char *const theCategory = "Worksheet";

// The word after ws_action must match one in WS_Action's sub-type table.
const WS_Commands::Row theRows[] = {
    {"Toggle Underlay Color Autoincrement",
     "ui_action toggle_value underlay_color_autoincrement toggle"},
    {"Set all Thumbnail", "ws_action set_all_thumbnail"},
    {"Set all Icon", "ws_action set_all_icon"},
    {"Set all Node Only", "ws_action set_all_node_only"},
    {"Set selected Thumbnail", "ws_action set_selected_thumbnail"},
    {"Set selected Icon", "ws_action set_selected_icon"},
    {"Set selected Node Only", "ws_action set_selected_node_only"},
    {"Select all Inputs", "ws_action select_all_inputs"},
    {"Select all Outputs", "ws_action select_all_outputs"},
    {"Create Underlay", "ws_action create_underlay"},
    {"Toggle Show States", "ui_action toggle_value show_states toggle"},
    {"Toggle Show Clone Links", "ui_action toggle_value show_clones toggle"},
    {"Toggle Show Expression Links", "ui_action toggle_value show_expressions toggle"},
    {"Toggle Show Channels", "ui_action toggle_value show_channels toggle"},
};

} // namespace

int
WS_Commands::getNumRows()
{
    return int(sizeof(theRows) / sizeof(theRows[0]));
}

const WS_Commands::Row &
WS_Commands::getRow(int index)
{
    // The index is not checked: it must be from 0 to getNumRows() - 1, here 0 to 13.
    return theRows[index];
}

bool
WS_Commands::registerWorksheetCommands()
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return false;
    // Rows registered before a refusal stay registered; unregisterWorksheetCommands takes them
    // out.
    for (const Row &row : theRows)
        if (!manager->registerCommand(row.name, "", theCategory, 0, row.text, false))
            return false;
    return true;
}

void
WS_Commands::unregisterWorksheetCommands()
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return;
    // The name is the second argument here but the first in registerCommand.
    for (const Row &row : theRows)
        manager->unregisterCommand("", row.name);
}
