/*
 * Registers the render control as a kind of view and builds it on request. The view adds no title,
 * menu or message handling of its own.
 */
#include "CAP_DockViewRenderControl.h"

#include "RC_Dock.h"

CAP_DockViewRenderControl::CAP_DockViewRenderControl(DOCK_ChildCreator *creator,
                                                     const char *name, DOCK_Dock *dock,
                                                     UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
}

CAP_DockViewRenderControl::~CAP_DockViewRenderControl() = default;

bool
CAP_DockViewRenderControl::start()
{
    return startKind("Render Control", "rendercontrol", DOCK_ChildId::KIND_VIEW, 4,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE, &create);
}

DOCK_Child *
CAP_DockViewRenderControl::create(DOCK_ChildCreator *creator, const char *name,
                                  DOCK_Dock *dock, bool restoring)
{
    // The control is made first because the view takes it as its contents; it gets the environment
    // found through the same dock that holds the view.
    auto *control = new RC_Dock(environmentOf(dock), name, dock, restoring);
    return new CAP_DockViewRenderControl(creator, name, dock, control);
}
