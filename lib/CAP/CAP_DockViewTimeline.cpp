/*
 * Registers the clip editor as a kind of view, builds it with a new TL_State, and offers its
 * window menu in the title. The view does not listen to that state.
 */
#include "CAP_DockViewTimeline.h"

#include "SI_MenuStrip.h"
#include "TL_Dock.h"
#include "TL_State.h"

CAP_DockViewTimeline::CAP_DockViewTimeline(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock, UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
}

CAP_DockViewTimeline::~CAP_DockViewTimeline() = default;

bool
CAP_DockViewTimeline::start()
{
    // PIN_BUTTON is left out of the flags; the class has no setPinned to carry a pin into the
    // editor.
    return startKind("Clip Editor", "clipeditor", DOCK_ChildId::KIND_VIEW, 7,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE, &create);
}

DOCK_Child *
CAP_DockViewTimeline::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             bool restoring)
{
    COPUI_Environment *environment = environmentOf(dock);
    auto *editor = new TL_Dock(environment, name, new TL_State(environment), restoring);
    return new CAP_DockViewTimeline(creator, name, dock, editor);
}

SI_MenuStrip *
CAP_DockViewTimeline::createTitleMenu()
{
    // The cast gives null for null or other contents, and then there is no menu.
    auto *editor = dynamic_cast<TL_Dock *>(getContents());
    if (!editor)
        return nullptr;
    auto *menu = new SI_MenuStrip(-1);
    editor->buildWindowMenu(menu, true, false, nullptr);
    return menu;
}
