// The dock's window menu: the kinds of view it can show.

#include "DOCK_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "SI_Separator.h"

#include <string>

// Runs twice over the registered creators, first for the toggled views and then for those that are
// added. With replaceTarget set the first pass is skipped, so the menu holds just "Replace with"
// items and gets no separator.
void
DOCK_Dock::buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                           DOCK_Child *replaceTarget)
{
    if (!menu)
        return;
    // A creator takes part when its dock type is this dock's and its kind was asked for: views of
    // KIND_VIEW follow withWorkAreaViews, other kinds follow withDocked. Non-dockable ones also
    // need listsNonDockable().
    auto takesPart = [&](const DOCK_ChildCreator *creator) {
        if (!creator || creator->getId().getDockType() != myDockType)
            return false;
        const bool view = creator->getId().getKind() == DOCK_ChildId::KIND_VIEW;
        if (view ? !withWorkAreaViews : !withDocked)
            return false;
        return creator->isDockable() || listsNonDockable();
    };
    const int n = DOCK_ChildCreator::getNumCreators();
    bool toggles = false;
    // The views toggled on and off, each showing whether it is open.
    if (!replaceTarget)
        for (int i = 0; i < n; ++i)
        {
            DOCK_ChildCreator *creator = DOCK_ChildCreator::getCreator(i);
            if (!takesPart(creator) || !creator->isToggle() || creator->isNotInMenu())
                continue;
            menu->addItem(creator->getLabel(), findToggleCommand(creator), UI_Button::TOGGLE,
                          0, getToggleValue(creator));
            toggles = true;
        }
    // Then the views added (or, with a target, put in its place).
    bool separated = false;
    // Stays null when the target has no creator, and then no item is disabled below.
    const DOCK_ChildCreator *targetKind = replaceTarget ? replaceTarget->getCreator() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        DOCK_ChildCreator *creator = DOCK_ChildCreator::getCreator(i);
        if (!takesPart(creator) || creator->isToggle())
            continue;
        // The separator waits for the first added item, so two toggles with nothing after them end
        // the menu without a stray line.
        if (toggles && !separated)
        {
            SI_Separator *line = menu->addSeparator();
            if (line)
                line->setEnabled(false);
            separated = true;
        }
        std::string label = replaceTarget ? "Replace with " : "Add ";
        // Appending a null pointer to a std::string is undefined, so a missing label becomes an
        // empty one.
        label += creator->getLabel() ? creator->getLabel() : "";
        SI_Button *item = menu->addItem(label.c_str(), replaceTarget
                                                           ? findReplaceCommand(creator)
                                                           : findOpenCommand(creator));
        // Only the index tells the kinds apart here.
        if (item && targetKind && creator->getId().getIndex() == targetKind->getId().getIndex())
            item->setEnabled(false);
    }
}
