/*
 * Keeps the compositing viewer's commands as rows of one constant table and hands them to the
 * command manager as text. Registration and the check for it walk the same rows and build the text
 * through the same helper, so the check compares against exactly what registration passes. The
 * lookups by index read the table directly and need no manager.
 */
#include "CIV_Commands.h"

#include "CIV_UpdateMode.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"

#include <string>

namespace {

const char *const theShapeCategory = "Image Viewer/Overlay/Shape Editing";
const char *const theViewerCategory = "Image Viewer";

// A row is decided by the first field that applies: figureMode, then updateMode, then text. A row
// with both modes at -1 must have a text, because textOf builds a std::string from it and a null
// pointer there is undefined behaviour.
struct Entry
{
    const char *label;
    const char *category;
    int figureMode;      // the figure mode, or -1
    int updateMode;      // the update mode, or -1
    const char *text;    // otherwise the text itself
};

const Entry theTable[] = {
    {"Set Create Spline Mode", theShapeCategory, 0, -1, nullptr},
    {"Set Create Ellipse Mode", theShapeCategory, 1, -1, nullptr},
    {"Set Create Rectangle Mode", theShapeCategory, 2, -1, nullptr},
    {"Set Edit Points Mode", theShapeCategory, 3, -1, nullptr},
    {"Set Edit Handles Mode", theShapeCategory, 4, -1, nullptr},
    {"Set Rotate Mode", theShapeCategory, 5, -1, nullptr},
    {"Set Scale Mode", theShapeCategory, 6, -1, nullptr},
    {"Move Source Down", theViewerCategory, -1, -1, "ui_action increment_value viewer_source 1"},
    {"Move Source Up", theViewerCategory, -1, -1, "ui_action decrement_value viewer_source 1"},
    {"Manual Update Mode", theViewerCategory, -1, CIV_UpdateMode::MANUAL, nullptr},
    {"Automatic Update Mode", theViewerCategory, -1, CIV_UpdateMode::AUTOMATIC, nullptr},
    {"Continuous Update Mode", theViewerCategory, -1, CIV_UpdateMode::CONTINUOUS, nullptr},
    {"Update Foreground Buffer", theViewerCategory, -1, -1, "ui_action set_value update_fgnd 1"},
    {"Update Reference Buffer", theViewerCategory, -1, -1, "ui_action set_value update_bkgd 1"},
};

const int theCount = int(sizeof(theTable) / sizeof(theTable[0]));

std::string
textOf(const Entry &entry)
{
    // Zero is a real mode, so only negative values mean unused. "Set Rotate Mode" holds 5 and
    // gives "ui_action set_value figure_mode 5".
    if (entry.figureMode >= 0)
        return "ui_action set_value figure_mode " + std::to_string(entry.figureMode);
    // Update modes are written by the name getName returns, not by their number.
    if (entry.updateMode >= 0)
        return std::string("ui_action set_value auto_update_mode ") +
               CIV_UpdateMode::getName(entry.updateMode);
    return entry.text;
}

} // namespace

bool
CIV_Commands::registerTable()
{
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    for (const Entry &entry : theTable)
        if (!commands->registerCommand(entry.label, nullptr, entry.category, 0,
                                       textOf(entry).c_str(), false))
            return false;
    return true;
}

bool
CIV_Commands::isRegistered()
{
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    for (const Entry &entry : theTable)
    {
        const CMD_Command *command = commands->findCommand(nullptr, entry.label);
        // The null test has to come first, since comparing a std::string with a null pointer is
        // undefined.
        if (!command || !command->getCommandText() ||
            textOf(entry) != command->getCommandText())
            return false;
    }
    return true;
}

void
CIV_Commands::unregisterTable()
{
}

int
CIV_Commands::getNumCommands()
{
    return theCount;
}

const char *
CIV_Commands::getLabel(int index)
{
    // The table has 14 rows, so 0 to 13 give a label and anything else gives null.
    return index >= 0 && index < theCount ? theTable[index].label : nullptr;
}

const char *
CIV_Commands::getCategory(int index)
{
    return index >= 0 && index < theCount ? theTable[index].category : nullptr;
}
