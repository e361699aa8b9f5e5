#include "cap_FileMenuStrip.h"

#include "CAP_Dock.h"
#include "CMD_Manager.h"
#include "PJ_Project.h"
#include "SI_Button.h"
#include "SI_FileBrowserPrefs.h"
#include "UI_Value.h"

#include <algorithm>

namespace
{
CMD_Command *
command(const char *name)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand(nullptr, name) : nullptr;
}
} // namespace

cap_FileMenuStrip::cap_FileMenuStrip(CAP_Dock *dock, UI_Value *recent, int screen)
    : SI_MenuStrip(screen), myDock(dock), myRecent(recent)
{
    rebuildItems();
}

cap_FileMenuStrip::~cap_FileMenuStrip() = default;

void
cap_FileMenuStrip::updateColumns()
{
    rebuildItems();
    SI_MenuStrip::updateColumns();
}

void
cap_FileMenuStrip::rebuildItems()
{
    clearItems();
    addItem("New", command("New"));
    addItem("Open...", command("Open"));
    addItem("Import File...", command("Import"));
    addSeparator();
    addItem("Import Footage...", command("Import Footage"));
    addItem("Retime Footage...", command("Re-time Footage"));
    addSeparator();
    addItem("Save", command("Save"));
    addItem("Save As...", command("Save As"));
    SI_Button *revert = addItem("Revert", command("Revert"));
    PJ_Project *project = myDock ? myDock->getProject() : nullptr;
    if (revert)
        revert->setEnabled(project && project->getFilePath().length() > 0);
    addSeparator();
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    const int recent = prefs ? std::min(prefs->getNumRecentFiles(), 4) : 0;
    for (int i = 0; i < recent; ++i)
        addItem(prefs->getRecentFile(i), nullptr, 0, 0, myRecent ? &myRecent[i] : nullptr);
    if (recent == 0)
        addItem("<No Recent Files>", nullptr);
    addSeparator();
    addItem("Close Window", command("Close"));
    addSeparator();
    addItem("Quit", command("Quit"));
    resetSize();
}
