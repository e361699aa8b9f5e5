/*
 * Makes a strip whose label is tied directly to the shared help text value, so a new status text
 * needs no code here to pass it on. start() registers the kind with create() as its factory.
 */
#include "CAP_DockStripStatusBar.h"

#include "CAP_StatusLabel.h"

namespace
{
// The look kind of the status text.
constexpr int theStatusLook = 17;
} // namespace

CAP_DockStripStatusBar::CAP_DockStripStatusBar(DOCK_ChildCreator *creator, const char *name,
                                               DOCK_Dock *dock)
    : CAP_DockChildOf(creator, name, dock, nullptr)
{
    UI_Container *contents = getContents();
    if (!contents)
        return;
    // The strip, its contents and the label are all set to stretch, so that the width is passed
    // down to the text.
    setStretchHorizontal(true);
    contents->setStretchHorizontal(true);
    // Without the shared value there is nothing to show, and the strip stays empty.
    if (UI_Value *status = UI_Feel::getHelpTextValue())
    {
        auto *label = new CAP_StatusLabel(status, theStatusLook);
        label->setStretchHorizontal(true);
        contents->addChild(label);
    }
}

CAP_DockStripStatusBar::~CAP_DockStripStatusBar() = default;

bool
CAP_DockStripStatusBar::start()
{
    return startKind("Status Bar", "statusbar", DOCK_ChildId::KIND_STRIP, 5,
                     DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_LEFT_RIGHT |
                     DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_BOTTOM, &create);
}

DOCK_Child *
CAP_DockStripStatusBar::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                               bool)
{
    return new CAP_DockStripStatusBar(creator, name, dock);
}
