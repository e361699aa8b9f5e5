/*
 * Fills a horizontal container with the worksheet's buttons: a view menu, five icon buttons whose
 * commands are looked up by name, and a menu of group editors. The constructor makes only the
 * empty container; updateChildBar() runs the base class first and then buildItems(), which does
 * its work on the first call that finds a container. The navigator button takes its command from a
 * creator kept in a file-wide pointer, so that pointer has to be set before the items are built.
 */
#include "WS_DockStripToolbar.h"

#include "DOCK_ChildCreator.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "UI_LayoutHorizontal.h"
#include "ws_ViewMenuStrip.h"

#include <string>

namespace {
DOCK_ChildCreator *theNavigatorCreator = nullptr;

CMD_Command *
command(const char *name, const char *context = nullptr)
{
    return ws_ViewMenuStrip::findCommand(name, context);
}

struct Button
{
    const char *iconSet;
    const char *command;
    const char *help;
};
} // namespace

WS_DockStripToolbar::WS_DockStripToolbar(DOCK_ChildCreator *creator, const char *name,
                                         DOCK_Dock *dock)
    : WS_DockChild(creator, name, dock,
                   new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 2, 0, false)))
{
}

WS_DockStripToolbar::~WS_DockStripToolbar()
{
    // Contents that never went into the view are not deleted with it.
    if (UI_Feel *contents = getChild())
        if (!contents->getParent())
            delete contents;
}

void
WS_DockStripToolbar::setNavigatorCreator(DOCK_ChildCreator *creator)
{
    // Only the pointer is kept, so the creator must still exist when buildItems() reads its label.
    theNavigatorCreator = creator;
}

void
WS_DockStripToolbar::updateChildBar()
{
    WS_DockChild::updateChildBar();
    buildItems();
}

void
WS_DockStripToolbar::buildItems()
{
    // The cast gives null when there is no child or it is not a container. The flag is set only
    // after this test, so a later call can still build.
    auto *box = dynamic_cast<UI_Container *>(getChild());
    if (myBuilt || !box)
        return;
    myBuilt = true;
    auto *view = new SI_MenuButton(nullptr, "Worksheet/Select View",
                                   new ws_ViewMenuStrip(getState(), getScreen()), 8, false);
    view->setHelpTag("worksheet.view");
    box->addChild(view);

    // Owns the text that the table's c_str() points into, so it must stay unchanged until the loop
    // is done.
    std::string navigator;
    if (theNavigatorCreator)
        navigator = std::string("Toggle ") + theNavigatorCreator->getLabel();
    const Button buttons[] = {
        {"Worksheet/Navigator", navigator.c_str(), "worksheet.navigator"},
        {"Worksheet/Create Underlay", "Create Underlay", "worksheet.createunderlay"},
        {"Worksheet/Create Group", "Group", "worksheet.groupselected"},
        {"Worksheet/UnGroup", "Ungroup", "worksheet.ungroup"},
        {"Worksheet/Find", "Find Nodes", "worksheet.find"},
    };
    for (const Button &b : buttons)
    {
        auto *button = new SI_IconButton(b.iconSet, nullptr, 0, 8, 0, 0, 0, 0);
        // Comparing the icon set pointers, not their text, picks out the first row; only its
        // command is looked up in the "Window" context.
        button->setCommand(b.iconSet == buttons[0].iconSet ? command(b.command, "Window")
                                                            : command(b.command));
        button->setHelpTag(b.help);
        box->addChild(button);
    }

    auto *group = new SI_MenuStrip(getScreen());
    group->addItem("Edit Group Exported Input/Outputs...",
                   command("Launch Group Input/Output Editor"));
    group->addItem("Edit Group Extra Parameters...", command("Launch Extra Parameters Editor"));
    group->addItem("Launch Group Node Panel...", command("Launch Group Node Panel"));
    auto *edit = new SI_MenuButton(nullptr, "Worksheet/Group Input Output", group, 8, false);
    edit->setHelpTag("worksheet.group.edit");
    box->addChild(edit);
}
