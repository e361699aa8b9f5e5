/*
 * Shows an arrow for the open state of a docking area and asks the area to toggle when pressed.
 * The button doesn't change the state itself: a press runs the registered command or, without one,
 * sends the action to the nearest enclosing area. The area then changes the shared open value,
 * whose notice comes back through openChanged and updates the arrow.
 */
#include "DOCK_DockingAreaShutter.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_DockingArea.h"
#include "DOCK_Looks.h"
#include "UI_Value.h"

namespace {

const char *const theContext = "Window";
const char *const theCommand = "Shutter";

} // namespace

// The command is looked up once, here, so it has to be registered before the button is made;
// otherwise presses take the direct path in buttonPressed.
DOCK_DockingAreaShutter::DOCK_DockingAreaShutter(int side, UI_Value *openValue)
    : UI_Button(0, nullptr, 0, 0), mySide(side), myOpenValue(openValue)
{
    if (myOpenValue)
        myOpenValue->addInterest(this,
                                 static_cast<UI_EventMethod>(&DOCK_DockingAreaShutter::openChanged));
    if (CMD_Manager *manager = CMD_Manager::get())
        setCommand(manager->findCommand(theContext, theCommand));
    updateLook();
}

bool
DOCK_DockingAreaShutter::registerCommand()
{
    CMD_Manager *manager = CMD_Manager::get();
    // registerCommand takes the command name before the context, while findCommand and
    // unregisterCommand take the context first.
    return manager
           && manager->registerCommand(theCommand, theContext, CMD_Command::INTERP_MESSAGE,
                                       "dock_action child_shutter", false);
}

void
DOCK_DockingAreaShutter::unregisterCommand()
{
    if (CMD_Manager *manager = CMD_Manager::get())
        manager->unregisterCommand(theContext, theCommand);
}

DOCK_DockingAreaShutter::~DOCK_DockingAreaShutter()
{
    // The value isn't owned and must outlive the button, which withdraws here so that no later
    // change calls a deleted object.
    if (myOpenValue)
        myOpenValue->removeInterest(this);
}

// Opposite sides swap the same two looks: an open left area and a shut right one both use 10.
int
DOCK_DockingAreaShutter::lookKind(int side, bool open)
{
    // The arrow points the way the area goes when pressed.
    switch (side)
    {
    case 1: return open ? 12 : 13;
    case 2: return open ? 13 : 12;
    case 4: return open ? 10 : 11;
    case 8: return open ? 11 : 10;
    default: return 0;
    }
}

void
DOCK_DockingAreaShutter::updateLook()
{
    // With no value to ask, the area counts as open.
    const bool open = !myOpenValue || myOpenValue->getInt() != 0;
    myLookKind = lookKind(mySide, open);
    if (DOCK_Looks *looks = DOCK_Looks::get())
        if (LO_Look *look = looks->getLook(myLookKind))
            setLook(look);
}

void
DOCK_DockingAreaShutter::openChanged(UI_Event *)
{
    updateLook();
    redraw(false, false);
}

void
DOCK_DockingAreaShutter::buttonPressed(RE_Event &event)
{
    if (getCommand())
    {
        UI_Button::buttonPressed(event);
        return;
    }
    // The action goes up the parent chain to the area.
    DOCK_Action action(getAddress(), DOCK_Action::CHILD_SHUTTER);
    for (UI_Feel *feel = getParent(); feel; feel = feel->getParent())
        if (auto *area = dynamic_cast<DOCK_DockingArea *>(feel))
        {
            // The action lives on the stack and is handled within this call, ending in the area's
            // toggleShutter.
            area->handleMessage(&action);
            break;
        }
}
