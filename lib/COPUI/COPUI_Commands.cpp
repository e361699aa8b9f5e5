/*
 * Maps command labels to message text and registers each pair with the command manager. A row
 * holds no code of its own: its text is either a "copui_action" keyword or a "ui_action
 * toggle_value" message naming the value to flip. Registration walks the table from top to bottom,
 * and the row accessors read the same table.
 */
#include "COPUI_Commands.h"

#include "CMD_Manager.h"

#include <vector>

namespace {

// The text is a plain string that the compiler does not check, so a "copui_action" keyword renamed
// in COPUI_Action's table has to be changed here too. Two rows may share a text: "Export
// Parameter" and "Export Connection" both send "copui_action export" and differ in label and
// category.
const COPUI_Commands::Row theRows[] = {
    {"Toggle Follow Selection Mode", {"Node View", nullptr},
     "ui_action toggle_value follow_selection_mode toggle"},
    {"Toggle Node Pass Thru", {"Parameter Editing", nullptr},
     "ui_action toggle_value node_pass_thru toggle"},
    {"Toggle Thumbnail Display", {"Clip Editor", "Worksheet"},
     "ui_action toggle_value thumbnail_display toggle"},
    {"Toggle Icon Display", {"Worksheet", nullptr}, "ui_action toggle_value icon_display toggle"},
    {"Toggle Display Off", {"Worksheet", nullptr}, "ui_action toggle_value none_display toggle"},
    {"Toggle Frame Number Display", {"Clip Editor", "Worksheet"},
     "ui_action toggle_value frame_num_display toggle"},
    {"Toggle Auto-Keyframe Mode", {"Parameter Editing", nullptr},
     "ui_action toggle_value auto_key_mode toggle"},
    {"Go To Previous Keyframe", {"Parameter Editing", nullptr}, "copui_action prev_animation_key"},
    {"Go To Next Keyframe", {"Parameter Editing", nullptr}, "copui_action next_animation_key"},
    {"Add Keyframe", {"Parameter Editing", nullptr}, "copui_action add_key"},
    {"Delete Keyframe", {"Parameter Editing", nullptr}, "copui_action delete_key"},
    {"Delete All Keyframes", {"Parameter Editing", nullptr}, "copui_action delete_all_keys"},
    {"Restore Factory Defaults", {"Parameter Editing", nullptr}, "copui_action factory_default"},
    {"Toggle Scaled As Float Mode", {"Parameter Editing", nullptr},
     "ui_action toggle_value scaled_as_float_mode toggle"},
    {"Push In To Network", {"Worksheet", nullptr}, "copui_action network_push_in"},
    {"Pull Out Of Network", {"Worksheet", nullptr}, "copui_action network_pull_out"},
    {"Launch Expression Editor", {"Parameter Editing", nullptr}, "copui_action expredit"},
    {"Launch Extra Parameters Editor", {"Parameter Editing", "Worksheet"},
     "copui_action extraparmsedit"},
    {"Launch Group Input/Output Editor", {"Parameter Editing", "Worksheet"},
     "copui_action groupioedit"},
    {"Launch Group Node Panel", {"Worksheet", nullptr}, "copui_action groupnodepanel"},
    {"Find Nodes", {"Worksheet", nullptr}, "copui_action node_find"},
    {"Save As Custom Network", {"Worksheet", nullptr}, "copui_action save_as_custom"},
    {"Manage Custom Network", {"Worksheet", nullptr}, "copui_action manage_custom"},
    {"Export Parameter", {"Node View", nullptr}, "copui_action export"},
    {"Un-Export Parameter", {"Node View", nullptr}, "copui_action unexport"},
    {"Export Connection", {"Worksheet", nullptr}, "copui_action export"},
    {"Un-Export Connection", {"Worksheet", nullptr}, "copui_action unexport"},
    {"Declone Node", {nullptr, nullptr}, "copui_action declone"},
    {"Import Footage", {nullptr, nullptr}, "copui_action import_footage"},
    {"Re-time Footage", {nullptr, nullptr}, "copui_action retime_footage"},
};

} // namespace

int
COPUI_Commands::getNumRows()
{
    // Taken from the array itself, so a new row needs no count changed here.
    return int(sizeof(theRows) / sizeof(theRows[0]));
}

const COPUI_Commands::Row &
COPUI_Commands::getRow(int index)
{
    // The index is not checked: it must lie between 0 and getNumRows() - 1.
    return theRows[index];
}

bool
COPUI_Commands::registerCommands()
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return false;
    for (const Row &row : theRows)
    {
        // Null slots are dropped: "Find Nodes" gives one item, "Launch Group Node Panel" one,
        // "Launch Extra Parameters Editor" two, and "Declone Node" an empty list, with which it is
        // registered all the same.
        std::vector<const char *> items;
        for (const char *category : row.categories)
            if (category)
                items.push_back(category);
        // The context is empty for each row, so the labels alone tell these commands apart and
        // must stay unique in the table.
        if (!manager->registerCommand(row.label, "", items, 0, row.text, false))
            return false;
    }
    return true;
}
