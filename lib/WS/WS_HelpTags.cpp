/*
 * Supplies the pop-up help texts of the worksheet and hands them to the help manager. The rows
 * live in one constant table; getTable() exposes it and registerHelp() passes the same pointer on,
 * so an edited row shows through both. A feel is tied to a row by its key: WS_Input, for one, sets
 * the help tag worksheet.input.
 */
#include "WS_HelpTags.h"

#include "UT_PopupHelpMgr.h"

namespace {

// The null row must stay last, since the table travels as a bare pointer without a count. Within a
// text, a newline separates the gestures, one to a line.
const UT_PopupHelpEntry theTable[] = {
    {"worksheet.scrollinfinite", "",
     "<Left> box select\n<Left><Shift> box select additive\n<Left><Ctrl> create underlay\n"
     "<Middle> moves everything\n<Right> actions menu\n<Space> add node menu"},
    {"worksheet.node", "",
     "<Left> to select/move/connect\n<Right> actions menu\n<Space> insert node menu"},
    {"worksheet.input", "", "<Left> to connect input\n<Space> insert node menu"},
    {"worksheet.output", "", "<Left> to connect output\n<Space> insert node menu"},
    {"worksheet.connection", "",
     "<Left> to connect input\n<Left><Ctrl> to cut connection\n<Space> insert node menu"},
    {"worksheet.exported.conn", "", "<Left><Ctrl> to delete export\n<Space> insert node menu"},
    {"worksheet.underlay", "",
     "<Left> box select\n<Left><Shift> box select additive\n<Left><Ctrl> to move/resize "
     "underlay\n<Left><Alt> to edit text\n<Middle> moves everything\n<Right> actions menu\n"
     "<Space> add node menu"},
    {"worksheet.underlay.textedit", "",
     "<Left> to connect input\n<Left><Ctrl> to cut connection\n<Middle> paste text\n"
     "<Right> actions menu"},
    {"nodemenu.importfootage", "", "<Left> Click Here to Import Footage"},
    {"nodemenu.addnode", "", "<Left> Click Here to Add Nodes"},
    {"worksheet.view", "", "<Left> Select View"},
    {"worksheet.fit", "", "<Left> Fit View"},
    {"worksheet.navigator", "", "<Left> Navigator"},
    {"worksheet.createunderlay", "", "<Left> Create Underlay"},
    {"worksheet.groupselected", "", "<Left> Group Selected Nodes"},
    {"worksheet.ungroup", "", "<Left> Ungroup Selected Node"},
    {"worksheet.find", "", "<Left> Find Nodes"},
    {"worksheet.group.edit", "", "<Left> Group Edit Menu"},
    {nullptr, nullptr, nullptr},
};

} // namespace

const UT_PopupHelpEntry *
WS_HelpTags::getTable()
{
    return theTable;
}

bool
WS_HelpTags::registerHelp()
{
    UT_PopupHelpMgr *mgr = UT_PopupHelpMgr::get();
    // Nothing is registered in this case, so a caller that needs the help has to call again once a
    // manager exists.
    if (!mgr)
        return false;
    mgr->addHelpTable(theTable);
    return true;
}
