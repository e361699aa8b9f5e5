#include "cap_EditMenuStrip.h"

#include "CMD_Manager.h"
#include "MSG_Undo.h"
#include "SI_Button.h"

#include <string>

namespace
{
CMD_Command *
command(const char *context, const char *name)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand(context, name) : nullptr;
}

// "Undo " and the next step's name, enabled; or the bare word, disabled.
void
addStep(SI_MenuStrip &menu, const char *word, bool redo)
{
    UT_CharString name;
    MSG_Undo *undo = MSG_Undo::get();
    const bool has = undo && (redo ? undo->getRedoName(name) : undo->getUndoName(name));
    std::string label = word;
    if (has)
    {
        label += " ";
        label += name.buffer() ? name.buffer() : "";
    }
    if (SI_Button *item = menu.addItem(label.c_str(), command(nullptr, word)))
        item->setEnabled(has);
}
} // namespace

cap_EditMenuStrip::cap_EditMenuStrip(CAP_Dock *, int screen)
    : SI_MenuStrip(screen)
{
    rebuildItems();
}

cap_EditMenuStrip::~cap_EditMenuStrip() = default;

void
cap_EditMenuStrip::updateColumns()
{
    rebuildItems();
    SI_MenuStrip::updateColumns();
}

void
cap_EditMenuStrip::rebuildItems()
{
    clearItems();
    addStep(*this, "Undo", false);
    addStep(*this, "Redo", true);
    addSeparator();
    addItem("Preferences...", command("Window", "Edit Preferences"));
    addItem("Project Settings...", command("Window", "Edit Project Preferences"));
    resetSize();
}
