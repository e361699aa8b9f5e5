/*
 * Fills a strip with three widgets when it is constructed and registers its kind through start().
 * It handles no events itself, since the button carries its own command.
 */
#include "CAP_DockStripSpinner.h"

#include "CMD_Manager.h"
#include "SI_Button.h"
#include "SI_ExecuteSpinner.h"
#include "SI_MemoryDisplay.h"

CAP_DockStripSpinner::CAP_DockStripSpinner(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock)
    : CAP_DockChildOf(creator, name, dock, nullptr)
{
    // Without contents the strip stays empty.
    UI_Container *contents = getContents();
    if (!contents)
        return;
    auto *stop = new SI_Button("Stop", 0, 0, 0, 0, 0, 2, 1);
    stop->setHelpTag("stop");
    // The command is looked up once, here; with no command manager the button is still added, but
    // without a command.
    if (CMD_Manager *commands = CMD_Manager::get())
        stop->setCommand(commands->findCommand(nullptr, "Confirm Cancel"));
    contents->addChild(stop);
    contents->addChild(new SI_MemoryDisplay(false));
    contents->addChild(new SI_ExecuteSpinner());
}

CAP_DockStripSpinner::~CAP_DockStripSpinner() = default;

bool
CAP_DockStripSpinner::start()
{
    // The number 6 tells this strip from the others, such as the status bar's 5.
    return startKind("Process Strip", "spinner", DOCK_ChildId::KIND_STRIP, 6,
                     DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_LEFT_RIGHT |
                     DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_TOP, &create);
}

DOCK_Child *
CAP_DockStripSpinner::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             bool)
{
    return new CAP_DockStripSpinner(creator, name, dock);
}
