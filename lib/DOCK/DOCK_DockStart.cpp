// The docking module's start and stop.

#include "DOCK_Dock.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ChildCreatorList.h"
#include "DOCK_DockingAreaShutter.h"
#include "DOCK_Looks.h"
#include "DOCK_MoverButton.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

namespace {

const char *const theErrors[] = {
    "%s: Can't add layer for %s",
    "%s: Can only add one layer for %s",
    "%s: %s is not dockable",
};

const UT_PopupHelpEntry theHelp[] = {
    {"dock.move", "", "<Left> moves pane"},
    {"dock.move.replace", "", "<Left> moves pane\n<Right> replace window menu"},
    {"dock.delete", "", "<Left> deletes pane"},
    {"dock.split", "", "<Left> splits pane"},
    {"dock.corner", "", "<Left> minimize pane\n<Left Drag> resize pane\n<Shift-Left> move pane"},
    {nullptr, nullptr, nullptr},
};

bool theHelpAdded = false;

} // namespace

bool
DOCK_Dock::start()
{
    UT_ErrorMgr::registerErrorTable("DOCK", theErrors, 3);
    if (UT_ErrorMgr::getErrorFormat("DOCK", 0) != theErrors[0])
        return false;
    // One outline for every drag of a view and every drop on a dock.
    setDropDraw(DOCK_MoverButton::getOutline());
    if (!DOCK_Action::registerTypes())
        return false;
    if (!DOCK_Looks::start())
        return false;
    // The help table is indexed once; it lives as long as the program.
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        if (!theHelpAdded)
        {
            help->addHelpTable(theHelp);
            theHelpAdded = true;
        }
    // The view creators' registry; creators registered before the start
    // stay in it.
    if (!DOCK_ChildCreatorList::isStarted())
        DOCK_ChildCreatorList::start();
    // Without the command the corner buttons only resize; the start goes on.
    if (CMD_Manager *commands = CMD_Manager::get())
        if (!commands->findCommand("Window", "Shutter"))
            DOCK_DockingAreaShutter::registerCommand();
    return true;
}

void
DOCK_Dock::stop()
{
    stopKeyMenu();
    DOCK_Looks::stop();
    DOCK_Action::unregisterTypes();
    DOCK_DockingAreaShutter::unregisterCommand();
    setDropDraw(nullptr);
    DOCK_MoverButton::stop();
    DOCK_ChildCreatorList::stop();
}
